#ifndef KAVREL_GENERICCONTAINER_CLIPWRAPPER_WRAPPER_H
#define KAVREL_GENERICCONTAINER_CLIPWRAPPER_WRAPPER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstdint>
#include <memory>

namespace Kavrel
{
namespace DataIO
{
class BufferSliceSource;
class SliceSource;
} // namespace DataIO
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class SourcePackage;
}
} // namespace Metadata

namespace GenericContainer
{
namespace ClipWrapper
{

/// Configures one clip-wrapped essence container: each analyzer's whole
/// essence becomes one element (one KLV with an 8-byte BER length), compound
/// elements first, then picture, sound and data, each kind in the order of
/// addition. commit() returns the source the file writer pulls.
///
/// Shares the analyzers, the header metadata and the buffer; borrows a
/// source package given to it. With a buffer the element's value is what the
/// client writes into the buffer (keys then carry item type 17h and element
/// number 0); with a clip length the element's length is written once as
/// given, otherwise it is patched when the element ends.
///
/// Refuses a null analyzer and an element number of 80h or more
/// (Exceptions::Assertion), a SystemAnalyzer (Exceptions::InvalidElement),
/// a 128th analyzer of one kind (Exceptions::IndexOutOfBounds), and at
/// commit an analyzer that fails to preload or a second one with temporal
/// reordering (Exceptions::InvalidFormat). Used from one thread.
class KAVREL_API Wrapper
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Wraps into sourcePackage: commit touches no header metadata and no
    /// analyzer's setMetadata is called.
    Wrapper(Metadata::Structural::SourcePackage* sourcePackage, Types::UniversalLabel const& essenceContainerUL,
            Templates::Rational<int> const& rate, Templates::SharedPtr<DataIO::BufferSliceSource> buffer,
            std::uint64_t clipLength);
    /// commit creates the source package (and, for several analyzers, a
    /// multiple descriptor) in metadata.
    Wrapper(Templates::SharedPtr<Metadata::PartitionMetadata> metadata,
            Types::UniversalLabel const& essenceContainerUL, Templates::Rational<int> const& rate,
            Templates::SharedPtr<DataIO::BufferSliceSource> buffer, std::uint64_t clipLength);
    ~Wrapper();
    Wrapper(Wrapper const&) = delete;
    Wrapper& operator=(Wrapper const&) = delete;

    /// Element number 80h or more: Exceptions::Assertion, before anything else.
    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, std::uint8_t elementNumber);
    /// The element number is the count of analyzers of the same kind before.
    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer);

    /// KAG := least common multiple of n and the KAG (0 stays 0).
    void kagSize(std::uint32_t n);
    void defaultStartTimecode(bool forceDefaultStart, std::uint8_t hours, std::uint8_t minutes,
                              std::uint8_t seconds, std::uint8_t frames);
    void suppressTimecodeDiscontinuities(bool suppress);
    void generateTimecodeTrack(bool generate);

    std::uint32_t nextBaseTrackID() const;
    /// False, changing nothing, when the low 8 bits of id are not 0 or id is
    /// reserved already.
    bool nextBaseTrackID(std::uint32_t id);

    /// In buffer mode, read on source (readSize bytes a read) until its end
    /// before the element closes.
    void demultiplexerSource(Templates::SharedPtr<DataIO::SliceSource> source, std::uint32_t readSize);

    /// Called once, after all analyzers are added. Failures leave in the
    /// header metadata what was made before them.
    std::unique_ptr<Source> commit();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace ClipWrapper
} // namespace GenericContainer
} // namespace Kavrel

#endif
