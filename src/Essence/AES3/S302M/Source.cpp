#include <Kavrel/Essence/AES3/S302M/Source.h>

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/AES3/ChannelStatusLoader.h>
#include <Kavrel/Essence/AES3/S302M/Header.h>

#include "Essence/AES3/S302MFrame.h"
#include "Exceptions/Raise.h"

#include <cstring>
#include <vector>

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

// The channel-status block of one channel and the loader that fills it.
class ChannelStatusEntry
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ChannelStatusEntry() : status_(), loader_(new ChannelStatusLoader(status_)) {}
    ChannelStatusEntry(ChannelStatusEntry const&) = delete;
    ChannelStatusEntry& operator=(ChannelStatusEntry const&) = delete;

    ChannelStatus status_;
    Templates::SharedPtr<ChannelStatusLoader> loader_;
};

typedef std::vector<Templates::SharedPtr<ChannelStatusEntry>> Statuses;

// Decodes the frame groups of one format into PCM and feeds the C bits to
// the channels' loaders until every block is complete.
class SampleReaderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    SampleReaderBase(unsigned pairs, unsigned pairBytes, AES3Info const& info, Statuses& statuses)
        : pairs_(pairs), frameGroupSize_(pairs * pairBytes), info_(info), statuses_(statuses), started_(pairs, 0),
          anyStarted_(false), statusesComplete_(false)
    {
    }
    virtual ~SampleReaderBase() {}

    unsigned frameGroupSize() const { return frameGroupSize_; }

    /// Frame groups passed over still carry the channel status of blocks
    /// not yet complete: those are fed, the PCM is dropped.
    void passOver(DataIO::Slice const& slice)
    {
        if (!statusesComplete())
            convertSlice(slice);
    }

    std::unique_ptr<DataIO::Slice> convertSlice(DataIO::Slice const& slice)
    {
        KAVREL_ASSERT(slice.size() % frameGroupSize_ == 0, "slice -> size () % frameGroupSize_ == 0");
        unsigned long long const groups = slice.size() / frameGroupSize_;
        if (groups == 0)
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        DataIO::Memory::MemoryBlockFactory* const factory = DataIO::Memory::MemoryBlockFactory::instance();
        KAVREL_ASSERT(factory != nullptr, "factory_ != 0");
        unsigned long long const size = groups * info_.blockSize;
        DataIO::BlockHolder holder = factory->create(size);
        convert(holder.block()->buffer(), slice.begin(), groups, !statusesComplete());
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, size));
    }

protected:
    virtual void convert(unsigned char* out, unsigned char const* in, unsigned long long groups,
                         bool withStatus) = 0;

    // Complete loaders ignore every further bit, so once all are complete the
    // C bits need not be looked at again.
    bool statusesComplete()
    {
        if (!statusesComplete_)
        {
            bool all = true;
            for (Templates::SharedPtr<ChannelStatusEntry> const& entry : statuses_)
                all = all && entry->loader_->isComplete();
            statusesComplete_ = all;
        }
        return statusesComplete_;
    }

    unsigned const pairs_;
    unsigned const frameGroupSize_;
    AES3Info const& info_;
    Statuses& statuses_;
    // Per pair: a framing bit has been seen. Before it the loaders ignore
    // every bit but a framing one, so only frames with F set are passed on.
    std::vector<unsigned char> started_;
    // Some pair has started: until then a frame without F set is passed over
    // at the cost of one bit test, as in streams that carry no channel status.
    bool anyStarted_;
    bool statusesComplete_;
    // The bytes of the slice being decoded, bit-reversed; at most a packet.
    std::vector<unsigned char> scratch_;
};

template <unsigned Bits>
class SampleReader : public SampleReaderBase
{
    typedef S302MFrame::Pair<Bits> Pair;
    // Decoded bytes of one sample and the shift that fills them.
    static constexpr unsigned SAMPLE_BYTES = Bits == 16 ? 2 : 3;
    static constexpr unsigned SHIFT = SAMPLE_BYTES * 8 - Bits;

public:
    SampleReader(unsigned pairs, AES3Info const& info, Statuses& statuses)
        : SampleReaderBase(pairs, Pair::BYTES, info, statuses)
    {
    }

protected:
    void convert(unsigned char* out, unsigned char const* in, unsigned long long groups, bool withStatus) override
    {
        unsigned long long const count = groups * pairs_;
        scratch_.resize(count * Pair::BYTES);
        S302MFrame::reverseBitsOfBuffer(scratch_.data(), in, scratch_.size());
        if (withStatus)
            decodeRange<true>(out, scratch_.data(), count);
        else
            decodeRange<false>(out, scratch_.data(), count);
    }

private:
    // Both channels of a pair take the first channel's F bit as framing.
    void updateStatus(std::uint64_t w, unsigned pair)
    {
        bool const framing = Pair::flag(w, 0, Pair::F);
        if (!started_[pair] && !framing)
            return;
        started_[pair] = 1;
        anyStarted_ = true;
        statuses_[2 * pair]->loader_->push(framing, Pair::flag(w, 0, Pair::C));
        statuses_[2 * pair + 1]->loader_->push(framing, Pair::flag(w, 1, Pair::C));
    }

