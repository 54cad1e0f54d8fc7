// The structural test dictionary against header metadata that other writers
// put in real files (the corpus's independent reading, sets/<file>.json):
// their static primer tags, the properties their sets hold and the sizes of
// the values.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
#include <Kavrel/Types/SimpleDataType.h>

#include "CorpusWalk.h"
#include "MiniJson.h"
#include "StructuralDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace StructuralDictionary;
namespace Id = Types::Identifiers;

namespace
{

std::string dotted(Bytes16 const& bytes) { return CorpusWalk::dotted(bytes.data(), bytes.size()); }

std::vector<unsigned char> fromHex(std::string const& text)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct Tables
{
    std::map<std::string, PropertyRow const*> byLabel;
    std::map<unsigned int, PropertyRow const*> byTag;
    std::map<std::string, SetClassRow const*> byKey;

    Tables()
    {
        for (PropertyRow const& row : properties())
        {
            byLabel[dotted(row.label)] = &row;
            if (row.staticTag != 0)
                byTag[row.staticTag] = &row;
        }
        for (SetClassRow const& row : setClasses())
            byKey[dotted(row.key)] = &row;
    }
};

using CorpusWalk::headerMetadata;

// Primer tags below 80.00 of the writers against the table's static tags.
// Where a writer's label is one of the table's, its tag must be the table's.
// One tag stands for another label than the table's: the data essence coding
// label, written with registry version 05 where the catalogue has 03.
TEST(TestDictionaryCorpus, StaticPrimerTagsAreTheTablesTags)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    Tables const tables;
    std::set<unsigned int> confirmed;
    std::set<unsigned int> otherLabel;
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        SCOPED_TRACE(file["file"].asString());
        for (auto const& entry : file["primer"].members())
        {
            unsigned int const tag = static_cast<unsigned int>(std::stoul(entry.first, nullptr, 16));
            std::string const& ul = entry.second.asString();
            auto const known = tables.byLabel.find(ul);
            if (known != tables.byLabel.end())
            {
                if (known->second->staticTag != 0 || tag < 0x8000)
                {
                    EXPECT_EQ(known->second->staticTag, tag) << known->second->function;
                }
                if (tag < 0x8000)
                    confirmed.insert(tag);
                continue;
            }
            auto const sameTag = tables.byTag.find(tag);
            if (sameTag != tables.byTag.end())
            {
                otherLabel.insert(tag);
                // Only the registry version byte may differ.
                std::string hex = ul;
                hex.erase(std::remove(hex.begin(), hex.end(), '.'), hex.end());
                std::vector<unsigned char> const bytes = fromHex(hex);
                ASSERT_EQ(bytes.size(), 16u);
                for (int i = 0; i < 16; ++i)
                    if (i != 7)
                    {
                        EXPECT_EQ(bytes[i], sameTag->second->label[i]) << ul;
                    }
            }
        }
    }
    EXPECT_EQ(otherLabel, std::set<unsigned int>{0x3e01});
    // The files confirm most of the table's tags (94 of 134), every family
    // among them.
    EXPECT_GE(confirmed.size(), 90u);
    for (unsigned int tag : {0x3c0au, 0x3b02u, 0x1901u, 0x4401u, 0x4801u, 0x1001u, 0x3001u, 0x3201u, 0x3301u,
                             0x3401u, 0x3d01u, 0x3f06u})
        EXPECT_EQ(confirmed.count(tag), 1u) << std::hex << tag;
}

// Every item of a set whose class the table has, with a label the table has,
// is a property of that class; and its value has the size of the property's
// type and decodes as it.
TEST(TestDictionaryCorpus, SetsHoldTheirClassesPropertiesWithValuesOfTheirTypes)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    Tables const tables;
    std::set<SetClass> classesSeen;
    std::set<Property> propertiesSeen;
    std::set<std::string> otherKeys;
    for (MiniJson::Value const& file : headerMetadata(corpus))
    {
        SCOPED_TRACE(file["file"].asString());
        MiniJson::Value const& sets = file["sets"];
        for (std::size_t s = 0; s < sets.size(); ++s)
        {
            MiniJson::Value const& set = sets[s];
            auto const found = tables.byKey.find(set["key"].asString());
            if (found == tables.byKey.end())
            {
                otherKeys.insert(set["key"].asString());
                continue;
            }
            SetClassRow const& setClass = *found->second;
            SCOPED_TRACE(setClass.function);
            classesSeen.insert(setClass.id);
            std::set<Property> members;
            for (Member const& member : setClass.members)
                members.insert(member.property);
            ASSERT_TRUE(set.has("items"));
            MiniJson::Value const& items = set["items"];
            for (std::size_t i = 0; i < items.size(); ++i)
            {
                auto const property = tables.byLabel.find(items[i]["ul"].asString());
                if (property == tables.byLabel.end())
                    continue;
                PropertyRow const& row = *property->second;
                SCOPED_TRACE(row.function);
                propertiesSeen.insert(row.id);
                EXPECT_EQ(members.count(row.id), 1u);
                std::vector<unsigned char> const value = fromHex(items[i]["value"].asString());
                DataIO::Memory::MemoryDataSource source(value.data(), value.size());
                KLV::Value klv(source, value.size());
                Types::Factories::BaseTypeFactory& factory = Types::Factories::BaseTypeFactory::instance();
                if (row.kind == ElementKind::Collection || row.kind == ElementKind::ReferenceCollection)
                {
                    ASSERT_GE(value.size(), 8u);
                    unsigned long long const count =
                        (static_cast<unsigned long long>(value[0]) << 24) | (value[1] << 16) | (value[2] << 8) |
                        value[3];
                    std::unique_ptr<Types::Collection> collection = factory.create(klv, row.type, row.subType);
                    EXPECT_EQ(collection->size(), count);
                    if (count != 0 && row.subType != Id::DATA_STREAM)
                    {
                        EXPECT_EQ(collection->elementSize(), Id::typeSize(row.subType));
                    }
                }
                else
                {
                    std::unique_ptr<Types::SimpleDataType> decoded = factory.create(klv, row.type);
                    EXPECT_EQ(decoded->serializedSize(), value.size());
                    if (row.type != Id::UTF16_CHAR_STRING && row.type != Id::DATA_STREAM &&
                        row.type != Id::DATA_VALUE && row.type != Id::J2K_CODING_STYLE_DEFAULT &&
                        row.type != Id::J2K_QUANTISATION_DEFAULT)
                    {
                        EXPECT_EQ(value.size(), Id::typeSize(row.type));
                    }
                }
                EXPECT_EQ(klv.remaining(), 0u);
            }
        }
    }
    // Sets of mappings the structural model does not cover (multichannel
    // audio labels, immersive audio, private essence) are dark to it.
    EXPECT_FALSE(otherKeys.empty());
    EXPECT_GE(classesSeen.size(), 20u);
    EXPECT_GE(propertiesSeen.size(), 100u);
}

} // namespace
