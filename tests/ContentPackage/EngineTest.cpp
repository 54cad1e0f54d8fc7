// The content package engine: each next() one content package whose keys,
// BER lengths and fill items are checked against bytes written by hand from
// the generic container's layout (element KLVs, fill items of the fill key
// with a 4-byte BER length), padding, precharge, windows, durations and the
// index entries it hands on.

#include "ContentPackageSupport.h"

#include "../IndexGeneration/GenerationSupport.h"

#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/GenericContainerIndexTableGenerator.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt16.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ContentPackage;

namespace
{

/// An index generator that records what the engine hands it.
class Recorder : public GC::GenericContainerIndexTableGenerator
{
public:
    // The segment type is fixed here because indexStrategies ignores what it is given. The engine
    // reads it back through indexSegmentType, and SliceOffsetsFollowTheFillOfEachElement relies on
    // that to switch the slice rule between its two cases.
    explicit Recorder(int type = K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE) : type_(type) {}
    void updateIndex() override {}
    unsigned long long rawIndexByteCount(bool) const override { return 0; }
    void writeIndexSegments(bool, K::DataIO::DataSink&) override {}
    void indexSID(unsigned int) override {}
    void bodySID(unsigned int) override {}
    void indexStrategies(K::MXFIO::IndexTableGeneration, K::MXFIO::IndexTableGeneration,
                         K::MXFIO::IndexTableSegmentType) override
    {
    }
    K::MXFIO::IndexTableSegmentType indexSegmentType() const override
    {
        return static_cast<K::MXFIO::IndexTableSegmentType>(type_);
    }
    bool indexesAfterEndOfEssence() const override { return false; }
    void setupIndexSegments(GC::IndexSegmentInfo const& info) override
    {
        // Takes a copy, since info is only borrowed for the call. The pointer stays null until the
        // engine has set the generator up, so a test must check it before reading through it.
        this->info.reset(new GC::IndexSegmentInfo(info));
    }
    void currentContentInfo(unsigned long long packages, unsigned long long bytes) override
    {
        // Keeps each call as a pair of packages and bytes. The values are running totals, not the
        // size of one package: after packages of 50 and 62 bytes the second pair is (2, 112).
        contentInfo.emplace_back(packages, bytes);
    }
    unsigned char posTableCount() const override { return 0; }
    // Reports whatever the test stored in slices, so slices has to be set before the recorder is
    // handed to the worker.
    unsigned char sliceCount() const override { return slices; }
    void writeIndexEntry(K::IndexTables::IndexEntry const& entry) override
    {
        // Copies the numbers out of the entry instead of keeping a reference to it. offsets and
        // sliceOffsets grow together, so the same index in both belongs to the same package.
        offsets.push_back(entry.streamOffset());
        std::vector<unsigned int> s;
        for (unsigned char i = 0; i < entry.sliceOffsetCount(); ++i)
            s.push_back(entry.sliceOffset(i));
        sliceOffsets.push_back(s);
    }

    std::unique_ptr<GC::IndexSegmentInfo> info;
    std::vector<std::pair<unsigned long long, unsigned long long>> contentInfo;
    std::vector<unsigned long long> offsets;
    std::vector<std::vector<unsigned int>> sliceOffsets;
    unsigned char slices = 0;

private:
    int type_;
};

// Joins a 16-byte key with a BER length given as hex text. The expected length bytes are thus
// spelled out by hand and do not come from the encoder under test.
Bytes kl(K::KLV::Key const& k, std::string const& ber)
{
    return bytesOf(k) + hex(ber);
}

// Both keys end in element number 1. Tests with several sounds build their own keys, which differ
// only in that last byte.
K::KLV::Key const pictureKey = key(0x15, 0x05, 0x01);
K::KLV::Key const soundKey = key(0x16, 0x01, 0x01);

} // namespace

TEST(Engine, WithoutEntriesIsDoneAtOnceAndAppendsNothing)
{
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, data());
    EXPECT_TRUE(worker.done());
    Package const p = next(worker);
    EXPECT_FALSE(p.more);
    EXPECT_TRUE(p.bytes.empty());
    EXPECT_EQ(p.duration, RL(0));
    // With no entry there is no element of variable size, so the constant size answer is true. The
    // test below, with one variable element, expects false.
    EXPECT_TRUE(worker.isCBE());
}

TEST(Engine, OnePackagePerCallThenFalse)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(3, 10, 0x40);
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    // 16 key bytes, 4 length bytes and 10 value bytes make 30. In 83 00 00 0a the first byte says
    // that three length bytes follow, and those hold 10.
    Bytes const expected = kl(pictureKey, "83 00 00 0a") + picture->essence.bytes();
    for (int i = 0; i < 3; ++i)
    {
        Package const p = next(worker);
        EXPECT_TRUE(p.more) << i;
        EXPECT_TRUE(p.complete);
        EXPECT_EQ(p.duration, RL(1, 25));
        EXPECT_EQ(toHex(p.bytes), toHex(expected)) << i;
    }
    // The fourth call finds the analyzer exhausted. It must append nothing and leave the counters
    // alone, which is why the totals below are still 3 packages and 90 bytes.
    Package const last = next(worker);
    EXPECT_FALSE(last.more);
    EXPECT_TRUE(last.bytes.empty());
    EXPECT_EQ(worker.packageCount(), 3u);
    EXPECT_EQ(worker.byteCount(), 3u * 30u);
    EXPECT_FALSE(worker.isCBE());
}

