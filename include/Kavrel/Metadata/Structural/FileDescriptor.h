#ifndef KAVREL_METADATA_STRUCTURAL_FILEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_FILEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Length;
class Rational;
class UInt32;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class Track;

/// The descriptor of the essence of one file package track, or of a whole
/// container: the track it describes, the sample rate and duration of the
/// container and the labels of the essence container and codec.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
///
/// Getters give null (counts 0) for a property that is absent or empty, and
/// throw Exceptions::Assertion for a value of another type than the property's.
/// Setters store a copy of the value; null empties the property. What the
/// element refuses (a value of another type, none for a required property:
/// Exceptions::InvalidChange) passes through with the property unchanged; a
/// property the set's class does not declare gives Exceptions::NotFound.
class KAVREL_API FileDescriptor : public GenericDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::fileDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    FileDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~FileDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The locators of GenericDescriptor: the same property.
    using GenericDescriptor::locatorsCount;
    using GenericDescriptor::locator;
    using GenericDescriptor::addLocator;
    using GenericDescriptor::removeLocator;

    /// The TrackID of the track described (the LinkedTrackID); the track is
    /// not looked up.
    Types::UInt32 const* linkedTrack() const;
    /// Links track: LinkedTrackID becomes a copy of its TrackID, or is emptied
    /// when the track has none or track is null. Exceptions::Assertion when the
    /// track belongs to another owner; nothing changes then.
    void linkedTrack(Track const* track);

    Types::Rational const* sampleRate() const;
    void sampleRate(Types::Rational const* value);

    Types::Length const* containerDuration() const;
    void containerDuration(Types::Length const* value);

    Types::UniversalLabel const* essenceContainer() const;
    void essenceContainer(Types::UniversalLabel const* value);

    Types::UniversalLabel const* codec() const;
    void codec(Types::UniversalLabel const* value);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    FileDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                   MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
