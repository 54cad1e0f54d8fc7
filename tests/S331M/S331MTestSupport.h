#ifndef KAVREL_TESTS_S331M_S331MTESTSUPPORT_H
#define KAVREL_TESTS_S331M_S331MTESTSUPPORT_H

// Shared pieces of the sound-element tests: scripted slice sources, byte
// helpers and exception-message checks.

#include "../SliceReaders/ScriptedSliceSource.h"
#include "ByteFixtures.h"

#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/AES3/S331M.h>
#include <Kavrel/Essence/Converters/S331MDemux.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <map>

#include <memory>
#include <string>
#include <vector>

namespace S331MTest
{

typedef std::vector<unsigned char> Bytes;
using SliceReadersTest::ScriptedSliceSource;
using SliceReadersTest::bytesOf;
using SliceReadersTest::counting;
using ByteFixtures::messageOf;
using ByteFixtures::widen;

typedef Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> SourcePtr;

/// A shared source handing out bytes in pieces of the given sizes (the rest
/// at once when the pieces run out).
inline SourcePtr scripted(Bytes const& bytes, std::vector<size_t> const& pieces = std::vector<size_t>())
{
    return SourcePtr(new ScriptedSliceSource(bytes, pieces));
}

/// Everything a source delivers until it gives an empty slice (at most
/// limit reads).
inline Bytes drain(Kavrel::DataIO::SliceSource& source, int limit = 1000000)
{
    Bytes out;
    for (int i = 0; i < limit; ++i)
    {
        std::unique_ptr<Kavrel::DataIO::Slice> slice = source.read(1 << 20);
        if (!slice || slice->size() == 0)
            break;
        out.insert(out.end(), slice->begin(), slice->end());
    }
    return out;
}

/// Little-endian 24-bit value of 3 bytes.
inline unsigned int le24(unsigned char const* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

/// A demultiplexer that keeps what it is handed: the group infos in call
/// order and each group's PCM of all elements, with the block sizes.
class CollectingDemux : public Kavrel::Essence::Converters::S331MDemux
{
public:
    struct Info
    {
        unsigned char group;
        Kavrel::Templates::Rational<int> rate;
        unsigned char wordLength;
    };

    explicit CollectingDemux(unsigned char channelsPerGroup)
        : S331MDemux(channelsPerGroup)
    {
    }

    void handleGroupInfo(unsigned char group, Kavrel::Templates::Rational<int> const& rate,
                         unsigned char wordLength) override
    {
        infos.push_back(Info{group, rate, wordLength});
    }

    void handleGroupData(unsigned char group, Kavrel::KLV::Value& pcm) override
    {
        Bytes block(static_cast<std::size_t>(pcm.remaining()));
        if (!block.empty())
            pcm.readValue(block.data(), block.size());
        data[group].insert(data[group].end(), block.begin(), block.end());
        blockSizes[group].push_back(block.size());
    }

    /// Feeds bytes as one value.
    void feed(Bytes const& bytes)
    {
        ByteFixtures::ValueOver value(bytes);
        handleData(value.value());
    }

    std::vector<Info> infos;
    std::map<unsigned char, Bytes> data;
    std::map<unsigned char, std::vector<std::size_t>> blockSizes;
};

/// An element of n samples whose channel c of sample s carries sample(s, c),
/// V clear, with the given header bytes 0 and 3.
template <class F>
Bytes element(unsigned short n, unsigned char byte0, unsigned char validFlags, F sample)
{
    Bytes e(4 + 32 * static_cast<std::size_t>(n));
    e[0] = byte0;
    e[1] = static_cast<unsigned char>(n & 0xFF);
    e[2] = static_cast<unsigned char>(n >> 8);
    e[3] = validFlags;
    for (unsigned s = 0; s < n; ++s)
        for (unsigned c = 0; c < 8; ++c)
            Kavrel::Essence::AES3::S331M::encodeSample(&e[4 + 32 * s + 4 * c], sample(s, c),
                                                        static_cast<unsigned char>(c), false, false, false, false);
    return e;
}

/// A distinct 24-bit value per sample and channel.
inline unsigned int pattern(unsigned s, unsigned c)
{
    return ((s * 8 + c) * 2654435761u) & 0xFFFFFF;
}

} // namespace S331MTest

#endif