TEST(Engine, ElementLengthHasExactlyTheConfiguredBERWidth)
{
    struct Case
    {
        // width counts all bytes of the length field, the leading one included. A width of 1 is
        // the short form, the value itself; wider fields start with 0x80 plus the number of bytes
        // that follow, so 8 gives 0x87 and seven bytes.
        unsigned char width;
        char const* ber;
    };
    Case const cases[] = {{1, "0a"},
                          {2, "81 0a"},
                          {3, "82 00 0a"},
                          {4, "83 00 00 0a"},
                          {8, "87 00 00 00 00 00 00 0a"}};
    for (Case const& c : cases)
    {
        GC::ContainerData d = data();
        d.lengthOfLength_ = c.width;
        auto picture = make<Picture>(1, 10);
        add(d, picture, pictureKey);
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        EXPECT_EQ(toHex(next(worker).bytes), toHex(kl(pictureKey, c.ber) + picture->essence.bytes()))
            << int(c.width);
    }
}

TEST(Engine, ElementTooLongForItsBERWidthFails)
{
    GC::ContainerData d = data();
    // A single BER byte holds at most 127, and the element has 200 value bytes. The engine must
    // refuse it and not widen the field, because other sizes are worked out from the configured
    // width.
    d.lengthOfLength_ = 1;
    add(d, make<Picture>(1, 200), pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    EXPECT_THROW(next(worker), K::Exceptions::InvalidFormat);
}

TEST(Engine, VariableElementIsFilledToTheKAG)
{
    // 500 bytes leave 12 to the next 512: too few for a 20-byte fill item,
    // so the fill reaches the KAG after it (524 bytes, 504 of them value).
    GC::ContainerData d = data(R(25), 512);
    auto picture = make<Picture>(1, 480);
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Bytes const expected =
        kl(pictureKey, "83 00 01 e0") + picture->essence.bytes() + fillKey() + hex("83 00 01 f8") + Bytes(504, 0);
    Package const p = next(worker);
    EXPECT_EQ(p.bytes.size(), 1024u);
    EXPECT_EQ(toHex(p.bytes), toHex(expected));

    // Exactly one KAG: no fill.
    GC::ContainerData d2 = data(R(25), 512);
    // 492 value bytes and 20 for key and length are exactly 512. A fill here would add a whole
    // needless KAG, so the remainder 0 has to be told apart from a remainder too small for a fill
    // item.
    auto exact = make<Picture>(1, 492);
    add(d2, exact, pictureKey);
    GC::BaseWorkerImpl worker2(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d2);
    EXPECT_EQ(toHex(next(worker2).bytes), toHex(kl(pictureKey, "83 00 01 ec") + exact->essence.bytes()));
}

TEST(Engine, AKAGAboveTheZeroBlockSizeGrowsTheZeroBlock)
{
    // A KAG above 64 KiB: the zero block is KAG bytes and one fill is at most
    // that.
    unsigned int const kag = 70000;
    GC::ContainerData d = data(R(25), kag);
    auto picture = make<Picture>(1, 10);
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Package const p = next(worker);
    // The size has to hold before going on: the iterator arithmetic below would run past the end
    // of a shorter vector.
    ASSERT_EQ(p.bytes.size(), kag);
    Bytes const head = kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() + fillKey();
    EXPECT_EQ(toHex(Bytes(p.bytes.begin(), p.bytes.begin() + head.size())), toHex(head));
    // The element takes 30 bytes and the fill's own key and length 20, so the value is 70000 - 50
    // = 69950 bytes, or 83 01 11 3e as a length.
    unsigned long long const fillValue = kag - 30 - 20;
    Bytes const ber{0x83, static_cast<unsigned char>(fillValue >> 16), static_cast<unsigned char>(fillValue >> 8),
                    static_cast<unsigned char>(fillValue)};
    EXPECT_EQ(Bytes(p.bytes.begin() + head.size(), p.bytes.begin() + head.size() + 4), ber);
    EXPECT_EQ(Bytes(p.bytes.begin() + head.size() + 4, p.bytes.end()), Bytes(fillValue, 0));
}

TEST(Engine, FixedSizeElementFill)
{
    struct Case
    {
        unsigned int entryByteCount;
        char const* message; // null: fine
    };
    std::string const tooSmall = "editUnitFillItemSize >= klLength_: Not enough size to create filler in essence.";
    std::string const tooLarge = "editUnitCurrentSize <= analyzerBytesPerEntry: One analyzer (CBE) has produced "
                                 "an edit unit larger than expected";
    // The element is 30 bytes.
    for (unsigned int size : {30u, 31u, 49u, 50u, 29u})
    {
        GC::ContainerData d = data();
        auto picture = make<Picture>(1, 10);
        // entryByteCount is the size of the whole slot: key, length, value and fill item. For the
        // 30-byte element, 30 needs no fill, 50 leaves exactly the 20 bytes of an empty fill item,
        // and 31 and 49 leave 1 and 19, too few for one. Unlike a KAG fill, this one cannot move
        // on to the next boundary, so those sizes fail. 29 cannot even hold the element.
        add(d, picture, pictureKey).entryByteCount = size;
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        // The answer comes from the entry's fixed size alone, before a package exists. It is
        // therefore true also for the sizes whose first package then fails.
        EXPECT_TRUE(worker.isCBE());
        Bytes const element = kl(pictureKey, "83 00 00 0a") + picture->essence.bytes();
        if (size == 30)
            EXPECT_EQ(toHex(next(worker).bytes), toHex(element));
        else if (size == 50)
            EXPECT_EQ(toHex(next(worker).bytes), toHex(element + fillKey() + hex("83 00 00 00")));
        else if (size == 29)
            EXPECT_EQ(messageOf<K::Exceptions::InvalidLength>([&] { next(worker); }), tooLarge);
        else
            EXPECT_EQ(messageOf<K::Exceptions::InvalidLength>([&] { next(worker); }), tooSmall) << size;
    }
}

TEST(Engine, ItemIsPaddedToItsFixedSize)
{
    std::string const full = "itemSize > sliceOffset_ - lastItemSliceOffset_: Trying to store more data in the "
                             "Generic Container then the edit unit can hold.";
    std::string const tooSmall = "editUnitFillItemSize >= klLength_: Not enough size to create filler in essence.";
    for (int itemSize : {100, 60, 61, 79, 80})
    {
        GC::ContainerData d = data();
        d.soundItemSize_ = itemSize;
        auto a = make<Sound>(1, 10, 1);
        auto b = make<Sound>(1, 10, 2);
        add(d, a, key(0x16, 0x01, 0x01));
        GC::AnalyzerEntry& last = add(d, b, key(0x16, 0x01, 0x02));
        // Item padding happens after the entry marked lastOfItem, and the size to reach sits on
        // that same entry. The first sound is left unmarked, so no fill comes between the two
        // elements.
        last.lastOfItem = true;
        last.itemSize = static_cast<unsigned int>(itemSize);
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        Bytes const elements = kl(key(0x16, 0x01, 0x01), "83 00 00 0a") + a->essence.bytes() +
                               kl(key(0x16, 0x01, 0x02), "83 00 00 0a") + b->essence.bytes();
        // The two elements take 60 bytes. The check asks for an item size strictly above that, so
        // an exact fit of 60 is refused too. 61 and 79 leave 1 and 19 bytes, less than a fill item
        // needs. 80 leaves 20, a fill with an empty value, and 100 leaves 40, a fill with 20 value
        // bytes.
        if (itemSize == 60)
            EXPECT_EQ(messageOf<K::Exceptions::InvalidLength>([&] { next(worker); }), full);
        else if (itemSize == 61 || itemSize == 79)
            EXPECT_EQ(messageOf<K::Exceptions::InvalidLength>([&] { next(worker); }), tooSmall);
        else
        {
            Bytes const fill = itemSize == 100 ? fillKey() + hex("83 00 00 14") + Bytes(20, 0)
                                               : fillKey() + hex("83 00 00 00");
            Package const p = next(worker);
            EXPECT_EQ(p.bytes.size(), static_cast<std::size_t>(itemSize));
            EXPECT_EQ(toHex(p.bytes), toHex(elements + fill));
        }
    }
}

TEST(Engine, PackageIsPaddedToTheEditUnitSize)
{
    GC::ContainerData d = data();
    d.editUnitSize_ = 128;
    auto picture = make<Picture>(1, 10);
    auto sound = make<Sound>(1, 10, 5);
    add(d, picture, pictureKey);
    // The entry ends its item but is given no item size, so nothing is padded at this point. The
    // two elements make 60 bytes, and the 68 missing from 128 become one fill at the end of the
    // package: 20 for key and length and 48 (0x30) of value.
    add(d, sound, soundKey).lastOfItem = true;
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Package const p = next(worker);
    Bytes const expected = kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() + kl(soundKey, "83 00 00 0a") +
                           sound->essence.bytes() + fillKey() + hex("83 00 00 30") + Bytes(48, 0);
    EXPECT_EQ(toHex(p.bytes), toHex(expected));
}

TEST(Engine, SystemItemKLVsAreTakenAsTheyAre)
{
    GC::ContainerData d = data(R(25), 256);
    auto system = make<System>(1, 40, 0x10);
    GC::AnalyzerEntry& e = add(d, system, key(0x04, 0x01, 0x01));
    // For a system item the analyzer delivers finished KLVs, so the engine writes neither the
    // entry's key nor a length in front. The 40 bytes show up bare in the expected package, yet
    // are still filled up to the KAG.
    e.systemItem = true;
    auto picture = make<Picture>(1, 10);
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    // Each element is aligned on its own: 40 bytes get a fill of 216, the
    // picture's 30 one of 226.
    Bytes const expected = system->essence.bytes() + fillKey() + hex("83 00 00 c4") + Bytes(196, 0) +
                           kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() + fillKey() +
                           hex("83 00 00 ce") + Bytes(206, 0);
    EXPECT_EQ(toHex(next(worker).bytes), toHex(expected));
}

TEST(Engine, ElementWithoutEditUnitHasLengthZeroAndTheIndexEntryIsStillWritten)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(2, 10);
    auto sound = make<Sound>(2, 6);
    // The sound's first call finds no edit unit although the analyzer is not done. That is a gap,
    // not the end: the package must still come, with an empty sound element in it.
    sound->gaps = {1};
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    // The worker takes ownership of the recorder below. The raw pointer is kept only to read the
    // records and is valid as long as the worker holds this generator.
    Recorder* recorder = new Recorder;
    worker.indexTableGenerator(std::unique_ptr<K::MXFIO::IndexTableGenerator>(recorder));
    Package const first = next(worker);
    EXPECT_EQ(toHex(first.bytes), toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() +
                                        kl(soundKey, "83 00 00 00")));
    // The sound catches up: its window now reaches to the end of the second
    // edit unit.
    Package const second = next(worker);
    // The length 0x0c is 12: both 6-byte edit units go into one element under one key, not into
    // two elements.
    EXPECT_EQ(toHex(second.bytes), toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() +
                                         kl(soundKey, "83 00 00 0c") + sound->essence.bytes() +
                                         sound->essence.bytes()));
    // The first package has 30 bytes of picture and a bare 20-byte key and length for the sound,
    // so the second starts at 50. With its 30 + 32 bytes the total reaches 112.
    EXPECT_EQ(recorder->offsets, (std::vector<unsigned long long>{0, 50}));
    ASSERT_EQ(recorder->contentInfo.size(), 2u);
    EXPECT_EQ(recorder->contentInfo[1], std::make_pair(2ULL, 112ULL));
}

