// The standard dictionary against the SMPTE Metadata Registers themselves,
// read here from their XML: every group that descends from
// InterchangeObject is a set class under its key as a local set, holding
// each property the group and its parents list, required or optional as the
// group says, under the static local tag the group gives; every meta-element
// and static tag of the dictionary comes from the registers.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusWalk.h"
#include "Registers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace MM = Kavrel::MetaMetadata;

std::string dotted(Registers::Bytes16 const& bytes) { return CorpusWalk::dotted(bytes.data(), bytes.size()); }

std::string narrow(wchar_t const* text)
{
    std::wstring const wide(text);
    // Each wide character is converted to one char on its own, with no encoding step, so the text
    // survives only where its characters fit in a char, as ASCII names do.
    return std::string(wide.begin(), wide.end());
}

unsigned int tagNumber(K::Types::LocalTag const& tag)
{
    // The tag is stored high byte first: bytes 3c and 0a give 0x3c00 | 0x0a = 0x3c0a. The cast
    // makes the shift unsigned, and the shift binds tighter than the or.
    return unsigned(tag.rawBuffer()[0]) << 8 | tag.rawBuffer()[1];
}

struct Groups
{
    std::vector<Registers::Entry> entries;
    // Maps to an index into entries. Neither member may change after construction, since parent()
    // and lineage() hand out pointers into the vector.
    std::map<std::string, std::size_t> byLabel; // the group's UL text

    Groups() : entries(Registers::read("Groups.xml"))
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            byLabel[entries[i].field("UL")] = i;
    }

    Registers::Entry const* parent(Registers::Entry const& group) const
    {
        auto const found = byLabel.find(group.field("Parent"));
        // A group with no parent, or one whose parent is not in the register, gives null, and that
        // ends the walk in lineage().
        return found == byLabel.end() ? nullptr : &entries[found->second];
    }

    /// The group and its ancestors, nearest first.
    std::vector<Registers::Entry const*> lineage(Registers::Entry const& group) const
    {
        std::vector<Registers::Entry const*> chain = {&group};
        // The limit of 32 groups, the starting one included, stops the walk should parents ever
        // refer to each other in a circle.
        for (Registers::Entry const* p = parent(group); p != nullptr && chain.size() < 32; p = parent(*p))
            chain.push_back(p);
        return chain;
    }

    // The lineage starts with the group itself, so InterchangeObject counts as its own descendant
    // and is tested too.
    bool isInterchangeObject(Registers::Entry const& group) const
    {
        for (Registers::Entry const* each : lineage(group))
            if (each->field("Symbol") == "InterchangeObject")
                return true;
        return false;
    }
};

TEST(StandardDictionaryRegisters, EveryInterchangeObjectGroupIsAClassWithItsLineagesProperties)
{
    if (!Registers::available())
        GTEST_SKIP() << "no registers at " << Registers::directory();
    Groups const groups;
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    std::size_t classes = 0;
    std::size_t properties = 0;
    for (Registers::Entry const& group : groups.entries)
    {
        if (!groups.isInterchangeObject(group))
            continue;
        SCOPED_TRACE(group.field("Symbol"));
        Registers::Bytes16 const key = Registers::setKey(group.field("UL"));
        MM::MetaMetadataSet const* setClass = dictionary->find(K::KLV::Key(key.data()));
        // An ASSERT, because the pointer is dereferenced below; the first group without a class
        // ends the test.
        ASSERT_NE(setClass, nullptr) << dotted(key);
        ++classes;
        std::string const symbol = group.field("Symbol");
        EXPECT_EQ(narrow(setClass->getProperty(L"name")), symbol);
        // A property listed again lower down takes the lower group's status.
        std::set<std::string> seen;
        for (Registers::Entry const* owner : groups.lineage(group))
            for (std::map<std::string, std::string> const& record : owner->records)
            {
                // The lineage runs from the group upwards, so the first record met for a label is
                // the nearest one. An ancestor's record for the same label fails to insert and is
                // passed over, and is not counted again.
                if (!seen.insert(record.at("UL")).second)
                    continue;
                Registers::Bytes16 const label = Registers::bytes(record.at("UL"));
                SCOPED_TRACE(dotted(label));
                K::Templates::SharedPtr<MM::MetaAttribute> const attribute =
                    setClass->findMetaAttribute(K::Types::UniversalLabel(label.data()));
                ASSERT_NE(attribute.get(), nullptr) << "listed by " << owner->field("Symbol");
                ++properties;
                // A record that says nothing about IsOptional counts as optional; only a value
                // that is present and is not "true" makes the property required.
                bool const optional = record.count("IsOptional") == 0 || record.at("IsOptional") == "true";
                EXPECT_EQ(attribute->requiredStatus(), optional ? MM::AttributeRequiredStatus::STATUS_OPTIONAL
                                                                : MM::AttributeRequiredStatus::STATUS_REQUIRED);
                // A static tag belongs to the label, whichever group gives it.
                K::Types::LocalTag const* tag = dictionary->find(K::Types::UniversalLabel(label.data()));
                if (record.count("LocalTag") != 0)
                {
                    ASSERT_NE(tag, nullptr);
                    EXPECT_EQ(tagNumber(*tag), std::stoul(record.at("LocalTag"), nullptr, 16));
                }
            }
    }
    // Floors against an empty success: if the XML gave no groups, or no lineage reached
    // InterchangeObject, the loop would check nothing and still pass.
    EXPECT_GE(classes, 300u);
    EXPECT_GE(properties, 4000u);
}

TEST(StandardDictionaryRegisters, EveryElementAndStaticTagIsRegistered)
{
    if (!Registers::available())
        GTEST_SKIP() << "no registers at " << Registers::directory();
    std::set<std::string> elements;
    for (Registers::Entry const& element : Registers::read("Elements.xml"))
        elements.insert(dotted(Registers::bytes(element.field("UL"))));
    std::map<std::string, unsigned long> registeredTags;
    for (Registers::Entry const& group : Registers::read("Groups.xml"))
        for (std::map<std::string, std::string> const& record : group.records)
            if (record.count("LocalTag") != 0)
                registeredTags[dotted(Registers::bytes(record.at("UL")))] = std::stoul(record.at("LocalTag"), nullptr, 16);

    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    std::set<std::string> carried;
    for (auto it = dictionary->metaElementBegin(); it != dictionary->metaElementEnd(); ++it)
    {
        std::string const label = CorpusWalk::dotted(it->first.rawBuffer());
        // Names are gathered and compared as a set afterwards, so one failure shows all
        // unregistered elements together. The comparison is exact: it also fails when one of the
        // expected names is no longer carried.
        if (elements.count(label) == 0)
            carried.insert(narrow(it->second->getProperty(L"name")));
    }
    // The two labels the classes carry in another version than the register.
    EXPECT_EQ(carried, (std::set<std::string>{"DataStreamNumber", "LinkedTimecodeTrackID"}));
    for (auto it = dictionary->localTag2ULBegin(); it != dictionary->localTag2ULEnd(); ++it)
    {
        std::string const label = CorpusWalk::dotted(it->second.rawBuffer());
        auto const registered = registeredTags.find(label);
        // Has to stop the test on a miss, since the next line reads through the iterator.
        ASSERT_NE(registered, registeredTags.end()) << label;
        EXPECT_EQ(tagNumber(it->first), registered->second) << label;
    }
}

} // namespace
