#ifndef KAVREL_METADATA_STRUCTURAL_AVCSUBDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_AVCSUBDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/SubDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Boolean;
class UInt16;
class UInt32;
class UInt8;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The coding parameters of AVC (H.264) picture essence: decoding delay,
/// GOP structure, bit rates, profile and level, and where the parameter sets
/// stand.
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
class KAVREL_API AVCSubDescriptor : public SubDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::avcSubDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    AVCSubDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~AVCSubDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt8 const* avcDecodingDelay() const;
    void avcDecodingDelay(Types::UInt8 const* value);

    Types::Boolean const* avcConstantBPictureFlag() const;
    void avcConstantBPictureFlag(Types::Boolean const* value);

    Types::UInt8 const* avcCodedContentKind() const;
    void avcCodedContentKind(Types::UInt8 const* value);

    Types::Boolean const* avcClosedGOPIndicator() const;
    void avcClosedGOPIndicator(Types::Boolean const* value);

    Types::Boolean const* avcIdenticalGOPIndicator() const;
    void avcIdenticalGOPIndicator(Types::Boolean const* value);

    Types::UInt16 const* avcMaximumGOPSize() const;
    void avcMaximumGOPSize(Types::UInt16 const* value);

    Types::UInt16 const* avcMaximumBPictureCount() const;
    void avcMaximumBPictureCount(Types::UInt16 const* value);

    Types::UInt32 const* avcMaximumBitrate() const;
    void avcMaximumBitrate(Types::UInt32 const* value);

    Types::UInt32 const* avcAverageBitrate() const;
    void avcAverageBitrate(Types::UInt32 const* value);

    Types::UInt8 const* avcProfile() const;
    void avcProfile(Types::UInt8 const* value);

    Types::UInt8 const* avcProfileConstraint() const;
    void avcProfileConstraint(Types::UInt8 const* value);

    Types::UInt8 const* avcLevel() const;
    void avcLevel(Types::UInt8 const* value);

    Types::UInt8 const* avcMaximumRefFrames() const;
    void avcMaximumRefFrames(Types::UInt8 const* value);

    Types::UInt8 const* avcSequenceParameterSetFlag() const;
    void avcSequenceParameterSetFlag(Types::UInt8 const* value);

    Types::UInt8 const* avcPictureParameterSetFlag() const;
    void avcPictureParameterSetFlag(Types::UInt8 const* value);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    AVCSubDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                     MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