TEST(Engine, SliceOffsetsFollowTheFillOfEachElement)
{
    // A variable 30-byte picture, then a 50-byte fixed-size sound that is
    // not CBE (30 bytes and a 20-byte fill) and one that is. A new slice
    // starts after a variable element; after a fixed-size one only with
    // segments of type 4 when the analyzer is not CBE, and then at the
    // start of its fill item.
    struct Case
    {
        K::MXFIO::IndexTableSegmentType type;
        std::vector<unsigned int> slices;
    };
    Case const cases[] = {{K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE, {30}},
                          {K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL, {30, 60}}};
    for (Case const& c : cases)
    {
        GC::ContainerData d = data();
        add(d, make<Picture>(1, 10), pictureKey);
        add(d, make<Sound>(1, 10), key(0x16, 0x01, 0x01)).entryByteCount = 50;
        auto cbe = make<Sound>(1, 10);
        cbe->cbe = true;
        add(d, cbe, key(0x16, 0x01, 0x02)).entryByteCount = 50;
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        Recorder* recorder = new Recorder(c.type);
        // A number above the one or two offsets expected. The recorded lists therefore show how
        // many slices the engine really started, not how many were announced.
        recorder->slices = 3;
        worker.indexTableGenerator(std::unique_ptr<K::MXFIO::IndexTableGenerator>(recorder));
        // 30 + 50 + 50 bytes. The first sound starts at 30 and its own 30 bytes end at 60, where
        // its fill item begins; that is the second offset of the type 4 case. The CBE sound adds
        // no offset in either case.
        EXPECT_EQ(next(worker).bytes.size(), 130u);
        ASSERT_EQ(recorder->sliceOffsets.size(), 1u);
        EXPECT_EQ(recorder->sliceOffsets[0], c.slices) << c.type;
    }
}

