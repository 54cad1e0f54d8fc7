#ifndef KAVREL_METADATA_STRUCTURAL_MPEG2VIDEODESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_MPEG2VIDEODESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>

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

/// The descriptor of MPEG-2 video essence: the GOP structure, bit rate and
/// profile and level of the stream.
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
class KAVREL_API MPEG2VideoDescriptor : public CDCIEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::mpeg2VideoDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    MPEG2VideoDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~MPEG2VideoDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::Boolean const* singleSequence() const;
    void singleSequence(Types::Boolean const* value);

    Types::Boolean const* constantBFrames() const;
    void constantBFrames(Types::Boolean const* value);

    Types::UInt8 const* codedContentType() const;
    void codedContentType(Types::UInt8 const* value);

    Types::Boolean const* lowDelay() const;
    void lowDelay(Types::Boolean const* value);

    Types::Boolean const* closedGOP() const;
    void closedGOP(Types::Boolean const* value);

    Types::Boolean const* identicalGOP() const;
    void identicalGOP(Types::Boolean const* value);

    Types::UInt16 const* maxGOP() const;
    void maxGOP(Types::UInt16 const* value);

    Types::UInt16 const* bPictureCount() const;
    void bPictureCount(Types::UInt16 const* value);

    Types::UInt32 const* bitRate() const;
    void bitRate(Types::UInt32 const* value);

    Types::UInt8 const* profileAndLevel() const;
    void profileAndLevel(Types::UInt8 const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