    // Decodes count pair frames of bit-reversed bytes. Every frame but the
    // last leaves room for 8-byte loads and stores.
    template <bool Tracking>
    void decodeRange(unsigned char* out, unsigned char const* in, unsigned long long count)
    {
        if (count == 0)
            return;
        bool anyStarted = anyStarted_;
        for (unsigned long long i = 0; i + 1 < count; ++i)
        {
            step<Tracking>(out, in, i, anyStarted, true);
            in += Pair::BYTES;
            out += 2 * SAMPLE_BYTES;
        }
        step<Tracking>(out, in, count - 1, anyStarted, false);
    }

    // Frame i of the range: its pair is i % pairs_, as ranges begin with a
    // frame group.
    template <bool Tracking>
    void step(unsigned char* out, unsigned char const* in, unsigned long long i, bool& anyStarted, bool wide)
    {
        std::uint64_t const w = Pair::word(in, wide);
        if (Tracking && (anyStarted || Pair::flag(w, 0, Pair::F)))
        {
            updateStatus(w, static_cast<unsigned>(i % pairs_));
            anyStarted = anyStarted_;
        }
        decodeFrame(out, w, wide);
    }

    static void decodeFrame(unsigned char* out, std::uint64_t w, bool wide)
    {
        std::uint64_t const pcm = std::uint64_t(Pair::first(w)) << SHIFT |
                                  std::uint64_t(Pair::second(w)) << (SHIFT + 8 * SAMPLE_BYTES);
        S302MFrame::storeLittleEndian(out, pcm, 2 * SAMPLE_BYTES, wide);
    }
};

// The SMPTE 337M burst preamble in the decoded byte order of each width.
struct BurstPattern
{
    unsigned wordSize;
    unsigned int word; // the last byte of the word before Pa, then Pa
    unsigned int mask;
    unsigned char pb[3];
    unsigned typeByte; // the byte of Pc that holds the data type
};

BurstPattern const SYNC_16 = {2, 0xF87200, 0xFFFFFF, {0x1F, 0x4E, 0x00}, 0};
BurstPattern const SYNC_20 = {3, 0x6F872000, 0xFFFFFFFF, {0xF0, 0xE1, 0x54}, 1};
BurstPattern const SYNC_24 = {3, 0x96F87200, 0xFFFFFFFF, {0x1F, 0x4E, 0xA5}, 1};

unsigned long long reduced(unsigned long long budget, unsigned long long by)
{
    return budget > by ? budget - by : 0;
}

bool allZero(DataIO::Chain const& chain, unsigned long long offset, unsigned long long size)
{
    std::unique_ptr<DataIO::Slice> bytes = chain.makeSlice(offset, size);
    for (unsigned char const* p = bytes->begin(); p != bytes->end(); ++p)
        if (*p != 0)
            return false;
    return bytes->size() == size;
}

// Exactly size bytes into out; false when the data ends first.
bool readExactly(DataIO::SliceReader& reader, unsigned char* out, unsigned size)
{
    DataIO::Chain chain;
    reader.read(size, chain);
    if (chain.data_size() != size)
        return false;
    std::unique_ptr<DataIO::Slice> bytes = chain.makeSlice(0, size);
    std::memcpy(out, bytes->begin(), size);
    return true;
}

bool isKnownDataType(unsigned type)
{
    return type == 1 || type == 4 || type == 5 || type == 8 || type == 28;
}

