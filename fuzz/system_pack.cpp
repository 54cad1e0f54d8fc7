// Arbitrary bytes as the value of a system metadata pack, and as the rate of
// a pack being written. Every getter is asked; bad input may only end in the
// library's own exceptions, never in a crash or a division by zero.
//
// Byte 0 chooses the size of the slices the value arrives in (1 to 64).
// Bytes 1 to 8, when present, are a rate (numerator and denominator, 32 bits
// each, big-endian) for a pack that is written; the rest is the value read.

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include "SlicedInput.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;
using GenericContainer::SystemMetadataPack;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

int bigEndian32(uint8_t const* p)
{
    uint32_t const v = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    int result;
    std::memcpy(&result, &v, sizeof result);
    return result;
}

/// A time code that a pack gives back reads the same after it is written
/// into another pack of the same rate, as long as its frames fit the two
/// bits of frame tens (rates above 40 frames per second can count further).
void rewriteUserTimecode(SystemMetadataPack const& pack, Utils::TimeCode const& tc)
{
    if (!tc.isDefined() || tc.frames() > 39)
        return;
    SystemMetadataPack written(pack.packageRate());
    written.userTimecode(tc);
    written.creationTimecode(tc);
    check(written.userTimecode() == tc);
    check(written.creationTimecode() == tc);
}

/// Every getter. A stamp that the rate does not admit is an InvalidValue.
void askEverything(SystemMetadataPack& pack)
{
    check(pack.serializedSize() == 77);
    Templates::Rational<int> const rate = pack.packageRate();
    check(rate.den > 0);
    Types::UniversalLabel const label = pack.universalLabel();
    (void)label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    (void)pack.pictureItem();
    (void)pack.soundItem();
    (void)pack.dataItem();
    (void)pack.controlElement();
    try
    {
        Utils::TimeCode const user = pack.userTimecode();
        rewriteUserTimecode(pack, user);
    }
    catch (Exceptions::InvalidValue const&)
    {
    }
    try
    {
        Utils::TimeCode const creation = pack.creationTimecode();
        rewriteUserTimecode(pack, creation);
    }
    catch (Exceptions::InvalidValue const&)
    {
    }
    pack.incrementContinuityCount();
    check(pack.serialize()->size() == 77);
}

void readValue(uint8_t const* data, std::size_t size, std::size_t piece)
{
    DataIO::SliceReader reader(FuzzInput::sliced(data, size, piece));
    try
    {
        SystemMetadataPack pack(reader);
        check(size >= 57);
        std::unique_ptr<DataIO::Slice> const bytes = pack.serialize();
        check(bytes->size() == 77);
        check(std::memcmp(bytes->begin() + 20, data, 57) == 0);
        SystemMetadataPack copy(pack);
        askEverything(copy);
        askEverything(pack);
    }
    catch (Exceptions::NotEnoughData const&)
    {
        check(size < 57);
    }
}

void writeAtRate(int num, int den)
{
    // The most negative number has no positive counterpart for a rational
    // to move its sign to.
    if (den == 0 || num == INT_MIN || den == INT_MIN)
        return;
    SystemMetadataPack pack((Templates::Rational<int>(num, den)));
    pack.userTimecode(Utils::TimeCode(25, 10, 0, 0, 0, false, false));
    try
    {
        (void)pack.userTimecode();
    }
    catch (Exceptions::InvalidValue const&)
    {
    }
    pack.packageRate(Templates::Rational<int>(den, num == 0 ? 1 : num));
    askEverything(pack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t const piece = 1 + data[0] % 64;
    try
    {
        if (size >= 9)
            writeAtRate(bigEndian32(data + 1), bigEndian32(data + 5));
        readValue(data + 1, size - 1, piece);
        if (size >= 9)
            readValue(data + 9, size - 9, piece);
    }
    catch (Exceptions::BaseException const&)
    {
        // An exception the checks above did not expect.
        std::abort();
    }
    return 0;
}
