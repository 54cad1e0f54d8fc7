#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include "Exceptions/Raise.h"
#include "GenericContainer/FrameRate.h"
#include "Utils/TimeAddress12M.h"

#include <cstddef>
#include <cstring>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

/// The packet as it goes on the wire. Every member is made of bytes, so the
/// structure has no padding and its bytes are the packet's.
struct WholePack
{
    unsigned char key[16];
    unsigned char length[4];
    unsigned char bitmap;
    unsigned char rate;
    unsigned char type;
    unsigned char channelHandle[2];
    unsigned char continuityCount[2];
    unsigned char label[16];
    Timecode331M creation;
    Timecode331M user;
};

static_assert(sizeof(Timecode12M) == 8, "a SMPTE 12M time code is 8 bytes");
static_assert(sizeof(Timecode331M) == 17, "a SMPTE 331M time stamp is 17 bytes");
static_assert(sizeof(WholePack) == 77, "the system metadata pack is 77 bytes");

unsigned char const KEY_BUFFER[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                      0x0D, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00};
/// BER long form of the value length, 57, in four bytes.
unsigned char const LENGTH_BUFFER[4] = {0x83, 0x00, 0x00, 0x39};

std::size_t const VALUE_OFFSET = offsetof(WholePack, bitmap);
std::size_t const VALUE_SIZE = sizeof(WholePack) - VALUE_OFFSET;
static_assert(VALUE_SIZE == 57, "the system metadata pack's value is 57 bytes");

// Item bitmap.
unsigned char const LABEL_PRESENT = 0x40;
unsigned char const CREATION_STAMP_PRESENT = 0x20;
unsigned char const USER_STAMP_PRESENT = 0x10;
unsigned char const PICTURE_ITEM = 0x08;
unsigned char const SOUND_ITEM = 0x04;
unsigned char const DATA_ITEM = 0x02;
unsigned char const CONTROL_ELEMENT = 0x01;

// Content package rate byte: the 1.001 flag in bit 0, the rate code above it.
unsigned char const RATE_1001_FLAG = 0x01;
unsigned char const RATE_CODE_MASK = 0x1F;

/// Frames per second of each rate code; code 0 and codes past the table are
/// no rate.
int const RATE_OF_CODE[] = {0, 24, 25, 30, 48, 50, 60, 72, 75, 90, 96, 100, 120};
unsigned const RATE_CODE_COUNT = sizeof RATE_OF_CODE / sizeof RATE_OF_CODE[0];

unsigned char const STAMP_TYPE_12M = 0x81;

unsigned char rateCodeOf(int nominal)
{
    for (unsigned code = 1; code < RATE_CODE_COUNT; ++code)
        if (RATE_OF_CODE[code] == nominal)
            return static_cast<unsigned char>(code);
    return 0;
}

/// The rate byte of a content package rate. Only whole rates, and whole
/// rates times 1000/1001, have a code: 25/2 is not 25 frames per second.
unsigned char rateByteOf(Templates::Rational<int> const& rate)
{
    bool const is1001 = rate.den == 1001;
    Templates::Rational<int> nominal(rate);
    if (is1001)
        nominal *= Templates::Rational<int>(1001, 1000);
    unsigned char const code = nominal.den == 1 ? rateCodeOf(nominal.num) : 0;
    return static_cast<unsigned char>(code << 1 | (is1001 ? RATE_1001_FLAG : 0));
}

Templates::Rational<int> rateOfByte(unsigned char rateByte)
{
    unsigned const code = (rateByte >> 1) & RATE_CODE_MASK;
    int const value = code < RATE_CODE_COUNT ? RATE_OF_CODE[code] : 0;
    Templates::Rational<int> rate(value);
    if ((rateByte & RATE_1001_FLAG) != 0 && value != 0)
        rate /= Templates::Rational<int>(1001, 1000);
    return rate;
}

bool isPalRate(unsigned rate)
{
    return rate == 25 || rate == 50;
}

void putBit(unsigned char& byte, unsigned char bit, bool on)
{
    byte = static_cast<unsigned char>(on ? byte | bit : byte & ~bit);
}

/// The time code of a stamp at the package rate. A rate that rounds to no
/// frame rate a time code can have (a rate code 0 read from a file) gives
/// no time code rather than a time code at 0 frames per second.
///
/// At 50 and 60 frames a second the frame digits count pairs of frames and
/// the field-phase bit marks the second frame of a pair, so the bit is read
/// back there; at other rates the same bit is a binary-group flag or
/// unassigned and is left alone.
Utils::TimeCode getTimecode(Timecode331M const& stamp, Templates::Rational<int> const& packageRate)
{
    long long const frameRate = roundedUpFrameRate(packageRate);
    if (frameRate < 1 || frameRate > 255)
        return Utils::TimeCode();
    unsigned char const rate = static_cast<unsigned char>(frameRate);
    Utils::Detail::TimeAddress const a = Utils::Detail::decodeTimeAddress(stamp.timecode.bytes, !isPalRate(rate));
    Utils::TimeCode tc(rate, a.labels[Utils::Detail::TIME_ADDRESS_HOURS], a.labels[Utils::Detail::TIME_ADDRESS_MINUTES],
                       a.labels[Utils::Detail::TIME_ADDRESS_SECONDS], a.labels[Utils::Detail::TIME_ADDRESS_FRAMES],
                       a.dropFrame, false);
    if (tc.multiplexFactor() == 2 && a.fieldPhase)
        tc.fieldPhase(true);
    return tc;
}

} // namespace

void writeTimecode12M(Timecode12M& out, Utils::TimeCode const& tc)
{
    unsigned char* b = out.bytes;
    std::memset(b, 0, sizeof out.bytes);
    bool const pal = isPalRate(tc.frameRate());
    bool const fieldPhase = tc.fieldPhase();

    Utils::Detail::encodeTimeAddress(tc, !pal, b);

    Utils::TimeCodeExtended const* extended = dynamic_cast<Utils::TimeCodeExtended const*>(&tc);
    if (extended == nullptr)
        return;
    Utils::TimeCodeExtended::BinaryGroups const groups = extended->binaryGroups();
    bool const flag0 = (groups.binaryGroupFlags[0] & 1) != 0;
    bool const flag1 = (groups.binaryGroupFlags[1] & 1) != 0;
    bool const flag2 = (groups.binaryGroupFlags[2] & 1) != 0;
    // The two frame-rate families put the field phase and the binary-group
    // flags in different bits.
    putBit(b[1], 0x80, pal ? flag0 : fieldPhase);
    putBit(b[2], 0x80, pal ? flag2 : flag0);
    putBit(b[3], 0x80, pal ? fieldPhase : flag2);
    putBit(b[3], 0x40, flag1);
    putBit(b[0], 0x80, extended->colorFrame());
    for (int i = 0; i < 4; ++i)
    {
        unsigned char const first = groups.binaryGroups[2 * i] & 0x0F;
        unsigned char const second = groups.binaryGroups[2 * i + 1] & 0x0F;
        b[4 + i] = static_cast<unsigned char>(first << 4 | second);
    }
}

void writeTimecode331M(Timecode331M& out, Utils::TimeCode const& tc)
{
    out.stampType = STAMP_TYPE_12M;
    writeTimecode12M(out.timecode, tc);
}

class SystemMetadataPack::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(Templates::Rational<int> const& rate) : packageRate_(rate)
    {
        std::memset(&whole_, 0, sizeof whole_);
        std::memcpy(whole_.key, KEY_BUFFER, sizeof whole_.key);
        std::memcpy(whole_.length, LENGTH_BUFFER, sizeof whole_.length);
    }

    unsigned char* value() { return reinterpret_cast<unsigned char*>(&whole_) + VALUE_OFFSET; }

    void bit(unsigned char mask, bool on) { putBit(whole_.bitmap, mask, on); }
    bool bit(unsigned char mask) const { return (whole_.bitmap & mask) != 0; }

    Utils::TimeCode stamp(unsigned char mask, Timecode331M const& stamp) const
    {
        return bit(mask) ? getTimecode(stamp, packageRate_) : Utils::TimeCode();
    }

    WholePack whole_;
    Templates::Rational<int> packageRate_;
};

SystemMetadataPack::SystemMetadataPack(Templates::Rational<int> const& rate) : impl_(new Impl(rate))
{
    impl_->whole_.rate = rateByteOf(rate);
}

