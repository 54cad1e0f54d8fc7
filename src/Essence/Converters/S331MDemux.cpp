/*
 * Splits sound elements, whose samples each carry eight 4-byte sub-frames, into one PCM block per
 * group of channels. handleData gathers the element header, calls startElement, feeds batches of
 * whole samples to decode and ends with completeElement, which calls the client's handlers. All
 * progress is kept in Impl, so a value may end anywhere, even inside a header or a sample, and the
 * next call goes on from there. One value may also hold several elements.
 */
#include <Kavrel/Essence/Converters/S331MDemux.h>

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Essence/AES3/ChannelStatusLoader.h>
#include <Kavrel/Essence/AES3/S331M.h>

#include "Essence/AES3/SubFrame.h"
#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

namespace
{

unsigned long long const CHANNELS = 8;
unsigned long long const SAMPLE_BYTES = CHANNELS * 4;
// Sub-frames are taken from a value in batches of up to this many samples.
unsigned long long const BATCH_SAMPLES = 2048;

} // namespace

class S331MDemux::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    struct GroupEntry
    {
        KAVREL_ALLOCATION_OPERATORS

        GroupEntry() : status(new AES3::ChannelStatus()), loader(new AES3::ChannelStatusLoader(*status)) {}

        // PCM of the current element for this group, with the group's channels interleaved.
        std::vector<unsigned char> pcm;
        // Must be declared before loader, which is constructed from *status; members are
        // initialised in declaration order.
        std::unique_ptr<AES3::ChannelStatus> status;
        std::unique_ptr<AES3::ChannelStatusLoader> loader;
    };

    // perGroup must already be known to divide 8: zero would fail in the division, and another
    // value would leave channels without a group.
    explicit Impl(unsigned char perGroup)
        : channelsPerGroup(perGroup), numberOfGroups(CHANNELS / perGroup), headerRead_(0), samplesRemaining(0),
          sampleCount(0), outputSampleSize(3), infoDelivered(false), carried_(0), ignoreValidChannelFlag(false),
          validateChannelStatus(false), downQuantize(false), forceBitsPerSample(0)
    {
        std::memset(header.bytes, 0, sizeof header.bytes);
        for (unsigned long long g = 0; g < numberOfGroups; ++g)
            groups.push_back(std::unique_ptr<GroupEntry>(new GroupEntry()));
        batch_.resize(BATCH_SAMPLES * SAMPLE_BYTES);
    }

    // Needs a complete header. The output sample size is settled here for the whole element,
    // because decode computes its write offsets from it.
    void startElement()
    {
        samplesRemaining = header.sampleCount();
        sampleCount = samplesRemaining;
        carried_ = 0;
        AES3::ChannelStatus const& first = *groups.front()->status;
        // Only the first group's status is consulted, and the result applies to all groups. Status
        // bits are collected in decode, so a word length learned in one element counts from the
        // next one on.
        bool const sixteenBits =
            (first.isSourceWordLenghtLoaded() && first.sourceWordLength() == 16) || forceBitsPerSample == 16;
        outputSampleSize = downQuantize && sixteenBits ? 2 : 3;
        // The blocks grow with the samples that arrive, not with the count
        // the header announces.
        for (auto& g : groups)
            g->pcm.clear();
    }

    // Decodes count whole samples at in, the first being sample s of the
    // element. A channel-status fault is kept and thrown after the batch, so
    // that the element stays in step with its bytes.
    void decode(unsigned char const* in, unsigned long long count, std::exception_ptr& fault)
    {
        // Derived from the countdown, so samplesRemaining may only be lowered once all groups are
        // done. With pairs of channels at 3 bytes, groupBytes is 6 and a batch starting at sample
        // 2048 is written from byte 12288.
        unsigned long long const s = sampleCount - samplesRemaining;
        unsigned long long const groupBytes = channelsPerGroup * outputSampleSize;
        bool const collect = validateChannelStatus && header.subFrameBitsValid();
        unsigned int const validFlags = header.channelValidFlags();
        for (unsigned long long g = 0; g < numberOfGroups; ++g)
        {
            GroupEntry& group = *groups[g];
            group.pcm.resize((s + count) * groupBytes);
            unsigned char* out = group.pcm.data() + s * groupBytes;
            unsigned char const* sample = in + g * channelsPerGroup * 4;
            unsigned int invalidMask[CHANNELS];
            // A channel the header does not flag as valid gets the validity bit forced into each
            // of its words, so decodeWord sees it like a sub-frame sent with that bit set. With
            // two channels per group, channel 0 of group 1 is tested by bit 2.
            for (unsigned long long c = 0; c < channelsPerGroup; ++c)
                invalidMask[c] = (validFlags >> (g * channelsPerGroup + c)) & 1u ? 0u : AES3::SubFrame::VALIDITY_BIT;
            for (unsigned long long i = 0; i < count; ++i, sample += SAMPLE_BYTES)
            {
                // Runs once per sample, before the channel loop, so only the group's first channel
                // feeds the loader. After a fault no loader is fed for the rest of the batch,
                // while the PCM decoding goes on.
                if (collect && !fault && !group.loader->isComplete())
                {
                    try
                    {
                        group.loader->push((sample[0] & 0x08) != 0, (sample[3] & 0x40) != 0);
                    }
                    catch (...)
                    {
                        fault = std::current_exception();
                    }
                }
                for (unsigned long long c = 0; c < channelsPerGroup; ++c)
                {
                    unsigned int const word = AES3::SubFrame::load(sample + 4 * c) | invalidMask[c];
                    if (outputSampleSize == 3)
                    {
                        AES3::SubFrame::decodeWord(out, word, ignoreValidChannelFlag);
                        out += 3;
                    }
                    else
                    {
                        // Down to 16 bits by dropping the first of the three decoded bytes,
                        // without rounding.
                        unsigned char full[3];
                        AES3::SubFrame::decodeWord(full, word, ignoreValidChannelFlag);
                        out[0] = full[1];
                        out[1] = full[2];
                        out += 2;
                    }
                }
            }
        }
        samplesRemaining = static_cast<unsigned short>(samplesRemaining - count);
    }

    void completeElement(S331MDemux& client)
    {
        if (!infoDelivered)
        {
            // Set before the handlers run, so the information is sent with the first completed
            // element only, even if a handler throws. A group whose loader is not complete by then
            // is reported with rate 0/1 and word length 0.
            infoDelivered = true;
            for (unsigned long long g = 0; g < numberOfGroups; ++g)
            {
                GroupEntry const& group = *groups[g];
                if (group.loader->isComplete())
                    client.handleGroupInfo(static_cast<unsigned char>(g), group.status->samplingFrequency(),
                                           group.status->sourceWordLength());
                else
                    client.handleGroupInfo(static_cast<unsigned char>(g), Templates::Rational<int>(0, 1), 0);
            }
        }
        for (unsigned long long g = 0; g < numberOfGroups; ++g)
        {
            std::vector<unsigned char> const& pcm = groups[g]->pcm;
            // An element of zero samples leaves the blocks empty, and the client gets no data call
            // for it.
            if (pcm.empty())
                continue;
            DataIO::Memory::MemoryDataSource source(pcm.data(), pcm.size());
            // The value lives only for this loop step, so the client has to take what it needs
            // during the call.
            KLV::Value value(source, pcm.size());
            client.handleGroupData(static_cast<unsigned char>(g), value);
        }
    }

    unsigned long long channelsPerGroup;
    unsigned long long numberOfGroups;
    // Header bytes received so far. It stays at the full header size while samples are being read
    // and returns to 0 at the end of the element.
    unsigned long long headerRead_;
    unsigned short samplesRemaining;
    unsigned short sampleCount;
    AES3::S331M::Header header;
    unsigned long long outputSampleSize;
    std::vector<std::unique_ptr<GroupEntry>> groups;
    bool infoDelivered;
    // Whole samples are decoded from a batch; the bytes of a sample cut by
    // the end of a value wait at the front of the batch for the next one.
    std::vector<unsigned char> batch_;
    // Less than SAMPLE_BYTES whenever a batch has been handled.
    unsigned long long carried_;
    bool ignoreValidChannelFlag;
    bool validateChannelStatus;
    bool downQuantize;
    unsigned char forceBitsPerSample;
};

