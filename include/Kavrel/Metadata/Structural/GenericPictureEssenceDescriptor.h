#ifndef KAVREL_METADATA_STRUCTURAL_GENERICPICTUREESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_GENERICPICTUREESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Int32;
class Rational;
class SignalStandard;
class UInt32;
class UInt8;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of picture essence: the stored, sampled and displayed
/// rectangles, frame layout and video line map, aspect ratio and the picture
/// coding label.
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
class KAVREL_API GenericPictureEssenceDescriptor : public FileDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::genericPictureEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    GenericPictureEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~GenericPictureEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::SignalStandard const* signalStandard() const;
    void signalStandard(Types::SignalStandard const* value);

    Types::UInt8 const* frameLayout() const;
    void frameLayout(Types::UInt8 const* value);

    Types::UInt32 const* storedWidth() const;
    void storedWidth(Types::UInt32 const* value);

    Types::UInt32 const* storedHeight() const;
    void storedHeight(Types::UInt32 const* value);

    Types::Int32 const* storedF2Offset() const;
    void storedF2Offset(Types::Int32 const* value);

    Types::UInt32 const* sampledWidth() const;
    void sampledWidth(Types::UInt32 const* value);

    Types::UInt32 const* sampledHeight() const;
    void sampledHeight(Types::UInt32 const* value);

    Types::Int32 const* sampledXOffset() const;
    void sampledXOffset(Types::Int32 const* value);

    Types::Int32 const* sampledYOffset() const;
    void sampledYOffset(Types::Int32 const* value);

    Types::UInt32 const* displayHeight() const;
    void displayHeight(Types::UInt32 const* value);

    Types::UInt32 const* displayWidth() const;
    void displayWidth(Types::UInt32 const* value);

    Types::Int32 const* displayXOffset() const;
    void displayXOffset(Types::Int32 const* value);

    Types::Int32 const* displayYOffset() const;
    void displayYOffset(Types::Int32 const* value);

    Types::Int32 const* displayF2Offset() const;
    void displayF2Offset(Types::Int32 const* value);

    Types::Rational const* aspectRatio() const;
    void aspectRatio(Types::Rational const* value);

    Types::UInt8 const* activeFormatDescriptor() const;
    void activeFormatDescriptor(Types::UInt8 const* value);

    Types::UInt8 const* alphaTransparency() const;
    void alphaTransparency(Types::UInt8 const* value);

    Types::UniversalLabel const* captureGamma() const;
    void captureGamma(Types::UniversalLabel const* value);

    Types::UInt32 const* imageAlignmentOffset() const;
    void imageAlignmentOffset(Types::UInt32 const* value);

    Types::UInt32 const* imageStartOffset() const;
    void imageStartOffset(Types::UInt32 const* value);

    Types::UInt32 const* imageEndOffset() const;
    void imageEndOffset(Types::UInt32 const* value);

    Types::UInt8 const* fieldDominance() const;
    void fieldDominance(Types::UInt8 const* value);

    Types::UniversalLabel const* pictureEssenceCoding() const;
    void pictureEssenceCoding(Types::UniversalLabel const* value);

    /// The items of the videoLineMap array, in order.
    unsigned int videoLineMapCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::Int32 const* videoLineMap(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addVideoLineMap(unsigned int index, Types::Int32 const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeVideoLineMap(unsigned int index);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    GenericPictureEssenceDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                    MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
