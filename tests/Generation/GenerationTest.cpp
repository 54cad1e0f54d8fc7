#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Platform/Network.h>
#include <Kavrel/Types/Factories/TimeStamp.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Utils/Calendar.h>
#include <Kavrel/Utils/Test/DeterministicScope.h>

#include <ByteFixtures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Kavrel;
using Types::Factories::UID;

namespace
{

typedef std::array<unsigned char, 16> Bytes16;
typedef std::vector<unsigned char> Bytes;

Bytes16 bytesOf(Types::UUID const& uuid)
{
    Bytes16 b;
    std::copy(uuid.rawBuffer(), uuid.rawBuffer() + 16, b.begin());
    return b;
}

Bytes bytesOf(Types::UMID32 const& umid)
{
    return Bytes(umid.rawBuffer(), umid.rawBuffer() + 32);
}

Bytes node()
{
    unsigned char const* mac = Platform::Network::macAddress();
    return Bytes(mac, mac + 6);
}

// The 60-bit time value of a version-1 UUID.
unsigned long long timeValueOf(Bytes16 const& b)
{
    unsigned long long t = 0;
    t |= static_cast<unsigned long long>(b[6] & 0x0F) << 56;
    t |= static_cast<unsigned long long>(b[7]) << 48;
    t |= static_cast<unsigned long long>(b[4]) << 40;
    t |= static_cast<unsigned long long>(b[5]) << 32;
    t |= static_cast<unsigned long long>(b[0]) << 24;
    t |= static_cast<unsigned long long>(b[1]) << 16;
    t |= static_cast<unsigned long long>(b[2]) << 8;
    t |= static_cast<unsigned long long>(b[3]);
    return t;
}

unsigned long long nowSince1582()
{
    long long const ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    return 0x01B21DD213814000ull + static_cast<unsigned long long>(ticks);
}

using ByteFixtures::messageOf;

UID::MaterialType materialType(unsigned v)
{
    return static_cast<UID::MaterialType>(v);
}

// Sets "deterministic_uids" for the life of a scope.
class ModeVariable
{
public:
    explicit ModeVariable(wchar_t const* value) { Platform::setenv(L"deterministic_uids", value); }
    ~ModeVariable() { Platform::setenv(L"deterministic_uids", L"false"); }
};

} // namespace

TEST(GenerateUUID, TimeBasedLayout)
{
    unsigned long long const before = nowSince1582();
    Bytes16 const a = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1));
    Bytes16 const b = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1));
    unsigned long long const after = nowSince1582();
    for (Bytes16 const* u : {&a, &b})
    {
        EXPECT_EQ((*u)[6] >> 4, 1);
        EXPECT_EQ((*u)[8] >> 6, 2);
        EXPECT_EQ(Bytes(u->begin() + 10, u->end()), node());
    }
    // 100-ns intervals since 1582, strictly increasing.
    EXPECT_GE(timeValueOf(a), before);
    EXPECT_GT(timeValueOf(b), timeValueOf(a));
    EXPECT_LE(timeValueOf(b), after + 10);
}

TEST(GenerateUUID, NoRepeatInAMillion)
{
    std::size_t const count = 1000000;
    std::vector<Bytes16> all;
    all.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        all.push_back(bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1)));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(GenerateUUID, NoRepeatAcrossThreads)
{
    std::size_t const perThread = 20000;
    std::vector<std::vector<Bytes16>> made(4);
    std::vector<std::thread> threads;
    for (auto& list : made)
        threads.emplace_back([&list, perThread] {
            for (std::size_t i = 0; i < perThread; ++i)
                list.push_back(bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1)));
        });
    for (std::thread& t : threads)
        t.join();
    std::vector<Bytes16> all;
    for (auto const& list : made)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(GenerateUUID, RandomLayout)
{
    Bytes16 const u = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_4));
    EXPECT_EQ(u[6] >> 4, 4);
    EXPECT_EQ(u[8] >> 6, 2);
    EXPECT_EQ(Bytes(u.begin() + 10, u.end()), node());
    EXPECT_NE(bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_4)), u);
}