S331MDemux::S331MDemux(unsigned char channelsPerGroup)
{
    // Checked before Impl is built, since its constructor divides by this number. The values 1, 2,
    // 4 and 8 pass.
    KAVREL_ENFORCE(channelsPerGroup != 0 && CHANNELS % channelsPerGroup == 0, Exceptions::InvalidValue,
                   "channelsPerGroup != 0 && 8 % channelsPerGroup == 0",
                   "The channels per group must divide the 8 channels of a sound element.");
    impl_.reset(new Impl(channelsPerGroup));
}

S331MDemux::~S331MDemux() = default;

bool S331MDemux::ignoreValidChannelFlag() const
{
    return impl_->ignoreValidChannelFlag;
}

void S331MDemux::ignoreValidChannelFlag(bool value)
{
    impl_->ignoreValidChannelFlag = value;
}

bool S331MDemux::validateChannelStatus() const
{
    return impl_->validateChannelStatus;
}

void S331MDemux::validateChannelStatus(bool value)
{
    impl_->validateChannelStatus = value;
}

bool S331MDemux::downQuantize() const
{
    return impl_->downQuantize;
}

// Takes effect at the next element's header, and only if the source word length is 16 or
// forceBitsPerSample is 16.
void S331MDemux::downQuantize(bool value)
{
    impl_->downQuantize = value;
}

