#ifndef KAVREL_TESTS_JPEG2000_J2KFIXTURES_H
#define KAVREL_TESTS_JPEG2000_J2KFIXTURES_H

// Codestreams for the header walk: hand-written marker segments, a slice
// reader over bytes cut into pieces, the finder the walk needs, and the
// JPEG 2000 fixtures of the essence directory with their manifest.

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>

#include "ByteFixtures.h"
#include "CorpusWalk.h"
#include "MiniJson.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace J2KFixtures
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;

/// A closed pipe holding bytes; with piece > 0 they come in slices of that
/// many bytes, each in a block of its own (so that fixed-size fields
/// straddle slices), else as one slice.
inline void writeInPieces(Kavrel::DataIO::BufferSliceSource& pipe, Bytes const& bytes, std::size_t piece)
{
    std::size_t const step = piece == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece;
    for (std::size_t at = 0; at < bytes.size(); at += step)
    {
        std::size_t const n = std::min(step, bytes.size() - at);
        Kavrel::DataIO::BlockHolder holder = Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(n);
        std::memcpy(holder.block()->buffer(), bytes.data() + at, n);
        pipe.write(std::unique_ptr<Kavrel::DataIO::Slice>(new Kavrel::DataIO::Slice(holder.block(), 0, n)));
    }
}

/// With closed false the pipe stays open: a stream still being filled,
/// which pipe (when given) lets the test go on writing.
inline Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource>
sourceOf(Bytes const& bytes, std::size_t piece = 0, bool closed = true,
         Kavrel::DataIO::BufferSliceSource** pipeOut = nullptr)
{
    Kavrel::DataIO::BufferSliceSource* pipe = new Kavrel::DataIO::BufferSliceSource;
    Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> shared(pipe);
    writeInPieces(*pipe, bytes, piece);
    if (closed)
        pipe->close();
    if (pipeOut != nullptr)
        *pipeOut = pipe;
    return shared;
}

inline Bytes bytesOf(Kavrel::DataIO::Chain const& chain)
{
    Bytes out;
    for (Kavrel::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
    return out;
}

inline Bytes bytesOf(Kavrel::DataIO::Slice const& slice)
{
    return Bytes(slice.begin(), slice.end());
}

/// A reader over bytes with the marker finder of the header walk.
struct Stream
{
    /// closed false: a stream still being filled, which grow() adds to.
    explicit Stream(Bytes const& bytes, std::size_t piece = 0, bool closed = true)
        : reader(sourceOf(bytes, piece, closed, &pipe)), finder(reader, 0xFF, 0xFF)
    {
    }

    void grow(Bytes const& more, bool close, std::size_t piece = 0)
    {
        writeInPieces(*pipe, more, piece);
        if (close)
            pipe->close();
    }

    /// Everything the reader has not handed out.
    Bytes rest()
    {
        Kavrel::DataIO::Chain all;
        reader.read(~0ULL, all);
        return bytesOf(all);
    }

    Kavrel::DataIO::BufferSliceSource* pipe = nullptr;
    Kavrel::DataIO::SliceReader reader;
    Kavrel::DataIO::SyncWordFinder finder;
};

/// Everything readHeader takes besides the stream, kept across calls as a
/// client keeps it.
struct Walk
{
    Walk() : state(Kavrel::Essence::JPEG2000::STATE_EXPECT_SOC), invalidMarker(false) {}

    std::unique_ptr<Kavrel::DataIO::Slice> run(Stream& stream)
    {
        return Kavrel::Essence::JPEG2000::readHeader(sot, siz, cod, qcd, crg, state, invalidMarker, stream.finder,
                                                     output, &stream.reader, flags, lastSiz, lastCrg, true);
    }

    Kavrel::Essence::JPEG2000::StartOfTilePart sot{};
    Kavrel::Essence::JPEG2000::ImageTileSize siz;
    Kavrel::Essence::JPEG2000::CodingStyleDefault cod;
    Kavrel::Essence::JPEG2000::QuantisationDefault qcd;
    Kavrel::Essence::JPEG2000::ComponentRegistration crg;
    Kavrel::Essence::JPEG2000::JPEG2k_STATE state;
    bool invalidMarker;
    Kavrel::Essence::JPEG2000::MarkersFlags flags;
    Kavrel::Essence::JPEG2000::ImageTileSize lastSiz;
    Kavrel::Essence::JPEG2000::ComponentRegistration lastCrg;
    Kavrel::DataIO::Chain output;
};

// Hand-written marker segments (ISO/IEC 15444-1 A.4 to A.9), big-endian.
inline Bytes be16(unsigned v)
{
    return Bytes{static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

inline Bytes be32(unsigned long v)
{
    return be16(static_cast<unsigned>(v >> 16)) + be16(static_cast<unsigned>(v & 0xFFFF));
}

inline Bytes SOC() { return hex("ff4f"); }
inline Bytes SOD() { return hex("ff93"); }
inline Bytes EOC() { return hex("ffd9"); }

/// SIZ of a 64x32 grid in one tile, one 8-bit component.
inline Bytes SIZ1()
{
    return hex("ff51 0029 0000") + be32(64) + be32(32) + be32(0) + be32(0) + be32(64) + be32(32) + be32(0) +
           be32(0) + hex("0001 07 01 01");
}

/// COD with the given Scod, LRCP, 1 layer, no transform, 5 levels,
/// 64x64 code-blocks, 5-3 wavelet.
inline Bytes COD(unsigned char scod)
{
    return hex("ff52 000c") + Bytes{scod} + hex("00 0001 00  05 04 04 00 01");
}

/// QCD without quantisation, guard bits 2, 16 sub-bands.
inline Bytes QCD()
{
    return hex("ff5c 0013 40  88 88 90 88 88 90 88 88 90 88 88 90 88 88 90 88");
}

inline Bytes SOT(unsigned isot, unsigned long psot, unsigned char tpsot, unsigned char tnsot)
{
    return hex("ff90 000a") + be16(isot) + be32(psot) + Bytes{tpsot, tnsot};
}

/// The essence fixtures and their manifest.
class EssenceFixtures
{
public:
    EssenceFixtures()
    {
#ifdef KAVREL_ESSENCE_DIR
        directory_ = KAVREL_ESSENCE_DIR;
        std::string text;
        if (CorpusWalk::readFile(directory_ + "/manifest.json", text))
        {
            manifest_ = MiniJson::Value::parse(text);
            available_ = true;
        }
#endif
    }

    bool available() const { return available_; }
    std::string path(std::string const& name) const { return directory_ + "/" + name; }
    MiniJson::Value const& manifest() const { return manifest_; }

    /// The names of the JPEG 2000 codestreams in the manifest.
    std::vector<std::string> codestreams() const
    {
        std::vector<std::string> names;
        for (auto const& member : manifest_.members())
            if (member.first.size() > 4 && member.first.compare(member.first.size() - 4, 4, ".j2k") == 0)
                names.push_back(member.first);
        return names;
    }

private:
    bool available_ = false;
    std::string directory_;
    MiniJson::Value manifest_;
};

} // namespace J2KFixtures

#endif
