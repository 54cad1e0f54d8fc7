// The bytes of every catalogue value: the set keys and property labels against
// the structural test dictionary, a transcription of the same values made
// apart from the catalogues, compared by name; the values that dictionary
// lacks against bytes written out here from the SMPTE layouts; and the shape
// every value of a catalogue shares.

#include "Catalogues.h"
#include "CorpusWalk.h"
#include "StructuralDictionary.h"

#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>

#include <gtest/gtest.h>

#include <cstring>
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

template <class T>
std::string dotted(T const& value)
{
    return dotted(value.rawBuffer(), value.size());
}

std::string dotted(StructuralDictionary::Bytes16 const& bytes) { return dotted(bytes.data(), bytes.size()); }

// ------------------------------------------------------- the test dictionary

TEST(StructuralCatalogueValues, EveryPropertyLabelIsTheDictionarysLabelOfTheSameName)
{
    std::vector<LabelEntry> const& labels = Catalogues::propertyLabels();
    ASSERT_EQ(labels.size(), 226u);
    std::set<std::string> compared;
    for (StructuralDictionary::PropertyRow const& row : StructuralDictionary::properties())
    {
        SCOPED_TRACE(row.function);
        LabelEntry const* entry = Catalogues::find(labels, row.function);
        ASSERT_NE(entry, nullptr) << "the catalogue has no label of this name";
        EXPECT_EQ(dotted(entry->get()), dotted(row.label));
        EXPECT_TRUE(compared.insert(row.function).second) << "two dictionary rows of one name";
    }
    // The dictionary has every label but the no-label value, in the same order.
    EXPECT_EQ(compared.size(), StructuralDictionary::propertyCount);
    EXPECT_EQ(compared.size() + 1, labels.size());
    EXPECT_EQ(compared.count("null"), 0u);
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_STREQ(labels[i].name, StructuralDictionary::properties()[i - 1].function);
}

TEST(StructuralCatalogueValues, EveryClassKeyIsTheDictionarysKeyOfTheSameName)
{
    std::vector<KeyEntry> const& keys = Catalogues::keys();
    ASSERT_EQ(keys.size(), 42u);
    std::set<std::string> compared;
    for (StructuralDictionary::SetClassRow const& row : StructuralDictionary::setClasses())
    {
        SCOPED_TRACE(row.function);
        KeyEntry const* entry = Catalogues::find(keys, row.function);
        ASSERT_NE(entry, nullptr) << "the catalogue has no key of this name";
        EXPECT_EQ(dotted(entry->get()), dotted(row.key));
        compared.insert(row.function);
    }
    EXPECT_EQ(compared.size(), StructuralDictionary::setClassCount);
    // The 38 class keys come first, in the dictionary's order.
    for (std::size_t i = 0; i < StructuralDictionary::setClassCount; ++i)
        EXPECT_STREQ(keys[i].name, StructuralDictionary::setClasses()[i].function);
}

// The two cryptographic keys are no class of the dictionary, but it names them
// as what a DM segment's framework and a cryptographic framework's context
// may refer to.
TEST(StructuralCatalogueValues, CryptographicKeysAreTheDictionarysReferenceTargets)
{
    using StructuralDictionary::Property;
    auto holds = [](Property property, KLV::Key const& key) {
        for (StructuralDictionary::Bytes16 const& target : StructuralDictionary::row(property).outsideTargets)
            if (dotted(target) == dotted(key))
                return true;
        return false;
    };
    EXPECT_TRUE(holds(Property::dmFramework, StructuralMetadataKeys::cryptographicFramework()));
    EXPECT_TRUE(holds(Property::contextHolder, StructuralMetadataKeys::cryptographicContext()));
}

// ----------------------------------------- values the dictionary does not hold

struct Expected
{
    char const* name;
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

template <class T, std::size_t N>
void expectAll(std::vector<Catalogues::Entry<T>> const& entries, Expected const (&expected)[N], std::size_t first)
{
    ASSERT_EQ(entries.size(), first + N);
    for (std::size_t i = 0; i < N; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(entries[first + i].name, expected[i].name);
        EXPECT_EQ(dotted(entries[first + i].get()), expected[i].bytes);
    }
}

TEST(StructuralCatalogueValues, KeysNoClassUses)
{
    expectAll(Catalogues::keys(), otherKeys, 38);
    // The cryptographic ones are descriptive-metadata local sets, the P2 ones
    // private (class 14) labels.
    EXPECT_TRUE(KLV::isDescriptiveMetadataSet(StructuralMetadataKeys::cryptographicFramework()));
    EXPECT_TRUE(KLV::isDescriptiveMetadataSet(StructuralMetadataKeys::cryptographicContext()));
    EXPECT_TRUE(KLV::isClass14(StructuralMetadataKeys::p2_static_framework()));
    EXPECT_TRUE(KLV::isClass14(StructuralMetadataKeys::p2_event_framework()));
}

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
    ASSERT_EQ(basic.size(), 32u);
    ASSERT_EQ(extended.size(), 64u);
    unsigned char const zeros[64] = {};
    EXPECT_EQ(std::memcmp(basic.rawBuffer(), zeros, 32), 0);
    EXPECT_EQ(std::memcmp(extended.rawBuffer(), zeros, 64), 0);
    EXPECT_TRUE(basic == Types::UMID32(zeros));
    unsigned char one[32] = {};
    one[31] = 1;
    EXPECT_FALSE(basic == Types::UMID32(one));
}

// ------------------------------------------------------------- their shapes

TEST(StructuralCatalogueValues, ClassKeysAreStructuralLocalSetsWithTwoByteTagsAndLengths)
{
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
    std::set<std::string> seen;
    for (LabelEntry const& entry : Catalogues::propertyLabels())
    {
        SCOPED_TRACE(entry.name);
        std::string const text = dotted(entry.get());
        EXPECT_TRUE(seen.insert(text).second) << "two properties share one label";
        if (std::string(entry.name) != "null")
        {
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
    for (LabelEntry const& entry : Catalogues::propertyLabels())
        if (&entry.get() != &null)
        {
            EXPECT_TRUE(entry.get() != null) << entry.name;
        }
}

TEST(StructuralCatalogueValues, SourceClipAndDMSourceClipDiffer)
{
    EXPECT_TRUE(StructuralMetadataKeys::dmSourceClip() != StructuralMetadataKeys::sourceClip());
    EXPECT_EQ(StructuralMetadataKeys::dmSourceClip()[14], 0x45);
    EXPECT_EQ(StructuralMetadataKeys::sourceClip()[14], 0x11);
}

TEST(StructuralCatalogueValues, TheThreeTimecodeDefinitionsDiffer)
{
    Types::UniversalLabel const& inactive = DataDefinitionULs::timecode12MInactive();
    Types::UniversalLabel const& active = DataDefinitionULs::timecode12MActive();
    Types::UniversalLabel const& s309 = DataDefinitionULs::timecode309M();
    EXPECT_TRUE(inactive != active);
    EXPECT_TRUE(inactive != s309);
    EXPECT_TRUE(active != s309);
}

} // namespace
