// Local tags to labels and back: strict and lenient resolution against the
// primer and the meta-dictionary, and the tags handed out for new labels.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace Kavrel
{
namespace Types
{
// Failures show tags and labels in their text form.
inline void PrintTo(LocalTag const& tag, std::ostream* os)
{
    std::wstring const text = tag.toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    *os << std::string(text.begin(), text.end());
}
inline void PrintTo(UniversalLabel const& label, std::ostream* os)
{
    std::wstring const text = label.toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    *os << std::string(text.begin(), text.end());
}
} // namespace Types
} // namespace Kavrel

namespace
{

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;
using ByteFixtures::messageOf;

Types::LocalTag tag(unsigned int value)
{
    unsigned char const bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return Types::LocalTag(bytes);
}

/// A label of the private test range, told apart by n.
Types::UniversalLabel label(unsigned int n)
{
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x0e, 0x7e, 0, 0, 0, 0, 0, 0};
    bytes[12] = static_cast<unsigned char>(n >> 24);
    bytes[13] = static_cast<unsigned char>(n >> 16);
    bytes[14] = static_cast<unsigned char>(n >> 8);
    bytes[15] = static_cast<unsigned char>(n);
    return Types::UniversalLabel(bytes);
}

std::string text(Types::LocalTag const& t)
{
    std::wstring const wide = t.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return std::string(wide.begin(), wide.end());
}

// Labels 1 to 99 have static tags in the meta-dictionary; labels from 1000 up
// have none.
Types::UniversalLabel const SUMMARY = label(1);   // 3c.0a
Types::UniversalLabel const LOW = label(2);       // 00.05
Types::UniversalLabel const RESERVED = label(3);  // 80.01, a dynamic-range tag assigned statically
Types::UniversalLabel const FOREIGN = label(500); // a label the primer pairs with 3c.0a instead

class PartitionDictionaryTest : public ::testing::Test
{
protected:
    PartitionDictionaryTest() : meta_(new MM::Dictionary())
    {
        meta_->add(tag(0x3c0a), SUMMARY);
        meta_->add(tag(0x0005), LOW);
        meta_->add(tag(0x8001), RESERVED);
    }

    /// A partition dictionary over a primer holding the (tag, label) pairs.
    std::unique_ptr<Md::PartitionDictionary> make(
        std::initializer_list<std::pair<unsigned int, Types::UniversalLabel>> entries = {})
    {
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        for (auto const& entry : entries)
            primer->add(tag(entry.first), entry.second);
        return std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(meta_, std::move(primer)));
    }

    Templates::SharedPtr<MM::Dictionary> meta_;
};

TEST_F(PartitionDictionaryTest, NewLabelsGetDynamicTagsInOrder)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make();
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(1000)));
    // 80.01 is the meta-dictionary's, though in the dynamic range.
    EXPECT_EQ(tag(0x8002), *dictionary->findOrGenerate(label(1001)));
    // 80.03 to 80.ff.
    for (unsigned int n = 2; n < 255; ++n)
        dictionary->findOrGenerate(label(1000 + n));
    EXPECT_EQ(tag(0x80ff), *dictionary->find(label(1254)));
    EXPECT_EQ(tag(0x8100), *dictionary->findOrGenerate(label(2000)));
    // A label asked for again keeps its tag, and the counter does not move.
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(1000)));
    EXPECT_EQ(tag(0x8101), *dictionary->findOrGenerate(label(2001)));

    EXPECT_EQ(tag(0x8002), *dictionary->find(label(1001)));
    EXPECT_EQ(label(1001), *dictionary->primer().find(tag(0x8002)));
    EXPECT_EQ(label(2001), *dictionary->find(tag(0x8101), true));
}

TEST_F(PartitionDictionaryTest, TagsThePrimerHoldsAreSkipped)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make({{0x8000, label(900)}, {0x8002, label(901)}});
    EXPECT_EQ(tag(0x8003), *dictionary->findOrGenerate(label(1000)));
    EXPECT_EQ(tag(0x8004), *dictionary->findOrGenerate(label(1001)));
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(900)));

    // 80.01 is skipped for the meta-dictionary; a primer without it:
    meta_.reset(new MM::Dictionary());
    dictionary = make({{0x8000, label(900)}, {0x8002, label(901)}});
    EXPECT_EQ(tag(0x8001), *dictionary->findOrGenerate(label(1000)));
    EXPECT_EQ(tag(0x8003), *dictionary->findOrGenerate(label(1001)));
}

