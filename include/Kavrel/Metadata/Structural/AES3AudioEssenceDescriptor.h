#ifndef KAVREL_METADATA_STRUCTURAL_AES3AUDIOESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_AES3AUDIOESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>

namespace Kavrel
{
namespace Types
{
class DataStream;
class UInt16;
class UInt32;
class UInt8;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of AES3 audio essence: emphasis, block start and
/// auxiliary bits, channel status and user data (per channel: a mode and,
/// where the mode says so, fixed data), the linked time-code track and the
/// SMPTE 337M data stream.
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
class KAVREL_API AES3AudioEssenceDescriptor : public WAVEAudioEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::aes3AudioEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    AES3AudioEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~AES3AudioEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt8 const* emphasis() const;
    void emphasis(Types::UInt8 const* value);

    Types::UInt16 const* blockStartOffset() const;
    void blockStartOffset(Types::UInt16 const* value);

    Types::UInt8 const* auxBitsMode() const;
    void auxBitsMode(Types::UInt8 const* value);

    /// The items of the channelStatusMode array, in order.
    unsigned int channelStatusModeCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::UInt8 const* channelStatusMode(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addChannelStatusMode(unsigned int index, Types::UInt8 const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeChannelStatusMode(unsigned int index);

    /// The items of the fixedChannelStatusData array, in order.
    unsigned int fixedChannelStatusDataCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::DataStream const* fixedChannelStatusData(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addFixedChannelStatusData(unsigned int index, Types::DataStream const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeFixedChannelStatusData(unsigned int index);

    /// The items of the userDataMode array, in order.
    unsigned int userDataModeCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::UInt8 const* userDataMode(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addUserDataMode(unsigned int index, Types::UInt8 const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeUserDataMode(unsigned int index);

    /// The items of the fixedUserData array, in order.
    unsigned int fixedUserDataCount() const;
    /// Exceptions::IndexOutOfBounds for an index at or past the count.
    Types::DataStream const* fixedUserData(unsigned int index) const;
    /// Inserts a copy of value before item index; index equal to the count
    /// appends. Exceptions::IndexOutOfBounds past it.
    void addFixedUserData(unsigned int index, Types::DataStream const& value);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeFixedUserData(unsigned int index);

    Types::UInt32 const* linkedTimecodeTrackID() const;
    void linkedTimecodeTrackID(Types::UInt32 const* value);

    Types::UInt8 const* smpte337mDataStreamNumber() const;
    void smpte337mDataStreamNumber(Types::UInt8 const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
