#include <Kavrel/Essence/AES3/S302M/Header.h>

#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S302M
{

namespace
{

unsigned int const HEADER_SIZE = 4;

} // namespace

class Header::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : bytes_() {}
    explicit Impl(unsigned char const* bytes) { std::memcpy(bytes_, bytes, HEADER_SIZE); }

    unsigned char bytes_[HEADER_SIZE];
};

Header::Header() : impl_(new Impl()) {}

Header::Header(unsigned char const* bytes) : impl_(nullptr)
{
    KAVREL_ASSERT(bytes != nullptr, "bytes != 0");
    impl_.reset(new Impl(bytes));
}

Header::Header(Header const& other) = default;

Header& Header::operator=(Header const& other) = default;

Header::~Header() = default;

unsigned short Header::audioPacketSize() const
{
    return static_cast<unsigned short>(impl_->bytes_[0] << 8 | impl_->bytes_[1]);
}

void Header::audioPacketSize(unsigned short size)
{
    impl_->bytes_[0] = static_cast<unsigned char>(size >> 8);
    impl_->bytes_[1] = static_cast<unsigned char>(size);
}

unsigned char Header::numberOfChannels() const
{
    return static_cast<unsigned char>(2 * ((impl_->bytes_[2] >> 6) + 1));
}

void Header::numberOfChannels(unsigned char channels)
{
    if (channels < 2 || channels > 8 || channels % 2 != 0)
        return;
    unsigned const code = channels / 2u - 1u;
    impl_->bytes_[2] = static_cast<unsigned char>((impl_->bytes_[2] & 0x3F) | code << 6);
}

unsigned char Header::channelIdentification() const
{
    return static_cast<unsigned char>((impl_->bytes_[2] & 0x3F) << 2 | impl_->bytes_[3] >> 6);
}

void Header::channelIdentification(unsigned char identification)
{
    impl_->bytes_[2] = static_cast<unsigned char>((impl_->bytes_[2] & 0xC0) | identification >> 2);
    impl_->bytes_[3] = static_cast<unsigned char>((impl_->bytes_[3] & 0x3F) | (identification & 3u) << 6);
}

unsigned char Header::bitsPerSample() const
{
    unsigned const code = impl_->bytes_[3] >> 4 & 3u;
    if (code == 3)
        KAVREL_THROW(Exceptions::InvalidFormat, "AES3 S302M stream contains an invalid number of bits per sample");
    return static_cast<unsigned char>(16 + 4 * code);
}

void Header::bitsPerSample(unsigned char bits)
{
    if (bits != 16 && bits != 20 && bits != 24)
        return;
    unsigned const code = (bits - 16u) / 4u;
    impl_->bytes_[3] = static_cast<unsigned char>((impl_->bytes_[3] & 0xCF) | code << 4);
}

unsigned int Header::size()
{
    return HEADER_SIZE;
}

void Header::serialize(unsigned char* out) const
{
    KAVREL_ASSERT(out != nullptr, "out != 0");
    std::memcpy(out, impl_->bytes_, HEADER_SIZE);
}

} // namespace S302M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel
