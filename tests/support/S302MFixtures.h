#ifndef KAVREL_TESTS_SUPPORT_S302MFIXTURES_H
#define KAVREL_TESTS_SUPPORT_S302MFIXTURES_H

// Fixtures of the AES3 / SMPTE 302M tests: a slice source over bytes in
// pieces of chosen sizes, small Wave files, and a packet writer that lays out
// 302M pair frames bit by bit as the wire format reads (each byte from its
// most significant bit), independently of the library's own coder.

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Templates/SharedPtr.h>


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace S302MFixtures
{

typedef std::vector<unsigned char> Bytes;

/// Hands out bytes in pieces: piece sizes are taken in turn from the list
/// (the last repeats), never more than asked. A piece of size 0 is "nothing
/// now": an empty slice before the end. All pieces share one block.
class PieceSource : public Kavrel::DataIO::SliceSource
{
public:
    explicit PieceSource(Bytes const& bytes, std::vector<size_t> pieces = std::vector<size_t>())
        : bytes_(bytes), pieces_(pieces), next_(0), offset_(0)
    {
        holder_ = Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<size_t>(bytes.size(), 1));
        if (!bytes.empty())
            std::memcpy(holder_.block()->buffer(), bytes.data(), bytes.size());
    }

    std::unique_ptr<Kavrel::DataIO::Slice> read(unsigned long long size) override
    {
        size_t piece = size_t(std::min<unsigned long long>(size, bytes_.size() - offset_));
        if (!pieces_.empty())
        {
            piece = std::min(piece, pieces_[std::min(next_, pieces_.size() - 1)]);
            ++next_;
        }
        std::unique_ptr<Kavrel::DataIO::Slice> slice(new Kavrel::DataIO::Slice(holder_.block(), offset_, piece));
        offset_ += piece;
        return slice;
    }
    unsigned long long absoluteOffset() const override { return offset_; }
    bool endOfStream() const override { return offset_ == bytes_.size(); }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - offset_);
        offset_ += size_t(n);
        return n;
    }

private:
    Bytes bytes_;
    std::vector<size_t> pieces_;
    size_t next_;
    size_t offset_;
    Kavrel::DataIO::BlockHolder holder_;
};

inline Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> sourceOf(Bytes const& bytes,
                                                                         std::vector<size_t> pieces = {})
{
    return Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource>(new PieceSource(bytes, pieces));
}

inline Bytes bytesOf(Kavrel::DataIO::Slice const& slice)
{
    return Bytes(slice.begin(), slice.end());
}