unsigned char S331MDemux::forceBitsPerSample() const
{
    return impl_->forceBitsPerSample;
}

void S331MDemux::forceBitsPerSample(unsigned char value)
{
    impl_->forceBitsPerSample = value;
}

void S331MDemux::handleData(KLV::Value& value)
{
    Impl& d = *impl_;
    for (;;)
    {
        if (d.headerRead_ < sizeof d.header.bytes)
        {
            if (value.endOfStream())
                return;
            unsigned long long const got =
                value.read(d.header.bytes + d.headerRead_, sizeof d.header.bytes - d.headerRead_);
            d.headerRead_ += got;
            KAVREL_ASSERT(d.headerRead_ <= sizeof d.header.bytes, "headerRead_ <= sizeof (S331M::Header)");
            if (d.headerRead_ < sizeof d.header.bytes)
            {
                // A value used up inside the header is normal, and the rest is expected in the
                // next call. A read that yields nothing while bytes are still announced is an
                // error.
                if (value.remaining() == 0)
                    return;
                KAVREL_ENFORCE(got != 0, Exceptions::NotEnoughData, "value.remaining () == 0",
                               "The sound element ends before its announced length.");
                continue;
            }
            d.startElement();
        }
        std::exception_ptr fault;
        if (d.samplesRemaining != 0)
        {
            if (value.endOfStream())
                return;
            // Never asks beyond the element, so a following header stays in the value. With 1602
            // samples left and 12 bytes carried, it is 1602 * 32 - 12 = 51252. Since less than one
            // sample is carried, the result is above zero and fits behind the carried bytes.
            unsigned long long const wanted =
                std::min<unsigned long long>(d.samplesRemaining, BATCH_SAMPLES) * SAMPLE_BYTES - d.carried_;
            unsigned long long const got = value.read(d.batch_.data() + d.carried_, wanted);
            KAVREL_ENFORCE(got != 0, Exceptions::NotEnoughData, "value.remaining () == 0",
                           "The sound element ends before its announced length.");
            unsigned long long const total = d.carried_ + got;
            // A total of 100 bytes gives 3 whole samples and 4 bytes to carry. If no sample is
            // whole, decode gets a count of 0 and the bytes simply stay at the front.
            unsigned long long const whole = total / SAMPLE_BYTES;
            d.decode(d.batch_.data(), whole, fault);
            d.carried_ = total % SAMPLE_BYTES;
            if (d.carried_ != 0)
                std::memmove(d.batch_.data(), d.batch_.data() + whole * SAMPLE_BYTES, d.carried_);
        }
        if (d.samplesRemaining == 0)
        {
            // Reset before the handlers run, so that if one throws, the next call starts with a
            // new header.
            d.headerRead_ = 0;
            d.completeElement(*this);
        }
        // Thrown only after the counters, the carried bytes and a finished element have been dealt
        // with, so a later call can resume at the next unread byte.
        if (fault)
            std::rethrow_exception(fault);
    }
}

} // namespace Converters
} // namespace Essence
} // namespace Kavrel
