#include <Kavrel/Essence/AES3/ChannelStatus.h>

#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

namespace
{

// One field of the block: width bits of byte, the lowest at shift.
struct Field
{
    unsigned byte;
    unsigned shift;
    unsigned width;

    unsigned char mask() const { return static_cast<unsigned char>(((1u << width) - 1u) << shift); }
};

Field const PROFESSIONAL_USE = {0, 0, 1};
Field const NOT_LINEAR_PCM = {0, 1, 1};
Field const EMPHASIS = {0, 2, 3};
Field const LOCK = {0, 5, 1};
Field const RATE_BYTE0 = {0, 6, 2};
Field const CHANNEL_MODE = {1, 0, 4};
Field const USER_BITS = {1, 4, 4};
Field const AUXILIARY_BITS = {2, 0, 3};
Field const WORD_LENGTH = {2, 3, 3};
Field const RATE_BYTE4 = {4, 3, 4};
Field const RATE_SCALING = {4, 7, 1};
Field const CRC = {23, 0, 8};

// The rates the block codes, with the code each of the two rate fields
// holds for it; a rate is found in byte 4 only when byte 0 says nothing.
struct RateCode
{
    int rate;
    unsigned byte0;
    unsigned byte4;
};

RateCode const RATES[] = {
    {48000, 2, 0},  {44100, 1, 0},  {32000, 3, 0},  {24000, 0, 1},   {96000, 0, 2},
    {192000, 0, 3}, {22050, 0, 9},  {88200, 0, 10}, {176400, 0, 11},
};

int const DEFAULT_RATE = 48000;

// The word-length codes for the lengths maximum - 4 ... maximum; the codes
// 0, 3 and 7 read as the maximum.
unsigned const WORD_LENGTH_CODES[5] = {1, 6, 2, 4, 5};

} // namespace

class ChannelStatus::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : block_() {}
    explicit Impl(ChannelStatusDataFormat const& block) : block_(block) {}

    unsigned get(Field const& f) const { return (block_.bytes[f.byte] & f.mask()) >> f.shift; }
    void put(Field const& f, unsigned value)
    {
        unsigned char& b = block_.bytes[f.byte];
        b = static_cast<unsigned char>((b & ~f.mask()) | ((value << f.shift) & f.mask()));
    }

    // 20 or 24 for the auxiliary-bits codes that choose a maximum, else 0.
    unsigned maximumWordLength() const
    {
        switch (get(AUXILIARY_BITS))
        {
        case AUXILIARYBITS_MAXIMUM_20_NOT_DEFINED:
        case AUXILIARYBITS_MAXIMUM_20_COORDINATION:
            return 20;
        case AUXILIARYBITS_MAXIMUM_24_AUDIO:
            return 24;
        default:
            return 0;
        }
    }

    ChannelStatusDataFormat block_;
};

ChannelStatus::ChannelStatus() : impl_(new Impl()) {}

ChannelStatus::ChannelStatus(ChannelStatusDataFormat const& block) : impl_(new Impl(block)) {}

ChannelStatus::~ChannelStatus() = default;

void ChannelStatus::reset()
{
    std::memset(impl_->block_.bytes, 0, sizeof impl_->block_.bytes);
}

bool ChannelStatus::professionalUse() const
{
    return impl_->get(PROFESSIONAL_USE) != 0;
}

void ChannelStatus::professionalUse(bool value)
{
    impl_->put(PROFESSIONAL_USE, value ? 1 : 0);
}

bool ChannelStatus::linearPCM() const
{
    return impl_->get(NOT_LINEAR_PCM) == 0;
}

void ChannelStatus::linearPCM(bool value)
{
    impl_->put(NOT_LINEAR_PCM, value ? 0 : 1);
}

ChannelStatus::UserBitsManagement ChannelStatus::userBitsManagement() const
{
    return static_cast<UserBitsManagement>(impl_->get(USER_BITS));
}

void ChannelStatus::userBitsManagement(UserBitsManagement value)
{
    impl_->put(USER_BITS, static_cast<unsigned>(value));
}

ChannelStatus::ChannelMode ChannelStatus::channelMode() const
{
    return static_cast<ChannelMode>(impl_->get(CHANNEL_MODE));
}

void ChannelStatus::channelMode(ChannelMode value)
{
    impl_->put(CHANNEL_MODE, static_cast<unsigned>(value));
}

ChannelStatus::AudioSignalEmphasis ChannelStatus::audioSignalEmphasis() const
{
    return static_cast<AudioSignalEmphasis>(impl_->get(EMPHASIS));
}

void ChannelStatus::audioSignalEmphasis(AudioSignalEmphasis value)
{
    impl_->put(EMPHASIS, static_cast<unsigned>(value));
}