// The data type of the first SMPTE 337M burst in decoded: a preamble Pa Pb
// after four zero words. A burst cut off by the end of the data is no burst.
unsigned char findBurstDataType(DataIO::Chain const& decoded, unsigned bits)
{
    BurstPattern const& pattern = bits == 16 ? SYNC_16 : bits == 20 ? SYNC_20 : SYNC_24;
    unsigned const w = pattern.wordSize;

    DataIO::BufferSliceSource* const buffer = new DataIO::BufferSliceSource();
    Templates::SharedPtr<DataIO::SliceSource> shared(buffer);
    for (DataIO::Chain::const_iterator it = decoded.begin(); it != decoded.end(); ++it)
        buffer->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(*it)));
    buffer->close();
    unsigned long long budget = buffer->accessible();

    DataIO::SliceReader reader(shared);
    DataIO::SyncWordFinder finder(reader, pattern.word, pattern.mask);
    unsigned long long const zeros = 4ULL * w - 1; // before the pattern's first byte
    while (budget != 0)
    {
        DataIO::SyncResult result;
        if (!finder.find(budget, result))
            break;
        unsigned long long const skipped = result.previousData.data_size();
        reader.skip(1);
        if (skipped < zeros || !allZero(result.previousData, skipped - zeros, zeros))
        {
            budget = reduced(budget, skipped + 1);
            continue;
        }
        unsigned char words[6];
        if (!readExactly(reader, words, 2 * w))
            break;
        if (std::memcmp(words + w, pattern.pb, w) != 0)
        {
            budget = reduced(budget, skipped + 2 * w + 1);
            continue;
        }
        if (!readExactly(reader, words, 2 * w))
            break;
        unsigned const type = words[pattern.typeByte] & 0x1Fu;
        return isKnownDataType(type) ? static_cast<unsigned char>(type) : AES3Info::NO_DATA_TYPE;
    }
    return AES3Info::NO_DATA_TYPE;
}

} // namespace

