#ifndef KAVREL_GENERICCONTAINER_MULTIPLEXER_MUX_H
#define KAVREL_GENERICCONTAINER_MULTIPLEXER_MUX_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstdint>
#include <memory>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class SourcePackage;
}
} // namespace Metadata

namespace GenericContainer
{
namespace Multiplexer
{

/// The client's entry point for frame wrapping: it collects the layout
/// options and the essence analyzers of one essence container and, at
/// commit(), sets every analyzer up in the order its element takes in the
/// content package (the system item first, then compound, picture, sound
/// and data, or the kinds in the order they were first added), builds each
/// element key and track number, lets the analyzers create their tracks and
/// descriptors, works out which elements have a fixed byte count and returns
/// the source that yields one content package per next().
///
/// Shares the analyzers and the header metadata with the client; the file
/// package, the MultipleDescriptor and the tracks it creates belong to that
/// metadata. Nothing is read from the essence before commit() apart from
/// what the analyzers do in preload(). Refuses a second system analyzer
/// (Exceptions::AlreadySet), a 128th analyzer of one kind
/// (Exceptions::IndexOutOfBounds), a second automatically numbered VBI or
/// ANC data analyzer (Exceptions::InvalidFormat) and a second commit()
/// (Exceptions::InvalidState). Used from one thread.
///
/// An element's key and length count 16 bytes plus the BER width set with
/// lengthOfLengthField(); fill items take the same width, but never less
/// than 4 bytes, and the fixed sizes count them so.
class KAVREL_API Mux
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The most analyzers of one kind in a container.
    static std::uint8_t const MAXIMUM_ITEM_COUNT = 127;
    /// As an element number: the number is to be chosen.
    static std::uint8_t const INVALID_ELEMENT_NUMBER = 0x80;

    /// Wraps into the existing file package sourcePackage: commit() then
    /// creates no file package and no descriptor and calls no analyzer's
    /// setMetadata; no item or edit unit has a fixed size. Track IDs from 256
    /// in steps of 256.
    Mux(Metadata::Structural::SourcePackage* sourcePackage, Types::UniversalLabel const& essenceContainerUL,
        Templates::Rational<int> const& rate);
    /// commit() creates the file package in metadata, with *packageUID (copied
    /// here) as its PackageUID, or a new basic UMID when packageUID is null.
    /// The time code track gets timecodeTrackNumber and timecodeTrackID; the
    /// analyzers' track IDs start at baseTrackID and step by trackIDStep.
    /// Exceptions::InvalidValue for a step of 0, which could never step past a
    /// used track ID.
    Mux(Templates::SharedPtr<Metadata::PartitionMetadata> metadata, Types::UniversalLabel const& essenceContainerUL,
        Templates::Rational<int> const& rate, Types::UMID32 const* packageUID, std::uint32_t timecodeTrackNumber,
        std::uint32_t timecodeTrackID, std::uint32_t baseTrackID, std::uint32_t trackIDStep);
    ~Mux();
    Mux(Mux const&) = delete;
    Mux& operator=(Mux const&) = delete;

    /// The KAG becomes the least common multiple of n and the current KAG.
    void kagSize(std::uint32_t n);
    /// The BER width of the element and fill lengths; Exceptions::InvalidValue
    /// outside 1 to 8.
    void lengthOfLengthField(std::uint8_t n);
    /// Exceptions::InvalidValue for 0.
    void editUnitsPerPackage(std::uint32_t n);
    /// Padding type 0: only elements are padded (to the KAG or their
    /// bounded size); no item or package has a fixed size.
    void paddToElement();
    /// Padding type 1: every item of the kind gets the given fixed size (a
    /// negative size: none).
    void paddToItem(int system, int compound, int picture, int sound, int data);
    /// Padding type 2: every content package gets size bytes.
    void paddToEditUnit(std::uint32_t size);
    /// 0 element, 1 item, 2 edit unit.
    std::uint32_t paddingType() const;
    void indexFillPackets(bool on);
    /// The container ends only when every element has ended.
    void multiplexAllEssence(bool on);
    /// The kinds follow one another in the order their first analyzer was
    /// added instead of compound, picture, sound, data.
    void useAnalyzerInputOrderToSortContainer(bool on);
    bool useAnalyzerInputOrderToSortContainer() const;
    /// The start time code of the time code track when the essence brings
    /// none, or always when force is true.
    void defaultStartTimecode(bool force, std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds,
                              std::uint8_t frames);
    void suppressTimecodeDiscontinuities(bool on);
    /// The track ID the next analyzer is given (or stepped on from).
    std::uint32_t nextBaseTrackID() const;
    /// False, changing nothing, when id is already given to an analyzer.
    bool nextBaseTrackID(std::uint32_t id);

    /// Adds one element (or the system item). padToBoundedSize gives a non-CBE
    /// element a fixed byte count from its bounded edit unit size;
    /// temporalOffset is its start in seconds against the container's.
    /// Exceptions::Assertion for element number 80h or more, a null analyzer
    /// or one of no known kind; the refusals of the class comment. A refused
    /// analyzer keeps the track ID it was given. Exceptions::InvalidValue when
    /// the next free track ID would lie beyond 0xFFFFFFFF.
    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, bool padToBoundedSize,
                     Templates::Rational<long long> const& temporalOffset, std::uint8_t elementNumber);
    /// The same with the element number chosen: for compound, picture and
    /// sound the count of that kind before it; for data 1 for an
    /// S436M::VBIDataAnalyzer or S436M::ANCPacketsAnalyzer (or a subclass),
    /// else the data count before it plus 2.
    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, bool padToBoundedSize,
                     Templates::Rational<long long> const& temporalOffset);

    /// Sets everything up and returns the content package source; once only.
    /// Exceptions::InvalidFormat for an analyzer whose preload() fails, the
    /// temporal reordering refusals and a system item larger than its fixed
    /// size; Exceptions::Assertion for a preface without content storage;
    /// Exceptions::InvalidState for a second call. A failed commit leaves what
    /// it created in the metadata.
    std::unique_ptr<Source> commit();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel

#endif
