// The catalogues against real files (the corpus's independent reading of each
// file's header metadata, sets/<file>.json): the labels their primers give
// the static local tags, the keys of their sets, named by what the sets hold,
// and the data definitions, wrappings and null UMIDs their values carry.

#include "Catalogues.h"
#include "CorpusWalk.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Metadata::Structural;
using Catalogues::KeyEntry;
using Catalogues::LabelEntry;

namespace
{

template <class T>
std::string dotted(T const& value)
{
    return CorpusWalk::dotted(value.rawBuffer(), value.size());
}

std::string hex(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// Dotted text without its registry version byte (byte 8).
std::string withoutVersion(std::string text) { return text.replace(21, 2, "xx"); }

using CorpusWalk::headerMetadata;

#define REQUIRE_CORPUS(corpus)                                                                                   \
    CorpusWalk::Corpus corpus;                                                                                   \
    if (!corpus.available())                                                                                     \
    GTEST_SKIP() << "no corpus at " << corpus.directory()

// The static local tags of the index table segment (SMPTE 377M), which the
// writers also put in the primer of the header metadata.
std::map<unsigned int, char const*> const indexTableTags = {
    {0x3f05, "editUnitByteCount"}, {0x3f08, "sliceCount"},         {0x3f09, "deltaEntryArray"},
    {0x3f0a, "indexEntryArray"},   {0x3f0b, "indexEditRate"},      {0x3f0c, "indexStartPosition"},
    {0x3f0d, "indexDuration"},     {0x3f0e, "positionTableCount"},
};

// A primer entry with a static tag names its property through the tag, so the
// label the writer gives it is the catalogue's label of that name. One label
// differs, in its registry version byte only: the data essence coding (3e.01),
// which a writer gives version 05 where the catalogue has 03.
TEST(StructuralCataloguesCorpus, StaticPrimerTagsCarryTheCataloguesLabels)
{
    REQUIRE_CORPUS(corpus);
    // The catalogue's name of each static tag of the standard dictionary.
    std::map<std::string, std::string> catalogueNames;
    for (LabelEntry const& entry : Catalogues::propertyLabels())
        catalogueNames[dotted(entry.get())] = entry.name;
    std::map<unsigned int, std::string> byTag;
    Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> const dictionary =
        Kavrel::MetaMetadata::standardDictionary();
    for (auto it = dictionary->localTag2ULBegin(); it != dictionary->localTag2ULEnd(); ++it)
    {
        auto const name = catalogueNames.find(dotted(it->second));
        if (name != catalogueNames.end())
            byTag[static_cast<unsigned int>(it->first.rawBuffer()[0] << 8 | it->first.rawBuffer()[1])] = name->second;
    }

    std::set<std::string> confirmed;
    std::set<std::string> versionDiffers;
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        SCOPED_TRACE(file["file"].asString());
        for (auto const& entry : file["primer"].members())
        {
            unsigned int const tag = static_cast<unsigned int>(std::stoul(entry.first, nullptr, 16));
            std::string const& ul = entry.second.asString();
            LabelEntry const* label = nullptr;
            if (byTag.count(tag))
                label = Catalogues::find(Catalogues::propertyLabels(), byTag[tag]);
            else if (indexTableTags.count(tag))
                label = Catalogues::find(Catalogues::indexTableLabels(), indexTableTags.at(tag));
            if (label == nullptr)
                continue;
            SCOPED_TRACE(label->name);
            std::string const ours = dotted(label->get());
            if (ours == ul)
                confirmed.insert(label->name);
            else
            {
                EXPECT_EQ(withoutVersion(ours), withoutVersion(ul));
                versionDiffers.insert(label->name);
            }
        }
    }
    EXPECT_EQ(versionDiffers, std::set<std::string>{"dataEssenceCoding"});
    EXPECT_GE(confirmed.size(), 100u);
    for (auto const& tag : indexTableTags)
        EXPECT_EQ(confirmed.count(tag.second), 1u) << tag.second;
}

// A label under a tag the writer allocated is named by nothing but its bytes:
// where it is a catalogue label but for the version byte, the version too is
// the catalogue's.
TEST(StructuralCataloguesCorpus, DynamicPrimerLabelsHaveTheCataloguesVersions)
{
    REQUIRE_CORPUS(corpus);
    std::map<std::string, LabelEntry const*> byBytes;
    for (LabelEntry const& entry : Catalogues::propertyLabels())
        byBytes[withoutVersion(dotted(entry.get()))] = &entry;
    std::set<std::string> seen;
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        SCOPED_TRACE(file["file"].asString());
        for (auto const& entry : file["primer"].members())
        {
            if (std::stoul(entry.first, nullptr, 16) < 0x8000)
                continue;
            std::string const& ul = entry.second.asString();
            auto const found = byBytes.find(withoutVersion(ul));
            if (found == byBytes.end())
                continue;
            EXPECT_EQ(dotted(found->second->get()), ul) << found->second->name;
            seen.insert(found->second->name);
        }
    }
    // MPEG-2, JPEG 2000 and AVC picture properties and sub-descriptors.
    for (char const* name : {"bitRate", "profileAndLevel", "rsiz", "quantisationDefault", "avcProfile",
                             "avcDecodingDelay", "subDescriptors"})
        EXPECT_EQ(seen.count(name), 1u) << name;
}

