// kavrel-info run as a user runs it, on every corpus file: what it prints
// for the partitions and for each essence track of the material package
// (bytes and MD5 of the essence in file order) is what the independent
// reading in the corpus manifest says. Files the tool cannot read report
// the library's message on stderr with exit status 1, and the files after
// them are still reported.

#include "CorpusWalk.h"
#include "MiniJson.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace
{

char const* statusName(unsigned long long status)
{
    switch (status)
    {
    case 1:
        return "open incomplete";
    case 2:
        return "closed incomplete";
    case 3:
        return "open complete";
    case 4:
        return "closed complete";
    }
    return "?";
}

/// The manifest's essence entry of the element key ending in trackNumber.
MiniJson::Value const* essenceOf(MiniJson::Value const& entry, std::string const& trackNumber)
{
    for (auto const& member : entry["essence"].members())
    {
        std::string key = member.first;
        key.erase(std::remove(key.begin(), key.end(), '.'), key.end());
        if (key.size() == 32 && key.compare(24, 8, trackNumber) == 0)
            return &member.second;
    }
    return nullptr;
}

// Files whose essence the library does not read (a private essence
// container; a material package whose container is not in the file), with
// the start of the message the tool passes on.
std::map<std::string, std::string> const& refusals()
{
    static std::map<std::string, std::string> const files = {
        {"asdcp_opatom_private_essence.mxf", "Exception '"},
        {"bmx_utf8_text_no_essence.mxf", "Exception '"},
    };
    return files;
}

TEST(InfoTool, EveryCorpusFileReportsWhatTheManifestSays)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus";
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        std::string const name = entry["file"].asString();
        SCOPED_TRACE(name);
        ExternalTools::Ran const r = runTool("kavrel-info", {"--md5", "--json", corpus.path(entry)});
        auto const refused = refusals().find(name);
        if (refused != refusals().end())
        {
            EXPECT_EQ(1, r.status);
            EXPECT_NE(std::string::npos, r.err.find("kavrel-info: " + corpus.path(entry) + ": " + refused->second))
                << r.err;
            continue;
        }
        ASSERT_EQ(0, r.status) << r.err;
        MiniJson::Value const facts = MiniJson::Value::parse(r.out);

        MiniJson::Value const& partitions = facts["partitions"];
        ASSERT_EQ(entry["partitions"].size(), partitions.size());
        for (std::size_t p = 0; p < partitions.size(); ++p)
        {
            MiniJson::Value const& expected = entry["partitions"][p];
            EXPECT_EQ(expected["this"].asUInt(), partitions[p]["offset"].asUInt());
            EXPECT_EQ(statusName(expected["status"].asUInt()), partitions[p]["status"].asString());
            EXPECT_EQ(expected["bodySID"].asUInt(), partitions[p]["bodySID"].asUInt());
            EXPECT_EQ(expected["indexSID"].asUInt(), partitions[p]["indexSID"].asUInt());
            std::string const kind = partitions[p]["kind"].asString();
            EXPECT_TRUE(kind == expected["kind"].asString() || (kind == "generic stream" && expected["kind"].asString() == "body"))
                << kind;
        }

        // Every essence key of the file is one material track's essence.
        std::set<std::string> digested;
        MiniJson::Value const& packages = facts["packages"];
        for (std::size_t p = 0; p < packages.size(); ++p)
        {
            if (packages[p]["kind"].asString() != "material")
                continue;
            MiniJson::Value const& tracks = packages[p]["tracks"];
            for (std::size_t t = 0; t < tracks.size(); ++t)
            {
                MiniJson::Value const& track = tracks[t];
                if (!track.has("md5"))
                    continue;
                std::string const number = track["trackNumber"].asString();
                SCOPED_TRACE("track number " + number);
                MiniJson::Value const* essence = essenceOf(entry, number);
                ASSERT_NE(nullptr, essence);
                EXPECT_EQ((*essence)["bytes"].asUInt(), track["bytes"].asUInt());
                EXPECT_EQ((*essence)["md5"].asString(), track["md5"].asString());
                digested.insert(number);
            }
        }
        EXPECT_EQ(entry["essence"].size(), digested.size());
    }
}

TEST(InfoTool, TextNamesTracksAndAFileItCannotReadDoesNotStopTheOthers)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus";
    std::string const good = corpus.directory() + "/ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf";
    std::string const notMXF = corpus.directory() + "/manifest.json";
    std::string const missing = corpus.directory() + "/no-such-file.mxf";
    ExternalTools::Ran const r = runTool("kavrel-info", {missing, notMXF, good});
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("kavrel-info: " + missing + ": ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("kavrel-info: " + notMXF + ": ")) << r.err;
    EXPECT_NE(std::string::npos, r.out.find(good + "\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("operational pattern: OP1a")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("offset 464384  footer  closed complete  BodySID 0  IndexSID 2")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("track 2  picture  number 15010500  25/1  duration 25  MPEGVideoDescriptor"))
        << r.out;

    // A descriptor of a class no structural class stands for is named by
    // its class, for the file package's track and the material one alike.
    ExternalTools::Ran const iab = runTool("kavrel-info", {corpus.directory() + "/asdcp_iab_clip_vbe_2eu.mxf"});
    EXPECT_EQ(0, iab.status) << iab.err;
    std::string const line = "track 2  sound  number 16010d01  24/1  duration 2  IABEssenceDescriptor\n";
    std::size_t const first = iab.out.find(line);
    EXPECT_NE(std::string::npos, first) << iab.out;
    EXPECT_NE(std::string::npos, iab.out.find(line, first + 1)) << iab.out;

    EXPECT_EQ(2, runTool("kavrel-info", {}).status);
    EXPECT_EQ(2, runTool("kavrel-info", {"--frobnicate", good}).status);
}

} // namespace
