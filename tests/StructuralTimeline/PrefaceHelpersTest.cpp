// The preface helpers: the operational pattern and essence container labels
// a partition pack copies, and whether any source package of the content
// storage has its essence outside the file.

#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/PrefaceHelpers.h>
#include <Kavrel/Types/Batch.h>

#include "TimelineFixtures.h"

using namespace TimelineFixtures;

namespace
{

// Fifteen fixed bytes and n make up the 16 bytes of a label, so two labels are equal exactly when
// their n is.
K::Types::UniversalLabel label(unsigned char n)
{
    Bytes const bytes = hex("06 0e 2b 34 04 01 01 01 0d 01 02 01 01 01 09") + Bytes{n};
    return K::Types::UniversalLabel(bytes.data());
}

K::Types::UniversalLabel const* itemOf(K::Types::Batch& batch, unsigned int index)
{
    // The batch hands out its items by a more general type; the cast gives null if the item is not
    // a label, and callers here dereference the result unchecked.
    return dynamic_cast<K::Types::UniversalLabel const*>(&batch.at(index));
}

} // namespace

// All three helpers start from the Preface, so without one they fail alike, before looking at
// anything else.
TEST(PrefaceHelpers, WithoutPrefaceNothingIsFound)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::string const expected = "Didn't find MetadataSet with specified key.";
    EXPECT_EQ(expected, messageOf<K::Exceptions::NotFound>([&] { St::operationalPattern(*md); }));
    EXPECT_EQ(expected, messageOf<K::Exceptions::NotFound>([&] { St::essenceContainers(*md); }));
    EXPECT_EQ(expected, messageOf<K::Exceptions::NotFound>([&] { St::hasExternalEssence(*md); }));
}

TEST(PrefaceHelpers, TheOperationalPatternIsThePrefacesOwn)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::Preface* preface = create<St::Preface>(*md, StructuralMetadataKeys::preface());
    // A Preface with no pattern is a different failure from a missing Preface: an assertion rather
    // than NotFound.
    EXPECT_EQ("ul != 0", messageOf<K::Exceptions::Assertion>([&] { St::operationalPattern(*md); }));
    K::Types::UniversalLabel const op1a = label(0x01);
    preface->operationalPattern(&op1a);
    K::Types::UniversalLabel const& found = St::operationalPattern(*md);
    EXPECT_EQ(op1a, found);
    // The helper returns a reference to the Preface's own label, not a copy, so the result must
    // not be used after that label is replaced or removed.
    EXPECT_EQ(preface->operationalPattern(), &found);
}

TEST(PrefaceHelpers, EssenceContainersAreCopiedInOrder)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::Preface* preface = create<St::Preface>(*md, StructuralMetadataKeys::preface());
    // A Preface without essence containers yields an empty batch, not a null pointer. Its element
    // size is still 16, the length of a label, although there is no item to take it from.
    std::unique_ptr<K::Types::Batch> none = St::essenceContainers(*md);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->size());
    EXPECT_EQ(16, none->elementSize());

    // The order 5, 2, 5 would expose both sorting and the dropping of duplicates; the batch must
    // keep all three as they were appended.
    preface->appendEssenceContainer(label(0x05));
    preface->appendEssenceContainer(label(0x02));
    preface->appendEssenceContainer(label(0x05));
    std::unique_ptr<K::Types::Batch> labels = St::essenceContainers(*md);
    ASSERT_EQ(3u, labels->size());
    EXPECT_EQ(label(0x05), *itemOf(*labels, 0));
    EXPECT_EQ(label(0x02), *itemOf(*labels, 1));
    EXPECT_EQ(label(0x05), *itemOf(*labels, 2));
    // Copies: the Preface's own labels stay as they are when the batch goes.
    EXPECT_NE(preface->essenceContainer(0), itemOf(*labels, 0));
    // Pointers obtained from the batch are invalid from here on, so only the Preface's label is
    // compared afterwards.
    labels.reset();
    EXPECT_EQ(label(0x05), *preface->essenceContainer(0));
}

TEST(PrefaceHelpers, ExternalEssenceIsFoundAmongTheSourcePackages)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::Preface* preface = create<St::Preface>(*md, StructuralMetadataKeys::preface());
    // A Preface without content storage cannot be answered with false; it is reported as a format
    // error.
    EXPECT_EQ("contentStorage != 0: Preface has no ContentStorage",
              messageOf<K::Exceptions::InvalidFormat>([&] { St::hasExternalEssence(*md); }));
    St::ContentStorage* storage = create<St::ContentStorage>(*md, StructuralMetadataKeys::contentStorage());
    preface->contentStorage(storage);
    // With storage present but no packages in it, there is nothing external to find.
    EXPECT_FALSE(St::hasExternalEssence(*md));

    // A material package never counts; a source package with its essence in
    // body 1 does not either; one located elsewhere does.
    storage->appendPackage(create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage()));
    // Builds a source package with a UID and a descriptor and puts it in the storage. The located
    // flag decides whether the descriptor gets a locator, and the package is returned so that
    // essence container data can be linked to it.
    auto sourcePackage = [&](unsigned char n, bool located) {
        St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
        K::Types::UMID32 const uid = umid(n);
        package->packageUID(&uid);
        St::FileDescriptor* descriptor = create<St::FileDescriptor>(*md, StructuralMetadataKeys::fileDescriptor());
        if (located)
            descriptor->addLocator(0, create<St::NetworkLocator>(*md, StructuralMetadataKeys::networkLocator()));
        package->descriptor(descriptor);
        storage->appendPackage(package);
        return package;
    };
    // This package has a locator as well, so what keeps it from counting as external is the
    // essence container data linked to it below, with body 1.
    St::SourcePackage* inside = sourcePackage(1, true);
    St::EssenceContainerData* data =
        create<St::EssenceContainerData>(*md, StructuralMetadataKeys::essenceContainerData());
    data->linkedPackage(inside);
    K::Types::UInt32 const body(1);
    data->bodySID(&body);
    storage->appendEssenceContainerData(data);
    // Neither a locator nor container data: having no essence in the file is not enough to count
    // as external.
    sourcePackage(2, false);
    EXPECT_FALSE(St::hasExternalEssence(*md));
    // A locator and no container data is the combination that counts, and one such package is
    // enough even with the others still in the storage.
    sourcePackage(3, true);
    EXPECT_TRUE(St::hasExternalEssence(*md));
}