bool ChannelStatus::lockIndication() const
{
    return impl_->get(LOCK) != 0;
}

void ChannelStatus::lockIndication(bool value)
{
    impl_->put(LOCK, value ? 1 : 0);
}

unsigned char ChannelStatus::crc() const
{
    return static_cast<unsigned char>(impl_->get(CRC));
}

void ChannelStatus::crc(unsigned char value)
{
    impl_->put(CRC, value);
}

ChannelStatus::UseOfAuxiliarySampleBits ChannelStatus::useOfAuxiliarySampleBits() const
{
    return static_cast<UseOfAuxiliarySampleBits>(impl_->get(AUXILIARY_BITS));
}

void ChannelStatus::useOfAuxiliarySampleBits(UseOfAuxiliarySampleBits value)
{
    unsigned char const length = sourceWordLength();
    impl_->put(AUXILIARY_BITS, static_cast<unsigned>(value));
    if (length != 0)
        sourceWordLength(length);
}

unsigned char ChannelStatus::sourceWordLength() const
{
    unsigned const maximum = impl_->maximumWordLength();
    if (maximum == 0)
        return 0;
    unsigned const code = impl_->get(WORD_LENGTH);
    for (unsigned i = 0; i < 5; ++i)
        if (WORD_LENGTH_CODES[i] == code)
            return static_cast<unsigned char>(maximum - 4 + i);
    return static_cast<unsigned char>(maximum);
}

void ChannelStatus::sourceWordLength(unsigned char bits)
{
    unsigned const maximum = impl_->maximumWordLength();
    if (maximum == 0)
        return;
    unsigned code = 0;
    if (bits + 4u >= maximum && bits <= maximum)
        code = WORD_LENGTH_CODES[bits + 4u - maximum];
    impl_->put(WORD_LENGTH, code);
}

bool ChannelStatus::isSourceWordLenghtLoaded() const
{
    return impl_->get(WORD_LENGTH) != 0;
}

Templates::Rational<int> ChannelStatus::samplingFrequencyFromByte0() const
{
    unsigned const code = impl_->get(RATE_BYTE0);
    for (RateCode const& r : RATES)
        if (code != 0 && r.byte0 == code)
            return Templates::Rational<int>(r.rate);
    return Templates::Rational<int>(DEFAULT_RATE);
}

Templates::Rational<int> ChannelStatus::samplingFrequencyFromByte4() const
{
    unsigned const code = impl_->get(RATE_BYTE4);
    for (RateCode const& r : RATES)
        if (code != 0 && r.byte0 == 0 && r.byte4 == code)
            return Templates::Rational<int>(r.rate);
    return Templates::Rational<int>(DEFAULT_RATE);
}

Templates::Rational<int> ChannelStatus::samplingFrequency() const
{
    Templates::Rational<int> rate = samplingFrequencyFromByte0();
    if (impl_->get(RATE_SCALING) != 0)
        rate *= Templates::Rational<int>(1000, 1001);
    return rate;
}

void ChannelStatus::samplingFrequency(Templates::Rational<int> const& rate)
{
    Templates::Rational<int> plain = rate;
    if (plain.den == 1001)
    {
        impl_->put(RATE_SCALING, 1);
        plain *= Templates::Rational<int>(1001, 1000);
    }
    RateCode const* found = nullptr;
    for (RateCode const& r : RATES)
        if (plain.den == 1 && plain.num == r.rate)
            found = &r;
    KAVREL_ENFORCE(found != nullptr, Exceptions::InvalidValue, "found != 0",
                   "The sampling frequency cannot be coded in an AES3 channel status block");
    impl_->put(RATE_BYTE0, found->byte0);
    impl_->put(RATE_BYTE4, found->byte4);
}

unsigned char const* ChannelStatus::rawBuffer() const
{
    return impl_->block_.bytes;
}

unsigned long ChannelStatus::serializedSize() const
{
    return sizeof(ChannelStatusDataFormat);
}

void ChannelStatus::serializeData(unsigned char* buffer, unsigned long bufferSize) const
{
    if (!(bufferSize >= sizeof(ChannelStatusDataFormat)))
        KAVREL_THROW(Exceptions::InvalidLength, "bufferSize >= sizeof (ChannelStatusDataFormat): Buffer is not "
                                                "large enough to store the ChannelStatus data.");
    KAVREL_ASSERT(buffer != nullptr, "buffer != 0");
    std::memcpy(buffer, impl_->block_.bytes, sizeof(ChannelStatusDataFormat));
}

unsigned char* ChannelStatus::writableBuffer()
{
    return impl_->block_.bytes;
}

} // namespace AES3
} // namespace Essence
} // namespace Kavrel