class Source::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum State
    {
        STATE_NOT_LOADED,
        STATE_LOADED,
        STATE_FAILED
    };

    explicit Impl(Templates::SharedPtr<DataIO::SliceSource> const& input)
        : reader_(input), state_(STATE_NOT_LOADED), info_(), firstHeader_(), packetRemaining_(0), discarding_(false), waiting_(false)
    {
        info_.samplingFrequency = Templates::Rational<int>(48000);
    }

    bool preload()
    {
        if (state_ != STATE_NOT_LOADED)
            return state_ == STATE_LOADED;
        try
        {
            // The format may be set up already: by a load that found the
            // input without more now, or by a skip before the first load.
            waiting_ = false;
            bool const loaded = loadPacket();
            // An input that has nothing more now may still complete the
            // first packet: the outcome is not decided yet.
            if (!loaded && waiting_)
                return false;
            // A first packet without one whole frame group gives no format
            // to go by.
            if (!loaded || aes3Data_.empty())
                return fail();
            for (Templates::SharedPtr<ChannelStatusEntry> const& entry : statuses_)
                if (entry->loader_->isComplete())
                    takeStatus(entry->status_);
            state_ = STATE_LOADED;
            KAVREL_ASSERT(aes3Data_.data_size() != 0, "aes3Data_.data_size () != 0");
            info_.dataType = findBurstDataType(aes3Data_, info_.bitsPerSample);
            return true;
        }
        catch (...)
        {
            return fail();
        }
    }

    bool fail()
    {
        state_ = STATE_FAILED;
        aes3Data_.clear();
        return false;
    }

    void takeStatus(ChannelStatus const& status)
    {
        info_.samplingFrequency = status.samplingFrequency();
        info_.lockIndication = status.lockIndication();
        info_.useOfAuxiliarySampleBits = status.useOfAuxiliarySampleBits();
        info_.channelMode = status.channelMode();
        info_.audioSignalEmphasis = status.audioSignalEmphasis();
        status.serializeData(info_.channelStatus.bytes, sizeof info_.channelStatus);
    }

    void setUp(Header const& header)
    {
        unsigned const bits = header.bitsPerSample();
        unsigned const channels = header.numberOfChannels();
        info_.bitsPerSample = static_cast<unsigned char>(bits);
        info_.numberOfChannels = static_cast<unsigned char>(channels);
        info_.blockSize = static_cast<unsigned char>((bits + 7) / 8 * channels);
        for (unsigned c = 0; c < channels; ++c)
            statuses_.push_back(Templates::SharedPtr<ChannelStatusEntry>(new ChannelStatusEntry()));
        unsigned const pairs = channels / 2;
        if (bits == 16)
            sampleReader_.reset(new SampleReader<16>(pairs, info_, statuses_));
        else if (bits == 20)
            sampleReader_.reset(new SampleReader<20>(pairs, info_, statuses_));
        else
            sampleReader_.reset(new SampleReader<24>(pairs, info_, statuses_));
        header.serialize(firstHeader_);
    }

    // The audio of a later packet must be coded as the first packet's: the
    // same channel code, channel identification and bits-per-sample code.
    bool sameFormat(Header const& header) const
    {
        unsigned char bytes[4];
        header.serialize(bytes);
        return bytes[2] == firstHeader_[2] && (bytes[3] & 0xF0) == (firstHeader_[3] & 0xF0);
    }

    // Reads the header of the next packet. False when the input holds no
    // whole header now (nothing is consumed) or is at its end, or when the
    // packet is empty (its header is consumed); true when its audio is under
    // way (packetRemaining_).
    bool beginPacket()
    {
        // The header is taken from a piece as large as a whole packet, so
        // that a source which makes its slices to the size asked for (a
        // converter) hands out whole packets rather than single frames.
        DataIO::Chain head;
        head.push_back(reader_.nextSlice(Header::size() + S302MFrame::MAXIMUM_AUDIO_PACKET_SIZE));
        if (head.data_size() < Header::size())
            reader_.read(Header::size() - head.data_size(), head);
        if (head.data_size() > Header::size())
        {
            DataIO::Chain rest;
            head.chopEnd(head.data_size() - Header::size(), rest);
            reader_.unget(rest);
        }
        if (head.data_size() < Header::size())
        {
            if (!reader_.endOfStream())
            {
                reader_.unget(head);
                waiting_ = true;
                return false;
            }
            // An input that turns out to be at its end holds no packet
            // more; only a header cut short is an error. Its bytes are
            // dropped, so that the error is told once and the stream
            // then reports its end instead of failing at every read.
            if (head.empty())
                return false;
            KAVREL_THROW(Exceptions::NotEnoughData, "Not enough data to read from the source");
        }
        std::unique_ptr<DataIO::Slice> bytes = head.makeSlice(0, Header::size());
        Header const header(bytes->begin());
        if (header.audioPacketSize() == 0)
            return false;
        packetRemaining_ = header.audioPacketSize();
        discarding_ = false;
        if (sampleReader_.get() == nullptr)
            setUp(header);
        else if (!sameFormat(header))
        {
            // The packet is passed over, so that a reader that goes on
            // after the error finds the next header where it stands.
            discarding_ = true;
            KAVREL_THROW(Exceptions::InvalidFormat, "sameFormat (header, firstHeader_): AES3 S302M stream "
                                                    "changes its format between packets");
        }
        return true;
    }

    // Decodes the rest of the current packet, beginning with its header when
    // none is under way. False when the packet is empty or the input ends
    // (or has nothing now) before the packet does; what was decoded stays
    // pending, and a packet cut by "nothing now" goes on at the next call.
    bool loadPacket()
    {
        if (packetRemaining_ == 0 && !beginPacket())
            return false;
        unsigned long long const group = sampleReader_->frameGroupSize();
        while (packetRemaining_ != 0)
        {
            if (reader_.endOfStream())
                return false;
            unsigned long long const whole = discarding_ ? 0 : packetRemaining_ - packetRemaining_ % group;
            if (whole == 0)
            {
                // Less than a frame group is left, or a packet refused: it is
                // no audio, and the next header follows it.
                unsigned long long const skipped = reader_.skip(packetRemaining_);
                packetRemaining_ -= skipped;
                if (skipped == 0)
                {
                    waiting_ = true;
                    return false;
                }
                continue;
            }
            std::unique_ptr<DataIO::Slice> slice = reader_.nextSliceAligned(whole, group);
            if (slice->size() == 0)
            {
                waiting_ = true;
                return false;
            }
            if (slice->size() % group != 0)
            {
                // The input ended, or has nothing more now, inside a frame
                // group: at the end those bytes are no audio, otherwise they
                // are read again once the rest has come.
                if (reader_.endOfStream())
                    packetRemaining_ -= std::min<unsigned long long>(slice->size(), packetRemaining_);
                else
                {
                    reader_.unget(std::move(slice));
                    waiting_ = true;
                }
                return false;
            }
            packetRemaining_ -= slice->size();
            aes3Data_.push_back(sampleReader_->convertSlice(*slice));
        }
        return true;
    }

    // Loads packets until one yields audio, the input ends, or the input
    // has nothing now (nothing was consumed).
    void loadAudio()
    {
        while (aes3Data_.empty() && !reader_.endOfStream())
        {
            unsigned long long const before = reader_.absoluteOffset();
            loadPacket();
            if (reader_.absoluteOffset() == before)
                break;
        }
    }

    bool exhausted() const { return aes3Data_.empty() && reader_.endOfStream(); }

    // Passes over up to size input bytes in step with the packets: a header
    // only whole (it tells where the next one stands), audio only in whole
    // frame groups, so that decoding goes on at a frame group and the
    // channel-status blocks stay whole.
    unsigned long long skip(unsigned long long size)
    {
        if (state_ == STATE_FAILED)
            return 0;
        unsigned long long skipped = 0;
        while (skipped < size)
        {
            unsigned long long const left = size - skipped;
            if (packetRemaining_ == 0)
            {
                if (left < Header::size())
                    break;
                unsigned long long const before = reader_.absoluteOffset();
                bool const started = beginPacket();
                unsigned long long const passed = reader_.absoluteOffset() - before;
                skipped += passed;
                if (!started && passed == 0)
                    break; // the end, or no whole header now
                continue;
            }
            unsigned long long const group = sampleReader_->frameGroupSize();
            unsigned long long const audio = discarding_ ? 0 : packetRemaining_ - packetRemaining_ % group;
            if (audio == 0)
            {
                // What is left of the packet is no audio: any part of it may go.
                unsigned long long const n = reader_.skip(std::min(left, packetRemaining_));
                packetRemaining_ -= n;
                skipped += n;
                if (n == 0)
                    break;
                continue;
            }
            unsigned long long const wanted = std::min(left, audio) / group * group;
            if (wanted == 0)
                break; // less than a frame group asked for
            std::unique_ptr<DataIO::Slice> slice = reader_.nextSliceAligned(wanted, group);
            if (slice->size() % group != 0)
            {
                if (!reader_.endOfStream())
                {
                    reader_.unget(std::move(slice));
                    break;
                }
                // The input ends inside a frame group: those bytes are no audio.
                unsigned long long const n = std::min<unsigned long long>(slice->size(), packetRemaining_);
                packetRemaining_ -= n;
                skipped += n;
                break;
            }
            if (slice->size() == 0)
                break;
            packetRemaining_ -= slice->size();
            skipped += slice->size();
            sampleReader_->passOver(*slice);
        }
        return skipped;
    }

    std::unique_ptr<DataIO::Slice> read()
    {
        if (exhausted() || !preload())
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        loadAudio();
        if (aes3Data_.empty())
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        return aes3Data_.pop_front();
    }

    DataIO::SliceReader reader_;
    State state_;
    DataIO::Chain aes3Data_;
    AES3Info info_;
    std::unique_ptr<SampleReaderBase> sampleReader_;
    Statuses statuses_;
    unsigned char firstHeader_[4];
    // Audio bytes of the current packet not yet taken from the input.
    unsigned long long packetRemaining_;
    // The current packet is passed over, not decoded.
    bool discarding_;
    // The last load stopped because the input had nothing more now.
    bool waiting_;
};

