// System metadata packs in the content packages of MXF files written by
// other tools, found with the library's KLV reader, read, compared with
// independent facts about the same files (essence element count, edit rate,
// start time code of the timecode track) and written again byte for byte.

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include "CorpusWalk.h"
#include "MiniJson.h"
#include "SystemItemFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using GenericContainer::SystemMetadataPack;
using namespace SystemItemFixtures;

namespace
{

/// Every byte of the system metadata pack key but the version byte (7).
bool isSystemMetadataPack(KLV::Key const& key)
{
    Bytes const expected = hex("06 0E 2B 34 02 05 01 01 0D 01 03 01 04 01 01 00");
    for (int i = 0; i < 16; ++i)
        if (i != 7 && key[i] != expected[i])
            return false;
    return true;
}

unsigned long long fromHex(std::string const& text)
{
    unsigned long long value = 0;
    for (unsigned char b : hex(text))
        value = value << 8 | b;
    return value;
}

struct TimecodeTrack
{
    bool found = false;
    unsigned long long start = 0;
    unsigned roundedBase = 0;
    bool dropFrame = false;
};

/// The first timecode component of the file's header metadata, as the
/// independent reading in sets/ gives it.
TimecodeTrack timecodeTrack(std::string const& directory, std::string const& file)
{
    TimecodeTrack track;
    std::string text;
    if (!CorpusWalk::readFile(directory + "/sets/" + file + ".json", text))
        return track;
    MiniJson::Value const sets = MiniJson::Value::parse(text)["sets"];
    for (std::size_t s = 0; s < sets.size() && !track.found; ++s)
    {
        if (sets[s]["key"].asString() != "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.14.00" || !sets[s].has("items"))
            continue;
        MiniJson::Value const& items = sets[s]["items"];
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            std::string const tag = items[i]["tag"].asString();
            std::string const value = items[i]["value"].asString();
            if (tag == "1501")
            {
                track.start = fromHex(value);
                track.found = true;
            }
            else if (tag == "1502")
                track.roundedBase = static_cast<unsigned>(fromHex(value));
            else if (tag == "1503")
                track.dropFrame = fromHex(value) != 0;
        }
    }
    return track;
}

unsigned continuityCount(Bytes const& packet)
{
    return unsigned(packet[25]) << 8 | packet[26];
}

/// The pack a writer makes for the content package that pack describes,
/// the continuity count counted up from 0.
SystemMetadataPack rewritten(SystemMetadataPack const& pack, Bytes const& original)
{
    SystemMetadataPack writer(pack.packageRate());
    writer.pictureItem(pack.pictureItem());
    writer.soundItem(pack.soundItem());
    writer.dataItem(pack.dataItem());
    writer.controlElement(pack.controlElement());
    if ((original[20] & 0x40) != 0)
        writer.universalLabel(pack.universalLabel());
    if ((original[20] & 0x20) != 0)
        writer.creationTimecode(pack.creationTimecode());
    if ((original[20] & 0x10) != 0)
        writer.userTimecode(pack.userTimecode());
    for (unsigned i = 0; i < continuityCount(original); ++i)
        writer.incrementContinuityCount();
    return writer;
}

} // namespace

TEST(SystemItemCorpus, SystemMetadataPacksReadAsTheFileSaysAndWriteBack)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();

    std::size_t filesWithPacks = 0;
    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        std::string const name = entry["file"].asString();
        std::string const path = corpus.path(entry);
        SCOPED_TRACE(name);
        Bytes const file = CorpusWalk::fileBytes(path);

        std::vector<SystemMetadataPack> packs;
        std::vector<Bytes> originals;
        CorpusWalk::walk(path, CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
            KLV::Packet& packet = step.packet;
            if (!isSystemMetadataPack(packet.key()))
                return;
            ASSERT_EQ(packet.length(), 57u);
            ASSERT_EQ(packet.berLength(), 4u);
            originals.push_back(CorpusWalk::packetBytes(file, packet));
            Bytes value(57);
            ASSERT_EQ(packet.value().read(value.data(), value.size()), 57u);
            std::unique_ptr<DataIO::SliceReader> reader = readerOver(value, 13);
            packs.push_back(SystemMetadataPack(*reader));
            EXPECT_TRUE(reader->endOfStream());
        });
        // D-10 content packages always open with a system item.
        if (name.find("_d10_") != std::string::npos)
        {
            EXPECT_FALSE(packs.empty());
        }
        if (packs.empty())
            continue;
        ++filesWithPacks;

        // One system item per content package: as many as there are
        // elements of each essence track.
        MiniJson::Value const& essence = entry["essence"];
        ASSERT_GT(essence.size(), 0u);
        for (auto const& element : essence.members())
            EXPECT_EQ(packs.size(), element.second["elements"].asUInt()) << element.first;

        // The content package rate is the edit rate of the index.
        MiniJson::Value const& editRate = entry["indexSegments"][0]["editRate"];
        Templates::Rational<int> const rate(static_cast<int>(editRate[0].asInt()), static_cast<int>(editRate[1].asInt()));

        TimecodeTrack const track = timecodeTrack(corpus.directory(), name);
        ASSERT_TRUE(track.found);

        for (std::size_t i = 0; i < packs.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "content package " << i);
            SystemMetadataPack const& pack = packs[i];
            Bytes const& original = originals[i];
            EXPECT_EQ(packBytes(pack), original);
            EXPECT_EQ(pack.packageRate().num, rate.num);
            EXPECT_EQ(pack.packageRate().den, rate.den);
            EXPECT_EQ(continuityCount(original), (continuityCount(originals[0]) + i) & 0xFFFF);

            // The user time stamp runs with the timecode track.
            Utils::TimeCode const user = pack.userTimecode();
            ASSERT_TRUE(user.isDefined());
            EXPECT_EQ(user.frameRate(), track.roundedBase);
            EXPECT_EQ(user.dropFrame(), track.dropFrame);
            EXPECT_EQ(static_cast<unsigned long long>(user.toFrameCounter()), track.start + i);

            EXPECT_EQ(packBytes(rewritten(pack, original)), original);
        }
    }
    if (filesWithPacks == 0)
        GTEST_SKIP() << "no file of the corpus has system items";
}
