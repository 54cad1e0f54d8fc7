#ifndef KAVREL_METADATA_STRUCTURAL_RGBAESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_RGBAESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>

namespace Kavrel
{
namespace Types
{
class DataValue;
class Orientation;
class RGBALayout;
class UInt32;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of RGBA component picture essence: component and alpha
/// reference levels, scanning direction, pixel layout and palette.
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
class KAVREL_API RGBAEssenceDescriptor : public GenericPictureEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::rgbaEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    RGBAEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~RGBAEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt32 const* componentMaxRef() const;
    void componentMaxRef(Types::UInt32 const* value);

    Types::UInt32 const* componentMinRef() const;
    void componentMinRef(Types::UInt32 const* value);

    Types::UInt32 const* alphaMaxRef() const;
    void alphaMaxRef(Types::UInt32 const* value);

    Types::UInt32 const* alphaMinRef() const;
    void alphaMinRef(Types::UInt32 const* value);

    Types::Orientation const* scanningDirection() const;
    void scanningDirection(Types::Orientation const* value);

    Types::RGBALayout const* pixelLayout() const;
    void pixelLayout(Types::RGBALayout const* value);

    Types::DataValue const* palette() const;
    void palette(Types::DataValue const* value);

    Types::RGBALayout const* paletteLayout() const;
    void paletteLayout(Types::RGBALayout const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
