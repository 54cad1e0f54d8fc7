// Small client analyzers over real essence streams, as a client of the
// generic container writes them: Wave PCM cut into edit units (the sample
// cadence of fractional rates included) and a JPEG 2000 codestream repeated
// as every frame. Each makes its file track, with the duration it will
// deliver, and its descriptor in setMetadata, and keeps the bytes it hands
// out so that a test can compare what readers find with what went in.

#ifndef KAVREL_TESTS_SUPPORT_CLIENTANALYZERS_H
#define KAVREL_TESTS_SUPPORT_CLIENTANALYZERS_H

#include <PartitionWritingFixtures.h>

#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Utils/TimeCode.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ClientAnalyzers
{

using namespace PartitionWritingFixtures;
namespace GC = Kavrel::GenericContainer;
typedef Kavrel::Templates::Rational<int> R;

inline std::string essencePath(char const* name)
{
    return std::string(KAVREL_ESSENCE_DIR) + "/" + name;
}

inline Bytes readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned long long littleEndian(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | b.at(at + i);
    return v;
}

inline unsigned long long bigEndian(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b.at(at + i);
    return v;
}

/// Essence container labels of the generic container: JPEG 2000 and Wave,
/// frame and clip wrapped, and the multiple wrappings of a container with
/// more than one element.
inline std::string const& j2kFrameText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 07 0d 01 03 01 02 0c 01 00";
    return t;
}
inline std::string const& j2kClipText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 07 0d 01 03 01 02 0c 02 00";
    return t;
}
inline std::string const& bwfClipText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 01 0d 01 03 01 02 06 02 00";
    return t;
}
inline std::string const& multipleWrappingsText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 03 0d 01 03 01 02 7f 01 00";
    return t;
}

/// Places tracks and the descriptor through the library's helper, counting
/// in the track's own edit units; in a container of several elements the
/// descriptor joins the package's multiple descriptor.
class TrackBuilder : public GC::MetadataBuilder
{
public:
    TrackBuilder(Md::PartitionMetadata& m, S::SourcePackage* p, unsigned int number, unsigned int id, R rate,
                 R duration)
        : GC::MetadataBuilder(m, p, dynamic_cast<S::MultipleDescriptor*>(p->descriptor()), number, id, R(0),
                              duration)
    {
        trackEditRate(rate);
    }
    R unitRate() const override { return R(0); }
};

/// The common answers of the analyzers: a fixed list of edit units, each
/// lasting one edit unit of the rate the container gives (25/1 until then).
template <class Tag>
class FrameAnalyzer : public Tag
{
public:
    void editRate(R const& rate) override { rate_ = rate; }
    void maximumToSkip(std::uint64_t) override {}
    std::uint64_t maximumToSkip() const override { return 0; }
    bool preload() override { return !frames_.empty(); }
    bool nextEditUnit(GC::EditUnit& unit) override
    {
        if (next_ >= frames_.size())
            return false;
        Bytes const& f = frames_[next_++];
        appendBytes(unit.data, f);
        unit.duration = R(rate_.den, rate_.num);
        unit.counter = 1;
        unit.valid = true;
        unit.indexFlags = 0x80;
        unit.temporalOffset = 0;
        return true;
    }
    bool finalize() override { return true; }
    R editRate() const override { return rate_; }
    Kavrel::Utils::TimeCode currentTimeCode() const override { return Kavrel::Utils::TimeCode(); }
    std::uint32_t requiredKAGSize() const override { return 1; }
    bool done() override { return next_ >= frames_.size(); }
    bool containsTemporalDependencies() const override { return false; }
    void boundedEditUnitSize(int) override {}
    std::uint32_t boundedEditUnitSize() const override { return bounded_; }
    R getDuration() const override { return R(static_cast<int>(frames_.size()) * rate_.den, rate_.num); }
    Kavrel::Types::UniversalLabel universalLabel() const override { return label(container_); }

    /// Every byte handed out, in order.
    Bytes essence() const
    {
        Bytes all;
        for (Bytes const& f : frames_)
            all.insert(all.end(), f.begin(), f.end());
        return all;
    }

    std::vector<Bytes> frames_;
    std::size_t next_ = 0;
    std::uint32_t bounded_ = 0;
    R rate_ = R(25);
    std::string container_;
    std::unique_ptr<TrackBuilder> builder_;
};

