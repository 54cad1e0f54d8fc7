#ifndef KAVREL_METADATA_STRUCTURAL_CDCIESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_CDCIESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Boolean;
class Int16;
class UInt32;
class UInt8;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of colour-difference component picture essence (Y'CbCr):
/// component depth, subsampling and siting, reference levels.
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
class KAVREL_API CDCIEssenceDescriptor : public GenericPictureEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::cdciEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    CDCIEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~CDCIEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt32 const* componentDepth() const;
    void componentDepth(Types::UInt32 const* value);

    Types::UInt32 const* horizontalSubsampling() const;
    void horizontalSubsampling(Types::UInt32 const* value);

    Types::UInt32 const* verticalSubsampling() const;
    void verticalSubsampling(Types::UInt32 const* value);

    Types::UInt8 const* colorSiting() const;
    void colorSiting(Types::UInt8 const* value);

    Types::Boolean const* reversedByteOrder() const;
    void reversedByteOrder(Types::Boolean const* value);

    Types::Int16 const* paddingBits() const;
    void paddingBits(Types::Int16 const* value);

    Types::UInt32 const* alphaSampleDepth() const;
    void alphaSampleDepth(Types::UInt32 const* value);

    Types::UInt32 const* blackRefLevel() const;
    void blackRefLevel(Types::UInt32 const* value);

    Types::UInt32 const* whiteRefLevel() const;
    void whiteRefLevel(Types::UInt32 const* value);

    Types::UInt32 const* colorRange() const;
    void colorRange(Types::UInt32 const* value);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    CDCIEssenceDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                          MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
