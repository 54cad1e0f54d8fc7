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
    /// Exceptions::OperationNotAllowed for a builder added before (its file
    /// would be numbered twice and hold copies of its own track); the list is
    /// unchanged then.
    void addOPAtomBuilder(OPAtomBuilder* builder);

    /// Joins the builders. Every builder is checked before any metadata is
    /// edited, so a refusal leaves all of them as they were:
    /// Exceptions::OperationNotAllowed with fewer than two builders;
    /// Exceptions::OperationNotAllowed when a material or file package holds
    /// two picture or sound tracks, or its file was aggregated already (every
    /// one would be given the same TrackID; a second commit over the same
    /// builders finds the copies of the first); otherwise Exceptions::Assertion
    /// for builder metadata of another shape: no Preface or ContentStorage, a
    /// ContentStorage holding other than its material and its file package, a
    /// first material package without PackageUID, a package, track, sequence or
    /// SourceClip that does not resolve, a material essence track without
    /// exactly one SourceClip, a file package without descriptor or track
    /// duration, other than one essence track per material package, or a
    /// material package too short to take the other files' tracks in clip
    /// order. A copy of a track that fails inside the header metadata (builders
    /// over meta-dictionaries that differ) is no check: what was edited before
    /// it stays edited, and Exceptions::Assertion or the copy's own exception
    /// passes through.
    void commit();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
