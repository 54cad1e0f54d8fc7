#ifndef KAVREL_METADATA_STRUCTURAL_MPEGAUDIODESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_MPEGAUDIODESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>

namespace Kavrel
{
namespace Types
{
class UInt32;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of MPEG audio essence: its bit rate.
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
class KAVREL_API MPEGAudioDescriptor : public GenericSoundEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::mpegAudioDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    MPEGAudioDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~MPEGAudioDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt32 const* mpegAudioBitRate() const;
    void mpegAudioBitRate(Types::UInt32 const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
