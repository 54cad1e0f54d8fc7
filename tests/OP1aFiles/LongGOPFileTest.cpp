// An OP1a file of MPEG-2 video whose one group of pictures is longer than a
// KeyFrameOffset can reach: 250 pictures, I B B P ... and I P P P ..., from
// ffmpeg's encoder, frame wrapped through a small client analyzer with a VBE
// index. Every entry past the 128th picture names its key frame as -128, the
// furthest a signed byte reaches, the temporal offsets stay those of the
// pictures' order once their temporal references run past a byte, and
// ffprobe and ffmpeg read, decode and seek the file without a word.

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/OPBuilders/GenericOPBuilder.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/Test/DeterministicScope.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ClientAnalyzers.h>
#include <WrittenFileWalk.h>
#include <WrittenFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ClientAnalyzers;
using WrittenFiles::Scratch;
namespace OPB = Kavrel::OPBuilders;
typedef Kavrel::Templates::Rational<long long> RL;

namespace
{

unsigned int const PICTURES = 250;

/// The pictures of an MPEG-2 elementary stream, each edit unit from its
/// picture header (the first with the sequence and group headers before
/// it) to the next, with the index flags and temporal reference of its
/// picture header.
class MPEG2Analyzer : public FrameAnalyzer<GC::PictureAnalyzer>
{
public:
    explicit MPEG2Analyzer(Bytes const& stream)
    {
        container_ = "06 0e 2b 34 04 01 01 02 0d 01 03 01 02 04 60 01";
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i + 6 <= stream.size(); ++i)
            if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 && stream[i + 3] == 0)
                starts.push_back(i);
        for (std::size_t n = 0; n < starts.size(); ++n)
        {
            std::size_t const from = n == 0 ? 0 : starts[n];
            std::size_t const to = n + 1 < starts.size() ? starts[n + 1] : stream.size();
            frames_.emplace_back(stream.begin() + from, stream.begin() + to);
            int const reference = (stream[starts[n] + 4] << 2) | (stream[starts[n] + 5] >> 6);
            int const type = (stream[starts[n] + 5] >> 3) & 7;
            references_.push_back(static_cast<signed char>(reference & 0xFF));
            flags_.push_back(type == 1 ? 0xC0 : type == 2 ? 0x20 : 0x30);
        }
    }
    bool nextEditUnit(GC::EditUnit& unit) override
    {
        std::size_t const n = next_;
        if (!FrameAnalyzer<GC::PictureAnalyzer>::nextEditUnit(unit))
            return false;
        unit.indexFlags = flags_[n];
        unit.temporalOffset = references_[n];
        return true;
    }
    bool containsTemporalDependencies() const override { return true; }
    bool setMetadata(Md::PartitionMetadata& m, S::SourcePackage* p, std::uint32_t number, std::uint32_t id) override
    {
        builder_.reset(new TrackBuilder(m, p, number, id, rate_, getDuration()));
        S::TimelineTrack* track = builder_->createEssenceTrack(S::DataDefinitionULs::picture(), number);
        S::CDCIEssenceDescriptor* d = S::createMetadataSet<S::CDCIEssenceDescriptor>(m, Keys::cdciEssenceDescriptor());
        Kavrel::Types::Rational const rate(rate_.num, rate_.den), aspect(4, 3);
        Kavrel::Types::Length const duration(static_cast<long long>(frames_.size()));
        Kavrel::Types::UInt32 const width(128), height(96), depth(8), horizontal(2), vertical(2);
        Kavrel::Types::UInt8 const layout(0);
        Kavrel::Types::UniversalLabel const ul = universalLabel();
        // MPEG-2 main profile at main level.
        Kavrel::Types::UniversalLabel const coding = label("06 0e 2b 34 04 01 01 03 04 01 02 02 01 01 11 00");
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
        // Progressive: the first line of the frame, no second field.
        d->addVideoLineMap(0, Kavrel::Types::Int32(1));
        d->addVideoLineMap(1, Kavrel::Types::Int32(0));
        d->linkedTrack(track);
        builder_->setDescriptorToPackage(d);
        return true;
    }
    bool isCBE() const override { return false; }
    std::uint8_t itemTypeIdentifier() const override { return 0x15; }
    std::uint8_t essenceElementType() const override { return 0x05; }

    std::vector<signed char> references_;
    std::vector<unsigned char> flags_;
};