TEST(Engine, FillsLongerThanTheZeroBlockAreRunsOfIt)
{
    // A fixed size of 200000 bytes leaves a fill value of 199950 bytes: three
    // whole 65536-byte zero blocks and the rest, all slices of one block.
    GC::ContainerData d = data();
    auto picture = make<Picture>(1, 10);
    add(d, picture, pictureKey).entryByteCount = 200000;
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    K::DataIO::Chain chain;
    bool complete = false;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
    RL duration(0);
    // Calls the worker directly, because the next helper flattens the chain into bytes and the
    // borders between slices would be lost.
    worker.next(chain, complete, updater, duration);
    std::vector<K::DataIO::Slice const*> slices;
    for (K::DataIO::Slice const& slice : chain)
        slices.push_back(&slice);
    // Key and length, the essence, the fill key and length, four zero runs.
    ASSERT_EQ(slices.size(), 7u);
    EXPECT_EQ(toHex(Bytes(slices[2]->begin(), slices[2]->end())), toHex(fillKey() + hex("83 03 0d 0e")));
    // 3 * 65536 is 196608, so the last run has 3342 bytes. The fill length 83 03 0d 0e above is
    // the same 199950 in hex.
    unsigned long long const runs[] = {65536, 65536, 65536, 199950 - 3 * 65536};
    for (int i = 0; i < 4; ++i)
    {
        K::DataIO::Slice const& run = *slices[3 + i];
        EXPECT_EQ(run.size(), runs[i]) << i;
        // Equal start addresses show that the runs share one block of zeros. A large fill thus
        // costs a few slices and not memory of its own size.
        EXPECT_EQ(run.begin(), slices[3]->begin()) << i;
        EXPECT_EQ(std::count(run.begin(), run.end(), 0), static_cast<long>(run.size())) << i;
    }
    EXPECT_EQ(chain.data_size(), 200000u);
}

TEST(Engine, EditUnitsPerPackageWindows)
{
    GC::ContainerData d = data();
    // Five edit units come out as 1, 2 and 2. The first package ends after a single unit and only
    // the later windows span two, so the number of packages is not simply the units divided by
    // two.
    d.editUnitsPerPackage_ = 2;
    auto picture = make<Picture>(5, 10);
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Bytes const one = picture->essence.bytes();
    Package p = next(worker);
    EXPECT_EQ(p.duration, RL(1, 25));
    EXPECT_EQ(toHex(p.bytes), toHex(kl(pictureKey, "83 00 00 0a") + one));
    p = next(worker);
    EXPECT_EQ(p.duration, RL(2, 25));
    // Both units of the window share one key and one length, 0x14 for 20 value bytes.
    EXPECT_EQ(toHex(p.bytes), toHex(kl(pictureKey, "83 00 00 14") + one + one));
    p = next(worker);
    EXPECT_EQ(p.duration, RL(2, 25));
    EXPECT_EQ(p.bytes.size(), 40u);
    EXPECT_FALSE(next(worker).more);
}

TEST(Engine, DurationIsTheLongestItemDuration)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(3, 10);
    auto sound = make<Sound>(9, 4, 0, R(3, 100)); // two units of 3/100 fill a 1/25 window
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Package const p = next(worker);
    // After one sound unit the element stands at 3/100, still short of the window's end at 4/100,
    // so a second one is taken and it reaches 6/100. The package reports these 3/50 and not the
    // picture's 1/25.
    EXPECT_EQ(p.duration, RL(3, 50));
    EXPECT_EQ(sound->delivered, 2u);
}

