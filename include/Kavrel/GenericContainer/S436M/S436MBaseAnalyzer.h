#ifndef KAVREL_GENERICCONTAINER_S436M_S436MBASEANALYZER_H
#define KAVREL_GENERICCONTAINER_S436M_S436MBASEANALYZER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <cstdint>
#include <memory>

namespace Kavrel
{
namespace DataIO
{
class Slice;
class SliceReader;
} // namespace DataIO

namespace GenericContainer
{
namespace S436M
{

/// A data analyzer for ancillary data carried as SMPTE 436M elements (VBI
/// lines or ANC packets): it cuts the client's stream, which holds one
/// element value per edit unit, into elements and hands each one over
/// unchanged as the edit unit's data; it builds the element's timeline track,
/// source clip and descriptor itself (through S436MMetadataCollector).
///
/// An element is a 2-byte count N followed by N lines or packets, each a
/// 14-byte header (line number 2, wrapping type 1, sample coding 1, sample
/// count 2, payload array count C 4, payload array element size S 4, all
/// big-endian) and the C x S bytes of the payload array. Only N, C and S are
/// read; nothing is checked or rewritten. Payload bytes are shared with the
/// source's slices where a payload lies in one slice, and copied once where
/// it spans several.
///
/// Owns its reader (and through it a share of the client's source) and its
/// collector; the metadata sets it creates belong to the partition metadata.
/// Refuses, with Exceptions::InvalidFormat, a payload array of more than
/// 0xFFFFFFFF bytes. An element cut short by the end of the stream is
/// Exceptions::NotEnoughData; the stream then keeps every byte of the element
/// and the edit unit is left as it was, so that a growing source can be read
/// again once more bytes have come.
class KAVREL_API S436MBaseAnalyzer : public DataAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ~S436MBaseAnalyzer() override;
    S436MBaseAnalyzer(S436MBaseAnalyzer const&) = delete;
    S436MBaseAnalyzer& operator=(S436MBaseAnalyzer const&) = delete;

    /// Stores rate as the edit rate.
    void editRate(Templates::Rational<int> const& rate) override;
    /// Ignored: the elements are read back to back, nothing is skipped.
    void maximumToSkip(std::uint64_t maximum) override;
    /// 0.
    std::uint64_t maximumToSkip() const override;
    /// True: nothing needs to be read ahead.
    bool preload() override;
    /// The first call with a file package creates the track, source clip and
    /// descriptor in sourcePackage and returns true; later calls return false
    /// and change nothing. A null sourcePackage creates nothing and returns
    /// false. Exceptions::Assertion when the package already has a descriptor
    /// that is no multiple descriptor (the track and source clip then stay);
    /// the failures of the metadata helpers pass through.
    bool setMetadata(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                     std::uint32_t trackNumber, std::uint32_t trackID) override;
    /// Appends the next element to the record's data, marks it valid with a
    /// duration of one edit unit and a counter of 0 and counts it; each payload
    /// array is shown to processPayload first. At the end of the stream leaves
    /// the record invalid and returns false. Exceptions::NotEnoughData for an
    /// element cut short, Exceptions::InvalidFormat for a payload array count
    /// times size above 0xFFFFFFFF; both leave the record and the stream as
    /// they were.
    bool nextEditUnit(EditUnit& editUnit) override;
    /// Writes the final durations (once); false when setMetadata made no
    /// track.
    bool finalize() override;
    /// False unless a bounded edit unit size of at least 1 is set.
    bool isCBE() const override;
    /// The size set with boundedEditUnitSize(int) when at least 1, else 0.
    std::uint32_t boundedEditUnitSize() const override;
    /// False.
    bool containsTemporalDependencies() const override;
    Templates::Rational<int> editRate() const override;
    /// Undefined: the elements carry no time code.
    Utils::TimeCode currentTimeCode() const override;
    /// 0x17, the generic-container data item.
    std::uint8_t itemTypeIdentifier() const override;
    /// 1.
    std::uint32_t requiredKAGSize() const override;
    /// The stream has ended (nothing cached, the source at its end).
    bool done() override;
    void boundedEditUnitSize(int size) override;
    /// Stores the duration in seconds, read when setMetadata makes the track.
    void setDuration(Templates::Rational<int> const& duration) override;
    /// -1/1 (unknown) until setDuration.
    Templates::Rational<int> getDuration() const override;
    void setPreChargeDuration(Templates::Rational<int> const& duration) override;
    /// 0/1 until setPreChargeDuration.
    Templates::Rational<int> getPreChargeDuration() const override;

    /// A new descriptor of the concrete class in metadata, to be filled by
    /// the collector.
    virtual Metadata::Structural::FileDescriptor* createMetadataSet(Metadata::PartitionMetadata& metadata) = 0;

protected:
    /// Takes reader over; editRate is the edit rate until editRate(rate).
    /// Exceptions::Assertion for a null reader.
    S436MBaseAnalyzer(std::unique_ptr<DataIO::SliceReader> reader, Templates::Rational<int> const& editRate);

    /// Shown each payload array, in stream order, once its element has been
    /// read whole; does nothing here. An exception thrown here leaves the
    /// record and the stream as they were.
    virtual void processPayload(DataIO::Slice const& payload);

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel

#endif