void writeFile(Bytes const& stream, std::string const& path)
{
    Kavrel::Utils::Test::DeterministicScope const deterministic;
    Kavrel::Types::ProductVersion const version(1, 0, 0, 0, Kavrel::Types::ProductVersion::RELEASED_VERSION);
    Bytes const product = hex("4b 61 76 72 65 6c 20 6c 6f 6e 67 20 47 4f 50 00");
    OPB::GenericOPBuilder builder(Kavrel::MetaMetadata::standardDictionary(), L"Kavrel", L"Long GOP file test", L"1.0",
                                  Kavrel::Types::UUID(product.data()), &version, nullptr, false, false,
                                  OPB::WrappingContext());
    Kavrel::Templates::SharedPtr<MPEG2Analyzer> picture(new MPEG2Analyzer(stream));
    GC::Multiplexer::Mux mux(builder.metadata(), label(picture->container_), R(25), nullptr, 1, 1, 2, 1);
    mux.addAnalyzer(picture, false, RL(0));
    std::unique_ptr<GC::Source> source = mux.commit();
    OPB::MaterialPackageProxy* material =
        builder.createMaterialPackage(Kavrel::Utils::TimeCode(25, 10, 0, 0, 0, false, false), R(25), 1, 1);
    material->addPackage(0, *source->sourcePackage());
    builder.update();

    std::wstring const wide(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSink sink(wide.c_str(), false, 1 << 16);
    Kavrel::MXFIO::Creator creator(builder.metadata(), sink, 0, 0, OPB::WrappingContext());
    creator.addEssenceContainer(std::move(source), Kavrel::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                Kavrel::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false,
                                Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
    WrittenFiles::pushWholeFile(creator, sink, [&builder] { builder.update(); });
}

/// One signed byte of every index entry of the file, in file order: the
/// TemporalOffset at 0, the KeyFrameOffset at 1.
std::vector<int> entryBytesOf(Bytes const& file, unsigned int at0)
{
    std::vector<int> offsets;
    Bytes const key = hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
    for (std::size_t at = 0; at < file.size();)
    {
        unsigned long long head = 0;
        unsigned long long const n = WrittenFileWalk::klvSize(file, at, &head);
        if (n == 0)
            break;
        for (std::size_t i = at + head; WrittenFileWalk::keyIs(file, at, key) && i + 4 <= at + n;)
        {
            unsigned long long const tag = bigEndian(file, i, 2), length = bigEndian(file, i + 2, 2);
            if (tag == 0x3f0a)
            {
                unsigned long long const count = bigEndian(file, i + 4, 4), size = bigEndian(file, i + 8, 4);
                for (unsigned long long e = 0; e < count; ++e)
                    offsets.push_back(static_cast<signed char>(file.at(i + 12 + e * size + at0)));
            }
            i += 4 + length;
        }
        at += n;
    }
    return offsets;
}

TEST(LongGOPFile, KeyFramesBeyondAByteAreTheFurthestItReachesAndPeersReadTheFile)
{
    if (!ExternalTools::installed(WrittenFiles::FFMPEG) || !ExternalTools::installed(WrittenFiles::FFPROBE))
        GTEST_SKIP() << "ffmpeg makes the MPEG-2 stream and reads the file";
    // With two B pictures per anchor (I P B B ... in coding order) and with
    // P pictures only, whose temporal references run past 127.
    for (int const bPictures : {2, 0})
    {
        std::string const name = "long_gop_bf" + std::to_string(bPictures);
        Scratch const elementary(name + "_m2v"), file(name);
        ExternalTools::Ran const encoded = ExternalTools::run(
            {WrittenFiles::FFMPEG, "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=128x96:rate=25",
             "-frames:v", std::to_string(PICTURES), "-c:v", "mpeg2video", "-g", std::to_string(PICTURES), "-bf",
             std::to_string(bPictures), "-flags", "+bitexact", "-f", "mpeg2video", "-y", elementary.path});
        ASSERT_EQ(0, encoded.status) << encoded.err;
        writeFile(WrittenFiles::fileBytes(elementary.path), file.path);
        Bytes const written = WrittenFiles::fileBytes(file.path);

        std::vector<int> expected;
        for (int n = 0; n < static_cast<int>(PICTURES); ++n)
            expected.push_back(std::max(-n, -128));
        EXPECT_EQ(entryBytesOf(written, 1), expected) << bPictures;
        // Entry k's TemporalOffset leads from display position k to the
        // picture shown there: with B pictures, +1 for each B picture and
        // back past them for its anchor; without, every picture is shown
        // where it is stored.
        expected.assign(1, 0);
        for (unsigned int n = 1; n < PICTURES; n += bPictures + 1)
        {
            for (int b = 0; b < bPictures && n + b + 1 < PICTURES; ++b)
                expected.push_back(1);
            expected.push_back(-std::min(bPictures, static_cast<int>(PICTURES - n - 1)));
        }
        EXPECT_EQ(entryBytesOf(written, 0), expected) << bPictures;

        WrittenFiles::Probe const p = WrittenFiles::probe(file.path);
        EXPECT_EQ(0, p.plain.status);
        EXPECT_EQ("", p.plain.err);
        ASSERT_EQ(1u, p.streams.size());
        EXPECT_EQ("mpeg2video", p.streams[0].codecName);
        EXPECT_EQ(PICTURES, p.streams[0].frames);
        ExternalTools::Ran const decoded = WrittenFiles::decode(file.path);
        EXPECT_EQ(0, decoded.status);
        EXPECT_EQ("", decoded.err) << bPictures;
        // A seek into the far end of the group, 200 pictures past its key
        // frame.
        ExternalTools::Ran const sought = ExternalTools::run({WrittenFiles::FFMPEG, "-nostdin", "-v", "error", "-ss",
                                                              "8", "-i", file.path, "-frames:v", "1", "-f", "null", "-"});
        EXPECT_EQ(0, sought.status);
        EXPECT_EQ("", sought.err) << bPictures;
    }
}

} // namespace
