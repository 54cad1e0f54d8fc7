#ifndef KAVREL_METADATA_STRUCTURAL_WAVEAUDIOESSENCEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_WAVEAUDIOESSENCEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>

namespace Kavrel
{
namespace Types
{
class DataStream;
class Position;
class Timestamp;
class UInt16;
class UInt32;
class UInt8;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of Wave (PCM) audio essence: block alignment, average
/// bytes per second, channel assignment and the peak envelope of a BWF file.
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
class KAVREL_API WAVEAudioEssenceDescriptor : public GenericSoundEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::waveAudioEssenceDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    WAVEAudioEssenceDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~WAVEAudioEssenceDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt16 const* blockAlign() const;
    void blockAlign(Types::UInt16 const* value);

    Types::UInt8 const* sequenceOffset() const;
    void sequenceOffset(Types::UInt8 const* value);

    Types::UInt32 const* avgBps() const;
    void avgBps(Types::UInt32 const* value);

    Types::UniversalLabel const* channelAssignment() const;
    void channelAssignment(Types::UniversalLabel const* value);

    Types::UInt32 const* peakEnvelopeVersion() const;
    void peakEnvelopeVersion(Types::UInt32 const* value);

    Types::UInt32 const* peakEnvelopeFormat() const;
    void peakEnvelopeFormat(Types::UInt32 const* value);

    Types::UInt32 const* pointsPerPeakValue() const;
    void pointsPerPeakValue(Types::UInt32 const* value);

    Types::UInt32 const* peakEnvelopeBlockSize() const;
    void peakEnvelopeBlockSize(Types::UInt32 const* value);

    Types::UInt32 const* peakChannels() const;
    void peakChannels(Types::UInt32 const* value);

    Types::UInt32 const* peakFrames() const;
    void peakFrames(Types::UInt32 const* value);

    Types::Position const* peakOfPeaksPosition() const;
    void peakOfPeaksPosition(Types::Position const* value);

    Types::Timestamp const* peakEnvelopeTimestamp() const;
    void peakEnvelopeTimestamp(Types::Timestamp const* value);

    Types::DataStream const* peakEnvelopeData() const;
    void peakEnvelopeData(Types::DataStream const* value);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    WAVEAudioEssenceDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                               MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
