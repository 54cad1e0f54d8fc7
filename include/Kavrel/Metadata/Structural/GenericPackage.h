#ifndef KAVREL_METADATA_STRUCTURAL_GENERICPACKAGE_H
#define KAVREL_METADATA_STRUCTURAL_GENERICPACKAGE_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Types
{
class Timestamp;
class UInt32;
class UMID32;
class UTF16String;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class Track;

/// What material and source packages share: the package UID, name and dates
/// and the ordered array of tracks. A view of its set with no state of its
/// own; every accessor reads or writes the set's element of that label.
///
/// The accessors are virtual so that code can read any package through this
/// base. Getters give null (or 0) for an absent or empty property; a track
/// whose reference does not resolve to a track reads as null. The set getters
/// ask the set's owner, so they need one: Exceptions::Assertion for a set
/// without owner holding a reference.
class KAVREL_API GenericPackage : public TrackableMetadataSet
{
public:
    ~GenericPackage() override;

    /// A structural visitor gets the visit of GenericPackage, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    virtual Types::UMID32 const* packageUID() const;
    virtual Types::UTF16String const* packageName() const;
    virtual Types::Timestamp const* packageCreationDate() const;
    virtual Types::Timestamp const* packageModifiedDate() const;
    /// Each stores a copy of value; null empties the property. The element's
    /// refusals (Exceptions::InvalidChange, e.g. null for a required property)
    /// pass through with the value unchanged.
    virtual void packageUID(Types::UMID32 const* value);
    virtual void packageName(Types::UTF16String const* value);
    virtual void packageCreationDate(Types::Timestamp const* value);
    virtual void packageModifiedDate(Types::Timestamp const* value);

    /// The number of items of the tracks array; 0 when there is none.
    virtual unsigned int tracksCount() const;
    /// Item index of the tracks array resolved to a track; null when it names
    /// no set or a set of another class. Exceptions::IndexOutOfBounds for an
    /// index at or past tracksCount().
    virtual Track* track(unsigned int index) const;
    /// The first track, in array order, whose TrackID equals trackID; items
    /// that do not resolve and tracks without TrackID are passed over. Null
    /// when none matches.
    virtual Track* track(Types::UInt32 const& trackID) const;

    /// Inserts a reference to track before item index (index tracksCount()
    /// appends); a null track changes nothing. Exceptions::Assertion when the
    /// track belongs to another owner; the element's refusals
    /// (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds past the end)
    /// pass through.
    void addTrack(unsigned int index, Track* track);
    /// Removes item index (the track set itself stays in the metadata).
    /// Exceptions::IndexOutOfBounds past the end.
    void removeTrack(unsigned int index);

protected:
    /// Builds the set under key (the concrete package's); the class must
    /// agree with it, as for Metadata::MetadataSet.
    GenericPackage(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
