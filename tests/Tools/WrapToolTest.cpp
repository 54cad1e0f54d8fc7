// kavrel-wrap run as a user runs it on the essence fixtures: the files it
// writes are accepted by ffprobe, ffmpeg (-xerror) and mediainfo, the PCM
// ffmpeg copies out is the Wave's data, and the picture essence kavrel-info
// reads back is the codestreams one after the other. Bad input gets one
// sentence, exit status 1 and no output file.

#include "EssenceManifest.h"
#include "ExternalTools.h"
#include "MiniJson.h"
#include "WrittenFiles.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// These names serve twice: as file names under KAVREL_ESSENCE_DIR and as keys of the fixtures'
// manifest, so both must know the same spelling.
char const* const WAVE = "bwf_s24_bext_list.wav";
char const* const J2K = "j2k_256x128_yuv422.j2k";
char const* const J2K_RGB = "j2k_320x240_rgb.j2k";

std::string essence(char const* name)
{
    return std::string(KAVREL_ESSENCE_DIR) + "/" + name;
}

/// The scratch directory of one case, empty, and what is in it afterwards;
/// named by the process too, so that two test runs side by side keep apart.
struct Directory
{
    // The directory is removed before it is made, because process ids are reused and an earlier
    // run that was killed may have left files under the same name. A leftover would upset the
    // checks on entries().
    explicit Directory(std::string const& name)
        : path(::testing::TempDir() + "kavrel_wrap_" + std::to_string(getpid()) + "_" + name)
    {
        ExternalTools::run({"/bin/rm", "-rf", path});
        ExternalTools::run({"/bin/mkdir", "-p", path});
    }
    // Runs on every way out of a test body, also when a failed ASSERT returns early.
    ~Directory() { ExternalTools::run({"/bin/rm", "-rf", path}); }
    // Names come in the order readdir gives them, unsorted, so comparing with a list is only
    // dependable for at most one entry. A path that cannot be opened gives an empty list.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(path.c_str()))
        {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
    std::string path;
};

// One run of the tool and what its peers must say of the result. With pictures at 0, codestream
// and descriptor are null; the test reads them only behind a check that pictures is above 0.
struct WrapCase
{
    char const* name;
    std::vector<std::string> options;
    // How many times the one codestream is passed to the tool, and so also the edit units expected
    // of the picture track.
    unsigned int pictures;
    char const* codestream;
    char const* descriptor;
    bool sound;
    char const* profile;
};

std::vector<WrapCase> const& cases()
{
    // In the first case the 9600 samples are five periods of 1920, so sound and five pictures end
    // together. At 30000/1001 five units take 8008 samples, which leaves 1592 for the sixth, where
    // a full one has 1601 or 1602.
    static std::vector<WrapCase> const all = {
        {"op1a_j2k_and_pcm_25", {}, 5, J2K, "CDCIDescriptor", true, "OP-1a"},
        // 10 edit units of 30000/1001 hold 16016 samples: the Wave's 9600
        // make five full units of the cadence and a short sixth.
        {"op1a_pcm_30000_1001", {"--rate", "30000/1001"}, 0, nullptr, nullptr, true, "OP-1a"},
        {"atom_pcm", {"--op", "atom"}, 0, nullptr, nullptr, true, "OP-Atom"},
        {"atom_j2k_rgb", {"--op", "atom"}, 4, J2K_RGB, "RGBADescriptor", false, "OP-Atom"},
    };
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrapCase. Without it a failing case is shown as a dump of the struct's bytes.
void PrintTo(WrapCase const& c, std::ostream* out)
{
    *out << c.name;
}

class WrapTool : public testing::TestWithParam<WrapCase>
{
};

// Wraps once, then puts the same output file before each reader in turn. A peer that is not
// installed is passed over without a skip, so on a bare machine only the tool's own result and the
// kavrel-info reading are checked.
TEST_P(WrapTool, PeersAcceptTheFileAndTheEssenceIsWhatWentIn)
{
    EssenceManifest::Fixtures const fixtures;
    if (!fixtures.has(WAVE) || !fixtures.has(J2K) || !fixtures.has(J2K_RGB))
        GTEST_SKIP() << "the essence streams are missing";
    WrapCase const& c = GetParam();
    Directory const dir(c.name);
    std::string const out = dir.path + "/out.mxf";
    std::vector<std::string> arguments = c.options;
    if (c.sound)
        arguments.insert(arguments.end(), {"--wav", essence(WAVE)});
    if (c.pictures > 0)
    {
        // The option is given once and the codestreams follow it as a list; -o comes after them.
        arguments.push_back("--j2k");
        for (unsigned int i = 0; i < c.pictures; ++i)
            arguments.push_back(essence(c.codestream));
    }
    arguments.insert(arguments.end(), {"-o", out});
    ExternalTools::Ran const wrote = runTool("kavrel-wrap", arguments);
    // Fatal, since everything below reads the output file.
    ASSERT_EQ(0, wrote.status) << wrote.err;
    EXPECT_EQ("", wrote.err);
    EXPECT_EQ(std::vector<std::string>{"out.mxf"}, dir.entries());

    if (ExternalTools::installed(WrittenFiles::FFPROBE))
    {
        WrittenFiles::Probe const p = WrittenFiles::probe(out);
        EXPECT_EQ(0, p.plain.status);
        EXPECT_EQ("", p.plain.err);
        // All pictures together are one stream: five codestreams and a Wave make 2, not 6.
        EXPECT_EQ((c.pictures > 0 ? 1u : 0u) + (c.sound ? 1u : 0u), p.streams.size());
    }
    if (ExternalTools::installed(WrittenFiles::FFMPEG))
    {
        ExternalTools::Ran const decoded = WrittenFiles::decode(out);
        EXPECT_EQ(0, decoded.status);
        EXPECT_EQ("", decoded.err);
        if (c.sound)
        {
            ExternalTools::Ran const pcm = WrittenFiles::extractPCM(out);
            ASSERT_EQ(0, pcm.status) << pcm.err;
            // The length is compared before the digest, so that a failure shows whether samples
            // were lost or added, or only changed.
            EXPECT_EQ(fixtures.entry(WAVE)["dataLength"].asUInt(), pcm.out.size());
            EXPECT_EQ(fixtures.entry(WAVE)["dataMd5"].asString(),
                      EssenceManifest::md5(reinterpret_cast<unsigned char const*>(pcm.out.data()), pcm.out.size()));
        }
    }
    if (ExternalTools::installed(WrittenFiles::MEDIAINFO))
    {
        std::string said;
        MiniJson::Value const general = WrittenFiles::mediaInfoGeneral(out, &said);
        ASSERT_FALSE(general.isNull()) << said;
        EXPECT_EQ(c.profile, general["Format_Profile"].asString()) << said;
        EXPECT_EQ("Closed / Complete", general["Format_Settings"].asString()) << said;
    }

    // The picture track as the library reads it back: the codestreams.
    if (c.pictures > 0)
    {
        ExternalTools::Ran const info = runTool("kavrel-info", {"--md5", "--json", out});
        ASSERT_EQ(0, info.status) << info.err;
        EssenceManifest::Bytes const codestream = fixtures.bytes(c.codestream);
        // The expected essence is the codestream repeated, four times for atom_j2k_rgb. Since size
        // and MD5 are taken over the whole run, a byte of padding between pictures or a missing
        // picture would show.
        EssenceManifest::Bytes all;
        for (unsigned int i = 0; i < c.pictures; ++i)
            all.insert(all.end(), codestream.begin(), codestream.end());
        MiniJson::Value const facts = MiniJson::Value::parse(info.out);
        // The loops below check nothing when no picture track carries a digest; this flag turns
        // that into a failure.
        bool found = false;
        for (std::size_t p = 0; p < facts["packages"].size(); ++p)
            for (std::size_t t = 0; t < facts["packages"][p]["tracks"].size(); ++t)
            {
                MiniJson::Value const& track = facts["packages"][p]["tracks"][t];
                if (track["kind"].asString() != "picture" || !track.has("md5"))
                    continue;
                found = true;
                EXPECT_EQ(all.size(), track["bytes"].asUInt());
                EXPECT_EQ(EssenceManifest::md5(all), track["md5"].asString());
                EXPECT_EQ(c.pictures, track["editUnits"].asUInt());
                EXPECT_EQ(c.descriptor, track["descriptor"].asString());
            }
        EXPECT_TRUE(found) << info.out;
    }
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, WrapTool, testing::ValuesIn(cases()),
                         [](testing::TestParamInfo<WrapCase> const& info) { return std::string(info.param.name); });

// Two pictures beside a Wave of five picture periods: the container ends
// with the pictures, and every track of both packages says so, so that the
// library reads back the file it wrote.
TEST(WrapToolStreams, StreamsOfDifferentLengthsEndTogetherInEveryPackage)
{
    EssenceManifest::Fixtures const fixtures;
    if (!fixtures.has(WAVE) || !fixtures.has(J2K))
        GTEST_SKIP() << "the essence streams are missing";
    Directory const dir("different_lengths");
    std::string const out = dir.path + "/out.mxf";
    ExternalTools::Ran const wrote =
        runTool("kavrel-wrap", {"--wav", essence(WAVE), "--j2k", essence(J2K), essence(J2K), "-o", out});
    ASSERT_EQ(0, wrote.status) << wrote.err;
    ExternalTools::Ran const info = runTool("kavrel-info", {"--md5", "--json", out});
    ASSERT_EQ(0, info.status) << info.err;
    MiniJson::Value const facts = MiniJson::Value::parse(info.out);
    // Counted because the loops would pass on a file with no packages or tracks at all.
    std::size_t tracks = 0;
    for (std::size_t p = 0; p < facts["packages"].size(); ++p)
        for (std::size_t t = 0; t < facts["packages"][p]["tracks"].size(); ++t)
        {
            MiniJson::Value const& track = facts["packages"][p]["tracks"][t];
            // The shorter stream decides: two pictures against five periods of sound give 2.
            // Duration is asked of every track, edit units only of those that report them.
            EXPECT_EQ(2u, track["duration"].asUInt()) << info.out;
            if (track.has("editUnits"))
            {
                EXPECT_EQ(2u, track["editUnits"].asUInt()) << info.out;
            }
            ++tracks;
        }
    EXPECT_EQ(5u, tracks) << info.out;
}

// A command line the tool must turn down. In the table below, status 1 goes with input files that
// cannot be used, and status 2 with options that are wrong in themselves or do not fit together.
struct Refusal
{
    char const* name;
    std::vector<std::string> arguments;
    int status;
    // A fragment to be found anywhere in the message, so the rest of the wording and the paths in
    // it may change.
    char const* says;
};

TEST(WrapToolRefusals, BadInputGetsOneSentenceAndLeavesNoFile)
{
    EssenceManifest::Fixtures const fixtures;
    if (!fixtures.has(WAVE) || !fixtures.has(J2K) || !fixtures.has(J2K_RGB) || !fixtures.has("wav_alaw.wav"))
        GTEST_SKIP() << "the essence streams are missing";
    std::vector<Refusal> const refusals = {
        {"missing", {"--wav", essence("no-such.wav")}, 1, "cannot read the Wave file"},
        {"not_pcm", {"--wav", essence("wav_alaw.wav")}, 1, "Wave file does not contain PCM essence"},
        {"not_wave", {"--wav", essence(J2K)}, 1, "is not a Wave file of PCM audio"},
        {"mixed_sizes", {"--j2k", essence(J2K), essence(J2K_RGB)}, 1, "has another picture size"},
        {"atom_of_two", {"--op", "atom", "--wav", essence(WAVE), "--j2k", essence(J2K)}, 2, "holds one stream"},
        {"bad_rate", {"--rate", "0/1", "--wav", essence(WAVE)}, 2, "positive edit rate"},
    };
    for (Refusal const& r : refusals)
    {
        SCOPED_TRACE(r.name);
        // Each case has its own directory, so a file left by one cannot be blamed on the next.
        Directory const dir(std::string("refused_") + r.name);
        std::vector<std::string> arguments = r.arguments;
        arguments.insert(arguments.end(), {"-o", dir.path + "/out.mxf"});
        ExternalTools::Ran const ran = runTool("kavrel-wrap", arguments);
        EXPECT_EQ(r.status, ran.status);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix: the result is 0 or npos.
        EXPECT_EQ(0u, ran.err.rfind("kavrel-wrap: ", 0)) << ran.err;
        EXPECT_NE(std::string::npos, ran.err.find(r.says)) << ran.err;
        // Looks at the whole directory rather than for out.mxf, so a partial file under another
        // name is caught too.
        EXPECT_TRUE(dir.entries().empty());
    }
}

} // namespace
