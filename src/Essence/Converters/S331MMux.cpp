/*
 * Multiplexes PCM, Wave and 302M AES3 inputs into sound elements of eight channels. Adding an
 * input only records it; the first read, skip or end-of-stream query places the inputs, after
 * which no more can be added. Placement joins mono inputs in pairs, turns Wave inputs into PCM
 * ones, gives each input a slot on consecutive channels and fills what is left with silent pairs.
 * Each read then loads the same number of samples into every slot, writes the element header and
 * lets each slot write its own channels.
 */
#include <Kavrel/Essence/Converters/S331MMux.h>

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Essence/AES3/S331M.h>
#include <Kavrel/Essence/Converters/PCMAudioChannelMixer.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Essence/SampleCountSelector.h>

#include "Essence/Converters/S331MMuxHelpers/AES3Source.h"
#include "Essence/Converters/S331MMuxHelpers/PCMSource.h"
#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

namespace
{

unsigned int const CHANNELS = 8;

} // namespace

class S331MMux::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    struct PCMInfo
    {
        unsigned int samplingFrequency;
        unsigned short bitsPerSample;
        unsigned short validBitsPerSample;
        unsigned short numberOfChannels;
        unsigned short blockAlign;
    };

    // An entry whose source is still null when place() reaches it becomes one silent channel pair,
    // whatever pcmInfo holds.
    struct InitialEntry
    {
        Templates::SharedPtr<DataIO::SliceSource> source;
        int type;
        PCMInfo pcmInfo;
        // Set when source is the mixer that pairs two mono channels.
        Templates::SharedPtr<PCMAudioChannelMixer> mixer;
    };

    explicit Impl(Templates::Rational<int> const& editRate)
        : preloaded(false), failed(false), channelsUsed(0), channelValidMask(0), bitsPerSample_(0),
          absoluteOffset(0), cadence(AES3_SAMPLE_RATE, editRate)
    {
    }

    void append(InitialEntry const& entry)
    {
        KAVREL_ENFORCE(initialSources_.size() < MAXIMUM_NUMBER_OF_SOURCES, Exceptions::OperationNotAllowed,
                       "initialSources_.size () < MAXIMUM_NUMBER_OF_SOURCES",
                       "Trying do add more sources than allowed in S331Mux.");
        initialSources_.push_back(entry);
    }

    void add(Templates::SharedPtr<DataIO::SliceSource> const& source, int type, PCMInfo const& info)
    {
        // Inputs added once the channels are laid out would never be read.
        KAVREL_ENFORCE(!preloaded && !failed, Exceptions::OperationNotAllowed, "!preloaded",
                       "Inputs cannot be added once the multiplexer has started.");
        InitialEntry entry{source, type, info, Templates::SharedPtr<PCMAudioChannelMixer>()};
        append(entry);
    }

    // Looking at the last entry is enough: while a pair is half full, preProcessInitialSources()
    // accepts nothing but another mono channel, so an open mixer cannot be anywhere else. With no
    // mixer at the end there is nothing to complete, which counts as complete.
    bool isMonoAudioMixerComplete() const
    {
        if (initialSources_.empty() || initialSources_.back().mixer.get() == nullptr)
            return true;
        PCMAudioChannelMixer const* pcmPairMixer = initialSources_.back().mixer.get();
        KAVREL_ASSERT(pcmPairMixer->size() <= MAXIMUM_MONO_AUDIO_CHANNEL_IN_MIXER,
                      "pcmPairMixer -> size () <= MAXIMUM_MONO_AUDIO_CHANNEL_IN_MIXER");
        return pcmPairMixer->size() == MAXIMUM_MONO_AUDIO_CHANNEL_IN_MIXER;
    }

    // The first channel of a pair creates the mixer entry and the second one joins it, so two
    // consecutive mono inputs take up one entry and later one slot.
    void addPCMMonoChannel(Templates::SharedPtr<DataIO::SliceSource> const& source, PCMInfo const& info)
    {
        KAVREL_ASSERT(info.numberOfChannels == 1, "numberOfChannels == 1");
        if (!isMonoAudioMixerComplete())
        {
            InitialEntry& last = initialSources_.back();
            PCMInfo const* lastSourceInfo = &last.pcmInfo;
            KAVREL_ENFORCE(lastSourceInfo->bitsPerSample == info.bitsPerSample, Exceptions::OperationNotAllowed,
                           "lastSourceInfo -> pcmInfo.bitsPerSample == bitsPerSample",
                           "Trying to add mono channels with different sampling bits.");
            KAVREL_ENFORCE(lastSourceInfo->validBitsPerSample == info.validBitsPerSample,
                           Exceptions::OperationNotAllowed,
                           "lastSourceInfo -> pcmInfo.validBitsPerSample == validBitsPerSample",
                           "Trying to add mono channels with different valid sampling bits.");
            KAVREL_ENFORCE(lastSourceInfo->samplingFrequency == info.samplingFrequency,
                           Exceptions::OperationNotAllowed,
                           "lastSourceInfo -> pcmInfo.samplingFrequency == samplingFrequency",
                           "Trying to add mono channels with different sampling frequency.");
            last.mixer->addSource(source, info.bitsPerSample, info.validBitsPerSample, 1, info.samplingFrequency,
                                  info.blockAlign);
            // The entry's format grows with the mixer: two mono inputs of block align 3 end as 2
            // channels with block align 6, the frame size that PCMSource is later given.
            last.pcmInfo.numberOfChannels = static_cast<unsigned short>(last.pcmInfo.numberOfChannels + 1);
            last.pcmInfo.blockAlign = static_cast<unsigned short>(last.pcmInfo.blockAlign + info.blockAlign);
            return;
        }
        Templates::SharedPtr<PCMAudioChannelMixer> mixer(new PCMAudioChannelMixer());
        mixer->addSource(source, info.bitsPerSample, info.validBitsPerSample, 1, info.samplingFrequency,
                         info.blockAlign);
        // The same mixer is stored twice: through source it is read like any PCM input, and
        // through mixer the second channel can still be added.
        InitialEntry entry{mixer, SOURCE_TYPE_PCM, info, mixer};
        append(entry);
    }

    // Wave inputs arrive here too, so a mono Wave input can complete a pair that a mono PCM input
    // began.
    void addPCMStream(Templates::SharedPtr<DataIO::SliceSource> const& source, PCMInfo const& info)
    {
        if (info.numberOfChannels == 1)
        {
            addPCMMonoChannel(source, info);
            return;
        }
        KAVREL_ENFORCE(isMonoAudioMixerComplete(), Exceptions::OperationNotAllowed,
                       "this -> isMonoAudioMixerComplete ()",
                       "A pair of mono audio channels must be provided prior to multiple audio channels.");
        InitialEntry entry{source, SOURCE_TYPE_PCM, info, Templates::SharedPtr<PCMAudioChannelMixer>()};
        append(entry);
    }

    void addWaveStream(Templates::SharedPtr<DataIO::SliceSource> const& source)
    {
        // The format is known only once preload() has read the header, so that call must come
        // before PCMInfo is filled. The reader itself then goes on as the source of a PCM entry.
        Templates::SharedPtr<S331MMuxHelpers::PCMWaveReader> pcmSource(new S331MMuxHelpers::PCMWaveReader(source));
        KAVREL_ENFORCE(pcmSource->preload(), Exceptions::InvalidFormat, "pcmSource -> preload ()",
                       "Unable to read Wave header from stream.");
        PCMInfo const info{pcmSource->samplesPerSecond(), pcmSource->bitsPerSample(), pcmSource->validBitsPerSample(),
                           pcmSource->numberOfChannels(), pcmSource->numberBlockAlign()};
        addPCMStream(pcmSource, info);
    }

    // Rebuilds the list in the order of adding, with mono inputs merged and Wave inputs replaced
    // by PCM entries. Afterwards an entry with a source is either PCM or AES3, which sourceFor()
    // relies on.
    void preProcessInitialSources()
    {
        std::vector<InitialEntry> entries;
        // The list must be emptied first, because the calls below append to it and
        // isMonoAudioMixerComplete() looks at its last entry.
        entries.swap(initialSources_);
        for (InitialEntry const& entry : entries)
        {
            switch (entry.type)
            {
            case SOURCE_TYPE_PCM:
                addPCMStream(entry.source, entry.pcmInfo);
                break;
            case SOURCE_TYPE_AES3:
                KAVREL_ENFORCE(isMonoAudioMixerComplete(), Exceptions::OperationNotAllowed,
                               "this -> isMonoAudioMixerComplete ()",
                               "A pair of mono audio channels must be provided prior to aes3 essence.");
                append(entry);
                break;
            case SOURCE_TYPE_WAVE:
                // Like an empty 302M input, an empty Wave input keeps a
                // silent pair: there is no header to read.
                if (entry.source.get() == nullptr)
                {
                    KAVREL_ENFORCE(isMonoAudioMixerComplete(), Exceptions::OperationNotAllowed,
                                   "this -> isMonoAudioMixerComplete ()",
                                   "A pair of mono audio channels must be provided prior to multiple audio channels.");
                    append(entry);
                }
                else
                    addWaveStream(entry.source);
                break;
            default:
                KAVREL_THROW(Exceptions::NotImplemented, "Unsupported type of audio stream.");
            }
        }
        KAVREL_ENFORCE(isMonoAudioMixerComplete(), Exceptions::OperationNotAllowed,
                       "this -> isMonoAudioMixerComplete ()", "Mono audio channels must always be provided in pairs.");
    }

    std::unique_ptr<S331MMuxHelpers::BasicSource> sourceFor(InitialEntry const& entry, unsigned char firstChannel)
    {
        if (entry.type == SOURCE_TYPE_AES3)
            return std::unique_ptr<S331MMuxHelpers::BasicSource>(
                new S331MMuxHelpers::AES3Source(firstChannel, entry.source));
        KAVREL_ASSERT(entry.type == SOURCE_TYPE_PCM, "Invalid source type");
        std::unique_ptr<S331MMuxHelpers::PCMSource> pcm(new S331MMuxHelpers::PCMSource(firstChannel, entry.source));
        PCMInfo const& info = entry.pcmInfo;
        pcm->format(info.bitsPerSample, info.validBitsPerSample, info.numberOfChannels, info.samplingFrequency,
                    info.blockAlign);
        return std::unique_ptr<S331MMuxHelpers::BasicSource>(pcm.release());
    }

    // Hands out channels in the order of the inputs. With two stereo inputs, these take channels
    // 0-1 and 2-3, and silent pairs take 4-5 and 6-7. The mask goes from 0 to 0xC0, 0xF0, 0x3C and
    // finally 0x0F, so that bit n ends up standing for channel n.
    void place()
    {
        // An empty multiplexer would deliver silence without end.
        KAVREL_ENFORCE(!initialSources_.empty(), Exceptions::OperationNotAllowed, "!initialSources_.empty ()",
                       "A S331M multiplexer needs at least one input.");
        preProcessInitialSources();
        std::size_t i = 0;
        // Runs until all 8 channels are taken, not until the inputs run out: an index past the
        // list falls into the silent branch.
        for (; channelsUsed < CHANNELS; ++i)
        {
            unsigned char const first = channelsUsed;
            if (i < initialSources_.size() && initialSources_[i].source.get() != nullptr)
            {
                std::unique_ptr<S331MMuxHelpers::BasicSource> source = sourceFor(initialSources_[i], first);
                unsigned char numberOfChannels = 0;
                unsigned char bitsPerSample = 0;
                source->preload(numberOfChannels, bitsPerSample);
                // Each input writes whole into the element's 8 channels, and
                // takes at least one, so no more than 8 slots are ever used.
                KAVREL_ENFORCE(numberOfChannels != 0, Exceptions::OperationNotAllowed, "numberOfChannels != 0",
                               "An input of the S331M multiplexer has no channels.");
                // The count is reported in 8 bits; the pairs the input
                // writes tell whether it was cut.
                KAVREL_ENFORCE(channelsUsed + numberOfChannels <= CHANNELS &&
                                   2u * source->channelPairs() == numberOfChannels,
                               Exceptions::OperationNotAllowed, "channelsUsed + numberOfChannels <= 8",
                               "The inputs have more channels than a sound element carries.");
                for (unsigned char c = 0; c < numberOfChannels; ++c)
                    channelValidMask = static_cast<unsigned char>((channelValidMask >> 1) | 0x80);
                // Zero means that the input states no sample size. Otherwise the first size seen
                // binds the later inputs. PCM inputs report their valid bits, so 20 valid bits in
                // a 24-bit container do not go with an input of 24.
                if (bitsPerSample != 0)
                {
                    if (bitsPerSample_ == 0)
                        bitsPerSample_ = bitsPerSample;
                    KAVREL_ENFORCE(bitsPerSample_ == bitsPerSample, Exceptions::InvalidFormat,
                                   "bitsPerSample_ == bitsPerSample",
                                   "Trying to multiplex AES sources with different number of bits per sample");
                }
                channelsUsed = static_cast<unsigned char>(channelsUsed + numberOfChannels);
                slots.push_back(std::move(source));
            }
            else
            {
                // Holds because every placed input takes whole pairs: channelsUsed stays even, so
                // it is at most 6 here.
                KAVREL_ASSERT(channelsUsed + 2u <= CHANNELS, "channelsUsed + 2 <= 8");
                slots.push_back(
                    std::unique_ptr<S331MMuxHelpers::BasicSource>(new S331MMuxHelpers::NullAES3Source(first)));
                channelsUsed = static_cast<unsigned char>(channelsUsed + 2);
                channelValidMask = static_cast<unsigned char>(channelValidMask >> 2);
            }
        }
        // An input left without channels would be dropped without a word.
        KAVREL_ENFORCE(i >= initialSources_.size(), Exceptions::OperationNotAllowed,
                       "placedSources == initialSources_.size ()",
                       "The inputs have more channels than a sound element carries.");
    }

    // Placement is tried once. It may already have read from the inputs when it fails, so a second
    // try would not start from the same bytes; the failure is remembered, the lists are cleared
    // and later calls throw InvalidState.
    void preload()
    {
        if (preloaded)
            return;
        KAVREL_ENFORCE(!failed, Exceptions::InvalidState, "!failed",
                       "The S331M multiplexer failed to place its inputs.");
        try
        {
            place();
        }
        catch (...)
        {
            failed = true;
            slots.clear();
            initialSources_.clear();
            throw;
        }
        preloaded = true;
    }

    // The shortest input sets the length of the output. An input that runs dry within an element
    // does not stop that element: its missing samples are written as silence, and the end shows on
    // the next call.
    bool anyEnded() const
    {
        for (auto const& slot : slots)
            if (slot->endOfStream())
                return true;
        return false;
    }

    std::unique_ptr<DataIO::Slice> nextElement()
    {
        preload();
        if (anyEnded())
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        // Read once, before the cadence moves on, because loading, sizing, header and writing must
        // all use the same count.
        unsigned short const n = cadence.currentSampleCount();
        for (auto const& slot : slots)
            slot->load(n);
        unsigned long long const size = AES3::S331M::Header::elementSize(n);
        DataIO::Memory::MemoryBlockFactory* factory = DataIO::Memory::MemoryBlockFactory::instance();
        KAVREL_ASSERT(factory != nullptr, "factory_ != 0");
        DataIO::BlockHolder block = factory->create(size);
        unsigned char* const element = block.block()->buffer();
        AES3::S331M::Header::write(element, cadence.sequenceCount(), n, channelValidMask);
        // Moves on only after the header has taken this element's sequence count.
        cadence.nextElement();
        // A slot on channel 2 starts at byte 4 + 4 * 2 = 12, after the 4-byte header and two
        // sub-frames. As place() assigned all 8 channels, the slots together fill the whole
        // payload.
        for (auto const& slot : slots)
            slot->writeSamples(element + 4 + 4 * slot->firstChannel(), n);
        absoluteOffset += size;
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, size));
    }

    std::vector<InitialEntry> initialSources_;
    // In channel order, and covering all 8 channels once preloaded is true.
    std::vector<std::unique_ptr<S331MMuxHelpers::BasicSource>> slots;
    bool preloaded;
    bool failed;
    unsigned char channelsUsed;
    unsigned char channelValidMask;
    unsigned char bitsPerSample_;
    unsigned long long absoluteOffset;
    SampleCountSelector cadence;
};