TEST(Engine, ShorterPrechargeIsPaddedWithNullEssence)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(4, 10);
    picture->prechargeDuration = R(2, 25);
    auto sound = make<Sound>(4, 6, 3);
    sound->nullBytes = 4;
    // Its edit units are empty, and a system item gets no key or length from the engine. It
    // therefore adds no bytes at all, and the expected packages begin with the picture.
    auto system = make<System>(4, 0);
    GC::AnalyzerEntry& s = add(d, system, key(0x04, 0x01, 0x01));
    s.systemItem = true;
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    // The container's precharge is the longest one among the analyzers, here the picture's two
    // edit units. The sound has none of its own, so it is short by the full 2/25.
    EXPECT_EQ(worker.precharge(), R(2, 25));
    EXPECT_EQ(system->imposed, R(2, 25));
    EXPECT_EQ(picture->imposed, R(-7)); // only the system item hears of it
    // A null unit is wrapped like any other: the sound's normal key, a length of 4 and the
    // provider's zero bytes.
    Bytes const nullSound = kl(soundKey, "83 00 00 04") + Bytes(4, 0);
    for (int i = 0; i < 2; ++i)
    {
        Package const p = next(worker);
        EXPECT_EQ(toHex(p.bytes), toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() + nullSound));
    }
    EXPECT_EQ(sound->nullUnits, 2u);
    // While the padding lasts, the sound's analyzer gives up no real edit unit. Its first one goes
    // beside the picture's third, so nothing of the sound is lost to the precharge.
    EXPECT_EQ(sound->delivered, 0u);
    Package const third = next(worker);
    EXPECT_EQ(toHex(third.bytes),
              toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() + kl(soundKey, "83 00 00 06") +
                    sound->essence.bytes()));
}

TEST(Engine, PrechargePaddingLastsWhatIsMissingWhateverTheNullProviderSays)
{
    // Half an edit unit is missing: the padding unit lasts 1/50 s even
    // though the provider's null unit claims a whole edit unit, so the
    // sound's first real edit unit still falls into the first package.
    GC::ContainerData d = data();
    auto picture = make<Picture>(2, 10);
    picture->prechargeDuration = R(1, 50);
    auto sound = make<Sound>(2, 6, 3);
    sound->nullBytes = 4;
    sound->nullDuration = R(1, 25);
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Package const p = next(worker);
    // The sound is padded up to 1/50, which is short of the window's end at 1/25, so a real unit
    // of 1/25 follows and takes it to 3/50. Had the null unit's own 1/25 been counted, the window
    // would have been full without that unit.
    EXPECT_EQ(p.duration, RL(3, 50));
    EXPECT_EQ(sound->nullUnits, 1u);
    EXPECT_EQ(sound->delivered, 1u);
    // The padding and the real unit share one element: 4 zero bytes and 6 of essence give the
    // length 0x0a.
    EXPECT_EQ(toHex(p.bytes), toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() +
                                    kl(soundKey, "83 00 00 0a") + Bytes(4, 0) + sound->essence.bytes()));
}

TEST(Engine, AnEditUnitWithoutDurationFailsInsteadOfFillingTheWindowForever)
{
    GC::ContainerData d = data();
    // A unit that lasts 0 leaves the element's position where it was, so the window's end never
    // comes nearer. The engine must refuse such a unit and cannot count on the analyzer running
    // dry.
    add(d, make<Picture>(3, 10, 0, R(0)), pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    EXPECT_EQ(messageOf<K::Exceptions::InvalidValue>([&] { next(worker); }),
              "editUnit.duration > 0: An analyzer has delivered an edit unit without duration.");
}

TEST(Engine, MultiplexAllEssenceFillsElementsThatRanDry)
{
    GC::ContainerData d = data();
    // With this set the container lasts as long as its longest element. The sound has one unit
    // against the picture's three, so packages two and three take null units in its place, and
    // done turns true only after the picture's last unit.
    d.multiplexAllEssence_ = true;
    auto picture = make<Picture>(3, 10);
    auto sound = make<Sound>(1, 6);
    sound->nullBytes = 4;
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    next(worker);
    for (int i = 0; i < 2; ++i)
    {
        Package const p = next(worker);
        EXPECT_TRUE(p.more);
        EXPECT_EQ(toHex(p.bytes), toHex(kl(pictureKey, "83 00 00 0a") + picture->essence.bytes() +
                                        kl(soundKey, "83 00 00 04") + Bytes(4, 0)));
    }
    EXPECT_EQ(sound->nullUnits, 2u);
    EXPECT_FALSE(next(worker).more);
    EXPECT_TRUE(worker.done());
}

TEST(Engine, WithoutMultiplexAllTheFirstFinishedElementEndsTheContainer)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(3, 10);
    auto sound = make<Sound>(1, 6);
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    EXPECT_TRUE(next(worker).more);
    // The sound delivered its only unit in the first package, which is enough to end the container
    // here. The picture's two remaining units are left unasked for.
    EXPECT_TRUE(worker.done());
    Package const p = next(worker);
    EXPECT_FALSE(p.more);
    EXPECT_TRUE(p.bytes.empty());
}

