/*
 * Checks the byte coders against byte sequences written out by hand: BER lengths, packed decimal
 * numbers, 16-bit text units and little-endian integers. Several tests fill a buffer with a marker
 * value, encode into it and compare the whole buffer, so a write beyond the expected width shows
 * up as well as a wrong byte. Many of the encoded results are then decoded again to close the
 * circle. Failures are compared by their full message through messageOf, so rewording an exception
 * or an asserted condition breaks these tests. No test depends on another, so their order does not
 * matter.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::ByteCoders;

namespace
{

typedef std::vector<unsigned char> Bytes;

using ByteFixtures::messageOf;

std::wstring const notBigEnough = L"BER size not big enough to hold value length";

} // namespace

TEST(BER, CodeWritesExactWidth)
{
    // width counts the whole field, first byte included. Width 1 is the short form, where the
    // single byte is the length itself.
    struct Row
    {
        unsigned long long length;
        unsigned char width;
        Bytes bytes;
    };
    // 65535 in 3 bytes starts with 0x82 because two length bytes follow. Zero in 4 bytes shows
    // that a width larger than needed is kept and filled with leading zero bytes, not shortened.
    Row const rows[] = {
        {0, 1, {0x00}},
        {127, 1, {0x7F}},
        {128, 2, {0x81, 0x80}},
        {0, 4, {0x83, 0x00, 0x00, 0x00}},
        {65535, 3, {0x82, 0xFF, 0xFF}},
        {0x1234, 9, {0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34}},
        {0xFFFFFFFFFFFFFFFFULL, 9, {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (Row const& r : rows)
    {
        // One guard byte past the width shows nothing more is written.
        Bytes out(r.width + 1, 0xEE);
        codeBER(r.length, r.width, out.data());
        Bytes expected = r.bytes;
        expected.push_back(0xEE);
        EXPECT_EQ(out, expected) << r.length << " in " << int(r.width);

        // Starts at 1 so that the rows of length 0 fail if decodeBER leaves its result unwritten.
        unsigned long long back = 1;
        decodeBER(out.data(), r.width, back);
        EXPECT_EQ(back, r.length);
        // The first byte alone has to give the full width back: 0x83 means 1 + 3 = 4 bytes.
        EXPECT_EQ(decodeBERSize(out[0]), r.width);
    }
}

TEST(BER, CodeRefusesWidthsAndLengthsThatDoNotFit)
{
    struct Row
    {
        unsigned long long length;
        unsigned char width;
        std::wstring message;
    };
    // The first three lengths are the smallest that their widths cannot hold: one byte ends at
    // 127, three bytes at 65535 and five at 0xFFFFFFFF. Widths 0 and 10 lie outside 1 to 9 and are
    // refused with another message, even for length 0.
    Row const rows[] = {
        {128, 1, notBigEnough},       {65536, 3, notBigEnough},
        {0x100000000ULL, 5, notBigEnough}, {0, 0, L"Invalid BER size"},
        {0, 10, L"Invalid BER size"},
    };
    for (Row const& r : rows)
    {
        // Large enough for the refused width of 10, so a lost check fails the expectation without
        // writing past the array.
        unsigned char out[16] = {};
        EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { codeBER(r.length, r.width, out); }), r.message)
            << r.length << " in " << int(r.width);
    }
}

TEST(BER, SizeOfFirstByte)
{
    struct Row
    {
        unsigned char first;
        unsigned char width;
    };
    // Below 0x80 the width is 1. Above it the low seven bits count the bytes that follow, so 0x88
    // gives 1 + 8 = 9. A width is reported even where decodeBER refuses it, as for 0x89.
    Row const rows[] = {{0x00, 1}, {0x7F, 1}, {0x81, 2}, {0x88, 9}, {0x89, 10}, {0xFE, 127}};
    for (Row const& r : rows)
        EXPECT_EQ(decodeBERSize(r.first), r.width) << int(r.first);

    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([] { decodeBERSize(0x80); }), L"Invalid BER size: 0x80");
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([] { decodeBERSize(0xFF); }), L"Invalid BER size: 0xff");
}

TEST(BER, Decode)
{
    // 0x83 announces three length bytes, most significant first: 0x000100 is 256.
    unsigned char const bytes256[] = {0x83, 0x00, 0x01, 0x00};
    unsigned long long length = 0;
    decodeBER(bytes256, 4, length);
    EXPECT_EQ(length, 256u);

    unsigned char const five[] = {0x05};
    decodeBER(five, 1, length);
    EXPECT_EQ(length, 5u);

    unsigned char const indefinite[] = {0x80, 0x00, 0x00, 0x00};
    // The first byte is refused whatever width the caller passes, even 1, where no length bytes
    // would follow.
    for (unsigned char width : {1, 2, 4})
    {
        // A failing decode still sets its result: the 7 has to become 0, so no stale length
        // survives the exception.
        length = 7;
        EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { decodeBER(indefinite, width, length); }),
                  L"Invalid BER size: 0x80");
        EXPECT_EQ(length, 0u);
    }
    unsigned char const reserved[] = {0xFF, 0x00};
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { decodeBER(reserved, 2, length); }),
              L"Invalid BER size: 0xff");

    // Wider lengths cannot be held in 64 bits.
    unsigned char const tooWide[10] = {0x89, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // First byte and width agree here, so it is the width itself that is refused: nine length
    // bytes would make 72 bits.
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { decodeBER(tooWide, 10, length); }),
              L"Invalid BER size");
}

TEST(BER, CalculateSize)
{
    struct Row
    {
        unsigned long long length;
        unsigned char width;
    };
    // The lengths sit at the edges where the width grows: 127 still fits in one byte and 128 needs
    // two, 0xFFFFFFFF takes 1 + 4 bytes and the next length 1 + 5.
    Row const rows[] = {
        {0, 1},          {127, 1},          {128, 2},
        {255, 2},        {256, 3},          {0xFFFFFFFFULL, 5},
        {0x100000000ULL, 6}, {std::numeric_limits<unsigned long long>::max(), 9},
    };
    for (Row const& r : rows)
    {
        EXPECT_EQ(calculateBERSize(r.length), r.width) << r.length;
        // The computed width is enough and one less is not.
        unsigned char out[9];
        EXPECT_NO_THROW(codeBER(r.length, r.width, out));
        // One less than width 1 would be 0, which is refused for any length and would prove
        // nothing about the fit.
        if (r.width > 1)
        {
            EXPECT_THROW(codeBER(r.length, static_cast<unsigned char>(r.width - 1), out),
                         Exceptions::InvalidFormat);
        }
    }
}

TEST(BCD, EncodeAndDecode)
{
    // Four bytes are written, the lowest pair of digits first, so 1234 starts with 0x34, 0x12. The
    // fifth byte is a guard.
    unsigned char out[5] = {0, 0, 0, 0, 0xEE};
    encodeBCD(out, 1234);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x34, 0x12, 0x00, 0x00, 0xEE}));

    encodeBCD(out, 87654321);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x21, 0x43, 0x65, 0x87}));

    // Digits above the eighth are dropped.
    encodeBCD(out, 987654321);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x21, 0x43, 0x65, 0x87}));

    struct Row
    {
        Bytes in;
        unsigned short nibbles;
        int value;
    };
    // nibbles counts digits from the low half of the first byte upwards: three of them in 0x34,
    // 0x12 are 4, 3 and 2, giving 234. In the last row each digit counts 15, and 15 * 11111111 is
    // 166666665.
    Row const rows[] = {
        {{0x34, 0x12, 0x00, 0x00}, 4, 1234},
        {{0x34, 0x12, 0x00, 0x00}, 3, 234},
        {{0x34, 0x12, 0x00, 0x00}, 8, 1234},
        {{0x34, 0x12, 0x00, 0x00}, 0, 0},
        {{0x21, 0x43, 0x65, 0x87}, 8, 87654321},
        {{0x0A, 0x00, 0x00, 0x00}, 1, 10}, // a nibble above 9 counts with its value
        {{0xFF, 0xFF, 0xFF, 0xFF}, 8, 166666665},
    };
    for (Row const& r : rows)
    {
        // No row expects -1, so the row with 0 nibbles shows that value is written even when no
        // digit is read.
        int value = -1;
        decodeBCD(r.in.data(), r.nibbles, value);
        EXPECT_EQ(value, r.value) << r.nibbles;
    }

    // Five bytes, so that nine nibbles would still lie inside the array if the assertion did not
    // stop the call.
    unsigned char const in[5] = {};
    int value = 0;
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { decodeBCD(in, 9, value); }), L"nibbleSize <= 8");
}

TEST(BCD, NegativeValuesWriteTheirMagnitude)
{
    unsigned char out[4];
    encodeBCD(out, -1234);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x34, 0x12, 0x00, 0x00}));
    // This magnitude does not fit in an int, so negating the value as an int would overflow. Of
    // its ten digits the lower eight, 47483648, are kept.
    encodeBCD(out, std::numeric_limits<int>::min()); // 2147483648
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x48, 0x36, 0x48, 0x47}));
}

TEST(UTF16, BigEndianUnits)
{
    // Only the low 16 bits of an element are written: 0x1F600 becomes 0xF6, 0x00 and no surrogate
    // pair is made.
    wchar_t const text[] = {L'A', wchar_t(0x00E9), wchar_t(0x1F600), wchar_t(0xFFFF)};
    Bytes out(9, 0xEE);
    encodeBigEndian(text, 4, out.data());
    EXPECT_EQ(out, (Bytes{0x00, 0x41, 0x00, 0xE9, 0xF6, 0x00, 0xFF, 0xFF, 0xEE}));

    unsigned char const in[] = {0x00, 0x41, 0x00};
    wchar_t decoded[4] = {L'x', L'x', L'x', L'x'};
    // The size is in bytes, not units. Three bytes hold one whole unit, and the odd byte leaves
    // decoded[1] as it was.
    decodeBigEndian(in, 3, decoded);
    EXPECT_EQ(decoded[0], L'A');
    EXPECT_EQ(decoded[1], L'x');

    decodeBigEndian(out.data(), 8, decoded);
    EXPECT_EQ(decoded[1], wchar_t(0x00E9));
    EXPECT_EQ(decoded[2], wchar_t(0xF600));
    EXPECT_EQ(decoded[3], wchar_t(0xFFFF));

    wchar_t untouched[1] = {L'x'};
    decodeBigEndian(in, 1, untouched);
    decodeBigEndian(in, 0, untouched);
    EXPECT_EQ(untouched[0], L'x');
}

TEST(UTF16, LittleEndianUnits)
{
    wchar_t const text[] = {wchar_t(0x00E9), wchar_t(0x1234)};
    Bytes out(5, 0xEE);
    encodeLittleEndian(text, 2, out.data());
    EXPECT_EQ(out, (Bytes{0xE9, 0x00, 0x34, 0x12, 0xEE}));

    wchar_t decoded[3] = {L'x', L'x', L'x'};
    // The guard byte is passed in as a fifth, odd byte and must not produce a third unit.
    decodeLittleEndian(out.data(), 5, decoded);
    EXPECT_EQ(decoded[0], wchar_t(0x00E9));
    EXPECT_EQ(decoded[1], wchar_t(0x1234));
    EXPECT_EQ(decoded[2], L'x');

    std::wstring const inPlace = L"reinterpret_cast <const Platform::UInt8*> (value) != buffer";
    wchar_t buffer[4] = {L'a', L'b', L'c', L'd'};
    // The same memory seen as bytes, so that source and target start at one address, which both
    // directions refuse.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer);
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { encodeLittleEndian(buffer, 2, bytes); }), inPlace);
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { decodeLittleEndian(bytes, 4, buffer); }), inPlace);
    EXPECT_EQ(buffer[0], L'a');
}

TEST(UTF16, LittleEndianNumber)
{
    // The type of the result chooses the width: 2, 4 or 8 bytes are read from the same start.
    unsigned char const in[] = {0x34, 0x12, 0x78, 0x56, 0xF0, 0xDE, 0xBC, 0x9A};
    unsigned short u16 = 0;
    decodeLittleEndian(in, u16);
    EXPECT_EQ(u16, 0x1234);
    unsigned int u32 = 0;
    decodeLittleEndian(in, u32);
    EXPECT_EQ(u32, 0x56781234u);
    unsigned long long u64 = 0;
    decodeLittleEndian(in, u64);
    EXPECT_EQ(u64, 0x9ABCDEF056781234ULL);

    unsigned short inPlace = 0x0102;
    EXPECT_EQ(messageOf<Exceptions::Assertion>(
                  [&] { decodeLittleEndian(reinterpret_cast<unsigned char const*>(&inPlace), inPlace); }),
              L"reinterpret_cast <const Platform::UInt8*> (&value) != buffer");
    EXPECT_EQ(inPlace, 0x0102);
}

TEST(LittleEndianNumber, WrittenLowByteFirst)
{
    struct Row
    {
        unsigned int value;
        bool wide;
        Bytes bytes;
    };
    // wide chooses the overload, four bytes or two. 48000 is 0xBB80, so its low byte 0x80 comes
    // first.
    Row const rows[] = {
        {0x1234, false, {0x34, 0x12}},
        {0xFFFE, false, {0xFE, 0xFF}},
        {0, false, {0x00, 0x00}},
        {0x56781234u, true, {0x34, 0x12, 0x78, 0x56}},
        {0xFFFFFFFFu, true, {0xFF, 0xFF, 0xFF, 0xFF}},
        {48000, true, {0x80, 0xBB, 0x00, 0x00}},
    };
    for (Row const& row : rows)
    {
        // One guard byte on each side shows that no byte beyond the value's
        // width is touched.
        Bytes out(6, 0xAA);
        if (row.wide)
            encodeLittleEndian(out.data() + 1, row.value);
        else
            encodeLittleEndian(out.data() + 1, static_cast<unsigned short>(row.value));
        Bytes expected(6, 0xAA);
        std::copy(row.bytes.begin(), row.bytes.end(), expected.begin() + 1);
        EXPECT_EQ(out, expected) << row.value;

        if (row.wide)
        {
            unsigned int back = 0;
            decodeLittleEndian(out.data() + 1, back);
            EXPECT_EQ(back, row.value);
        }
    }

    // Encoding a number onto its own storage is refused before anything is written, so the value
    // stays intact.
    unsigned int inPlace = 0x01020304;
    EXPECT_EQ(messageOf<Exceptions::Assertion>(
                  [&] { encodeLittleEndian(reinterpret_cast<unsigned char*>(&inPlace), inPlace); }),
              L"reinterpret_cast <const Platform::UInt8*> (&value) != buffer");
    EXPECT_EQ(inPlace, 0x01020304u);
}
