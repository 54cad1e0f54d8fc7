// The DMS-1 set keys and property labels: their bytes against the published
// tables, their layout (local sets with 2-byte tags and lengths, dictionary
// labels), their distinctness, and their life as objects: ready for another
// file's static initialiser, the same object on every call, no allocation
// when asked for.

#include "DMS1Tables.h"

#include <Kavrel/Metadata/DMS1/DMS1Helpers.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include "AllocatedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace DMS1Tables;
namespace K = Kavrel;

namespace
{

// Spelled out here and not taken from the tables, so the checks that use it do not depend on the
// table rows being right.
unsigned char const clipFrameworkKey[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                            0x0d, 0x01, 0x04, 0x01, 0x01, 0x01, 0x02, 0x00};

// Reads a value while this file's statics are initialised, before the
// catalogues' own files are (the library is linked after the test's files).
struct EarlyReader
{
    // For the label only the address is kept, while the key's bytes are also copied. The copy
    // holds what was there at that moment; reading through the pointer later would show the
    // finished key even if it had been initialised too late.
    EarlyReader() : key(&DMS1MetadataKeys::clipFramework()), label(&DMS1MetadataULs::clipKind())
    {
        std::memcpy(keyBytes, key->rawBuffer(), 16);
    }
    K::KLV::Key const* key;
    K::Types::UniversalLabel const* label;
    unsigned char keyBytes[16];
};

// Being at namespace scope, it is constructed during static initialisation, ahead of the tests
// that look at it.
EarlyReader const early;

TEST(DMS1Catalogues, KeysHoldThePublishedBytes)
{
    // A fixed count makes a row dropped from the table fail here; the loop alone would pass over
    // it in silence.
    ASSERT_EQ(32u, keys().size());
    unsigned char const prefix[13] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x04, 0x01, 0x01};
    for (KeyRow const& row : keys())
    {
        SCOPED_TRACE(row.name);
        K::KLV::Key const& key = row.get();
        // Fatal, because the lines below read up to index 15.
        ASSERT_EQ(16u, key.size());
        EXPECT_EQ(0, std::memcmp(key.rawBuffer(), prefix, 13));
        // The row's name counts bytes from 1, the buffer from 0: bytes 14 and 15 are at indexes 13
        // and 14. For the clip framework they are 0x01 and 0x02.
        EXPECT_EQ(row.bytes14to15[0], key.rawBuffer()[13]);
        EXPECT_EQ(row.bytes14to15[1], key.rawBuffer()[14]);
        EXPECT_EQ(0x00, key.rawBuffer()[15]);
        // A structural local set: 2-byte tags and 2-byte lengths.
        EXPECT_EQ(2u, key.localTagFieldLength());
        EXPECT_EQ(2u, key.lengthFieldLength());
    }
    EXPECT_EQ(L"06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.01.00",
              DMS1MetadataKeys::productionFramework().toString(K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
    EXPECT_EQ(0, std::memcmp(DMS1MetadataKeys::clipFramework().rawBuffer(), clipFrameworkKey, 16));
}

TEST(DMS1Catalogues, LabelsHoldThePublishedBytes)
{
    ASSERT_EQ(193u, labels().size());
    // Only seven bytes are common to the labels. The eighth, at index 7, differs from row to row:
    // 0x05 for clipKind, 0x07 for frameworkExtendedTextLanguageCode.
    unsigned char const prefix[7] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01};
    for (LabelRow const& row : labels())
    {
        SCOPED_TRACE(row.name);
        K::Types::UniversalLabel const& label = row.get();
        EXPECT_EQ(0, std::memcmp(label.rawBuffer(), prefix, 7));
        EXPECT_EQ(row.version, label.rawBuffer()[7]);
        // Bytes 9 to 16 begin at offset 8; for clipKind they are 03 02 05 04 and four zeros.
        EXPECT_EQ(0, std::memcmp(label.rawBuffer() + 8, row.bytes9to16.data(), 8));
    }
    EXPECT_EQ(L"06.0e.2b.34.01.01.01.05.03.02.05.04.00.00.00.00",
              DMS1MetadataULs::clipKind().toString(K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
    EXPECT_EQ(L"06.0e.2b.34.01.01.01.07.03.01.01.02.02.13.00.00",
              DMS1MetadataULs::frameworkExtendedTextLanguageCode().toString(
                  K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

TEST(DMS1Catalogues, ValuesAreDistinctButOne)
{
    // insert reports false in second when an equal value is already in the set, so a duplicate is
    // named at the later of its two rows.
    std::set<K::KLV::Key> keySet;
    for (KeyRow const& row : keys())
        EXPECT_TRUE(keySet.insert(row.get()).second) << row.name;

    std::set<K::Types::UniversalLabel> labelSet;
    for (LabelRow const& row : labels())
    {
        // Its bytes equal those of geographicalCoordinate, so whichever of the two came second
        // would fail to insert.
        if (std::string(row.name) == "astronomicalBodyName")
            continue;
        EXPECT_TRUE(labelSet.insert(row.get()).second) << row.name;
    }
    // The one pair that shares its bytes, as two objects.
    EXPECT_EQ(DMS1MetadataULs::geographicalCoordinate(), DMS1MetadataULs::astronomicalBodyName());
    // Compares addresses, not values. The search for repeated addresses in the readiness test
    // relies on these being two objects.
    EXPECT_NE(&DMS1MetadataULs::geographicalCoordinate(), &DMS1MetadataULs::astronomicalBodyName());
    // Told apart by their last bytes.
    EXPECT_NE(DMS1MetadataULs::annotationParticipantSets(), DMS1MetadataULs::awardParticipantSets());
    EXPECT_EQ(0x01, DMS1MetadataULs::annotationParticipantSets().rawBuffer()[15]);
    EXPECT_EQ(0x03, DMS1MetadataULs::awardParticipantSets().rawBuffer()[15]);
    // Weak and strong person and location batches differ in byte 13.
    EXPECT_EQ(0x03, DMS1MetadataULs::personSetsWeak().rawBuffer()[12]);
    EXPECT_EQ(0x05, DMS1MetadataULs::personSetsStrong().rawBuffer()[12]);
    EXPECT_EQ(0x03, DMS1MetadataULs::locationSetsWeak().rawBuffer()[12]);
    EXPECT_EQ(0x05, DMS1MetadataULs::locationSetsStrong().rawBuffer()[12]);
}

// Collects addresses in table order, keys before labels, so the results of two calls can be
// compared element by element.
std::vector<void const*> everyValue()
{
    std::vector<void const*> values;
    for (KeyRow const& row : keys())
        values.push_back(&row.get());
    for (LabelRow const& row : labels())
        values.push_back(&row.get());
    return values;
}

TEST(DMS1Catalogues, ValuesAreObjectsReadyBeforeAnyCall)
{
    // Compares the copy made during static initialisation, then checks that the addresses seen at
    // that time are still the ones returned.
    EXPECT_EQ(0, std::memcmp(early.keyBytes, clipFrameworkKey, 16));
    EXPECT_EQ(early.key, &DMS1MetadataKeys::clipFramework());
    EXPECT_EQ(early.label, &DMS1MetadataULs::clipKind());
    std::vector<void const*> const first = everyValue();
    // The second pass calls each accessor again; an accessor that made a new object or returned
    // another one would change its entry.
    EXPECT_EQ(first, everyValue());
    std::vector<void const*> sorted = first;
    // Sorting puts equal addresses side by side, so adjacent_find reaches the end only if no two
    // accessors share an object.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
}

TEST(DMS1Catalogues, CallsDoNotAllocate)
{
    // Both tables are fetched before the first reading, so that anything allocated in building
    // them is not charged to the accessors.
    std::vector<KeyRow> const& keyRows = keys();
    std::vector<LabelRow> const& labelRows = labels();
    std::size_t const before = TestSupport::allocatedBytes();
    unsigned long checksum = 0;
    // With 32 keys and 193 labels this makes 225,000 calls, so even a small allocation per call
    // would show clearly.
    for (int round = 0; round < 1000; ++round)
    {
        for (KeyRow const& row : keyRows)
            checksum += row.get().rawBuffer()[13];
        for (LabelRow const& row : labelRows)
            checksum += row.get().rawBuffer()[8];
    }
    EXPECT_EQ(before, TestSupport::allocatedBytes());
    // Using the sum gives the loop's reads a visible result, so they cannot be dropped as having
    // no effect.
    EXPECT_NE(0u, checksum);
}

TEST(DMS1Helpers, ClipKindTexts)
{
    using namespace K::Metadata::DMS1;
    struct Case
    {
        int kind;
        wchar_t const* text;
    };
    // The values 0 and 6 lie just outside the named range 1 to 5 and must both give the fallback
    // text. Plain ints are cast so that such values can be passed at all.
    for (Case const& c : std::vector<Case>{{1, L"Still"},
                                           {2, L"Graphic"},
                                           {3, L"Moving Pictures"},
                                           {4, L"Sound"},
                                           {5, L"Other"},
                                           {0, L"Unknown"},
                                           {6, L"Unknown"}})
        EXPECT_EQ(std::wstring(c.text), clipKindToWString(static_cast<ClipFrameworkClipKind>(c.kind))) << c.kind;
    // The table goes by number; this line ties the enumerator's name to its text.
    EXPECT_EQ(L"Moving Pictures", clipKindToWString(CLIPKIND_MOVING_PICTURES));
}

} // namespace