TEST(Engine, EssenceBytesAreNeverCopied)
{
    GC::ContainerData d = data(R(25), 512);
    auto picture = make<Picture>(2, 4000, 1);
    add(d, picture, pictureKey);
    std::vector<K::Templates::SharedPtr<Sound>> sounds;
    for (unsigned char i = 0; i < 8; ++i)
    {
        sounds.push_back(make<Sound>(2, 1920 * 3, i));
        add(d, sounds.back(), key(0x16, 0x01, static_cast<unsigned char>(i + 1)));
    }
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    K::DataIO::Chain chain;
    bool complete = false;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
    RL duration(0);
    ASSERT_TRUE(worker.next(chain, complete, updater, duration));
    // Identity is tested by address: a slice that begins at an Essence buffer refers to the
    // analyzer's own memory, while a copy would begin somewhere else even with equal bytes.
    std::vector<unsigned char const*> buffers{picture->essence.buffer()};
    for (auto const& s : sounds)
        buffers.push_back(s->essence.buffer());
    std::size_t found = 0;
    for (K::DataIO::Slice const& slice : chain)
        for (unsigned char const* b : buffers)
            if (slice.begin() == b)
            {
                ++found;
                // A matching start is not enough. The slice must also span the whole edit unit, or
                // part of it could still have been copied.
                EXPECT_TRUE(slice.size() == 4000 || slice.size() == 1920 * 3);
            }
    // Nine buffers, one picture and eight sounds, each met exactly once. A lower count means that
    // some unit was copied, a higher one that it was put in twice.
    EXPECT_EQ(found, buffers.size());
}

TEST(Engine, AccessorsAndTheirAssertions)
{
    GC::ContainerData d = data(R(30000, 1001), 512);
    add(d, make<Picture>(1, 10), pictureKey).entryByteCount = 512;
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    EXPECT_EQ(worker.kagSize(), 512u);
    EXPECT_EQ(worker.packageRate(), R(30000, 1001));
    EXPECT_TRUE(worker.essenceContainerUL() == d.essenceContainerLabel_);
    EXPECT_TRUE(worker.isCBE());
    // The worker makes this generator itself, so one is there before any test or caller sets its
    // own.
    EXPECT_NE(dynamic_cast<GC::DefaultIndexTableGenerator*>(worker.indexTableGenerator()), nullptr);
    // data() passes a null package, so the accessor asserts instead of handing out a null
    // reference.
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { worker.sourcePackage(); }), "data_.sourcePackage_ != 0");
    // Handing over a null pointer takes the generator away. From then on indexTableGenerator
    // asserts, whereas baseIndexGenerator returns null and so can be used to ask whether there is
    // one.
    worker.indexTableGenerator(std::unique_ptr<K::MXFIO::IndexTableGenerator>());
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { worker.indexTableGenerator(); }),
              "indexTableGenerator_ != 0");
    EXPECT_EQ(worker.baseIndexGenerator(), nullptr);
    // Without a generator the packages still come.
    EXPECT_EQ(next(worker).bytes.size(), 512u);
}

TEST(Engine, GeneratorsAreGivenTheElementsRealKeyAndLengthSize)
{
    for (unsigned char width : {4, 8})
    {
        GC::ContainerData d = data();
        d.lengthOfLength_ = width;
        add(d, make<Picture>(1, 10), pictureKey);
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        Recorder* recorder = new Recorder;
        worker.indexTableGenerator(std::unique_ptr<K::MXFIO::IndexTableGenerator>(recorder));
        // The set-up comes with the hand-over itself, before any call of next. A generator put in
        // later thus still learns the layout of the elements.
        ASSERT_NE(recorder->info, nullptr);
        // 16 key bytes and the configured length width: 20 for a width of 4 and 24 for 8. A
        // generator that assumed 20 would be 4 bytes off in the second round.
        EXPECT_EQ(recorder->info->klLength(), 16u + width);
        EXPECT_EQ(recorder->info->indexEntryDataCount(), 1u);
    }
}

TEST(Engine, OwnGeneratorPlacesTheFillDeltaAfterTheElementsKeyAndLength)
{
    // A CBE element of 10 value bytes with an 8-byte BER length (34 bytes)
    // padded to 64: the fill item's delta entry is at 34, which the
    // generator set up at construction only knows from the real size.
    GC::ContainerData d = data();
    d.lengthOfLength_ = 8;
    auto picture = make<Picture>(3, 10);
    picture->cbe = true;
    picture->bounded = 10;
    GC::AnalyzerEntry& e = add(d, picture, pictureKey);
    e.entryByteCount = 64;
    e.padAfter = true;
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    K::MXFIO::IndexTableGenerator* g = worker.indexTableGenerator();
    // The stream IDs and the strategies are set after the worker has given the generator the
    // element layout and before the first package brings an index entry.
    g->bodySID(1);
    g->indexSID(2);
    g->indexStrategies(K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                       K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_FILL);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(next(worker).bytes.size(), 64u);
    Generation::Partition const partition =
        Generation::writePartition(dynamic_cast<GC::DefaultIndexTableGenerator&>(*g), true);
    ASSERT_EQ(partition.segments.size(), 1u);
    // The element's delta is at 0 and its fill item's at 16 + 8 + 10 = 34. With a 4-byte length
    // taken for granted the second would be 30, inside the element's value.
    EXPECT_EQ(Generation::deltasOf(*partition.segments[0]),
              (std::vector<Generation::Delta>{Generation::Delta(0, 0, 0), Generation::Delta(0, 0, 34)}));
    ASSERT_NE(partition.segments[0]->editUnitByteCount(), nullptr);
    EXPECT_EQ(partition.segments[0]->editUnitByteCount()->value(), 64u);
}

