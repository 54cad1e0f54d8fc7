/*
 * Builds 16-byte UUIDs and 32-byte basic UMIDs in a local buffer that small writer functions fill
 * part by part. The two public functions take the global lock before anything else, because the
 * writers share the last time value and do no locking of their own. Normally the bytes come from
 * the clock, random numbers and the network address, and a UMID can carry a whole UUID as its
 * material number. In deterministic mode a counter replaces all of these sources, so that a run
 * can be repeated.
 */
#include <Kavrel/Types/Factories/UID.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Initializer.h>
#include <Kavrel/Platform/Network.h>
#include <Kavrel/Platform/Random.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Platform/Time.h>
#include <Kavrel/Utils/Calendar.h>
#include <Tovrin/Framework/Counter.h>

#include "Exceptions/Raise.h"
#include "Utils/CalendarCodes.h"
#include "Utils/DeterministicMode.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace Kavrel
{
namespace Types
{

namespace UIDFactoriesImpl
{
unsigned char const FILL = 0x01;
} // namespace UIDFactoriesImpl

namespace Factories
{

namespace
{

// 100-ns intervals from 15 October 1582 (the Gregorian reform, RFC 4122's
// epoch) to 1 January 1970.
unsigned long long const GREGORIAN_TO_UNIX_TICKS = 0x01B21DD213814000ull;

// The last time value given to a time-based time snap. Values handed out are
// strictly increasing, so no two time-based UUIDs of the process are equal:
// when the clock has not moved on since the last one (or went back), the
// value is advanced past the last one instead (RFC 4122, 4.2.1). Touched
// only under the global lock.
unsigned long long lastTimeValue = 0;

unsigned char const BASIC_UMID_LABEL[10] = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01};

unsigned char randomByte()
{
    return static_cast<unsigned char>(Platform::rand() & 0xFF);
}

// Returns for versions 1 and 4 alone; a value outside the enumeration leaves the switch and
// reaches the last throw.
void checkTimeSnapVersion(UID::TimeSnapVersion version)
{
    switch (version)
    {
    case UID::TIME_SNAP_VERSION_1:
    case UID::TIME_SNAP_VERSION_4:
        return;
    case UID::TIME_SNAP_VERSION_2:
        KAVREL_THROW(Exceptions::NotImplemented,
                     "setUUIDTimeSnap:: TIME_SNAP_VERSION_2 not implemented: use TIME_SNAP_VERSION_1");
    case UID::TIME_SNAP_VERSION_3:
        KAVREL_THROW(Exceptions::NotImplemented,
                     "setUUIDTimeSnap:: TIME_SNAP_VERSION_3 not implemented: use TIME_SNAP_VERSION_1");
    }
    KAVREL_THROW(Exceptions::Assertion,
                 "setUUIDTimeSnap:: TIME_SNAP_VERSION_ other not implemented: use TIME_SNAP_VERSION_1");
}

unsigned long long nextTimeValue()
{
    // Counts in units of 1/10000000 second, which is 100 ns: one second after the start of 1970
    // gives 10000000.
    long long const sinceUnix = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    unsigned long long t = GREGORIAN_TO_UNIX_TICKS + static_cast<unsigned long long>(sinceUnix);
    // With 500 given out last, a clock reading of 500 or 480 yields 501, while a reading of 620 is
    // used as it is.
    if (t <= lastTimeValue)
        t = lastTimeValue + 1;
    lastTimeValue = t;
    // Keeps 60 bits, because the version takes the upper four bits of byte 6.
    return t & 0x0FFFFFFFFFFFFFFFull;
}

// Bytes 0 to 7 of a UUID: the time value or random bytes, with the version.
void writeUUIDTimeSnap(UID::TimeSnapVersion version, unsigned char* out)
{
    checkTimeSnapVersion(version);
    if (version == UID::TIME_SNAP_VERSION_1)
    {
        unsigned long long const t = nextTimeValue();
        // The low 32 bits come first, then the middle 16, then the high 12 under the version, each
        // part most significant byte first: t = 0x0123456789ABCDEF gives 89 AB CD EF 45 67 11 23.
        out[0] = static_cast<unsigned char>(t >> 24);
        out[1] = static_cast<unsigned char>(t >> 16);
        out[2] = static_cast<unsigned char>(t >> 8);
        out[3] = static_cast<unsigned char>(t);
        out[4] = static_cast<unsigned char>(t >> 40);
        out[5] = static_cast<unsigned char>(t >> 32);
        out[6] = static_cast<unsigned char>(0x10 | ((t >> 56) & 0x0F));
        out[7] = static_cast<unsigned char>(t >> 48);
    }
    else
    {
        // This branch serves version 4, since checkTimeSnapVersion() has thrown for everything
        // else but version 1.
        for (int i = 0; i < 8; ++i)
            out[i] = randomByte();
        out[6] = static_cast<unsigned char>((out[6] & 0x0F) | 0x40);
    }
}

// Bytes 8 to 15 of a UUID: the variant over a random clock sequence, then
// the node.
void writeUUIDTail(unsigned char* out)
{
    out[0] = randomByte();
    out[1] = randomByte();
    // Forces the top two bits to 10, so the byte lies between 0x80 and 0xBF: 0xFF becomes 0xBF.
    out[0] = static_cast<unsigned char>((out[0] & 0x3F) | 0x80);
    std::memcpy(out + 2, Platform::Network::macAddress(), 6);
}

void writeUUID(UID::TimeSnapVersion version, unsigned char* out)
{
    writeUUIDTimeSnap(version, out);
    writeUUIDTail(out + 8);
}

// One reading of the clock, with milliseconds, so that the time of day and
// the date of a time snap belong to the same instant.
Platform::TimeRecord utcNowWithMilliseconds()
{
    std::chrono::system_clock::time_point const now = std::chrono::system_clock::now();
    std::time_t const seconds = std::chrono::system_clock::to_time_t(now);
    std::chrono::system_clock::time_point const whole = std::chrono::system_clock::from_time_t(seconds);
    long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - whole).count();
    // to_time_t() may round up instead of cutting off, which puts whole after now and makes the
    // difference negative; such a result counts as 0.
    if (milliseconds < 0 || milliseconds > 999)
        milliseconds = 0;
    std::tm broken;
    // gmtime_r() fails when the year cannot be represented; the platform clock then supplies the
    // record.
    if (gmtime_r(&seconds, &broken) == nullptr)
        return Platform::utctime();
    return Platform::timeFromTm(&broken, static_cast<int>(milliseconds));
}

void writeSMPTETimeSnap(unsigned char* out)
{
    Platform::TimeRecord const now = utcNowWithMilliseconds();
    // 01:02:03.004 is 3723 seconds, so 3723004 ms or 0x38CEFC, and is stored least significant
    // byte first as FC CE 38 00.
    unsigned long const msOfDay =
        ((static_cast<unsigned long>(now.hour) * 60 + static_cast<unsigned long>(now.minute)) * 60 +
         static_cast<unsigned long>(now.second)) * 1000 + static_cast<unsigned long>(now.milliseconds);
    out[0] = static_cast<unsigned char>(msOfDay);
    out[1] = static_cast<unsigned char>(msOfDay >> 8);
    out[2] = static_cast<unsigned char>(msOfDay >> 16);
    out[3] = static_cast<unsigned char>(msOfDay >> 24);

    unsigned char const zone = Utils::Calendar::getTimeZone();
    Platform::UInt32 const mjd = Utils::Calendar::modifiedJulianDate(now.year, now.dayOfYear);
    // Six decimal digits are the most that the three BCD bytes out[4] to out[6] can hold.
    KAVREL_ASSERT(mjd < 1000000, "mjd < 1000000");
    KAVREL_ASSERT(zone <= 63, "zone <= 63");
    ByteCoders::encodeBCD(out + 4, static_cast<int>(mjd));
    out[7] = static_cast<unsigned char>(0x80 | (zone & 0x3F));
}

void writeInstanceNumber(UID::InstanceNumberType type, unsigned int copyNumber, unsigned char* out)
{
    switch (type)
    {
    case UID::INMI_UNDEFINED:
    case UID::INMI_RANDOM:
        out[0] = randomByte();
        out[1] = randomByte();
        out[2] = randomByte();
        return;
    case UID::INMI_COPY_NUMBER:
        // The copy number has to fit the three bytes, and 0xffffff itself is refused; 0x010203 is
        // stored as 01 02 03.
        KAVREL_ASSERT(copyNumber < 0xffffff, "copyNumber < 0xffffff");
        out[0] = static_cast<unsigned char>(copyNumber >> 16);
        out[1] = static_cast<unsigned char>(copyNumber >> 8);
        out[2] = static_cast<unsigned char>(copyNumber);
        return;
    case UID::INMI_COPY_NUMBER_AND_RANDOM:
        // One byte is left for the copy number here, so its low eight bits are kept: 1 and 257
        // give the same byte.
        out[0] = static_cast<unsigned char>(copyNumber);
        out[1] = randomByte();
        out[2] = randomByte();
        return;
    }
    KAVREL_THROW(Exceptions::Assertion, "Not defined. Please use other method for InstanceNumber generation.");
}

void writeMaterialNumber(UID::MaterialNumberType type, UID::TimeSnapVersion version, unsigned char* out)
{
    unsigned char const* node = nullptr;
    switch (type)
    {
    case UID::MNMI_UNDEFINED:
    case UID::MNMI_SMPTE:
        // An undefined type gets the SMPTE form too: time snap in bytes 0 to 7, two random bytes,
        // then the node in bytes 10 to 15.
        writeSMPTETimeSnap(out);
        out[8] = randomByte();
        out[9] = randomByte();
        std::memcpy(out + 10, Platform::Network::macAddress(), 6);
        return;
    case UID::MNMI_UUID:
        writeUUID(version, out);
        return;
    case UID::MNMI_IEEE1394NETWORK:
        writeSMPTETimeSnap(out);
        node = Platform::Network::macAddress();
        out[8] = node[0];
        out[9] = node[1];
        out[10] = node[2];
        // Two 0xFF bytes in the middle stretch the six-byte node to eight: 01 02 03 04 05 06
        // becomes 01 02 03 FF FF 04 05 06.
        out[11] = 0xFF;
        out[12] = 0xFF;
        out[13] = node[3];
        out[14] = node[4];
        out[15] = node[5];
        return;
    case UID::MNMI_MASKED:
        KAVREL_THROW(Exceptions::NotImplemented, "setMaterialNumber:: MNMI_MASKED not implemented: use other type");
    }
    KAVREL_THROW(Exceptions::Assertion, "setMaterialNumber:: default not implemented: use other type");
}

// 0x01 bytes with the next counter value, least significant byte first, in
// bytes 0 to 3.
void writeReproducible(unsigned char* out, unsigned size)
{
    std::memset(out, UIDFactoriesImpl::FILL, size);
    // UUIDs and UMIDs draw on the same counter, so the order of calls decides which value each one
    // gets. A value of 5 gives 05 00 00 00 followed by 01 bytes; no version or variant bits are
    // set.
    Platform::UInt32 const value =
        Tovrin::Framework::Counting::Counter::counter(UIDFactories_Private::DETERMINISTIC_COUNTER_ID).next();
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

} // namespace

UUID UID::generateUUID(TimeSnapVersion version)
{
    Platform::Synchronization::ScopedLock lock(Initializer::instance()->singletonMutex());
    unsigned char bytes[16];
    // The version is not looked at in this mode, so versions 2 and 3 throw in the normal mode
    // alone.
    if (UIDFactories_Private::deterministicMode())
        writeReproducible(bytes, sizeof bytes);
    else
        writeUUID(version, bytes);
    return UUID(bytes);
}

UMID32 UID::generateBasicUMID(MaterialType materialType, MaterialNumberType materialNumberType,
                              InstanceNumberType instanceNumberType, TimeSnapVersion version, unsigned int copyNumber)
{
    Platform::Synchronization::ScopedLock lock(Initializer::instance()->singletonMutex());
    unsigned char bytes[32];
    if (UIDFactories_Private::deterministicMode())
    {
        writeReproducible(bytes, sizeof bytes);
        return UMID32(bytes);
    }
    std::memcpy(bytes, BASIC_UMID_LABEL, sizeof BASIC_UMID_LABEL);
    bytes[10] = static_cast<unsigned char>(materialType);
    // Both types share one byte through OR, so their enumeration values must use different bits or
    // one would alter the other.
    bytes[11] = static_cast<unsigned char>(static_cast<unsigned int>(materialNumberType) |
                                           static_cast<unsigned int>(instanceNumberType));
    // 0x13 is 19, the number of bytes that follow: 3 of instance number and 16 of material number.
    bytes[12] = 0x13;
    std::memset(bytes + 13, 0, sizeof bytes - 13);
    writeInstanceNumber(instanceNumberType, copyNumber, bytes + 13);
    writeMaterialNumber(materialNumberType, version, bytes + 16);
    return UMID32(bytes);
}

} // namespace Factories
} // namespace Types
} // namespace Kavrel