// What a set holds tells its class apart from the rest, without its key.
struct ClassByContent
{
    char const* function;
    std::vector<unsigned int> holds;
    std::vector<unsigned int> lacks;
};

std::vector<ClassByContent> const classesByContent = {
    {"preface", {0x3b02, 0x3b03, 0x3b06}, {}},
    {"identification", {0x3c01, 0x3c02, 0x3c05}, {}},
    {"contentStorage", {0x1901}, {}},
    {"essenceContainerData", {0x2701, 0x3f07}, {}},
    {"materialPackage", {0x4401, 0x4403}, {0x4701}},
    {"sourcePackage", {0x4401, 0x4403, 0x4701}, {}},
    {"timelineTrack", {0x4801, 0x4803, 0x4b01, 0x4b02}, {}},
    {"staticTrack", {0x4801, 0x4803}, {0x4b01, 0x4901}},
    {"sequence", {0x0201, 0x1001}, {}},
    {"sourceClip", {0x0201, 0x1101, 0x1102}, {0x6103}},
    {"timecodeComponent", {0x0201, 0x1501, 0x1502}, {}},
    {"dmSegment", {0x0201, 0x6101}, {}},
    {"multipleDescriptor", {0x3004, 0x3f01}, {}},
};

std::set<unsigned int> tagsOf(MiniJson::Value const& set)
{
    std::set<unsigned int> tags;
    MiniJson::Value const& items = set["items"];
    for (std::size_t i = 0; i < items.size(); ++i)
        tags.insert(static_cast<unsigned int>(std::stoul(items[i]["tag"].asString(), nullptr, 16)));
    return tags;
}

// Calls visit(set) for every set that the reading splits into items, of every
// file of the corpus.
template <class Visit>
void forEachSetWithItems(CorpusWalk::Corpus const& corpus, Visit visit)
{
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        SCOPED_TRACE(file["file"].asString());
        MiniJson::Value const& sets = file["sets"];
        for (std::size_t s = 0; s < sets.size(); ++s)
            if (sets[s].has("items"))
                visit(sets[s]);
    }
}

TEST(StructuralCataloguesCorpus, SetsNamedByWhatTheyHoldHaveTheCataloguesKeys)
{
    REQUIRE_CORPUS(corpus);
    std::map<std::string, unsigned> found;
    forEachSetWithItems(corpus, [&](MiniJson::Value const& set) {
        std::set<unsigned int> const tags = tagsOf(set);
        for (ClassByContent const& c : classesByContent)
        {
            bool const matches =
                std::all_of(c.holds.begin(), c.holds.end(), [&](unsigned int t) { return tags.count(t) != 0; }) &&
                std::none_of(c.lacks.begin(), c.lacks.end(), [&](unsigned int t) { return tags.count(t) != 0; });
            if (!matches)
                continue;
            KeyEntry const* key = Catalogues::find(Catalogues::keys(), c.function);
            ASSERT_NE(key, nullptr) << c.function;
            EXPECT_EQ(dotted(key->get()), set["key"].asString()) << c.function << " at " << set["offset"].asUInt();
            ++found[c.function];
        }
    });
    // Every file has the one preface, identification and content storage, and
    // a material and a source package at least.
    std::size_t const files = corpus.manifest().size();
    EXPECT_EQ(found["preface"], files);
    EXPECT_GE(found["identification"], files);
    EXPECT_EQ(found["contentStorage"], files);
    for (ClassByContent const& c : classesByContent)
        EXPECT_GE(found[c.function], 1u) << c.function;
}

