// The header metadata of every corpus file, loaded with the structural test
// dictionary, written back in key order with dark sets and loaded again: both
// loads hold the same sets with the same bytes, and what was written agrees
// item by item with the independent reading of the file (sets/<file>.json).
// Tags may differ where they are dynamic, and fill differs by design, so
// whole headers are not compared byte for byte.

#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>

#include "CorpusWalk.h"
#include "HeaderMetadataContents.h"
#include "CorpusHeader.h"
#include "MiniJson.h"
#include "SerializationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace SerializationFixtures;
typedef Md::PartitionMetadata PM;

namespace
{

using HeaderMetadataContents::dottedBytes;
using HeaderMetadataContents::plainHex;

/// Written bytes, item by item: each local set's key, with its items as
/// "label=value" through the written primer, sorted.
std::multiset<std::string> writtenItems(Bytes const& bytes)
{
    std::multiset<std::string> sets;
    std::vector<Packet> const written = packets(bytes);
    if (written.empty() || !K::Packs::isPrimerPack(keyOf(written.front().key)))
    {
        ADD_FAILURE() << "no primer pack first";
        return sets;
    }
    ByteFixtures::ValueOver primerValue(written.front().value);
    K::KLV::Packet primerPacket(keyOf(written.front().key), 4, written.front().value.size(), primerValue.value(), 0);
    K::Packs::PrimerPack const primer(primerPacket);
    for (std::size_t p = 1; p < written.size(); ++p)
    {
        Packet const& packet = written[p];
        if (K::KLV::isFillItem(keyOf(packet.key)))
            continue;
        std::vector<std::string> items;
        std::size_t i = 0;
        for (; i + 4 <= packet.value.size();)
        {
            std::size_t const length = std::size_t(packet.value[i + 2]) << 8 | packet.value[i + 3];
            if (length > packet.value.size() - i - 4)
                break;
            K::Types::LocalTag const tag(&packet.value[i]);
            K::Types::UniversalLabel const* label = primer.find(tag);
            Bytes const value(packet.value.begin() + i + 4, packet.value.begin() + i + 4 + length);
            items.push_back((label == nullptr ? "tag:" + dottedBytes(&packet.value[i], 2)
                                              : dottedBytes(label->rawBuffer(), 16)) +
                            "=" + plainHex(value));
            i += 4 + length;
        }
        // A value that is no run of items is a raw set: compared whole.
        if (i != packet.value.size())
            items.assign(1, "raw=" + plainHex(packet.value));
        std::sort(items.begin(), items.end());
        std::string text = dottedBytes(packet.key.data(), 16);
        for (std::string const& item : items)
            text += " " + item;
        sets.insert(text);
    }
    return sets;
}

/// The independent reading in the same form.
std::multiset<std::string> independentItems(MiniJson::Value const& reading)
{
    std::multiset<std::string> sets;
    MiniJson::Value const& list = reading["sets"];
    for (std::size_t s = 0; s < list.size(); ++s)
    {
        MiniJson::Value const& set = list[s];
        std::string const key = set["key"].asString();
        if (key.compare(0, 35, "06.0e.2b.34.01.01.01.01.03.01.02.10") == 0 ||
            key.compare(0, 35, "06.0e.2b.34.01.01.01.02.03.01.02.10") == 0)
            continue;
        std::vector<std::string> items;
        if (set.has("raw"))
            items.push_back("raw=" + set["raw"].asString());
        else
        {
            MiniJson::Value const& setItems = set["items"];
            for (std::size_t i = 0; i < setItems.size(); ++i)
                items.push_back(setItems[i]["ul"].asString() + "=" + setItems[i]["value"].asString());
        }
        std::sort(items.begin(), items.end());
        std::string text = key;
        for (std::string const& item : items)
            text += " " + item;
        sets.insert(text);
    }
    return sets;
}

} // namespace

TEST(SerializationCorpus, EveryFileIsWrittenBackWithEverySetAndEveryByte)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    std::vector<MiniJson::Value> const readings = CorpusWalk::headerMetadata(corpus);
    ASSERT_EQ(12u, corpus.manifest().size());

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        std::string const file = corpus.manifest()[f]["file"].asString();
        SCOPED_TRACE(file);
        CorpusHeader::Header const first = CorpusHeader::read(corpus.path(corpus.manifest()[f]));
        PM& metadata = *first.metadata;

        unsigned long long const size = metadata.serializedSize(true, true);
        Bytes const bytes = serialized(metadata, true, PM::SERIALIZATIONORDER_KEY, true);
        EXPECT_EQ(size, bytes.size());

        std::unique_ptr<PM> const second = reload(bytes);
        EXPECT_EQ(metadata.size(), second->size());
        EXPECT_EQ(HeaderMetadataContents::of(metadata), HeaderMetadataContents::of(*second));

        // Every set the dictionary lacks (a dark set) written as it stands
        // in the file, its BER width kept.
        CorpusWalk::Bytes const fileBytes = CorpusWalk::fileBytes(corpus.path(corpus.manifest()[f]));
        std::multiset<Bytes> writtenPackets;
        for (Packet const& packet : packets(bytes))
            writtenPackets.insert(Bytes(bytes.begin() + packet.offset, bytes.begin() + packet.offset + packet.size));
        unsigned int darkSets = 0;
        MiniJson::Value const& sets = readings[f]["sets"];
        for (std::size_t s = 0; s < sets.size(); ++s)
        {
            std::wstring const keyText = ByteFixtures::widen(sets[s]["key"].asString());
            K::KLV::Key const key(keyText.c_str(), K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
            if (SD::shared()->find(key) != nullptr || K::KLV::isFillItem(key))
                continue;
            std::size_t const offset = sets[s]["offset"].asUInt();
            std::size_t const width = sets[s]["berWidth"].asUInt();
            ASSERT_LE(offset + 16 + width, fileBytes.size());
            unsigned long long length = width == 1 ? fileBytes[offset + 16] : 0;
            for (std::size_t i = 1; width > 1 && i < width; ++i)
                length = length << 8 | fileBytes[offset + 16 + i];
            ASSERT_LE(offset + 16 + width + length, fileBytes.size());
            Bytes const original(fileBytes.begin() + offset, fileBytes.begin() + offset + 16 + width + length);
            EXPECT_EQ(1u, writtenPackets.count(original)) << "dark set at " << offset;
            ++darkSets;
        }
        EXPECT_EQ(darkSets, static_cast<unsigned int>(std::count_if(metadata.begin(), metadata.end(), [](PM::MetadataSetMap::value_type const& entry) {
                                return dynamic_cast<Md::DarkParsedGroup const*>(entry.second) != nullptr;
                            })) + std::distance(metadata.darkBegin(), metadata.darkEnd()));

        EXPECT_EQ(independentItems(readings[f]), writtenItems(bytes));
    }
}
