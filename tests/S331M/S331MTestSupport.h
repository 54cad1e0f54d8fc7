#ifndef KAVREL_TESTS_S331M_S331MTESTSUPPORT_H
#define KAVREL_TESTS_S331M_S331MTESTSUPPORT_H

// Shared pieces of the sound-element tests: scripted slice sources, byte
// helpers and exception-message checks.

#include "../SliceReaders/ScriptedSliceSource.h"
#include "ByteFixtures.h"

#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Templates/SharedPtr.h>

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

} // namespace S331MTest

#endif
