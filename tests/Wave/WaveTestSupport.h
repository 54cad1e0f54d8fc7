#ifndef KAVREL_TESTS_WAVE_WAVETESTSUPPORT_H
#define KAVREL_TESTS_WAVE_WAVETESTSUPPORT_H

// Wave streams written by hand, a slice source that hands them out in pieces
// of one shared block, and a reader that records what its hooks were told.

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "ByteFixtures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace WaveTest
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::messageOf;
using ByteFixtures::widen;
using ByteFixtures::operator+;

inline Bytes text(std::string const& s)
{
    return Bytes(s.begin(), s.end());
}

inline Bytes le16(unsigned v)
{
    return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

inline Bytes le32(unsigned long v)
{
    return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
                 static_cast<unsigned char>(v >> 24)};
}

/// A chunk: id, the length field (the body's size unless given), the body.
inline Bytes chunk(std::string const& id, Bytes const& body, long long length = -1)
{
    return text(id) + le32(length < 0 ? body.size() : static_cast<unsigned long>(length)) + body;
}

/// "RIFF", a size, "WAVE", then the chunks as given.
inline Bytes riff(Bytes const& chunks, unsigned long size = 0)
{
    return text("RIFF") + le32(size == 0 ? 4 + chunks.size() : size) + text("WAVE") + chunks;
}

/// A 16-byte PCM format body.
inline Bytes pcmFormat(unsigned tag, unsigned channels, unsigned long rate, unsigned blockAlign, unsigned bits)
{
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
}

/// A 40-byte extensible format body.
inline Bytes extensibleFormat(unsigned channels, unsigned long rate, unsigned blockAlign, unsigned bits,
                              unsigned validBits, Bytes const& subFormat)
{
    return pcmFormat(0xFFFE, channels, rate, blockAlign, bits) + le16(22) + le16(validBits) + le32(0) + subFormat;
}

inline Bytes pcmSubFormat()
{
    return hex("01 00 00 00 00 00 10 00 80 00 00 AA 00 38 9B 71");
}

/// Hands out bytes from one block, at most piece bytes per read (whatever
/// the wish), so that fields straddle slices.
class PieceSource : public Kavrel::DataIO::SliceSource
{
public:
    explicit PieceSource(Bytes const& bytes, unsigned long long piece = ~0ULL)
        : holder_(Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<std::size_t>(bytes.size(), 1))),
          size_(bytes.size()), piece_(piece), offset_(0)
    {
        if (!bytes.empty())
            std::memcpy(holder_.block()->buffer(), bytes.data(), bytes.size());
    }

    std::unique_ptr<Kavrel::DataIO::Slice> read(unsigned long long) override
    {
        unsigned long long const n = std::min(piece_, size_ - offset_);
        std::unique_ptr<Kavrel::DataIO::Slice> s(new Kavrel::DataIO::Slice(holder_.block(), offset_, n));
        offset_ += n;
        return s;
    }
    unsigned long long absoluteOffset() const override { return offset_; }
    bool endOfStream() const override { return offset_ == size_; }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min(size, size_ - offset_);
        offset_ += n;
        return n;
    }

    /// True when slice shows bytes of this source's block (nothing copied).
    bool owns(Kavrel::DataIO::Slice const& slice) const
    {
        unsigned char const* start = holder_.block()->buffer();
        return slice.size() == 0 || (slice.begin() >= start && slice.end() <= start + size_);
    }

private:
    Kavrel::DataIO::BlockHolder holder_;
    unsigned long long size_;
    unsigned long long piece_;
    unsigned long long offset_;
};

inline Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> share(PieceSource* source)
{
    return Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource>(source);
}

/// Everything read from a slice source, by slices of at most size bytes.
inline Bytes drain(Kavrel::DataIO::SliceSource& source, unsigned long long size = 1 << 20)
{
    Bytes out;
    for (;;)
    {
        std::unique_ptr<Kavrel::DataIO::Slice> s = source.read(size);
        if (s->size() == 0)
            break;
        out.insert(out.end(), s->begin(), s->end());
    }
    return out;
}

/// One hook call: which hook, the id, the length, the source offset of the body.
struct Announcement
{
    std::string hook;
    std::string id;
    unsigned long long length;
    unsigned long long bodyOffset;
};

/// A reader that records its hooks and opens its protected side to tests;
/// formatBytes makes handleFormatChunk read that many bytes of the body.
class RecordingReader : public Kavrel::Essence::Wave::WaveReader
{
public:
    explicit RecordingReader(Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> source)
        : WaveReader(source)
    {
    }

    std::vector<Announcement> announcements;
    unsigned long long formatBytes = 0;
    Bytes formatBody;

    using WaveReader::gotoNextDataChunk;
    using WaveReader::remainingData;
    State state() const { return state_; }
    unsigned long long sourceOffset() const { return source_.absoluteOffset(); }

protected:
    void handleFormatChunk(unsigned long long length) override
    {
        note("format", "fmt ", length);
        if (formatBytes != 0)
        {
            std::unique_ptr<Kavrel::DataIO::Slice> s = source_.readAligned(formatBytes);
            formatBody.assign(s->begin(), s->end());
        }
    }
    void handleBroadcastExtensionChunk(unsigned long long length) override { note("bext", "bext", length); }
    void handleDataChunkBegin(unsigned long long length) override { note("data", "data", length); }
    void handleUnknownChunk(std::basic_string<unsigned char> const& id, unsigned long long length) override
    {
        note("unknown", std::string(id.begin(), id.end()), length);
    }

private:
    void note(char const* hook, std::string const& id, unsigned long long length)
    {
        announcements.push_back(Announcement{hook, id, length, source_.absoluteOffset()});
    }
};

} // namespace WaveTest

#endif