TEST_F(PartitionDictionaryTest, StaticTagsComeFromTheMetaDictionary)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make();
    Types::LocalTag const* summary = dictionary->findOrGenerate(SUMMARY);
    EXPECT_EQ(tag(0x3c0a), *summary);
    EXPECT_EQ(summary, dictionary->find(SUMMARY));
    EXPECT_EQ(tag(0x0005), *dictionary->findOrGenerate(LOW));
    EXPECT_EQ(2u, dictionary->primer().count());
    // The dynamic counter did not move.
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(1000)));
}

TEST_F(PartitionDictionaryTest, AStaticTagThePrimerGivesToAnotherLabelIsNotHandedOut)
{
    // The primer read from a file pairs 3c.0a with another label: handing
    // 3c.0a to SUMMARY would leave SUMMARY without a tag in the primer (the
    // pair is kept only as a duplicate) and what is written under it would
    // read back as the other label.
    std::unique_ptr<Md::PartitionDictionary> dictionary = make({{0x3c0a, FOREIGN}});
    Types::LocalTag const* given = dictionary->findOrGenerate(SUMMARY);
    EXPECT_EQ(tag(0x8000), *given);
    EXPECT_EQ(given, dictionary->find(SUMMARY));
    EXPECT_EQ(SUMMARY, *dictionary->find(tag(0x8000), true));
    EXPECT_EQ(FOREIGN, *dictionary->primer().find(tag(0x3c0a)));
    EXPECT_EQ(0u, dictionary->primer().countDuplicates());
}

TEST_F(PartitionDictionaryTest, ALabelThePrimerGivesTheNullTagGetsATagThatReadsBack)
{
    // A damaged primer pairs 00.00 with labels: an item written under it
    // would read back as an invalid tag, not as the label.
    std::unique_ptr<Md::PartitionDictionary> dictionary = make({{0x0000, SUMMARY}});
    EXPECT_EQ(L"No LocalTag defined for this UniversalLabel",
              messageOf<Exceptions::LocalTagNotFound>([&] { dictionary->find(SUMMARY); }));
    EXPECT_EQ(tag(0x3c0a), *dictionary->findOrGenerate(SUMMARY));
    EXPECT_EQ(tag(0x3c0a), *dictionary->find(SUMMARY));
    EXPECT_EQ(SUMMARY, *dictionary->find(tag(0x3c0a), true));
    EXPECT_EQ(nullptr, dictionary->primer().find(tag(0x0000)));

    dictionary = make({{0x0000, label(900)}});
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(900)));
    EXPECT_EQ(tag(0x8000), *dictionary->find(label(900)));
    EXPECT_EQ(1u, dictionary->primer().count());
}

TEST_F(PartitionDictionaryTest, TheDynamicRangeRunsOut)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make();
    // 0x8000 tags, one of which (80.01) the meta-dictionary keeps.
    for (unsigned int n = 0; n < 0x7fff; ++n)
        dictionary->findOrGenerate(label(1000 + n));
    EXPECT_EQ(tag(0xffff), *dictionary->find(label(1000 + 0x7ffe)));
    unsigned int const count = dictionary->primer().count();

    EXPECT_EQ(L"All LocalTags are used",
              messageOf<Exceptions::InvalidLocalTag>([&] { dictionary->findOrGenerate(label(100000)); }));
    EXPECT_EQ(count, dictionary->primer().count());
    EXPECT_EQ(L"All LocalTags are used",
              messageOf<Exceptions::InvalidLocalTag>([&] { dictionary->findOrGenerate(label(100001)); }));
    // Labels with tags still resolve, static tags are still given.
    EXPECT_EQ(tag(0x8000), *dictionary->findOrGenerate(label(1000)));
    EXPECT_EQ(tag(0x3c0a), *dictionary->findOrGenerate(SUMMARY));
    // With the range used up, a static tag taken by another label leaves
    // nothing to hand out.
    std::unique_ptr<Md::PartitionDictionary> full = make({{0x0005, FOREIGN}});
    for (unsigned int n = 0; n < 0x7fff; ++n)
        full->findOrGenerate(label(1000 + n));
    EXPECT_EQ(L"All LocalTags are used",
              messageOf<Exceptions::InvalidLocalTag>([&] { full->findOrGenerate(LOW); }));
    EXPECT_EQ(nullptr, full->primer().find(LOW));
}

