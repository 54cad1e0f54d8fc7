// The header-metadata sets of files from other writers (the corpus's
// independent reading, sets/<file>.json), each loaded through a partition
// dictionary over the file's own primer and the standard dictionary,
// then written back: every item read comes back, with its tag and its bytes,
// whether it loaded as a property of its class or was kept as an invalid
// element.

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>

#include "CorpusWalk.h"
#include "LocalSetFixtures.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Kavrel;
using namespace LocalSetFixtures;
using ByteFixtures::operator+;

namespace
{

Bytes fromHex(std::string const& text)
{
    return hex(text);
}

// Pairs compare by tag first and then by value, which is what lets the test sort two lists and
// compare them whole. A vector also keeps repeated tags, where a map would merge them.
typedef std::vector<std::pair<Bytes, Bytes>> Items; // (tag, value)

/// The items of a value with 2-byte tags and lengths.
Items itemsOf(Bytes const& value)
{
    Items items;
    std::size_t position = 0;
    while (position + 4 <= value.size())
    {
        std::size_t const length = (std::size_t(value[position + 2]) << 8) | value[position + 3];
        Bytes const tag(value.begin() + position, value.begin() + position + 2);
        position += 4;
        // A length that runs past the end is cut to the bytes present, so the iterators below stay
        // within the value; the shortened item then shows up as a difference in the comparison.
        std::size_t const end = std::min(value.size(), position + length);
        items.emplace_back(tag, Bytes(value.begin() + position, value.begin() + end));
        position = end;
    }
    return items;
}

TEST(MetadataSetCorpus, EverySetOfEveryFileIsWrittenBackWithEveryItem)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    std::size_t setsLoaded = 0;
    std::size_t itemsSeen = 0;
    std::size_t valid = 0;
    // Keyed by the numeric reason, with -1 for elements that unknownOf() gives no attribute for.
    std::map<int, std::size_t> reasons;
    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        std::string const name = corpus.manifest()[f]["file"].asString();
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(CorpusWalk::readFile(corpus.directory() + "/sets/" + name + ".json", text));
        MiniJson::Value const file = MiniJson::Value::parse(text);

        // A new primer for each file, because a local tag has meaning only within the file whose
        // primer maps it to a label.
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        for (auto const& entry : file["primer"].members())
        {
            Bytes const label = fromHex(entry.second.asString());
            primer->add(tagOf(fromHex(entry.first)), Types::UniversalLabel(label.data()));
        }
        // The dictionary takes ownership of the primer, so every entry must be added before this
        // point.
        Md::PartitionDictionary const dictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer));

        MiniJson::Value const& sets = file["sets"];
        for (std::size_t s = 0; s < sets.size(); ++s)
        {
            MiniJson::Value const& entry = sets[s];
            Bytes const keyData = fromHex(entry["key"].asString());
            KLV::Key const key(keyData.data());
            SCOPED_TRACE(entry["key"].asString());
            unsigned char const berWidth = static_cast<unsigned char>(entry["berWidth"].asUInt());
            MM::MetaMetadataSet const* setClass = Kavrel::MetaMetadata::standardDictionary()->find(key);
            Md::MetadataSet set(key, setClass, nullptr);

            bool hasRaw = false;
            for (auto const& member : entry.members())
                hasRaw = hasRaw || member.first == "raw";
            // Entries with "raw" carry the value as one block instead of a list of items; they
            // skip the round trip and are left out of the totals.
            if (hasRaw)
            {
                // Another layout: refused untouched, or read with its own widths.
                Bytes const value = fromHex(entry["raw"].asString());
                PacketOver packet(key, value, berWidth);
                if (key.localTagFieldLength() != 2 ||
                    (key.lengthFieldLength() != 1 && key.lengthFieldLength() != 2 && key.lengthFieldLength() != 4))
                {
                    EXPECT_THROW(set.load(packet.packet(), dictionary, true), Exceptions::InvalidMetadataSet);
                    // The whole value must still be unread after the throw.
                    EXPECT_EQ(value.size(), packet.packet().value().remaining());
                }
                continue;
            }

            Bytes value;
            Items items;
            MiniJson::Value const& list = entry["items"];
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                Bytes const tag = fromHex(list[i]["tag"].asString());
                Bytes const bytes = fromHex(list[i]["value"].asString());
                // Rebuilds the set's value as tag, two-byte big-endian length and data. A value of
                // 300 bytes gets the length 01 2C. Two bytes can only express lengths up to 65535.
                value = value + tag + Bytes{static_cast<unsigned char>(bytes.size() >> 8),
                                            static_cast<unsigned char>(bytes.size())} + bytes;
                items.emplace_back(tag, bytes);
            }
            PacketOver packet(key, value, berWidth);
            set.load(packet.packet(), dictionary, true);
            ++setsLoaded;
            itemsSeen += items.size();
            // Only elements that hold something count as valid; one that is present but empty adds
            // nothing.
            for (Md::MetadataSet::ConstElementIterator it = set.begin(); it != set.end(); ++it)
                valid += it->second->empty() ? 0 : 1;
            for (Md::MetadataSet::ConstInvalidElementIterator it = set.invalidBegin(); it != set.invalidEnd(); ++it)
            {
                MM::UnknownAttribute const* unknown = unknownOf(**it);
                ++reasons[unknown != nullptr ? int(unknown->reason()) : -1];
            }

            Bytes const out = written(set, dictionary, true);
            ASSERT_EQ(out.size(), set.serializedSize(true));
            // Guards the slices below, which take 16 bytes of key and berWidth bytes of length
            // from the front. Being an ASSERT, a failure ends the test before those iterators are
            // formed.
            ASSERT_GE(out.size(), 16u + berWidth);
            EXPECT_EQ(keyData, Bytes(out.begin(), out.begin() + 16));
            // The expected length field is coded from the rebuilt value at the width the file
            // used: 300 bytes at width 4 give 83 00 01 2C. written() is not passed berWidth, so a
            // match also shows that the set is written with that width.
            Bytes const expectedLength = [&] {
                unsigned char coded[9];
                ByteCoders::codeBER(value.size(), berWidth, coded);
                return Bytes(coded, coded + berWidth);
            }();
            EXPECT_EQ(expectedLength, Bytes(out.begin() + 16, out.begin() + 16 + berWidth));
            Items back = itemsOf(Bytes(out.begin() + 16 + berWidth, out.end()));
            Items sortedItems = items;
            // Both lists are sorted because the order of items in the written set is not under
            // test. Duplicates survive sorting, so a lost or doubled item still fails.
            std::sort(sortedItems.begin(), sortedItems.end());
            std::sort(back.begin(), back.end());
            EXPECT_EQ(sortedItems, back);
        }
    }
    // Most items of the structural sets load as properties of their classes.
    EXPECT_GT(setsLoaded, 100u);
    // Integer arithmetic, multiplied before dividing: with 1001 items the bound is 8008 / 10 =
    // 800, so at least 801 must be valid.
    EXPECT_GT(valid, itemsSeen * 8 / 10);
    std::string summary;
    for (auto const& reason : reasons)
        summary += " " + std::to_string(reason.first) + ":" + std::to_string(reason.second);
    RecordProperty("invalid_by_reason", summary);
    std::printf("%zu sets, %zu items, %zu valid, invalid by reason (-1 misplaced):%s\n", setsLoaded, itemsSeen,
                valid, summary.c_str());
}

} // namespace
