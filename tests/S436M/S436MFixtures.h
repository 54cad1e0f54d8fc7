#ifndef KAVREL_TESTS_S436M_S436MFIXTURES_H
#define KAVREL_TESTS_S436M_S436MFIXTURES_H

// 436M elements written out by hand (VBI lines and ANC packets: a 2-byte
// count, then per line or packet its number, wrapping type, sample coding,
// sample count, and the payload byte array with its header of element count
// and element size, all big-endian), and analyzers that record what their
// hooks are shown.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/S436M/ANCPacketsAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/VBIDataAnalyzer.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <ByteFixtures.h>
#include <S302MFixtures.h>

#include <cstring>
#include <memory>
#include <vector>

namespace S436MFixtures
{

namespace K = Kavrel;
namespace S436M = Kavrel::GenericContainer::S436M;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using S302MFixtures::bytesOf;
typedef K::Templates::Rational<int> Rate;
typedef K::Templates::SharedPtr<K::DataIO::SliceSource> Source;

/// Two VBI lines: line 21 of field 1 with eight 8-bit luma samples, and
/// line 284 of field 2 with sixteen 1-bit luma samples in two bytes padded
/// to four. 2 + (14 + 8) + (14 + 4) = 42 bytes.
inline Bytes vbiTwoLines()
{
    return hex("00 02"
               "00 15 02 04 00 08 00 00 00 08 00 00 00 01"
               "11 22 33 44 55 66 77 88"
               "01 1C 03 01 00 10 00 00 00 04 00 00 00 01"
               "AA 55 00 00");
}

/// The payload of the one ANC packet of ancOnePacket.
inline Bytes ancPayload()
{
    return hex("61 01 0B 96 69 55 D2 00 F4 72 B5 00");
}

/// One VANC packet on line 9 of the frame, 8-bit luma samples, its array
/// header saying 3 elements of 4 bytes: 2 + 14 + 12 = 28 bytes.
inline Bytes ancOnePacket()
{
    return hex("00 01"
               "00 09 01 04 00 0C 00 00 00 03 00 00 00 04") +
           ancPayload();
}

/// An element of no lines or packets.
inline Bytes emptyElement()
{
    return hex("00 00");
}

/// bytes in slices of the given sizes (the last repeats; all of them at
/// once when none are given).
inline Source sourceOf(Bytes const& bytes, std::vector<size_t> pieces = {})
{
    return S302MFixtures::sourceOf(bytes, pieces);
}

/// A source that the test fills in turns.
inline K::DataIO::BufferSliceSource* pipe(Source& source)
{
    K::DataIO::BufferSliceSource* buffer = new K::DataIO::BufferSliceSource;
    source.reset(buffer);
    return buffer;
}

inline void write(K::DataIO::BufferSliceSource& buffer, Bytes const& bytes)
{
    K::DataIO::BlockHolder holder = K::DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
    std::memcpy(holder.block()->buffer(), bytes.data(), bytes.size());
    buffer.write(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(holder.block(), 0, bytes.size())));
}

/// Records every payload shown to it and counts the descriptor hook.
template <class Analyzer>
class Recording : public Analyzer
{
public:
    Recording(Source source, Rate rate) : Analyzer(source, rate) {}

    void customizeDescriptor(K::Metadata::Structural::FileDescriptor& descriptor) override
    {
        ++customized;
        lastCustomized = &descriptor;
    }

    std::vector<Bytes> payloads;
    int customized = 0;
    K::Metadata::Structural::FileDescriptor* lastCustomized = nullptr;

protected:
    void processPayload(K::DataIO::Slice const& payload) override { payloads.push_back(bytesOf(payload)); }
};

typedef Recording<S436M::VBIDataAnalyzer> RecordingVBI;
typedef Recording<S436M::ANCPacketsAnalyzer> RecordingANC;

} // namespace S436MFixtures

#endif