TEST_F(PartitionDictionaryTest, ALabelWithoutATagIsNotFound)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make({{0x8000, label(900)}});
    // The meta-dictionary's static tag is not enough: the primer must hold it.
    EXPECT_EQ(L"No LocalTag defined for this UniversalLabel",
              messageOf<Exceptions::LocalTagNotFound>([&] { dictionary->find(SUMMARY); }));
    EXPECT_EQ(tag(0x8000), *dictionary->find(label(900)));
}

TEST_F(PartitionDictionaryTest, TagsResolveStrictlyAndLeniently)
{
    enum Outcome
    {
        PRIMER,     // the primer's label
        DICTIONARY, // the meta-dictionary's label
        INVALID,
        NOT_IN_PRIMER,
        NOT_IN_EITHER,
        NO_STATIC
    };
    struct Case
    {
        char const* what;
        unsigned int tag;
        bool strict;
        Outcome outcome;
    };
    // The primer: 3c.0a as the meta-dictionary has it, 3c.0b and 00.07 that
    // the meta-dictionary lacks, and 80.00. The meta-dictionary has 00.05
    // and 80.01, which the primer lacks.
    Case const cases[] = {
        {"00.00 strict", 0x0000, true, INVALID},
        {"00.00 lenient", 0x0000, false, INVALID},
        {"static, agreeing, strict", 0x3c0a, true, DICTIONARY},
        {"static, agreeing, lenient", 0x3c0a, false, PRIMER},
        {"static, not in the primer, strict", 0x3c0d, true, NOT_IN_PRIMER},
        {"static in the primer, meta-dictionary lacks it, strict", 0x3c0b, true, NO_STATIC},
        {"static in the primer, meta-dictionary lacks it, lenient", 0x3c0b, false, PRIMER},
        {"static, neither has it, lenient", 0x3c0d, false, NO_STATIC},
        {"below 01.00 in the primer, strict", 0x0007, true, PRIMER},
        {"below 01.00 absent, lenient, meta-dictionary has it", 0x0005, false, DICTIONARY},
        {"below 01.00 absent, lenient, neither has it", 0x0009, false, NO_STATIC},
        {"dynamic in the primer, strict", 0x8000, true, PRIMER},
        {"dynamic in the primer, lenient", 0x8000, false, PRIMER},
        {"dynamic absent, strict", 0x8003, true, NOT_IN_PRIMER},
        {"dynamic absent, lenient", 0x8003, false, NOT_IN_EITHER},
        {"dynamic absent, assigned statically, lenient", 0x8001, false, NOT_IN_EITHER},
    };
    std::unique_ptr<Md::PartitionDictionary> dictionary =
        make({{0x3c0a, SUMMARY}, {0x3c0b, label(700)}, {0x0007, label(701)}, {0x8000, label(702)}});
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Types::LocalTag const t = tag(c.tag);
        auto resolve = [&] { dictionary->find(t, c.strict); };
        switch (c.outcome)
        {
        case PRIMER:
            EXPECT_EQ(dictionary->primer().find(t), dictionary->find(t, c.strict));
            break;
        case DICTIONARY:
            EXPECT_EQ(meta_->find(t), dictionary->find(t, c.strict));
            break;
        case INVALID:
            EXPECT_EQ(L"Invalid Local Tag '00.00'", messageOf<Exceptions::InvalidLocalTag>(resolve));
            break;
        case NOT_IN_PRIMER:
            EXPECT_EQ(ByteFixtures::widen("Could not resolve local tag " + text(t) +
                                          " to Universal Label using primer."),
                      messageOf<Exceptions::NotFoundInPrimer>(resolve));
            break;
        case NOT_IN_EITHER:
            EXPECT_EQ(ByteFixtures::widen("Could not resolve local tag " + text(t) +
                                          " to Universal Label using either primer and the dictionary."),
                      messageOf<Exceptions::NotFoundInPrimer>(resolve));
            break;
        case NO_STATIC:
            EXPECT_EQ(ByteFixtures::widen("Dictionary does not contain static Local Tag " + text(t)),
                      messageOf<Exceptions::LocalTagNotFound>(resolve));
            break;
        }
    }
    EXPECT_EQ("3c.0a", text(tag(0x3c0a)));
    EXPECT_EQ(4u, dictionary->primer().count());
}