// Every set key of the structural form is a class of the standard dictionary;
// those the catalogue lacks are the classes registered after it.
TEST(StructuralCataloguesCorpus, StructuralSetKeysAreInTheCatalogueOrInNeither)
{
    REQUIRE_CORPUS(corpus);
    std::map<std::string, std::string> catalogue;
    for (KeyEntry const& entry : Catalogues::keys())
        catalogue[dotted(entry.get())] = entry.name;
    std::set<std::string> dictionary;
    Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> const standard =
        Kavrel::MetaMetadata::standardDictionary();
    for (auto it = standard->metaMetadataSetBegin(); it != standard->metaMetadataSetEnd(); ++it)
        dictionary.insert(dotted(it->first));
    std::set<std::string> known;
    std::set<std::string> unknown;
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        MiniJson::Value const& sets = file["sets"];
        for (std::size_t s = 0; s < sets.size(); ++s)
        {
            std::string const key = sets[s]["key"].asString();
            auto const c = catalogue.find(key);
            bool const registered = dictionary.count(key) != 0;
            if (key.compare(0, 42, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.") == 0)
            {
                EXPECT_TRUE(registered) << key;
            }
            if (c != catalogue.end())
            {
                EXPECT_TRUE(registered) << key;
                known.insert(c->second);
            }
            else if (key.compare(0, 42, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.") == 0)
                unknown.insert(key.substr(42, 2));
        }
    }
    EXPECT_GE(known.size(), 20u);
    // Multichannel audio labels (6b, 6c, 6d) and immersive audio (7b, 7c).
    EXPECT_EQ(unknown, (std::set<std::string>{"6b", "6c", "6d", "7b", "7c"}));
}

// The values the sets carry: data definitions, the multiple wrapping among the
// essence containers, the null source package of clips.
TEST(StructuralCataloguesCorpus, ValuesCarryTheCataloguesDataDefinitionsWrappingAndNullUMID)
{
    REQUIRE_CORPUS(corpus);
    std::map<std::string, std::string> definitions;
    for (LabelEntry const& entry : Catalogues::dataDefinitions())
        definitions[hex(dotted(entry.get()))] = entry.name;
    std::string const multiple = hex(dotted(Wrappings::multipleWrapping()));
    // The same label with any registry version byte.
    auto isMultiple = [&](std::string const& label) {
        return label.compare(0, 14, multiple, 0, 14) == 0 && label.compare(16, 16, multiple, 16, 16) == 0;
    };
    std::string const nullUMID = hex(dotted(DistiguishedValue::nullUMID32()));

    std::set<std::string> definitionsSeen;
    unsigned multipleSeen = 0;
    unsigned nullSourcePackages = 0;
    forEachSetWithItems(corpus, [&](MiniJson::Value const& set) {
        MiniJson::Value const& items = set["items"];
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            std::string const& tag = items[i]["tag"].asString();
            std::string const& value = items[i]["value"].asString();
            if (tag == "0201")
            {
                auto const found = definitions.find(value);
                EXPECT_NE(found, definitions.end()) << value;
                if (found != definitions.end())
                    definitionsSeen.insert(found->second);
            }
            else if (tag == "3b0a" || tag == "3004")
            {
                // A batch of labels (3b.0a) or one label (30.04).
                std::size_t const first = tag == "3b0a" ? 16 : 0;
                for (std::size_t at = first; at + 32 <= value.size(); at += 32)
                    if (isMultiple(value.substr(at, 32)))
                    {
                        EXPECT_EQ(value.substr(at, 32), multiple);
                        ++multipleSeen;
                    }
            }
            else if (tag == "1101" && value == nullUMID)
                ++nullSourcePackages;
        }
    });
    EXPECT_EQ(definitionsSeen,
              (std::set<std::string>{"picture", "audio", "data", "descriptiveMetadata", "timecode12MInactive"}));
    EXPECT_GE(multipleSeen, 5u);
    EXPECT_GE(nullSourcePackages, 12u);
}

} // namespace