/// The PCM of a Wave file, cut into edit units of rate: at a rate that
/// divides the sampling rate every edit unit holds the same samples, else
/// they follow the library's sample cadence. With a frame count of 0 the
/// file's data gives as many whole edit units as it holds; with another
/// count the data is repeated from its start until that many are cut.
class WaveAnalyzer : public FrameAnalyzer<GC::SoundAnalyzer>
{
public:
    explicit WaveAnalyzer(std::string const& path, unsigned int frameCount = 0, R rate = R(25),
                          std::string const& container = bwfFrameText())
    {
        rate_ = rate;
        container_ = container;
        Bytes const file = readFile(path);
        std::size_t at = 12;
        Bytes data;
        while (at + 8 <= file.size())
        {
            std::string const id(file.begin() + at, file.begin() + at + 4);
            std::size_t const size = littleEndian(file, at + 4, 4);
            if (id == "fmt ")
            {
                channels_ = littleEndian(file, at + 10, 2);
                sampleRate_ = littleEndian(file, at + 12, 4);
                blockAlign_ = littleEndian(file, at + 20, 2);
                bits_ = littleEndian(file, at + 22, 2);
            }
            else if (id == "data")
                data.assign(file.begin() + at + 8, file.begin() + at + 8 + std::min(size, file.size() - at - 8));
            at += 8 + size + (size & 1);
        }
        if (blockAlign_ == 0 || data.size() < blockAlign_)
            return;
        Kavrel::Essence::SampleCountSelector cadence(R(static_cast<int>(sampleRate_)), rate);
        variable_ = cadence.isVBE();
        std::size_t from = 0;
        while (frameCount == 0 || frames_.size() < frameCount)
        {
            std::size_t const bytes = cadence.currentSampleCount() * blockAlign_;
            if (frameCount == 0 && from + bytes > data.size())
                break;
            Bytes frame;
            while (frame.size() < bytes)
            {
                std::size_t const take = std::min(bytes - frame.size(), data.size() - from);
                frame.insert(frame.end(), data.begin() + from, data.begin() + from + take);
                from = (from + take) % data.size();
            }
            bounded_ = std::max<std::uint32_t>(bounded_, static_cast<std::uint32_t>(bytes));
            frames_.push_back(frame);
            cadence.nextElement();
        }
    }
    bool setMetadata(Md::PartitionMetadata& m, S::SourcePackage* p, std::uint32_t number, std::uint32_t id) override
    {
        builder_.reset(new TrackBuilder(m, p, number, id, rate_, getDuration()));
        S::TimelineTrack* track = builder_->createEssenceTrack(S::DataDefinitionULs::audio(), number);
        S::WAVEAudioEssenceDescriptor* d =
            S::createMetadataSet<S::WAVEAudioEssenceDescriptor>(m, Keys::waveAudioEssenceDescriptor());
        Kavrel::Types::Rational const rate(rate_.num, rate_.den), audioRate(static_cast<int>(sampleRate_), 1);
        Kavrel::Types::Length const duration(static_cast<long long>(frames_.size()));
        Kavrel::Types::Boolean const locked(true);
        Kavrel::Types::UInt32 const channels(channels_), bits(bits_), bps(sampleRate_ * blockAlign_);
        Kavrel::Types::UInt16 const align(static_cast<unsigned short>(blockAlign_));
        Kavrel::Types::UniversalLabel const ul = universalLabel();
        d->sampleRate(&rate);
        d->containerDuration(&duration);
        d->essenceContainer(&ul);
        d->audioSamplingRate(&audioRate);
        d->lockedUnlocked(&locked);
        d->channelCount(&channels);
        d->quantizationBits(&bits);
        d->blockAlign(&align);
        d->avgBps(&bps);
        d->linkedTrack(track);
        builder_->setDescriptorToPackage(d);
        return true;
    }
    bool isCBE() const override { return !variable_; }
    std::uint8_t itemTypeIdentifier() const override { return 0x16; }
    std::uint8_t essenceElementType() const override { return 0x01; }

    unsigned long long channels_ = 0, sampleRate_ = 0, blockAlign_ = 0, bits_ = 0;
    bool variable_ = false;
};

/// One JPEG 2000 codestream repeated as every frame.
class J2KAnalyzer : public FrameAnalyzer<GC::PictureAnalyzer>
{
public:
    J2KAnalyzer(std::string const& path, unsigned int count, R rate = R(25),
                std::string const& container = j2kFrameText())
    {
        rate_ = rate;
        container_ = container;
        Bytes const codestream = readFile(path);
        // SIZ follows SOC: marker, Lsiz, Rsiz, then Xsiz and Ysiz.
        if (codestream.size() > 14 && codestream[2] == 0xff && codestream[3] == 0x51)
        {
            width_ = static_cast<unsigned int>(bigEndian(codestream, 8, 4));
            height_ = static_cast<unsigned int>(bigEndian(codestream, 12, 4));
            for (unsigned int i = 0; i < count; ++i)
                frames_.push_back(codestream);
        }
    }
    bool setMetadata(Md::PartitionMetadata& m, S::SourcePackage* p, std::uint32_t number, std::uint32_t id) override
    {
        builder_.reset(new TrackBuilder(m, p, number, id, rate_, getDuration()));
        S::TimelineTrack* track = builder_->createEssenceTrack(S::DataDefinitionULs::picture(), number);
        S::CDCIEssenceDescriptor* d = S::createMetadataSet<S::CDCIEssenceDescriptor>(m, Keys::cdciEssenceDescriptor());
        Kavrel::Types::Rational const rate(rate_.num, rate_.den);
        Kavrel::Types::Rational const aspect(static_cast<int>(width_), static_cast<int>(height_));
        Kavrel::Types::Length const duration(static_cast<long long>(frames_.size()));
        Kavrel::Types::UInt32 const width(width_), height(height_), depth(8), horizontal(2), vertical(1);
        Kavrel::Types::UInt8 const layout(0);
        Kavrel::Types::UniversalLabel const ul = universalLabel();
        Kavrel::Types::UniversalLabel const coding = label("06 0e 2b 34 04 01 01 07 04 01 02 02 03 01 01 7f");
        d->sampleRate(&rate);
        d->containerDuration(&duration);
        d->essenceContainer(&ul);
        d->frameLayout(&layout);
        d->storedWidth(&width);
        d->storedHeight(&height);
        d->aspectRatio(&aspect);
        d->pictureEssenceCoding(&coding);
        d->componentDepth(&depth);
        d->horizontalSubsampling(&horizontal);
        d->verticalSubsampling(&vertical);
        // A full frame: the first line of the one field, and no second.
        d->addVideoLineMap(0, Kavrel::Types::Int32(1));
        d->addVideoLineMap(1, Kavrel::Types::Int32(0));
        d->linkedTrack(track);
        builder_->setDescriptorToPackage(d);
        return true;
    }
    bool isCBE() const override { return false; }
    std::uint8_t itemTypeIdentifier() const override { return 0x15; }
    std::uint8_t essenceElementType() const override { return 0x08; }

    unsigned int width_ = 0, height_ = 0;
};

} // namespace ClientAnalyzers

#endif