TEST(Engine, FinalizeTrimsEveryTrackToTheShortestDuration)
{
    Header h;
    GC::ContainerData d(h.metadata, R(25), 1, K::Types::UniversalLabel(bytesOf(pictureKey).data()), h.package);
    auto picture = make<Picture>(1, 10);
    auto sound = make<Sound>(1, 10);
    add(d, picture, pictureKey);
    add(d, sound, soundKey);
    St::TimelineTrack* tracks[3];
    // The -1 stands for a duration not yet known. It must not win as the smallest number, so the
    // shortest is 8, but the track that has it is set to 8 all the same.
    long long const durations[3] = {10, 8, -1};
    for (int i = 0; i < 3; ++i)
    {
        tracks[i] = St::createTimelineTrack(*h.metadata, *h.package, St::DataDefinitionULs::picture(), i + 1, i + 1,
                                            K::Types::Position(0LL), R(25), durations[i]);
        // Two clips per track: the first is 3 long in each, the second carries the rest, so the
        // test can see which of them the trimming changes.
        St::addSourceClip(*h.metadata, tracks[i]->sequence(), St::DataDefinitionULs::picture(), 0, 3);
        St::addSourceClip(*h.metadata, tracks[i]->sequence(), St::DataDefinitionULs::picture(), 0, durations[i]);
    }
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    next(worker);
    worker.finalize();
    EXPECT_EQ(picture->finalized, 1u);
    EXPECT_EQ(sound->finalized, 1u);
    for (St::TimelineTrack* t : tracks)
    {
        EXPECT_EQ(t->sequence()->duration()->value(), 8);
        // 8 for the whole sequence less the 3 of the first clip, which stays as it is, leaves 5
        // for the last one. All three tracks end up alike, whatever they started with.
        EXPECT_EQ(t->sequence()->structuralComponent(1)->duration()->value(), 5);
    }
}

namespace
{

/// Pictures I B B P B B I P in coded order, their temporal references
/// 2 0 1 5 3 4 and 0 3: the second group's two B pictures never come.
class ReorderedPictures : public Picture
{
public:
    ReorderedPictures() : Picture(8, 10) { temporal = true; }
    bool nextEditUnit(GC::EditUnit& editUnit) override
    {
        static unsigned char const flags[] = {0xC0, 0x30, 0x30, 0x20, 0x30, 0x30, 0xC0, 0x20};
        static signed char const references[] = {2, 0, 1, 5, 3, 4, 0, 3};
        // Read before the base call, which counts delivered up. Read afterwards, the flags and
        // references would belong to the following picture, and for the eighth one the index would
        // lie past both arrays.
        unsigned int const i = delivered;
        // Once the eight pictures are out the base class returns false, and the tables must not be
        // touched, since i is then 8.
        if (!Picture::nextEditUnit(editUnit))
            return false;
        editUnit.indexFlags = flags[i];
        editUnit.temporalOffset = references[i];
        return true;
    }
};

} // namespace

