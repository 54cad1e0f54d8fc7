#ifndef KAVREL_OPBUILDERS_OPATOMAGGREGATOR_H
#define KAVREL_OPBUILDERS_OPATOMAGGREGATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace OPBuilders
{

class OPAtomBuilder;

/// Joins the OP-Atom files of one clip, one essence track each, into one
/// material: commit edits the builders' header metadata in place so that
/// every file's material package carries the first builder's PackageUID and
/// the essence tracks of all files, numbered 1 to n in the order the
/// builders were added (timecode track first with TrackID 0), each file
/// package's essence track and descriptor carry its file's number, and the
/// descriptor's ContainerDuration is its track's duration.
///
/// Borrows the builders: they must outlive every call of commit. Call
/// commit once the builders hold their material and file packages with
/// their durations, before the files' header metadata is written; it calls
/// no builder's update(). Used from one thread, with the builders' metadata
/// untouched by others meanwhile.
class KAVREL_API OPAtomAggregator
{
    KAVREL_ALLOCATION_OPERATORS
public:
    OPAtomAggregator();
    ~OPAtomAggregator();
    OPAtomAggregator(OPAtomAggregator const&) = delete;
    OPAtomAggregator& operator=(OPAtomAggregator const&) = delete;

    /// Appends builder, the next track of the clip; null is ignored.
    /// Exceptions::OperationNotAllowed "!contains (builder): An OPAtomBuilder
    /// can be aggregated only once." for a builder added before (its file
    /// would be numbered twice and hold copies of its own track); the list is
    /// unchanged then.
    void addOPAtomBuilder(OPAtomBuilder* builder);

    /// Joins the builders. Every builder is checked before any metadata is
    /// edited, so a refusal leaves all of them as they were:
    /// Exceptions::OperationNotAllowed "opAtomBuilders_.size () > 1: Can only
    /// aggregate 2 or more OPAtomBuilder's." with fewer than two builders;
    /// Exceptions::OperationNotAllowed "essenceTrack == 0: An OP-Atom package
    /// holds one picture or sound track: this one holds more, or its file was
    /// aggregated already." when a material or file package holds two (every
    /// one would be given the same TrackID; a second commit over the same
    /// builders finds the copies of the first);
    /// otherwise Exceptions::Assertion with the condition that fails:
    /// "preface != 0", "contentStorage != 0", "contentStorage ->
    /// packagesCount () == 2" (each builder's ContentStorage holds exactly
    /// its material and its file package), "masterMP != 0" and "mpUUID" (the
    /// first builder's material package and its PackageUID),
    /// "materialPackage != 0", "package != 0" (a package that does not
    /// resolve), "track != 0" (a track that does not resolve, or a material
    /// package without a picture or sound track), "dynamic_cast
    /// <TimelineTrack*> (track) != 0", "sequence != 0", "sequence ->
    /// structuralComponentsCount () == 1" and "sourceClip != 0" (a material
    /// essence track holds exactly one SourceClip), "sourcePackage != 0" (the
    /// other package is a file package), "fileDescriptor != 0", "track ->
    /// sequence () -> duration () != 0" (the file track has a duration),
    /// "materialTracks.size () == opAtomBuilders_.size ()" (one essence track
    /// per material package) and "index <= tracksCount" (a material package
    /// too short to take the other files' tracks in clip order). A copy of a
    /// track that fails inside the header metadata (builders over
    /// meta-dictionaries that differ) is no check: what was edited before it
    /// stays edited, and Exceptions::Assertion "clonedTrackSet != 0" or the
    /// copy's own exception passes through.
    void commit();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
