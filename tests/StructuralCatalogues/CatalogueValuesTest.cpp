// The bytes of every catalogue value: the set keys and property labels against
// the SMPTE Metadata Registers themselves; the values the registers do not
// hold against bytes written out here from the SMPTE layouts; and the shape
// every value of a catalogue shares.

#include "Catalogues.h"
#include "CorpusWalk.h"
#include "Registers.h"
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Metadata::Structural;
using Catalogues::KeyEntry;
using Catalogues::LabelEntry;

namespace
{

using CorpusWalk::dotted;

// Works for keys, labels and UMIDs alike, since it needs only rawBuffer() and size(). The
// two-argument call goes to CorpusWalk's dotted, which the using-declaration above makes an
// overload here.
template <class T>
std::string dotted(T const& value)
{
    return dotted(value.rawBuffer(), value.size());
}

// A non-template overload wins over the template above for a Bytes16, so register bytes and
// catalogue values end up as the same kind of text and can be compared as strings.
std::string dotted(Registers::Bytes16 const& bytes) { return dotted(bytes.data(), bytes.size()); }

// ------------------------------------------------------------ the registers

// The labels the classes carry with another version byte than the register's
// (byte 7 is 0x11 where the register has 0x0c).
char const* const carriedVersions[] = {"linkedTimecodeTrackID", "smpte337mDataStreamNumber"};

TEST(StructuralCatalogueValues, EveryPropertyLabelIsARegisteredElement)
{
    // The skip returns from the test, so a machine without the register files reports it as
    // skipped rather than failed.
    if (!Registers::available())
        GTEST_SKIP() << "no registers at " << Registers::directory();
    std::set<std::string> registered;
    for (Registers::Entry const& element : Registers::read("Elements.xml"))
        registered.insert(dotted(Registers::bytes(element.field("UL"))));

    // The size is asserted before labels[0] is read, so an empty table stops the test instead of
    // being indexed.
    std::vector<LabelEntry> const& labels = Catalogues::propertyLabels();
    ASSERT_EQ(labels.size(), 226u);
    EXPECT_STREQ(labels[0].name, "null");
    std::set<std::string> seen;
    // Starts at 1 because entry 0 is the all-zero null label, which is not looked up in the
    // registers.
    for (std::size_t i = 1; i < labels.size(); ++i)
    {
        SCOPED_TRACE(labels[i].name);
        std::string text = dotted(labels[i].get());
        // Uniqueness is checked on the bytes as the class carries them, before the version byte
        // may be rewritten below.
        EXPECT_TRUE(seen.insert(text).second) << "two functions of one label";
        bool const carried = std::find_if(std::begin(carriedVersions), std::end(carriedVersions), [&](char const* name) {
                                 return std::strcmp(name, labels[i].name) == 0;
                             }) != std::end(carriedVersions);
        if (carried)
        {
            // In dotted text byte n starts at character 3n, so byte 7 is at 21 and two characters
            // long. A label reading "...01.01.11..." there must carry 11 first, and only then is
            // it turned into "...01.01.0c..." for the lookup.
            EXPECT_EQ(text.substr(21, 2), "11");
            text.replace(21, 2, "0c");
        }
        EXPECT_EQ(registered.count(text), 1u) << text << " is no registered element";
    }
}

TEST(StructuralCatalogueValues, EveryClassKeyIsARegisteredGroupAsALocalSet)
{
    if (!Registers::available())
        GTEST_SKIP() << "no registers at " << Registers::directory();
    std::set<std::string> registered;
    for (Registers::Entry const& group : Registers::read("Groups.xml"))
        registered.insert(dotted(Registers::setKey(group.field("UL"))));

    std::vector<KeyEntry> const& keys = Catalogues::keys();
    // Fixes the table length before the loop indexes it up to 39; the four keys after the class
    // keys sit at 38 to 41.
    ASSERT_EQ(keys.size(), 42u);
    // The 38 class keys and the two cryptographic ones; the P2 keys are no
    // registered groups.
    for (std::size_t i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(keys[i].name);
        std::string const text = dotted(keys[i].get());
        // Six bytes take 6 * 3 - 1 = 17 characters, so this compares bytes 0 to 5, ending with the
        // 53 of a local set.
        EXPECT_EQ(text.substr(0, 17), "06.0e.2b.34.02.53");
        EXPECT_EQ(registered.count(text), 1u) << text << " is no registered group";
    }
}

// A DM segment's framework and a cryptographic framework's context name the
// cryptographic classes.
TEST(StructuralCatalogueValues, CryptographicKeysAreTheDictionarysReferenceTargets)
{
    // Answers whether the dictionary lets the given reference property point at a set with the
    // given key. A property the dictionary doesn't find and one that is no reference element both
    // end as a null cast result, and so as false.
    auto holds = [](Types::UniversalLabel const& property, KLV::Key const& key) {
        auto const* element = dynamic_cast<MetaMetadata::MetaReferenceElement const*>(
            MetaMetadata::standardDictionary()->findMetaElement(property));
        if (element == nullptr)
            return false;
        std::vector<KLV::Key> const targets = element->allowedMetadataSets();
        return std::find(targets.begin(), targets.end(), key) != targets.end();
    };
    EXPECT_TRUE(holds(StructuralMetadataULs::dmFramework(), StructuralMetadataKeys::cryptographicFramework()));
    EXPECT_TRUE(holds(StructuralMetadataULs::contextHolder(), StructuralMetadataKeys::cryptographicContext()));
}

// ----------------------------------------- values the dictionary does not hold

struct Expected
{
    // Must equal the entry's name in the catalogue table, character for character.
    char const* name;
    // Lower-case hex with dots between the bytes, the form dotted() is compared against.
    char const* bytes;
};

// The four keys no structural class uses.
Expected const otherKeys[] = {
    {"cryptographicFramework", "06.0e.2b.34.02.53.01.01.0d.01.04.01.02.01.00.00"},
    {"cryptographicContext", "06.0e.2b.34.02.53.01.01.0d.01.04.01.02.02.00.00"},
    {"p2_static_framework", "06.0e.2b.34.01.01.01.09.0e.0e.01.01.11.01.01.00"},
    {"p2_event_framework", "06.0e.2b.34.01.01.01.09.0e.0e.01.01.11.01.02.00"},
};

// SMPTE RP 224 data definitions: 06.0e.2b.34.04.01.01, the version, then
// 01.03.02, the group (01 time code and descriptive metadata, 02 essence,
// 03 other data) and the kind.
Expected const dataDefinitions[] = {
    {"picture", "06.0e.2b.34.04.01.01.01.01.03.02.02.01.00.00.00"},
    {"audio", "06.0e.2b.34.04.01.01.01.01.03.02.02.02.00.00.00"},
    {"data", "06.0e.2b.34.04.01.01.01.01.03.02.02.03.00.00.00"},
    {"descriptiveMetadata", "06.0e.2b.34.04.01.01.01.01.03.02.01.10.00.00.00"},
    {"timecode12MInactive", "06.0e.2b.34.04.01.01.01.01.03.02.01.01.00.00.00"},
    {"timecode12MActive", "06.0e.2b.34.04.01.01.01.01.03.02.01.02.00.00.00"},
    {"timecode309M", "06.0e.2b.34.04.01.01.01.01.03.02.01.03.00.00.00"},
    {"auxiliaryData", "06.0e.2b.34.04.01.01.05.01.03.02.03.01.00.00.00"},
    {"parsedText", "06.0e.2b.34.04.01.01.07.01.03.02.03.02.00.00.00"},
};

// Kept in the order of Catalogues::indexTableLabels(), because expectAll pairs the two tables by
// position and not by name. The eighth byte is the version and differs between entries, for
// example 05 for indexEditRate and 0e for singleIndexLocation.
Expected const indexTableLabels[] = {
    {"indexEditRate", "06.0e.2b.34.01.01.01.05.05.30.04.06.00.00.00.00"},
    {"indexStartPosition", "06.0e.2b.34.01.01.01.05.07.02.01.03.01.0a.00.00"},
    {"indexDuration", "06.0e.2b.34.01.01.01.05.07.02.02.01.01.02.00.00"},
    {"editUnitByteCount", "06.0e.2b.34.01.01.01.04.04.06.02.01.00.00.00.00"},
    {"sliceCount", "06.0e.2b.34.01.01.01.04.04.04.04.01.01.00.00.00"},
    {"positionTableCount", "06.0e.2b.34.01.01.01.05.04.04.04.01.07.00.00.00"},
    {"deltaEntryArray", "06.0e.2b.34.01.01.01.05.04.04.04.01.06.00.00.00"},
    {"indexEntryArray", "06.0e.2b.34.01.01.01.05.04.04.04.02.05.00.00.00"},
    {"singleIndexLocation", "06.0e.2b.34.01.01.01.0e.04.04.05.01.00.00.00.00"},
    {"singleEssenceLocation", "06.0e.2b.34.01.01.01.0e.04.06.02.06.00.00.00.00"},
    {"forwardIndexDirection", "06.0e.2b.34.01.01.01.0e.04.04.05.02.00.00.00.00"},
};

// Compares a catalogue table from index first to its end with an expected table. N is deduced from
// the array, so a row added to the expected table changes the required size by itself. It returns
// void because ASSERT_EQ needs that.
template <class T, std::size_t N>
void expectAll(std::vector<Catalogues::Entry<T>> const& entries, Expected const (&expected)[N], std::size_t first)
{
    // Requires that the expected rows reach exactly to the end of the catalogue, which also keeps
    // first + i in range. For the keys that is 38 + 4 = 42.
    ASSERT_EQ(entries.size(), first + N);
    for (std::size_t i = 0; i < N; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(entries[first + i].name, expected[i].name);
        // The left side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(dotted(entries[first + i].get()), expected[i].bytes);
    }
}

TEST(StructuralCatalogueValues, KeysNoClassUses)
{
    // 38 skips the class keys, which the tests on registers and shapes cover.
    expectAll(Catalogues::keys(), otherKeys, 38);
    // The cryptographic ones are descriptive-metadata local sets, the P2 ones
    // private (class 14) labels.
    EXPECT_TRUE(KLV::isDescriptiveMetadataSet(StructuralMetadataKeys::cryptographicFramework()));
    EXPECT_TRUE(KLV::isDescriptiveMetadataSet(StructuralMetadataKeys::cryptographicContext()));
    // The ninth byte of both P2 keys is 0e, which is 14 and gives the class.
    EXPECT_TRUE(KLV::isClass14(StructuralMetadataKeys::p2_static_framework()));
    EXPECT_TRUE(KLV::isClass14(StructuralMetadataKeys::p2_event_framework()));
}

// With an offset of 0 the nine expected rows have to be the whole catalogue, so a new definition
// needs a row here too.
TEST(StructuralCatalogueValues, DataDefinitions) { expectAll(Catalogues::dataDefinitions(), dataDefinitions, 0); }

TEST(StructuralCatalogueValues, IndexTableLabels) { expectAll(Catalogues::indexTableLabels(), indexTableLabels, 0); }

TEST(StructuralCatalogueValues, MultipleWrapping)
{
    EXPECT_EQ(dotted(Wrappings::multipleWrapping()), "06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00");
}

TEST(StructuralCatalogueValues, NullUMIDsAreAllZero)
{
    Types::UMID32 const& basic = DistiguishedValue::nullUMID32();
    Types::UMID64 const& extended = NullValues::nullUMID64();
    // The sizes are asserted first because the comparisons below read 32 and 64 bytes from the
    // buffers.
    ASSERT_EQ(basic.size(), 32u);
    ASSERT_EQ(extended.size(), 64u);
    unsigned char const zeros[64] = {};
    EXPECT_EQ(std::memcmp(basic.rawBuffer(), zeros, 32), 0);
    EXPECT_EQ(std::memcmp(extended.rawBuffer(), zeros, 64), 0);
    EXPECT_TRUE(basic == Types::UMID32(zeros));
    unsigned char one[32] = {};
    // Only the last byte differs, so an equality that stopped before byte 31 would be caught.
    one[31] = 1;
    EXPECT_FALSE(basic == Types::UMID32(one));
}

// ------------------------------------------------------------- their shapes

TEST(StructuralCatalogueValues, ClassKeysAreStructuralLocalSetsWithTwoByteTagsAndLengths)
{
    // The loop pins bytes 0 to 13 and byte 15 to fixed values, which leaves byte 14 as the one
    // place where class keys can differ. Collecting that single byte is therefore enough to prove
    // the 38 keys distinct.
    std::set<unsigned char> lastBytes;
    for (std::size_t i = 0; i < 38; ++i)
    {
        KeyEntry const& entry = Catalogues::keys()[i];
        SCOPED_TRACE(entry.name);
        KLV::Key const& key = entry.get();
        EXPECT_TRUE(KLV::isStructuralMetadataSet(key));
        EXPECT_TRUE(KLV::isMXFDefaultLocalSet(key));
        EXPECT_EQ(key.localTagFieldLength(), 2);
        EXPECT_EQ(key.lengthFieldLength(), 2);
        EXPECT_EQ(dotted(key.rawBuffer(), 14), "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01");
        EXPECT_EQ(key[15], 0x00);
        EXPECT_TRUE(lastBytes.insert(key[14]).second) << "two classes share one key";
    }
}

TEST(StructuralCatalogueValues, LabelsAreDictionaryLabelsAndDistinct)
{
    // One set is carried through all the tables below, so a label repeated in a different
    // catalogue fails as well as one repeated within its own.
    std::set<std::string> seen;
    for (LabelEntry const& entry : Catalogues::propertyLabels())
    {
        SCOPED_TRACE(entry.name);
        std::string const text = dotted(entry.get());
        EXPECT_TRUE(seen.insert(text).second) << "two properties share one label";
        if (std::string(entry.name) != "null")
        {
            // Twenty characters are bytes 0 to 6. The comparison stops before byte 7, the version,
            // which varies from label to label. The null label has no such prefix and is left out,
            // though it still takes part in the uniqueness check.
            EXPECT_EQ(text.substr(0, 20), "06.0e.2b.34.01.01.01");
        }
    }
    for (auto const* table : {&Catalogues::dataDefinitions(), &Catalogues::indexTableLabels()})
        for (LabelEntry const& entry : *table)
            EXPECT_TRUE(seen.insert(dotted(entry.get())).second) << entry.name;
    EXPECT_TRUE(seen.insert(dotted(Wrappings::multipleWrapping())).second);
}

TEST(StructuralCatalogueValues, NullLabelIsSixteenZerosAndNoOtherLabel)
{
    unsigned char const zeros[16] = {};
    Types::UniversalLabel const& null = StructuralMetadataULs::null();
    EXPECT_TRUE(null == Types::UniversalLabel(zeros));
    // The null entry is recognised by its address, which works because its function returns the
    // same object on each call. Any other entry that held sixteen zeros would still be compared,
    // and fail.
    for (LabelEntry const& entry : Catalogues::propertyLabels())
        if (&entry.get() != &null)
        {
            EXPECT_TRUE(entry.get() != null) << entry.name;
        }
}

TEST(StructuralCatalogueValues, SourceClipAndDMSourceClipDiffer)
{
    // The two keys differ in byte 14 alone, 45 against 11, so the checks below pin that byte on
    // each side.
    EXPECT_TRUE(StructuralMetadataKeys::dmSourceClip() != StructuralMetadataKeys::sourceClip());
    EXPECT_EQ(StructuralMetadataKeys::dmSourceClip()[14], 0x45);
    EXPECT_EQ(StructuralMetadataKeys::sourceClip()[14], 0x11);
}

TEST(StructuralCatalogueValues, TheThreeTimecodeDefinitionsDiffer)
{
    Types::UniversalLabel const& inactive = DataDefinitionULs::timecode12MInactive();
    Types::UniversalLabel const& active = DataDefinitionULs::timecode12MActive();
    Types::UniversalLabel const& s309 = DataDefinitionULs::timecode309M();
    // Being unequal does not carry over from one pair to the next, so all three pairs are
    // compared. The values differ in byte 12, which is 01, 02 and 03.
    EXPECT_TRUE(inactive != active);
    EXPECT_TRUE(inactive != s309);
    EXPECT_TRUE(active != s309);
}

} // namespace
