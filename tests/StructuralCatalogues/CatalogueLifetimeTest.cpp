// The catalogue values as objects: ready for the static initialisers of other
// files, whatever the order in which files are initialised; the same object
// on every call and on every thread; no allocation when asked for; still
// there for the static destructors of objects built after them.

#include "Catalogues.h"

#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>

#include "AllocatedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Metadata::Structural;

namespace
{

unsigned char const prefaceKey[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                      0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00};
unsigned char const instanceUIDLabel[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                            0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};

// Reads catalogue values while this file's statics are initialised. The
// test program links the library after its own files, so this runs before
// the catalogues' own files are initialised.
struct EarlyReader
{
    EarlyReader()
        : key(&StructuralMetadataKeys::preface()), label(&StructuralMetadataULs::instanceUID()),
          umid(&DistiguishedValue::nullUMID32())
    {
        std::memcpy(keyBytes, key->rawBuffer(), 16);
        std::memcpy(labelBytes, label->rawBuffer(), 16);
        umidZero = umid->rawBuffer()[31] == 0 && umid->size() == 32;
    }

    // Built after the values it read, so destroyed before them: they must
    // still hold their bytes here.
    ~EarlyReader()
    {
        if (std::memcmp(StructuralMetadataKeys::preface().rawBuffer(), prefaceKey, 16) != 0 ||
            std::memcmp(label->rawBuffer(), instanceUIDLabel, 16) != 0)
            std::abort();
    }

    KLV::Key const* key;
    Types::UniversalLabel const* label;
    Types::UMID32 const* umid;
    unsigned char keyBytes[16];
    unsigned char labelBytes[16];
    bool umidZero;
};

EarlyReader const early;

TEST(StructuralCatalogueLifetime, ValuesAreReadyForAnotherFilesStaticInitialiser)
{
    EXPECT_EQ(std::memcmp(early.keyBytes, prefaceKey, 16), 0);
    EXPECT_EQ(std::memcmp(early.labelBytes, instanceUIDLabel, 16), 0);
    EXPECT_TRUE(early.umidZero);
    // And they are the objects every later call returns.
    EXPECT_EQ(early.key, &StructuralMetadataKeys::preface());
    EXPECT_EQ(early.label, &StructuralMetadataULs::instanceUID());
    EXPECT_EQ(early.umid, &DistiguishedValue::nullUMID32());
}

// Every function, as the address of the object it returns.
std::vector<void const*> everyValue()
{
    std::vector<void const*> values;
    for (Catalogues::KeyEntry const& entry : Catalogues::keys())
        values.push_back(&entry.get());
    for (auto const* table :
         {&Catalogues::propertyLabels(), &Catalogues::dataDefinitions(), &Catalogues::indexTableLabels()})
        for (Catalogues::LabelEntry const& entry : *table)
            values.push_back(&entry.get());
    values.push_back(&DistiguishedValue::nullUMID32());
    values.push_back(&NullValues::nullUMID64());
    values.push_back(&Wrappings::multipleWrapping());
    return values;
}

TEST(StructuralCatalogueLifetime, EveryCallReturnsTheSameObject)
{
    std::vector<void const*> const first = everyValue();
    EXPECT_EQ(first.size(), 42u + 226u + 9u + 11u + 3u);
    EXPECT_EQ(everyValue(), first);
    // Each value is an object of its own.
    std::vector<void const*> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(StructuralCatalogueLifetime, EveryThreadGetsTheSameObjects)
{
    std::vector<void const*> const expected = everyValue();
    std::vector<std::vector<void const*>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = everyValue(); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::vector<void const*> const& values : seen)
        EXPECT_EQ(values, expected);
}

TEST(StructuralCatalogueLifetime, CallsDoNotAllocate)
{
    // The function tables themselves are built before counting.
    std::vector<Catalogues::KeyEntry> const& keys = Catalogues::keys();
    std::vector<Catalogues::LabelEntry> const& labels = Catalogues::propertyLabels();
    std::vector<Catalogues::LabelEntry> const& definitions = Catalogues::dataDefinitions();
    std::vector<Catalogues::LabelEntry> const& indexLabels = Catalogues::indexTableLabels();

    std::size_t const before = TestSupport::allocatedBytes();
    unsigned long checksum = 0;
    for (int round = 0; round < 1000; ++round)
    {
        for (Catalogues::KeyEntry const& entry : keys)
            checksum += entry.get().rawBuffer()[14];
        for (Catalogues::LabelEntry const& entry : labels)
            checksum += entry.get().rawBuffer()[9];
        for (Catalogues::LabelEntry const& entry : definitions)
            checksum += entry.get().rawBuffer()[12];
        for (Catalogues::LabelEntry const& entry : indexLabels)
            checksum += entry.get().rawBuffer()[8];
        checksum += DistiguishedValue::nullUMID32().rawBuffer()[0] + NullValues::nullUMID64().rawBuffer()[63] +
                    Wrappings::multipleWrapping().rawBuffer()[13];
    }
    std::size_t const after = TestSupport::allocatedBytes();
    EXPECT_EQ(after, before);
    EXPECT_NE(checksum, 0u);
}

} // namespace