SystemMetadataPack::SystemMetadataPack(DataIO::SliceReader& reader) : impl_(new Impl(Templates::Rational<int>(0)))
{
    std::unique_ptr<DataIO::Slice> slice = reader.readAligned(VALUE_SIZE);
    KAVREL_ENFORCE(slice->size() == VALUE_SIZE, Exceptions::NotEnoughData, "slice -> size () == sizeof (WholePack)",
                   "Not enough data to read SystemMetadataPack");
    std::memcpy(impl_->value(), slice->begin(), VALUE_SIZE);
    impl_->packageRate_ = rateOfByte(impl_->whole_.rate);
}

SystemMetadataPack::SystemMetadataPack(SystemMetadataPack const& other) : impl_(other.impl_) {}

SystemMetadataPack& SystemMetadataPack::operator=(SystemMetadataPack const& other)
{
    impl_ = other.impl_;
    return *this;
}

SystemMetadataPack::~SystemMetadataPack() {}

unsigned long long SystemMetadataPack::serializedSize() const
{
    return sizeof(WholePack);
}

Templates::Rational<int> const& SystemMetadataPack::packageRate() const
{
    return impl_->packageRate_;
}

void SystemMetadataPack::packageRate(Templates::Rational<int> const& rate)
{
    impl_->whole_.rate = rateByteOf(rate);
    impl_->packageRate_ = rate;
}

void SystemMetadataPack::universalLabel(Types::UniversalLabel const& label)
{
    impl_->bit(LABEL_PRESENT, true);
    std::memcpy(impl_->whole_.label, label.rawBuffer(), sizeof impl_->whole_.label);
}

Types::UniversalLabel SystemMetadataPack::universalLabel() const
{
    return Types::UniversalLabel(impl_->whole_.label);
}

void SystemMetadataPack::creationTimecode(Utils::TimeCode const& tc)
{
    impl_->bit(CREATION_STAMP_PRESENT, true);
    writeTimecode331M(impl_->whole_.creation, tc);
}

Utils::TimeCode SystemMetadataPack::creationTimecode() const
{
    return impl_->stamp(CREATION_STAMP_PRESENT, impl_->whole_.creation);
}

void SystemMetadataPack::userTimecode(Utils::TimeCode const& tc)
{
    impl_->bit(USER_STAMP_PRESENT, true);
    writeTimecode331M(impl_->whole_.user, tc);
}

Utils::TimeCode SystemMetadataPack::userTimecode() const
{
    return impl_->stamp(USER_STAMP_PRESENT, impl_->whole_.user);
}

void SystemMetadataPack::pictureItem(bool present)
{
    impl_->bit(PICTURE_ITEM, present);
}

bool SystemMetadataPack::pictureItem() const
{
    return impl_->bit(PICTURE_ITEM);
}

void SystemMetadataPack::soundItem(bool present)
{
    impl_->bit(SOUND_ITEM, present);
}

bool SystemMetadataPack::soundItem() const
{
    return impl_->bit(SOUND_ITEM);
}

void SystemMetadataPack::dataItem(bool present)
{
    impl_->bit(DATA_ITEM, present);
}

bool SystemMetadataPack::dataItem() const
{
    return impl_->bit(DATA_ITEM);
}

void SystemMetadataPack::controlElement(bool present)
{
    impl_->bit(CONTROL_ELEMENT, present);
}

bool SystemMetadataPack::controlElement() const
{
    return impl_->bit(CONTROL_ELEMENT);
}

std::unique_ptr<DataIO::Slice> SystemMetadataPack::serialize() const
{
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(sizeof(WholePack));
    std::memcpy(block.block()->buffer(), &impl_->whole_, sizeof(WholePack));
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, sizeof(WholePack)));
}

void SystemMetadataPack::incrementContinuityCount()
{
    unsigned char* count = impl_->whole_.continuityCount;
    unsigned const next = ((unsigned(count[0]) << 8 | count[1]) + 1) & 0xFFFFu;
    count[0] = static_cast<unsigned char>(next >> 8);
    count[1] = static_cast<unsigned char>(next);
}

} // namespace GenericContainer
} // namespace Kavrel