inline Bytes bytesOf(Kavrel::DataIO::Chain const& chain)
{
    Bytes out;
    for (Kavrel::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
    return out;
}

/// Everything a slice source delivers until it reports its end, or gives an
/// empty slice maxEmpty times in a row.
inline Bytes drain(Kavrel::DataIO::SliceSource& source, unsigned long long wish = 65536, int maxEmpty = 16)
{
    Bytes out;
    int empties = 0;
    while (!source.endOfStream() && empties < maxEmpty)
    {
        std::unique_ptr<Kavrel::DataIO::Slice> slice = source.read(wish);
        if (slice->size() == 0)
        {
            ++empties;
            continue;
        }
        empties = 0;
        out.insert(out.end(), slice->begin(), slice->end());
    }
    return out;
}

/// A RIFF/WAVE file with a 16-byte PCM 'fmt ' chunk (or the given tag and
/// chunk body) and the given payload, then optional chunks after 'data'.
inline Bytes waveFile(unsigned channels, unsigned bits, unsigned rate, Bytes const& data, unsigned tag = 1,
                      Bytes const& trailer = Bytes())
{
    auto le = [](Bytes& b, unsigned v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    unsigned const block = channels * ((bits + 7) / 8);
    Bytes fmt;
    le(fmt, tag, 2);
    le(fmt, channels, 2);
    le(fmt, rate, 4);
    le(fmt, rate * block, 4);
    le(fmt, block, 2);
    le(fmt, bits, 2);
    if (tag == 0xFFFE)
    {
        le(fmt, 22, 2);
        le(fmt, bits, 2);
        le(fmt, 0, 4);
        unsigned char const pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), pcm, pcm + 16);
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    le(out, unsigned(4 + 8 + fmt.size() + 8 + data.size() + (data.size() & 1) + trailer.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(out, unsigned(fmt.size()), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le(out, unsigned(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

/// Writes bits into bytes, each byte filled from its most significant bit.
class BitWriter
{
public:
    void bit(bool value)
    {
        if (count_ % 8 == 0)
            bytes_.push_back(0);
        if (value)
            bytes_.back() = static_cast<unsigned char>(bytes_.back() | 0x80u >> (count_ % 8));
        ++count_;
    }
    /// The low width bits of value, least significant first.
    void lsbFirst(std::uint32_t value, unsigned width)
    {
        for (unsigned i = 0; i < width; ++i)
            bit((value >> i & 1u) != 0);
    }
    Bytes const& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    size_t count_ = 0;
};

/// One sample of one channel in a 302M frame, with its flags.
struct SubFrame
{
    std::uint32_t sample = 0;
    bool v = false;
    bool u = false;
    bool c = false;
    bool f = false;
};

/// A 302M packet: header (size, channel code, identification, bits code)
/// followed by frames[frame][channel] laid out as pair frames.
inline Bytes packet(unsigned bits, std::vector<std::vector<SubFrame>> const& frames, unsigned identification = 0)
{
    BitWriter w;
    unsigned channels = frames.empty() ? 2 : unsigned(frames[0].size());
    for (auto const& frame : frames)
        for (SubFrame const& s : frame)
        {
            w.lsbFirst(s.sample, bits);
            w.bit(s.v);
            w.bit(s.u);
            w.bit(s.c);
            w.bit(s.f);
        }
    Bytes const& body = w.bytes();
    unsigned const size = unsigned(body.size());
    Bytes out;
    out.push_back(static_cast<unsigned char>(size >> 8));
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(((channels / 2 - 1) << 6) | (identification >> 2)));
    out.push_back(static_cast<unsigned char>(((identification & 3) << 6) | (((bits - 16) / 4) << 4)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// Frames of channels channels whose samples are the given values in
/// channel order, frame after frame.
inline std::vector<std::vector<SubFrame>> framesOf(unsigned channels, std::vector<std::uint32_t> const& samples)
{
    std::vector<std::vector<SubFrame>> frames;
    for (size_t i = 0; i + channels <= samples.size(); i += channels)
    {
        std::vector<SubFrame> frame(channels);
        for (unsigned c = 0; c < channels; ++c)
            frame[c].sample = samples[i + c];
        frames.push_back(frame);
    }
    return frames;
}

/// Decoded little-endian PCM of samples: 2 bytes at 16 bits, 3 bytes (20-bit
/// samples shifted left by 4) otherwise.
inline Bytes pcmOf(unsigned bits, std::vector<std::uint32_t> const& samples)
{
    Bytes out;
    for (std::uint32_t s : samples)
    {
        std::uint32_t const v = bits == 20 ? s << 4 : s;
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
        if (bits != 16)
            out.push_back(static_cast<unsigned char>(v >> 16));
    }
    return out;
}

/// A reproducible pseudo-random sequence of width-bit samples.
inline std::vector<std::uint32_t> noise(size_t count, unsigned bits, std::uint32_t seed = 12345)
{
    std::vector<std::uint32_t> out(count);
    std::uint32_t x = seed;
    for (size_t i = 0; i < count; ++i)
    {
        x = x * 1103515245u + 12345u;
        out[i] = (x >> 7) & ((1u << bits) - 1u);
    }
    return out;
}

/// The check byte of a channel-status block as a transmitter computes it
/// over bytes 0-22: the polynomial x^8 + x^4 + x^3 + x^2 + 1, the register
/// starting all ones, the bits taken in order of arrival (bit 0 of byte 0
/// first); the register's x^7 term is the check byte's bit 0, sent first.
inline unsigned char channelStatusCheckByte(unsigned char const* block)
{
    unsigned reg = 0xFF; // bit k: the coefficient of x^k
    for (int n = 0; n < 23 * 8; ++n)
    {
        unsigned const in = block[n / 8] >> (n % 8) & 1u;
        unsigned const feedback = in ^ (reg >> 7 & 1u);
        reg = (reg << 1) & 0xFFu;
        if (feedback)
            reg ^= 0x1Du; // x^4 + x^3 + x^2 + 1
    }
    unsigned char out = 0;
    for (int i = 0; i < 8; ++i)
        out = static_cast<unsigned char>(out | (reg >> (7 - i) & 1u) << i);
    return out;
}

} // namespace S302MFixtures

#endif