TEST(GenerateUUID, UnknownVersions)
{
    EXPECT_EQ(messageOf<Exceptions::NotImplemented>([] { UID::generateUUID(UID::TIME_SNAP_VERSION_2); }),
              L"setUUIDTimeSnap:: TIME_SNAP_VERSION_2 not implemented: use TIME_SNAP_VERSION_1");
    EXPECT_EQ(messageOf<Exceptions::NotImplemented>([] { UID::generateUUID(UID::TIME_SNAP_VERSION_3); }),
              L"setUUIDTimeSnap:: TIME_SNAP_VERSION_3 not implemented: use TIME_SNAP_VERSION_1");
    for (int v : {0, 5})
        EXPECT_EQ(messageOf<Exceptions::Assertion>(
                      [v] { UID::generateUUID(static_cast<UID::TimeSnapVersion>(v)); }),
                  L"setUUIDTimeSnap:: TIME_SNAP_VERSION_ other not implemented: use TIME_SNAP_VERSION_1");
}

TEST(GenerateBasicUMID, SMPTEMethodLayout)
{
    unsigned const mjdBefore = Utils::Calendar::getModifiedJulianDate();
    std::time_t const secondsBefore = std::time(nullptr);
    Bytes const u = bytesOf(
        UID::generateBasicUMID(materialType(0x0D), UID::MNMI_SMPTE, UID::INMI_RANDOM, UID::TIME_SNAP_VERSION_1, 0));
    unsigned const mjdAfter = Utils::Calendar::getModifiedJulianDate();

    EXPECT_EQ(Bytes(u.begin(), u.begin() + 13),
              (Bytes{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0D, 0x12, 0x13}));
    // Milliseconds of the UTC day, least significant byte first.
    unsigned long const ms = u[16] | (u[17] << 8) | (u[18] << 16) | (static_cast<unsigned long>(u[19]) << 24);
    EXPECT_LT(ms, 86400000ul);
    long const expectedSecond = static_cast<long>(secondsBefore % 86400);
    long const apart = std::labs(static_cast<long>(ms / 1000) - expectedSecond);
    EXPECT_LE(std::min(apart, 86400 - apart), 2) << ms;
    // The date in BCD, least significant pair first.
    auto bcd = [](unsigned char b) { return (b >> 4) * 10 + (b & 0x0F); };
    unsigned const mjd = bcd(u[20]) + 100 * bcd(u[21]) + 10000 * bcd(u[22]);
    EXPECT_TRUE(mjd == mjdBefore || mjd == mjdAfter) << mjd;
    EXPECT_EQ(u[23] & 0xC0, 0x80);
    EXPECT_EQ(u[23] & 0x3F, Utils::Calendar::getTimeZone());
    EXPECT_EQ(Bytes(u.begin() + 26, u.end()), node());

    Bytes const undefinedMethod = bytesOf(UID::generateBasicUMID(materialType(0x01), UID::MNMI_UNDEFINED,
                                                                 UID::INMI_UNDEFINED, UID::TIME_SNAP_VERSION_1, 0));
    EXPECT_EQ(undefinedMethod[10], 0x01);
    EXPECT_EQ(undefinedMethod[11], 0x00);
    EXPECT_EQ(undefinedMethod[23] & 0xC0, 0x80);
}

TEST(GenerateBasicUMID, InstanceNumbers)
{
    auto make = [](UID::InstanceNumberType type, unsigned copy) {
        return bytesOf(UID::generateBasicUMID(materialType(0x0D), UID::MNMI_SMPTE, type, UID::TIME_SNAP_VERSION_1,
                                              copy));
    };
    Bytes const copy = make(UID::INMI_COPY_NUMBER, 0x123456);
    EXPECT_EQ(copy[11], 0x11);
    EXPECT_EQ(Bytes(copy.begin() + 13, copy.begin() + 16), (Bytes{0x12, 0x34, 0x56}));
    Bytes const largest = make(UID::INMI_COPY_NUMBER, 0xFFFFFE);
    EXPECT_EQ(Bytes(largest.begin() + 13, largest.begin() + 16), (Bytes{0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { make(UID::INMI_COPY_NUMBER, 0xFFFFFF); }),
              L"copyNumber < 0xffffff");
    Bytes const mixed = make(UID::INMI_COPY_NUMBER_AND_RANDOM, 0x1FF);
    EXPECT_EQ(mixed[11], 0x13);
    EXPECT_EQ(mixed[13], 0xFF);
    // A bad instance type is reported before a bad material-number type.
    EXPECT_EQ(messageOf<Exceptions::Assertion>([] {
                  UID::generateBasicUMID(materialType(0x0D), UID::MNMI_MASKED, static_cast<UID::InstanceNumberType>(7),
                                         UID::TIME_SNAP_VERSION_1, 0);
              }),
              L"Not defined. Please use other method for InstanceNumber generation.");
}

TEST(GenerateBasicUMID, MaterialNumbers)
{
    auto make = [](UID::MaterialNumberType type, UID::TimeSnapVersion version) {
        return bytesOf(UID::generateBasicUMID(materialType(0x0D), type, UID::INMI_RANDOM, version, 0));
    };
    Bytes const network = make(UID::MNMI_IEEE1394NETWORK, UID::TIME_SNAP_VERSION_1);
    Bytes const n = node();
    EXPECT_EQ(network[11], 0x42);
    EXPECT_EQ(Bytes(network.begin() + 24, network.end()), (Bytes{n[0], n[1], n[2], 0xFF, 0xFF, n[3], n[4], n[5]}));
    EXPECT_EQ(network[23] & 0xC0, 0x80);

    Bytes const uuid1 = make(UID::MNMI_UUID, UID::TIME_SNAP_VERSION_1);
    EXPECT_EQ(uuid1[11], 0x22);
    EXPECT_EQ(uuid1[22] >> 4, 1);
    EXPECT_EQ(uuid1[24] >> 6, 2);
    EXPECT_EQ(Bytes(uuid1.begin() + 26, uuid1.end()), n);
    Bytes const uuid4 = make(UID::MNMI_UUID, UID::TIME_SNAP_VERSION_4);
    EXPECT_EQ(uuid4[22] >> 4, 4);

    EXPECT_EQ(messageOf<Exceptions::NotImplemented>([&] { make(UID::MNMI_MASKED, UID::TIME_SNAP_VERSION_1); }),
              L"setMaterialNumber:: MNMI_MASKED not implemented: use other type");
    EXPECT_EQ(messageOf<Exceptions::Assertion>(
                  [&] { make(static_cast<UID::MaterialNumberType>(0x50), UID::TIME_SNAP_VERSION_1); }),
              L"setMaterialNumber:: default not implemented: use other type");
    EXPECT_THROW(make(UID::MNMI_UUID, UID::TIME_SNAP_VERSION_2), Exceptions::NotImplemented);
}

TEST(GenerateBasicUMID, RepeatedUMIDsDiffer)
{
    std::vector<Bytes> all;
    for (int i = 0; i < 1000; ++i)
        all.push_back(bytesOf(UID::generateBasicUMID(materialType(0x0D), UID::MNMI_SMPTE, UID::INMI_RANDOM,
                                                     UID::TIME_SNAP_VERSION_1, 0)));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(CurrentDate, IsTodayInUTC)
{
    // The clock is read before and after: the date is one of the seconds in
    // between, whichever side of a second (or minute, or day) boundary it
    // fell on. A local time or a field off by one matches neither.
    std::time_t const before = std::time(nullptr);
    Types::Timestamp const date = Types::Factories::TimeStamp::getCurrentDate();
    std::time_t const after = std::time(nullptr);
    ASSERT_LE(after - before, 2) << "the clock jumped";
    bool matched = false;
    std::string seen;
    for (std::time_t t = before; t <= after && !matched; ++t)
    {
        std::tm utc;
        ASSERT_NE(nullptr, gmtime_r(&t, &utc));
        matched = date.year() == utc.tm_year + 1900 && date.month() == utc.tm_mon + 1 && date.day() == utc.tm_mday &&
                  date.hour() == utc.tm_hour && date.minute() == utc.tm_min && date.second() == utc.tm_sec;
        seen += std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
                std::to_string(utc.tm_mday) + " " + std::to_string(utc.tm_hour) + ":" + std::to_string(utc.tm_min) +
                ":" + std::to_string(utc.tm_sec) + " ";
    }
    EXPECT_TRUE(matched) << "got " << date.year() << "-" << int(date.month()) << "-" << int(date.day()) << " "
                         << int(date.hour()) << ":" << int(date.minute()) << ":" << int(date.second())
                         << ", expected one of " << seen;
    EXPECT_EQ(date.mSec4(), 0);
}

TEST(ReproducibleMode, FixedBytes)
{
    Utils::Test::DeterministicScope scope;
    Types::UUID const first = UID::generateUUID(UID::TIME_SNAP_VERSION_1);
    Bytes16 const expectedFirst = {0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01,
                                   0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    EXPECT_EQ(bytesOf(first), expectedFirst);

    // The arguments are ignored, also the invalid ones.
    Types::UMID32 const umid = UID::generateBasicUMID(materialType(0x0D), UID::MNMI_MASKED,
                                                      static_cast<UID::InstanceNumberType>(9),
                                                      UID::TIME_SNAP_VERSION_2, 0xFFFFFFFF);
    Bytes expectedUMID(32, 0x01);
    expectedUMID[0] = 0x02;
    expectedUMID[1] = expectedUMID[2] = expectedUMID[3] = 0x00;
    EXPECT_EQ(bytesOf(umid), expectedUMID);

    Bytes16 const third = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_2));
    EXPECT_EQ(third[0], 0x03);
    EXPECT_EQ(Types::UIDFactoriesImpl::FILL, 0x01);

    Types::Timestamp const date = Types::Factories::TimeStamp::getCurrentDate();
    EXPECT_EQ(Bytes(date.rawBuffer(), date.rawBuffer() + 8), (Bytes{0x07, 0xD3, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00}));
}

TEST(ReproducibleMode, RestartsWithEachScope)
{
    Bytes16 firstOfEach[2];
    for (Bytes16& first : firstOfEach)
    {
        Utils::Test::DeterministicScope scope;
        first = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1));
        UID::generateUUID(UID::TIME_SNAP_VERSION_1);
    }
    EXPECT_EQ(firstOfEach[0], firstOfEach[1]);
    // Off again after the scope.
    Bytes16 const after = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1));
    EXPECT_EQ(after[6] >> 4, 1);
    EXPECT_NO_THROW(Types::Factories::TimeStamp::getCurrentDate());
    EXPECT_THROW(UID::generateUUID(UID::TIME_SNAP_VERSION_2), Exceptions::NotImplemented);
}

TEST(ReproducibleMode, OnlyTheExactWordSwitchesItOn)
{
    for (wchar_t const* value : {L"TRUE", L"1", L"", L"true ", L"True"})
    {
        ModeVariable mode(value);
        Bytes16 const u = bytesOf(UID::generateUUID(UID::TIME_SNAP_VERSION_1));
        EXPECT_EQ(u[6] >> 4, 1);
        EXPECT_EQ(u[8] >> 6, 2);
        EXPECT_THROW(UID::generateUUID(UID::TIME_SNAP_VERSION_2), Exceptions::NotImplemented);
        EXPECT_NE(Types::Factories::TimeStamp::getCurrentDate().year(), 2003);
    }
    ModeVariable on(L"true");
    EXPECT_EQ(UID::generateUUID(UID::TIME_SNAP_VERSION_1)[15], 0x01);
    EXPECT_EQ(Types::Factories::TimeStamp::getCurrentDate().year(), 2003);
}
