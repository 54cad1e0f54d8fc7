#ifndef KAVREL_GENERICCONTAINER_ESSENCEANALYZER_H
#define KAVREL_GENERICCONTAINER_ESSENCEANALYZER_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <cstdint>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class FileDescriptor;
class SourcePackage;
} // namespace Structural
} // namespace Metadata

namespace GenericContainer
{

struct EditUnit;

/// The client's plug-in for one essence element (one stream) of a generic
/// container: it parses the client's essence, hands it over one edit unit
/// at a time, describes the element and creates its track and descriptor in
/// the file package.
///
/// A client analyzer derives from exactly one of the item tag classes
/// (SystemAnalyzer, CompoundAnalyzer, PictureAnalyzer, SoundAnalyzer,
/// DataAnalyzer), which fix essenceAnalyzerType(). The container shares the
/// analyzer with the client and calls it on the client's thread only.
///
/// The container drives it in this order: editRate(rate), preload(), the
/// key bytes and setMetadata at commit, proposeKey with the key it built,
/// then nextEditUnit per content package, and finalize() at the end.
class KAVREL_API EssenceAnalyzer
{
public:
    /// Which item of the content package the element belongs to.
    enum EssenceAnalyzerType
    {
        SYSTEM_ITEM = 0,
        COMPOUND_ITEM = 1,
        PICTURE_ITEM = 2,
        SOUND_ITEM = 3,
        DATA_ITEM = 4
    };

    virtual ~EssenceAnalyzer();

    /// Receives the container's edit rate; called first, before preload.
    virtual void editRate(Templates::Rational<int> const& rate) = 0;
    /// A limit for the client's own parser; the container never reads it.
    virtual void maximumToSkip(std::uint64_t maximum) = 0;
    virtual std::uint64_t maximumToSkip() const = 0;
    /// Reads ahead far enough to describe the essence; false refuses the
    /// element as invalid essence.
    virtual bool preload() = 0;
    /// Creates the element's track and descriptor in sourcePackage; the
    /// result is not used by the container.
    virtual bool setMetadata(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                             std::uint32_t trackNumber, std::uint32_t trackID) = 0;
    /// On success sets valid, appends the bytes and sets a duration above 0
    /// (and may set the time code, temporal offset and index flags); without
    /// an edit unit it leaves valid false. Returns the valid flag.
    virtual bool nextEditUnit(EditUnit& editUnit) = 0;
    /// The stream has ended: final durations go into the metadata. The
    /// result is not used.
    virtual bool finalize() = 0;
    /// The essence-container label of the element's kind of essence.
    virtual Types::UniversalLabel universalLabel() const = 0;
    /// Every edit unit has the same byte size.
    virtual bool isCBE() const = 0;
    /// The byte size of one edit unit, exact when CBE and an upper bound
    /// otherwise; 0 when unknown.
    virtual std::uint32_t boundedEditUnitSize() const = 0;
    /// The element is coded with temporal reordering; its index entries then
    /// carry temporal offsets.
    virtual bool containsTemporalDependencies() const = 0;
    /// The element's own edit rate.
    virtual Templates::Rational<int> editRate() const = 0;
    /// The time code of the edit unit the analyzer stands at; undefined when
    /// the essence has none.
    virtual Utils::TimeCode currentTimeCode() const = 0;
    /// The item type: byte 13 of the element key, counting from 1.
    virtual std::uint8_t itemTypeIdentifier() const = 0;
    /// The element type: byte 15 of the element key, counting from 1.
    virtual std::uint8_t essenceElementType() const = 0;
    /// The KAG the element needs; the container's KAG becomes the least
    /// common multiple of all of them.
    virtual std::uint32_t requiredKAGSize() const = 0;
    /// True once no more edit units will come.
    virtual bool done() = 0;
    /// Sets the value boundedEditUnitSize() returns.
    virtual void boundedEditUnitSize(int size) = 0;
    /// Fixed by the item tag classes.
    virtual EssenceAnalyzerType essenceAnalyzerType() = 0;

    /// The last word on the element key: a different key replaces the one
    /// the container built. Keeps key unchanged by default.
    virtual KLV::Key proposeKey(KLV::Key const& key);
    /// A hook to adjust a descriptor; does nothing by default.
    virtual void customizeDescriptor(Metadata::Structural::FileDescriptor& descriptor);
    /// Receives a duration in seconds; does nothing by default.
    virtual void setDuration(Templates::Rational<int> const& duration);
    /// The element's total duration in seconds when known; -1/1 (unknown) by
    /// default.
    virtual Templates::Rational<int> getDuration() const;
    /// Receives the precharge the container imposes; does nothing by default.
    virtual void setPreChargeDuration(Templates::Rational<int> const& duration);
    /// The element's precharge in seconds; 0/1 by default.
    virtual Templates::Rational<int> getPreChargeDuration() const;
    /// The element count (byte 14 of the element key, counting from 1), given
    /// the number of elements of the same item the container counted;
    /// returns count by default.
    virtual std::uint8_t essenceElementCount(std::uint8_t count);
};

/// Tags an analyzer as the system item's.
class KAVREL_API SystemAnalyzer : public EssenceAnalyzer
{
public:
    ~SystemAnalyzer() override;
    EssenceAnalyzerType essenceAnalyzerType() override;
};

/// Tags an analyzer as an element of the compound item.
class KAVREL_API CompoundAnalyzer : public EssenceAnalyzer
{
public:
    ~CompoundAnalyzer() override;
    EssenceAnalyzerType essenceAnalyzerType() override;
};

/// Tags an analyzer as an element of the picture item.
class KAVREL_API PictureAnalyzer : public EssenceAnalyzer
{
public:
    ~PictureAnalyzer() override;
    EssenceAnalyzerType essenceAnalyzerType() override;
};

/// Tags an analyzer as an element of the sound item.
class KAVREL_API SoundAnalyzer : public EssenceAnalyzer
{
public:
    ~SoundAnalyzer() override;
    EssenceAnalyzerType essenceAnalyzerType() override;
};

/// Tags an analyzer as an element of the data item.
class KAVREL_API DataAnalyzer : public EssenceAnalyzer
{
public:
    ~DataAnalyzer() override;
    EssenceAnalyzerType essenceAnalyzerType() override;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