Source::Source(Templates::SharedPtr<DataIO::SliceSource> input) : impl_(new Impl(input)) {}

Source::~Source() = default;

bool Source::preload()
{
    return impl_->preload();
}

AES3Info const& Source::info() const
{
    KAVREL_ENFORCE(impl_->preload(), Exceptions::InvalidFormat, "impl_ -> preload ()",
                   "Trying to get info for a file with an invalid format");
    return impl_->info_;
}

std::unique_ptr<DataIO::Slice> Source::read(unsigned long long)
{
    return impl_->read();
}

unsigned long long Source::readSamples(unsigned long long count, DataIO::Chain& out)
{
    Impl& d = *impl_;
    if (d.exhausted() || !d.preload() || count == 0)
        return 0;
    unsigned long long const blockSize = d.info_.blockSize;
    unsigned long long appended = 0;
    while (appended < count && !d.exhausted())
    {
        std::unique_ptr<DataIO::Slice> slice = d.read();
        if (slice->size() == 0)
            break;
        KAVREL_ASSERT(slice->size() % blockSize == 0, "slice -> size () % info_.blockSize == 0");
        unsigned long long const wanted = count - appended;
        unsigned long long n = slice->size() / blockSize;
        if (n > wanted)
        {
            d.aes3Data_.push_front(slice->splice(slice->begin() + wanted * blockSize));
            n = wanted;
        }
        out.push_back(std::move(slice));
        appended += n;
    }
    return appended;
}

bool Source::endOfStream() const
{
    return impl_->state_ == Impl::STATE_FAILED || impl_->exhausted();
}

unsigned long long Source::absoluteOffset() const
{
    return impl_->reader_.absoluteOffset();
}

unsigned long long Source::skip(unsigned long long size)
{
    return impl_->skip(size);
}

} // namespace S302M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel
