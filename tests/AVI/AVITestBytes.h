#ifndef KAVREL_TESTS_AVI_AVITESTBYTES_H
#define KAVREL_TESTS_AVI_AVITESTBYTES_H

// AVI files written by hand, chunk by chunk, and a reader over them.

#include "AVIFixtures.h"
#include "ByteFixtures.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/AVI/AVIReader.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AVITest
{

using AVIFixtures::Bytes;
using ByteFixtures::operator+;

inline unsigned int code(char const* text)
{
    return static_cast<unsigned char>(text[0]) | static_cast<unsigned char>(text[1]) << 8 |
           static_cast<unsigned char>(text[2]) << 16 | static_cast<unsigned int>(static_cast<unsigned char>(text[3])) << 24;
}

inline std::string text(unsigned int c)
{
    return std::string{char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
}

/// The two characters of a 16-bit stream code.
inline std::string text16(unsigned int c)
{
    return std::string{char(c), char(c >> 8)};
}

inline Bytes fcc(char const* text)
{
    return Bytes(text, text + 4);
}

inline Bytes le32(unsigned int v)
{
    return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
                 static_cast<unsigned char>(v >> 24)};
}

inline Bytes le16(unsigned int v)
{
    return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

/// A chunk with an explicit size field (which may lie), its data and a pad
/// byte when the data are odd.
inline Bytes rawChunk(char const* c, unsigned int size, Bytes const& data)
{
    Bytes out = fcc(c) + le32(size) + data;
    if (data.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline Bytes chunk(char const* c, Bytes const& data)
{
    return rawChunk(c, static_cast<unsigned int>(data.size()), data);
}

/// 'LIST' (or 'RIFF') of type with the given children.
inline Bytes list(char const* type, Bytes const& children, char const* kind = "LIST")
{
    return fcc(kind) + le32(static_cast<unsigned int>(4 + children.size())) + fcc(type) + children;
}

inline Bytes riff(char const* form, Bytes const& children)
{
    return list(form, children, "RIFF");
}

/// 'avih' data: fields 1..14 from first on, dwStreams = streams.
inline Bytes mainHeaderData(unsigned int streams)
{
    Bytes d;
    for (unsigned int i = 0; i < 14; ++i)
        d = d + le32(i == 6 ? streams : 1000 + i);
    return d;
}

/// 'strh' data: fccType, fccHandler, then 40 bytes of counting fields.
inline Bytes streamHeaderData(char const* type, char const* handler)
{
    Bytes d = fcc(type) + fcc(handler);
    for (unsigned int i = 0; i < 12; ++i)
        d = d + le32(i);
    return Bytes(d.begin(), d.begin() + 56);
}

/// A BITMAPINFOHEADER with biCompression.
inline Bytes bitmapInfo(char const* compression)
{
    Bytes d = le32(40) + le32(160) + le32(120) + le16(1) + le16(24) + fcc(compression);
    d.resize(40, 0);
    return d;
}

/// A 16-byte WAVEFORMAT with wFormatTag.
inline Bytes waveFormat(unsigned int tag)
{
    return le16(tag) + le16(2) + le32(48000) + le32(192000) + le16(4) + le16(16);
}

inline Bytes strl(char const* type, char const* handler, Bytes const& format, Bytes const& more = Bytes())
{
    return list("strl", chunk("strh", streamHeaderData(type, handler)) + chunk("strf", format) + more);
}

inline Bytes videoStream()
{
    return strl("vids", "MJPG", bitmapInfo("MJPG"));
}

inline Bytes audioStream(unsigned int tag = 1)
{
    return strl("auds", "\0\0\0\0", waveFormat(tag));
}

/// A super index ('indx') of wLongsPerEntry, bIndexType and dwChunkId, no entries.
inline Bytes superIndex(char const* chunkId, unsigned int longsPerEntry = 4, unsigned int indexType = 0)
{
    return chunk("indx", le16(longsPerEntry) + Bytes{0, static_cast<unsigned char>(indexType)} + le32(0) + fcc(chunkId) +
                             le32(0) + le32(0) + le32(0));
}

/// 'RIFF' 'AVI ' with 'hdrl' (main header and the streams), then 'movi'
/// with the given chunks, then what follows it.
inline Bytes aviFile(Bytes const& streams, unsigned int streamCount, Bytes const& movi, Bytes const& after = Bytes())
{
    return riff("AVI ", list("hdrl", chunk("avih", mainHeaderData(streamCount)) + streams) + list("movi", movi) + after);
}

/// A reader over bytes cut into pieces, with everything read so far.
struct Parse
{
    explicit Parse(Bytes const& bytes, std::vector<size_t> const& pieces = std::vector<size_t>())
        : source(AVIFixtures::sourceOf(bytes, pieces)), reader(source), avi(reader)
    {
    }

    /// Reads to the end; returns the delivered chunks (code, bytes).
    std::vector<std::pair<std::string, Bytes>> all()
    {
        std::vector<std::pair<std::string, Bytes>> out;
        unsigned int id = 0;
        for (;;)
        {
            Kavrel::DataIO::Chain data;
            if (!avi.read(id, data))
                break;
            ++trues;
            if (!data.empty())
                out.emplace_back(text(id), SliceReadersTest::bytesOf(data));
        }
        return out;
    }

    AVIFixtures::SourcePtr source;
    Kavrel::DataIO::SliceReader reader;
    Kavrel::Essence::AVI::AVIReader avi;
    int trues = 0;
};

} // namespace AVITest

#endif