TEST(Engine, FinalizeEndsTheOpenGroupSoThatAnIndexBeforeTheFooterIsWhole)
{
    // The essence ends while its last group is open. An index that goes into
    // a partition before the footer (none in the last partition, or the rest
    // of one of several containers' indexes) must still carry that group.
    for (bool finalized : {false, true})
    {
        GC::ContainerData d = data();
        add(d, make<ReorderedPictures>(), pictureKey);
        GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
        K::MXFIO::IndexTableGenerator* g = worker.indexTableGenerator();
        g->bodySID(1);
        g->indexSID(2);
        g->indexStrategies(K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                           K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
        // Running the essence dry happens in both rounds and does not close the group by itself.
        // The only difference between the rounds is the call of finalize below.
        while (next(worker).more)
        {
        }
        if (finalized)
            worker.finalize();
        Generation::Partition const body =
            Generation::writePartition(dynamic_cast<GC::DefaultIndexTableGenerator&>(*g), false);
        std::vector<int> offsets;
        for (auto const& segment : body.segments)
            for (unsigned int i = 0; i < segment->indexEntryCount(); ++i)
                offsets.push_back(segment->indexEntry(i).temporalOffset());
        // Each entry holds, for the picture shown at that place, how far away it is stored. In the
        // first group the references 2 0 1 5 3 4 put the picture shown first at place 1, so +1,
        // the second at 2, so +1, and the third at 0, so -2. The next three follow in the same
        // way: +1, +1, -2.
        if (finalized)
            // The second group is complete as it stands: each picture is
            // shown where it is stored.
            EXPECT_EQ(offsets, (std::vector<int>{1, 1, -2, 1, 1, -2, 0, 0}));
        else
            EXPECT_TRUE(offsets.empty()) << "the open group's segment is held back until the essence ends";
    }
}

TEST(Engine, FinalizeComparesTracksOfDifferentEditRatesInTime)
{
    // 250 frames are 10 s, 460800 samples 9.6 s: the picture is cut to 240
    // frames and the sound keeps its samples.
    Header h;
    GC::ContainerData d(h.metadata, R(25), 1, K::Types::UniversalLabel(bytesOf(pictureKey).data()), h.package);
    add(d, make<Picture>(1, 10), pictureKey);
    St::TimelineTrack* video = St::createTimelineTrack(*h.metadata, *h.package, St::DataDefinitionULs::picture(), 1,
                                                       1, K::Types::Position(0LL), R(25), 250);
    St::addSourceClip(*h.metadata, video->sequence(), St::DataDefinitionULs::picture(), 0, 250);
    St::TimelineTrack* audio = St::createTimelineTrack(*h.metadata, *h.package, St::DataDefinitionULs::audio(), 2, 2,
                                                       K::Types::Position(0LL), R(48000), 460800);
    St::addSourceClip(*h.metadata, audio->sequence(), St::DataDefinitionULs::audio(), 0, 460800);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    next(worker);
    worker.finalize();
    // 460800 / 48000 is 9.6 s, and 9.6 * 25 is 240 frames. Comparing the bare numbers would make
    // 250 the smaller one and cut the sound to 250 samples.
    EXPECT_EQ(video->sequence()->duration()->value(), 240);
    EXPECT_EQ(video->sequence()->structuralComponent(0)->duration()->value(), 240);
    EXPECT_EQ(audio->sequence()->duration()->value(), 460800);
    EXPECT_EQ(audio->sequence()->structuralComponent(0)->duration()->value(), 460800);
}

TEST(Engine, TrackOriginsTakeThePrecharge)
{
    Header h;
    GC::ContainerData d(h.metadata, R(25), 1, K::Types::UniversalLabel(bytesOf(pictureKey).data()), h.package);
    auto picture = make<Picture>(1, 10);
    picture->prechargeDuration = R(3, 25);
    add(d, picture, pictureKey);
    St::TimelineTrack* video = St::createTimelineTrack(*h.metadata, *h.package, St::DataDefinitionULs::picture(), 1,
                                                       1, K::Types::Position(0LL), R(25), -1);
    St::TimelineTrack* audio = St::createTimelineTrack(*h.metadata, *h.package, St::DataDefinitionULs::audio(), 2, 2,
                                                       K::Types::Position(0LL), R(48000), -1);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    // The origins follow from the analyzers' precharge alone, so this works before the first
    // package has been made.
    worker.updateTrackOrigins();
    // The precharge of 3/25 s is counted in each track's own edit rate: 3 frames at 25 and 3/25 *
    // 48000 = 5760 samples. A track without precharge essence of its own is shifted too, so that
    // all of them start at the same moment.
    EXPECT_EQ(video->origin()->value(), 3);
    EXPECT_EQ(audio->origin()->value(), 5760);
}

TEST(Engine, ReferenceAnalyzersTimeCodeMakesTheTimecodeTrack)
{
    Header h;
    GC::ContainerData d(h.metadata, R(25), 1, K::Types::UniversalLabel(bytesOf(pictureKey).data()), h.package);
    auto picture = make<Picture>(3, 10);
    for (int i = 0; i < 3; ++i)
        picture->timeCodes.push_back(K::Utils::TimeCode(25, 10LL * 3600 * 25 + i, false));
    add(d, picture, pictureKey);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    while (next(worker).more)
    {
    }
    worker.finalize();
    // The package had no track before, so the single one found here was made by the engine from
    // the picture's time codes.
    ASSERT_EQ(h.package->tracksCount(), 1u);
    St::Track* track = h.package->track(0u);
    EXPECT_TRUE(St::isTimeCodeTrack(track));
    St::Sequence* sequence = track->sequence();
    EXPECT_EQ(sequence->duration()->value(), 3);
    // The three consecutive time codes become one component that starts at the first of them and
    // lasts 3 frames, not one component for each picture.
    ASSERT_EQ(sequence->structuralComponentsCount(), 1u);
    St::TimecodeComponent* c = dynamic_cast<St::TimecodeComponent*>(sequence->structuralComponent(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->startTimecode()->value(), 900000);
    EXPECT_EQ(c->roundedTimecodeBase()->value(), 25);
    EXPECT_EQ(c->duration()->value(), 3);
}

TEST(Engine, AFailedPackageLeavesTheCallersChainAsItWas)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(2, 10);
    auto sound = make<Sound>(2, 10);
    add(d, picture, pictureKey);
    add(d, sound, soundKey).entryByteCount = 40; // a gap of 10: no room for a fill item
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    K::DataIO::Chain chain;
    Essence before(3, 0x70);
    // The chain already holds bytes and duration a value of its own, so that any partial write by
    // the failing call can be seen.
    chain.push_back(before.slice());
    bool complete = false;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
    RL duration(5);
    // The picture's element is complete by the time the sound's 30 bytes fail to fit its 40-byte
    // slot. It must not reach the caller: chain, duration and both counters change only when the
    // whole package has succeeded.
    EXPECT_THROW(worker.next(chain, complete, updater, duration), K::Exceptions::InvalidLength);
    EXPECT_EQ(bytesOf(chain), before.bytes());
    EXPECT_EQ(duration, RL(5));
    EXPECT_EQ(worker.byteCount(), 0u);
    EXPECT_EQ(worker.packageCount(), 0u);
    // The edit units taken stay consumed.
    EXPECT_EQ(picture->delivered, 1u);
    EXPECT_EQ(sound->delivered, 1u);
}

TEST(Engine, AnElementThatStartsLaterWaitsForItsWindow)
{
    GC::ContainerData d = data();
    auto picture = make<Picture>(3, 10);
    auto sound = make<Sound>(3, 6);
    add(d, picture, pictureKey);
    // The offset puts the sound's start at 1/25 s, exactly where the first window ends, so none of
    // it belongs to the first package. The element is still written there, with the length 0, and
    // the layout stays the same in every package.
    add(d, sound, soundKey).temporalOffset = RL(1, 25);
    GC::BaseWorkerImpl worker(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, d);
    Bytes const pictureElement = kl(pictureKey, "83 00 00 0a") + picture->essence.bytes();
    EXPECT_EQ(toHex(next(worker).bytes), toHex(pictureElement + kl(soundKey, "83 00 00 00")));
    // calls also counts requests that find nothing, so 0 proves that the analyzer was not even
    // asked. In a gap, by contrast, it is asked and returns false, and the sound catches up later;
    // here the second package holds a single unit.
    EXPECT_EQ(sound->calls, 0u);
    EXPECT_EQ(toHex(next(worker).bytes),
              toHex(pictureElement + kl(soundKey, "83 00 00 06") + sound->essence.bytes()));
}
