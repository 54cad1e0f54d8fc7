#ifndef KAVREL_METADATA_STRUCTURAL_JPEG2000PICTURESUBDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_JPEG2000PICTURESUBDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/SubDescriptor.h>

namespace Kavrel
{
namespace Types
{
class J2KCodingStyleDefault;
class J2KPictureComponent;
class J2KQuantisationDefault;
class UInt16;
class UInt32;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The coding parameters of JPEG 2000 picture essence, as the codestream's
/// SIZ, COD and QCD markers give them: capabilities, image and tile sizes and
/// offsets, the components with their depth and subsampling, the default
/// coding style and quantisation.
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
class KAVREL_API JPEG2000PictureSubDescriptor : public SubDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::jpeg2000PictureSubDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    JPEG2000PictureSubDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~JPEG2000PictureSubDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt16 const* rsiz() const;
    void rsiz(Types::UInt16 const* value);

    Types::UInt32 const* xsiz() const;
    void xsiz(Types::UInt32 const* value);

    Types::UInt32 const* ysiz() const;
    void ysiz(Types::UInt32 const* value);

    Types::UInt32 const* xOsiz() const;
    void xOsiz(Types::UInt32 const* value);

    Types::UInt32 const* yOsiz() const;
    void yOsiz(Types::UInt32 const* value);

    Types::UInt32 const* xTsiz() const;
    void xTsiz(Types::UInt32 const* value);

    Types::UInt32 const* yTsiz() const;
    void yTsiz(Types::UInt32 const* value);

    Types::UInt32 const* xTOsiz() const;
    void xTOsiz(Types::UInt32 const* value);

    Types::UInt32 const* yTOsiz() const;
    void yTOsiz(Types::UInt32 const* value);

    Types::UInt16 const* csiz() const;
    void csiz(Types::UInt16 const* value);

    Types::J2KCodingStyleDefault const* codingStyleDefault() const;
    void codingStyleDefault(Types::J2KCodingStyleDefault const* value);

    Types::J2KQuantisationDefault const* quantisationDefault() const;
    void quantisationDefault(Types::J2KQuantisationDefault const* value);

    /// The items of the pictureComponentSizing array, in order.
    unsigned int j2KPictureComponentCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::J2KPictureComponent const* j2KPictureComponent(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addJ2KPictureComponent(unsigned int index, Types::J2KPictureComponent const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeJ2KPictureComponent(unsigned int index);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    JPEG2000PictureSubDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                 MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
