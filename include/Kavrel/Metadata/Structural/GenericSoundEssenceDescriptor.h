#ifndef KAVREL_METADATA_STRUCTURAL_GENERICSOUNDESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_GENERICSOUNDESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Boolean;
class Int8;
class Rational;
class UInt32;
class UInt8;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of sound essence: audio sampling rate, locking to the
/// video, channel count, quantization bits, levels and the compression label.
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
class KAVREL_API GenericSoundEssenceDescriptor : public FileDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::genericSoundEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    GenericSoundEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~GenericSoundEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::Rational const* audioSamplingRate() const;
    void audioSamplingRate(Types::Rational const* value);

    Types::Boolean const* lockedUnlocked() const;
    void lockedUnlocked(Types::Boolean const* value);

    Types::Int8 const* audioRefLevel() const;
    void audioRefLevel(Types::Int8 const* value);

    Types::UInt8 const* electroSpatialFormulation() const;
    void electroSpatialFormulation(Types::UInt8 const* value);

    Types::UInt32 const* channelCount() const;
    void channelCount(Types::UInt32 const* value);

    Types::UInt32 const* quantizationBits() const;
    void quantizationBits(Types::UInt32 const* value);

    Types::Int8 const* dialNorm() const;
    void dialNorm(Types::Int8 const* value);

    Types::UniversalLabel const* soundEssenceCompression() const;
    void soundEssenceCompression(Types::UniversalLabel const* value);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    GenericSoundEssenceDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                  MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