S331MMux::S331MMux(Templates::Rational<int> const& editRate) : impl_(new Impl(editRate)) {}

S331MMux::~S331MMux() = default;

void S331MMux::addAES3Stream(Templates::SharedPtr<DataIO::SliceSource> source)
{
    impl_->add(source, SOURCE_TYPE_AES3, Impl::PCMInfo{0, 0, 0, 0, 0});
}

void S331MMux::addWaveStream(Templates::SharedPtr<DataIO::SliceSource> source)
{
    impl_->add(source, SOURCE_TYPE_WAVE, Impl::PCMInfo{0, 0, 0, 0, 0});
}

void S331MMux::addPCMStream(Templates::SharedPtr<DataIO::SliceSource> source, unsigned short bitsPerSample,
                            unsigned short validBitsPerSample, unsigned short numberOfChannels,
                            unsigned int samplingFrequency, unsigned short blockAlign)
{
    impl_->add(source, SOURCE_TYPE_PCM,
               Impl::PCMInfo{samplingFrequency, bitsPerSample, validBitsPerSample, numberOfChannels, blockAlign});
}

// The argument is ignored: a read delivers one whole element, or an empty slice at the end.
std::unique_ptr<DataIO::Slice> S331MMux::read(unsigned long long)
{
    return impl_->nextElement();
}

unsigned long long S331MMux::absoluteOffset() const
{
    return impl_->absoluteOffset;
}

// Const to the caller, but the first call places the inputs: it can throw, and it ends the phase
// in which inputs can be added.
bool S331MMux::endOfStream() const
{
    impl_->preload();
    return impl_->anyEnded();
}

// The element is built and dropped, so that inputs, cadence and offset advance just as for a read.
// The argument is ignored here too.
unsigned long long S331MMux::skip(unsigned long long)
{
    return impl_->nextElement()->size();
}

} // namespace Converters
} // namespace Essence
} // namespace Kavrel