TEST_F(PartitionDictionaryTest, APrimerThatRedefinesAStaticTag)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make({{0x3c0a, FOREIGN}, {0x0005, FOREIGN}});
    EXPECT_EQ(L"Primer redefines a static assigned tag!",
              messageOf<Exceptions::UniversalLabelCollision>([&] { dictionary->find(tag(0x3c0a), true); }));
    // Lenient resolution lets the primer win.
    EXPECT_EQ(FOREIGN, *dictionary->find(tag(0x3c0a), false));
    // Below 01.00 strict resolution trusts the primer alone.
    EXPECT_EQ(FOREIGN, *dictionary->find(tag(0x0005), true));
}

TEST_F(PartitionDictionaryTest, SharesTheMetaDictionary)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = make();
    EXPECT_EQ(meta_.get(), dictionary->dictionary().get());
    MM::Dictionary const* held = meta_.get();
    meta_.reset();
    // The partition dictionary keeps it alive.
    EXPECT_EQ(held, dictionary->dictionary().get());
    EXPECT_EQ(SUMMARY, *dictionary->dictionary()->find(tag(0x3c0a)));
}

} // namespace

TEST_F(PartitionDictionaryTest, ALargePrimerResolvesEveryEntryBothWays)
{
    // Past a thousand entries the dictionary reads its primer another way.
    for (unsigned int count : {1000u, 3000u})
    {
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        for (unsigned int n = 0; n < count; ++n)
            primer->add(tag(0x9000 + n), label(10000 + n));
        // A label under a second tag keeps its first.
        primer->add(tag(0xf000), label(10000));
        Md::PartitionDictionary dictionary(meta_, std::move(primer));
        for (unsigned int n = 0; n < count; ++n)
        {
            ASSERT_EQ(label(10000 + n), *dictionary.find(tag(0x9000 + n), true)) << count << " " << n;
            ASSERT_EQ(tag(0x9000 + n), *dictionary.find(label(10000 + n))) << count << " " << n;
        }
        EXPECT_EQ(label(10000), *dictionary.find(tag(0xf000), true));
        EXPECT_THROW(dictionary.find(tag(0x9000 + count), true), Exceptions::NotFoundInPrimer);
        EXPECT_EQ(tag(0x8000), *dictionary.findOrGenerate(label(1000)));
        EXPECT_EQ(label(1000), *dictionary.find(tag(0x8000), true));
    }
}

TEST_F(PartitionDictionaryTest, ADynamicTagReadWithoutAPrimerEntryIsNotHandedOut)
{
    // An item read under 80.00 and 80.02 that nothing resolves keeps those
    // tags when written back: no label may get them.
    std::unique_ptr<Md::PartitionDictionary> dictionary = make();
    EXPECT_THROW(dictionary->find(tag(0x8000), true), Exceptions::NotFoundInPrimer);
    EXPECT_THROW(dictionary->find(tag(0x8002), false), Exceptions::NotFoundInPrimer);
    EXPECT_EQ(tag(0x8003), *dictionary->findOrGenerate(label(1000)));
    EXPECT_EQ(tag(0x8004), *dictionary->findOrGenerate(label(1001)));
    // A static tag refused changes nothing.
    EXPECT_THROW(dictionary->find(tag(0x0007), false), Exceptions::LocalTagNotFound);
    EXPECT_EQ(tag(0x8005), *dictionary->findOrGenerate(label(1002)));
}
