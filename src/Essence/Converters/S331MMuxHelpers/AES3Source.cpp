/*
 * Reads stereo 302M packets and recodes their frames as AES3 sub-frames. The first packet's header
 * is peeked at to fix the frame layout; each load then reads a packet, checks it against that
 * layout and queues its payload as slices of whole frames. Writing takes one frame from that
 * queue, undoes the bit order and splits it into two samples with their flags. preload() must
 * therefore run before loading or writing.
 */
#include "Essence/Converters/S331MMuxHelpers/AES3Source.h"

#include <Kavrel/Essence/AES3/S302M/Header.h>

#include "Essence/AES3/SubFrame.h"
#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

namespace
{

// 302M packs every byte of a sample least significant bit first.
struct ReversedBits
{
    unsigned char table[256];
    ReversedBits()
    {
        // Bit b moves to bit 7 - b: 0x01 becomes 0x80 and 0x06 becomes 0x60.
        for (unsigned int v = 0; v < 256; ++v)
        {
            unsigned int r = 0;
            for (unsigned int b = 0; b < 8; ++b)
                if (v & (1u << b))
                    r |= 0x80u >> b;
            table[v] = static_cast<unsigned char>(r);
        }
    }
};

ReversedBits const REVERSED;

inline unsigned int rev(unsigned int byte)
{
    return REVERSED.table[byte & 0xFF];
}

inline bool bit(unsigned char byte, unsigned int n)
{
    return ((byte >> n) & 1u) != 0;
}

// Bytes of a frame of two samples, each followed by 4 flag bits: 2 * (16 + 4) / 8 = 5, and in the
// same way 6 and 7.
unsigned short const STEREO_16_BITS = 5;
unsigned short const STEREO_20_BITS = 6;
unsigned short const STEREO_24_BITS = 7;

} // namespace

void AES3Source::preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample)
{
    std::unique_ptr<DataIO::Slice> bytes = source_.readAligned(AES3::S302M::Header::size());
    AES3::S302M::Header const header(bytes->begin());
    // The header goes back to the source because loadPacket() reads the first packet from its
    // start again.
    source_.unget(std::move(bytes));
    unsigned char const channels = header.numberOfChannels();
    unsigned char const bits = header.bitsPerSample();
    // Only stereo frames are written; refusing more channels here keeps a
    // stream that cannot be written from ever starting an element.
    KAVREL_ENFORCE(channels == 2, Exceptions::InvalidFormat, "numberOfChannels == 2",
                   "AES3 has invalid bytes per Sample");
    numberOfChannels = channels;
    bitsPerSample = bits;
    channelPairs_ = static_cast<unsigned char>(channels / 2);
    bitsPerSample_ = bits;
    bytesPerSample_ = static_cast<unsigned short>(channels * (bits + 4) / 8);
}

// The sample count asked for plays no part: a whole packet is queued, and frames beyond the
// element's need wait for the next one. False means that the input ended; frames queued before
// that stay usable.
bool AES3Source::loadPacket(unsigned short)
{
    if (source_.endOfStream())
        return false;
    std::unique_ptr<DataIO::Slice> bytes = source_.readAligned(AES3::S302M::Header::size());
    AES3::S302M::Header const header(bytes->begin());
    // The frames are cut by the layout of the first packet: a packet of
    // another layout would be read as audio it is not.
    KAVREL_ENFORCE(header.numberOfChannels() == 2u * channelPairs_ && header.bitsPerSample() == bitsPerSample_,
                   Exceptions::InvalidFormat,
                   "numberOfChannels == firstNumberOfChannels && bitsPerSample == firstBitsPerSample",
                   "A AES packet has another number of channels or bits per sample than the first.");
    unsigned long long payloadLength = header.audioPacketSize();
    KAVREL_ENFORCE(payloadLength % bytesPerSample_ == 0, Exceptions::InvalidFormat,
                   "payloadLength % bytesPerSample_ == 0",
                   "A AES packet contains a number of bytes that is not a multiple of the sample size.");
    while (payloadLength > 0)
    {
        if (source_.endOfStream())
            return false;
        std::unique_ptr<DataIO::Slice> slice = source_.nextSliceAligned(payloadLength, bytesPerSample_);
        if (slice->size() == 0 || slice->size() % bytesPerSample_ != 0)
        {
            KAVREL_ASSERT(source_.endOfStream(), "source_.endOfStream ()");
            return false;
        }
        KAVREL_ASSERT(payloadLength >= slice->size(), "payloadLength >= slice -> size ()");
        payloadLength -= slice->size();
        // Must come last, since the move leaves slice without the size used above.
        buffer(std::move(slice), bytesPerSample_);
    }
    return true;
}

unsigned char* AES3Source::writeValidSamples(unsigned char* destination)
{
    unsigned char const* b =
        nextFrame(bytesPerSample_, "first -> size () + currentOffsetInFirstSlice_ >= bytesPerSample_");
    unsigned int const first = firstChannel_;
    switch (bytesPerSample_)
    {
    case STEREO_24_BITS:
    {
        // The first byte holds the lowest bits, so the reversed bytes are joined from the bottom
        // up.
        unsigned int const left = rev(b[0]) | (rev(b[1]) << 8) | (rev(b[2]) << 16);
        // One F bit serves both sub-frames; bits 5, 6 and 7 are the sample's own C, U and V, in
        // the order encode() takes them.
        bool const f = bit(b[3], 4);
        destination = AES3::SubFrame::encode(destination, left, first, f, bit(b[3], 5), bit(b[3], 6), bit(b[3], 7));
        // The right sample starts in the middle of a byte, so each of its bytes is put together
        // from two halves: b[3] = 0x01 and b[4] = 0x23 give c0 = 0x12, which rev() turns into
        // 0x48.
        unsigned int const c0 = ((b[3] & 0x0F) << 4) | (b[4] >> 4);
        unsigned int const c1 = ((b[4] & 0x0F) << 4) | (b[5] >> 4);
        unsigned int const c2 = ((b[5] & 0x0F) << 4) | (b[6] >> 4);
        unsigned int const right = rev(c0) | (rev(c1) << 8) | (rev(c2) << 16);
        return AES3::SubFrame::encode(destination, right, first + 1, f, bit(b[6], 1), bit(b[6], 2), bit(b[6], 3));
    }
    case STEREO_16_BITS:
    {
        // encode() is given samples aligned to the top of 24 bits, so a 16-bit value moves up by
        // 8: 0x1234 becomes 0x123400.
        unsigned int const left = (rev(b[0]) | (rev(b[1]) << 8)) << 8;
        bool const f = bit(b[2], 4);
        destination = AES3::SubFrame::encode(destination, left, first, f, bit(b[2], 5), bit(b[2], 6), bit(b[2], 7));
        unsigned int const d0 = ((b[2] & 0x0F) << 4) | (b[3] >> 4);
        unsigned int const d1 = ((b[3] & 0x0F) << 4) | (b[4] >> 4);
        unsigned int const right = (rev(d0) | (rev(d1) << 8)) << 8;
        return AES3::SubFrame::encode(destination, right, first + 1, f, bit(b[4], 1), bit(b[4], 2), bit(b[4], 3));
    }
    case STEREO_20_BITS:
        KAVREL_THROW(Exceptions::NotImplemented, "AES3 source still does not support 20 bit per sample.");
    default:
        KAVREL_THROW(Exceptions::InvalidFormat, "AES3 has invalid bytes per Sample");
    }
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
