/*
 * Checks four records of fixed layout, which take ten, two, sixteen and three bytes on the wire.
 * Each is built from its fields and compared with hand-written bytes, then read back from such
 * bytes. A source one byte short must raise InvalidLength, and bytes after the record are left for
 * the next reader.
 */
#include "ValueTypesSupport.h"

#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/VersionType.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

// Takes the release as an int so that tests can pass plain numbers; C++ has no implicit conversion
// from int to the enum, hence the cast.
Types::ProductVersion version(unsigned short major, unsigned short minor, unsigned short patch,
                              unsigned short build, int release)
{
    return Types::ProductVersion(major, minor, patch, build,
                                 static_cast<Types::ProductVersion::ReleaseVersion>(release));
}

} // namespace

TEST(ProductVersion, FiveBigEndianFields)
{
    Types::ProductVersion const v = version(4, 5, 18, 0, 3);
    EXPECT_EQ(Bytes({0x00, 0x04, 0x00, 0x05, 0x00, 0x12, 0x00, 0x00, 0x00, 0x03}), serialized(v));
    // Ten bytes belong to the record and the eleventh, 0xEE, must remain in the source.
    Bytes const bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFF, 0xEE};
    WireValue wire(bytes);
    Types::ProductVersion const r(wire.value);
    EXPECT_EQ(1u, wire.value.remaining());
    EXPECT_EQ(0x0102, r.major());
    EXPECT_EQ(0x0304, r.minor());
    EXPECT_EQ(0x0506, r.patch());
    EXPECT_EQ(0x0708, r.build());
    // The release is read as an unsigned 16-bit number, so FF FF gives 65535 and not -1, whatever
    // the enum itself names.
    EXPECT_EQ(0xFFFF, static_cast<int>(r.releaseVersion()));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), serialized(*r.clone()));
    EXPECT_THROW(read<Types::ProductVersion>(Bytes(9, 0)), Exceptions::InvalidLength);
}

TEST(ProductVersion, OrdersFieldByFieldAsNumbers)
{
    // As numbers 9 comes before 10, while as text "10" would come first.
    EXPECT_TRUE(version(1, 9, 0, 0, 0) < version(1, 10, 0, 0, 0));
    // A higher field settles the order even when each field up to the build is at its maximum on
    // the other side.
    EXPECT_TRUE(version(1, 65535, 65535, 65535, 0) < version(2, 0, 0, 0, 0));
    EXPECT_FALSE(version(2, 0, 0, 0, 0) < version(1, 65535, 65535, 65535, 0));
    EXPECT_TRUE(version(1, 0, 0, 0, 1) < version(1, 0, 0, 0, 2));
    EXPECT_TRUE(version(1, 2, 3, 4, 5) == version(1, 2, 3, 4, 5));
    EXPECT_FALSE(version(1, 2, 3, 4, 5) == version(1, 2, 3, 4, 6));
}

TEST(VersionType, MajorThenMinor)
{
    Types::VersionType const v(1, 2);
    EXPECT_EQ(Bytes({0x01, 0x02}), serialized(v));
    EXPECT_TRUE(v < Types::VersionType(2, 0));
    EXPECT_TRUE(Types::VersionType(1, 1) < v);
    EXPECT_FALSE(v < Types::VersionType(1, 2));
    // The third byte is not part of the value, so this still reads as 1, 2.
    EXPECT_TRUE(v == *read<Types::VersionType>({0x01, 0x02, 0x03}));
    EXPECT_THROW(read<Types::VersionType>({0x01}), Exceptions::InvalidLength);
}

TEST(RGBALayout, EightCodeDepthPairs)
{
    Types::RGBALayout layout;
    EXPECT_EQ(Bytes(16, 0), serialized(layout));
    layout.set(0, {0x52, 8});
    // Entry i occupies byte 2i for the code and 2i + 1 for the depth, so entry 7 lands in bytes 14
    // and 15.
    layout.set(7, {0x41, 16});
    Bytes expected(16, 0);
    expected[0] = 0x52;
    expected[1] = 8;
    expected[14] = 0x41;
    expected[15] = 16;
    EXPECT_EQ(expected, serialized(layout));
    EXPECT_EQ(0x52, layout.get(0).code);
    EXPECT_EQ(16, layout.get(7).depth);
    std::unique_ptr<Types::RGBALayout> r = read<Types::RGBALayout>(expected);
    EXPECT_TRUE(*r == layout);
    Types::RGBALayout other(layout);
    // Just the very last byte differs, 15 against 16, so equality has to cover the whole layout.
    other.set(7, {0x41, 15});
    EXPECT_FALSE(other == layout);
    EXPECT_THROW(read<Types::RGBALayout>(Bytes(15, 0)), Exceptions::InvalidLength);
}

TEST(RGBALayout, IndexBeyondTheLastEntryIsRefused)
{
    Types::RGBALayout layout;
    // The first round reads and the second writes. Index 8 is the first one past 0 to 7, and both
    // calls give the same message, although its text speaks of setting.
    for (int which = 0; which < 2; ++which)
    {
        try
        {
            if (which == 0)
                layout.get(8);
            else
                layout.set(8, {1, 1});
            // Unlike FAIL, this does not return from the test, so the second round still runs.
            ADD_FAILURE() << "no exception";
        }
        catch (Exceptions::InvalidValue const& e)
        {
            EXPECT_EQ(std::wstring(L"Cannot set in this index"), e.message());
        }
    }
    // The refused write must not have touched an entry.
    EXPECT_EQ(Bytes(16, 0), serialized(layout));
}

TEST(J2KPictureComponent, ThreeBytes)
{
    Types::J2KPictureComponent const c(7, 1, 1);
    EXPECT_EQ(Bytes({0x07, 0x01, 0x01}), serialized(c));
    EXPECT_EQ(7, c.sSizi());
    // 0x8F is above 127, so a signed byte would come back negative.
    std::unique_ptr<Types::J2KPictureComponent> r = read<Types::J2KPictureComponent>({0x8F, 0x02, 0x03});
    EXPECT_EQ(0x8F, r->sSizi());
    EXPECT_EQ(2, r->xRSizi());
    EXPECT_EQ(3, r->yRSizi());
    EXPECT_FALSE(*r == c);
    EXPECT_TRUE(c == Types::J2KPictureComponent(7, 1, 1));
    EXPECT_THROW(read<Types::J2KPictureComponent>({0x07, 0x01}), Exceptions::InvalidLength);
}
