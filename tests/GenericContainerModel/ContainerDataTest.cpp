// The container data bundle: its defaults, what copies share and what they
// copy, and the padded content package size.

#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "StubAnalyzer.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using GenericContainer::AnalyzerEntry;
using GenericContainer::ContainerData;
using GenericContainer::EssenceAnalyzer;

namespace
{

// The label is parsed once, on the first call, and then lent by const reference, so each test
// compares against the same sixteen bytes. Tests that alter a label do it on a bundle's own
// member, which leaves this one intact for later comparisons.
Types::UniversalLabel const& d10Label()
{
    static Types::UniversalLabel const label(L"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01",
                                             Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return label;
}

// Each call returns a fresh bundle with a null metadata pointer, a rate of 25/1, a KAG of 1 and no
// source package. The tests then write to the public fields they need, and the rest stay at the
// constructor's defaults.
ContainerData emptyBundle()
{
    return ContainerData(Templates::SharedPtr<Metadata::PartitionMetadata>(), Templates::Rational<int>(25, 1), 1,
                         d10Label(), nullptr);
}

} // namespace

TEST(ContainerData, WithoutMetadataOrPackageHoldsTheDefaults)
{
    ContainerData const data = emptyBundle();
    EXPECT_EQ(nullptr, data.metadata_.get());
    EXPECT_EQ(nullptr, data.sourcePackage_);
    EXPECT_EQ(Templates::Rational<int>(25, 1), data.rate_);
    EXPECT_EQ(1u, data.kagSize_);
    EXPECT_EQ(nullptr, data.referenceAnalyzer_);
    EXPECT_EQ(nullptr, data.systemAnalyzer_.get());
    EXPECT_TRUE(data.entries_.empty());
    EXPECT_FALSE(data.timeWindowInUse_);
    EXPECT_TRUE(data.essenceContainerLabel_ == d10Label());
    EXPECT_FALSE(data.indexFillPackets_);
    EXPECT_FALSE(data.multiplexAllEssence_);
    // The sizes are signed because -1 is a value of its own beside 0. With all of them at 0, as
    // here, paddedCBESize() gives 0.
    EXPECT_EQ(0, data.editUnitSize_);
    EXPECT_EQ(0, data.systemItemSize_);
    EXPECT_EQ(0, data.compoundItemSize_);
    EXPECT_EQ(0, data.pictureItemSize_);
    EXPECT_EQ(0, data.soundItemSize_);
    EXPECT_EQ(0, data.dataItemSize_);
    EXPECT_EQ(1u, data.editUnitsPerPackage_);
    EXPECT_EQ(4u, data.lengthOfLength_);

    GenericContainer::TimecodeInfo const& tc = data.timecodeInfo_;
    EXPECT_FALSE(tc.defaultStartSet);
    EXPECT_EQ(0u, tc.hours);
    EXPECT_EQ(0u, tc.minutes);
    EXPECT_EQ(0u, tc.seconds);
    EXPECT_EQ(0u, tc.frames);
    EXPECT_FALSE(tc.forceDefaultStart);
    EXPECT_FALSE(tc.suppressDiscontinuities);
    EXPECT_TRUE(tc.generateTimecodeTrack);
    EXPECT_EQ(0u, tc.timecodeTrackNumber);
    EXPECT_EQ(0u, tc.timecodeTrackID);
}

// Uses a rate and a KAG that differ from those of emptyBundle(), so a constructor that ignored its
// arguments and stored 25/1 and 1 would fail here.
TEST(ContainerData, KeepsTheKagItIsGiven)
{
    ContainerData const data(Templates::SharedPtr<Metadata::PartitionMetadata>(), Templates::Rational<int>(30000, 1001),
                             512, d10Label(), nullptr);
    EXPECT_EQ(512u, data.kagSize_);
    EXPECT_EQ(Templates::Rational<int>(30000, 1001), data.rate_);
}

TEST(AnalyzerEntry, NewEntryHoldsTheDefaults)
{
    Templates::SharedPtr<EssenceAnalyzer> analyzer(new StubAnalyzer<GenericContainer::PictureAnalyzer>);
    AnalyzerEntry const entry(analyzer, elementKey(1));
    EXPECT_EQ(analyzer.get(), entry.analyzer.get());
    // One count belongs to the local pointer and one to the entry, so the entry shares ownership
    // and would keep the analyzer alive by itself.
    EXPECT_EQ(2, analyzer.useCount());
    EXPECT_TRUE(entry.key == elementKey(1));
    EXPECT_EQ(Templates::Rational<long long>(0, 1), entry.position);
    EXPECT_EQ(0u, entry.entryByteCount);
    EXPECT_EQ(Templates::Rational<long long>(0, 1), entry.temporalOffset);
    EXPECT_FALSE(entry.timeWindow);
    EXPECT_FALSE(entry.padAfter);
    EXPECT_FALSE(entry.systemItem);
    EXPECT_FALSE(entry.lastOfItem);
    EXPECT_EQ(0u, entry.itemSize);
}

TEST(ContainerData, CopiesShareAnalyzersAndCopyKeysAndLabels)
{
    Templates::SharedPtr<EssenceAnalyzer> system(new StubAnalyzer<GenericContainer::SystemAnalyzer>);
    Templates::SharedPtr<EssenceAnalyzer> picture(new StubAnalyzer<GenericContainer::PictureAnalyzer>);
    ContainerData original = emptyBundle();
    original.systemAnalyzer_ = system;
    // This member is a raw pointer: it adds no count and is valid only while some shared pointer
    // still holds the analyzer.
    original.referenceAnalyzer_ = system.get();
    original.entries_.push_back(AnalyzerEntry(system, elementKey(1)));
    original.entries_.push_back(AnalyzerEntry(picture, elementKey(2)));
    original.entries_.back().entryByteCount = 1000;
    original.timeWindowInUse_ = true;
    original.editUnitSize_ = -1;
    original.soundItemSize_ = 7;
    original.timecodeInfo_.hours = 10;
    // The three holders are the local pointer, systemAnalyzer_ and the first entry. The picture
    // analyzer has two, the local pointer and the second entry; the temporaries given to push_back
    // are already gone.
    EXPECT_EQ(3, system.useCount());
    EXPECT_EQ(2, picture.useCount());

    ContainerData copy(original);
    // The copy adds two holders of the system analyzer, its member and its first entry, so 3
    // becomes 5. It adds one holder of the picture analyzer, so 2 becomes 3.
    EXPECT_EQ(5, system.useCount());
    EXPECT_EQ(3, picture.useCount());
    EXPECT_EQ(system.get(), copy.systemAnalyzer_.get());
    // The copied raw pointer names the same analyzer as before, which suits the copy because
    // analyzers are shared and not cloned.
    EXPECT_EQ(system.get(), copy.referenceAnalyzer_);
    ASSERT_EQ(2u, copy.entries_.size());
    EXPECT_EQ(picture.get(), copy.entries_.back().analyzer.get());
    EXPECT_EQ(1000u, copy.entries_.back().entryByteCount);
    EXPECT_TRUE(copy.timeWindowInUse_);
    EXPECT_EQ(-1, copy.editUnitSize_);
    EXPECT_EQ(7, copy.soundItemSize_);
    EXPECT_EQ(10u, copy.timecodeInfo_.hours);

    // Keys, labels and the entry list are the copy's own.
    copy.entries_.front().key[15] = 0x7F;
    copy.essenceContainerLabel_[15] = 0x02;
    // Dropping the copy's picture entry releases one count, from 3 back to 2, while the original
    // keeps both of its entries.
    copy.entries_.pop_back();
    EXPECT_TRUE(original.entries_.front().key == elementKey(1));
    EXPECT_TRUE(original.essenceContainerLabel_ == d10Label());
    EXPECT_EQ(2u, original.entries_.size());
    EXPECT_EQ(2, picture.useCount());

    ContainerData assigned = emptyBundle();
    // Assignment shares analyzers just as copy construction does. The shortened copy no longer
    // holds the picture analyzer, so its count goes from 2 to 3 through the new entry alone.
    assigned = original;
    EXPECT_EQ(2u, assigned.entries_.size());
    EXPECT_EQ(3, picture.useCount());
    EXPECT_EQ(system.get(), assigned.systemAnalyzer_.get());
}

TEST(ContainerData, DestructionReleasesTheSharedAnalyzers)
{
    Templates::SharedPtr<EssenceAnalyzer> picture(new StubAnalyzer<GenericContainer::PictureAnalyzer>);
    {
        ContainerData data = emptyBundle();
        data.systemAnalyzer_ = picture;
        data.entries_.push_back(AnalyzerEntry(picture, elementKey(1)));
        // Local pointer, systemAnalyzer_ and the entry make three. Leaving the block destroys the
        // bundle, which must give back both of its counts and leave the local one.
        EXPECT_EQ(3, picture.useCount());
    }
    EXPECT_EQ(1, picture.useCount());
}

// The edit unit size decides when it is positive. Otherwise the five item sizes are added, and an
// item of -1 makes the result 0. In the fifth row 100 + 0 + 150000 + 8000 + 0 gives 158100.
TEST(ContainerData, PaddedCBESize)
{
    struct Case
    {
        int editUnit;
        int system, compound, picture, sound, data;
        unsigned expected;
    };
    Case const cases[] = {
        {0, 0, 0, 0, 0, 0, 0},               // the clip wrapper's bundle: no fixed size
        {-1, -1, -1, -1, -1, -1, 0},         // the multiplexer on header metadata, nothing padded
        {4096, -1, -1, -1, -1, -1, 4096},    // a whole package padded
        {4096, 100, 200, 300, 400, 500, 4096}, // the edit unit size wins over the items
        {-1, 100, 0, 150000, 8000, 0, 158100},
        {0, 100, 0, 150000, -1, 0, 0},       // one item without fixed size: no fixed package size
    };
    for (Case const& c : cases)
    {
        // A new bundle for each row keeps sizes of an earlier row out of the next one.
        ContainerData data = emptyBundle();
        data.editUnitSize_ = c.editUnit;
        data.systemItemSize_ = c.system;
        data.compoundItemSize_ = c.compound;
        data.pictureItemSize_ = c.picture;
        data.soundItemSize_ = c.sound;
        data.dataItemSize_ = c.data;
        EXPECT_EQ(c.expected, data.paddedCBESize()) << c.editUnit << " " << c.system << " " << c.sound;
    }
}

TEST(ContainerData, TheLastHolderDestroysTheHeaderMetadata)
{
    Templates::SharedPtr<MetaMetadata::Dictionary> const& dictionary = Kavrel::MetaMetadata::standardDictionary();
    // The standard dictionary is shared beyond this test, so its count is compared with the value
    // read here and not with a fixed number.
    int const before = dictionary.useCount();
    {
        // Ownership is nested: the metadata owns the partition dictionary, which owns the primer
        // pack and keeps a count on the standard dictionary. That count shows from outside whether
        // the metadata is still alive.
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata(new Metadata::PartitionMetadata(
            std::unique_ptr<Metadata::PartitionDictionary>(new Metadata::PartitionDictionary(
                dictionary, std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())))));
        ContainerData data(metadata, Templates::Rational<int>(25, 1), 1, d10Label(), nullptr);
        ContainerData copy(data);
        // Giving up the local pointer leaves the bundle and its copy as the only two holders, so
        // the metadata's end depends on them alone.
        metadata = Templates::SharedPtr<Metadata::PartitionMetadata>();
        EXPECT_EQ(2, data.metadata_.useCount());
        EXPECT_GT(dictionary.useCount(), before);
    }
    // The metadata's own destructor ran: it gave its dictionary back.
    EXPECT_EQ(before, dictionary.useCount());
}
