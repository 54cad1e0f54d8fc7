// The index segment information: its fields, its element array and copies
// of it, and the element data made from the container's analyzer entries.

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>

#include "StubAnalyzer.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using namespace Kavrel;
using GenericContainer::AnalyzerEntry;
using GenericContainer::EssenceAnalyzer;
using GenericContainer::IndexSegmentInfo;

namespace
{

// The bounded size is the byte count less 20, so 100 gives 80; a count below 20 would wrap round,
// being unsigned. The initialiser goes by position, so a change in the order of the struct's
// fields must be followed here.
IndexSegmentInfo::IndexEntryData element(std::uint32_t byteCount)
{
    IndexSegmentInfo::IndexEntryData data = {byteCount, byteCount - 20, 0, false, false, true, false, true};
    return data;
}

} // namespace

TEST(IndexSegmentInfo, KeepsItsConstructionValues)
{
    IndexSegmentInfo const info(Templates::Rational<int>(30000, 1001), 20, 4096, IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP,
                                true);
    EXPECT_EQ(Templates::Rational<int>(30000, 1001), info.indexRate());
    EXPECT_EQ(20u, info.klLength());
    EXPECT_EQ(4096u, info.paddedSize());
    EXPECT_EQ(IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, info.wrapKind());
    EXPECT_TRUE(info.extendedTable());
    EXPECT_EQ(0u, info.indexEntryDataCount());
    // The name indexEntryData is overloaded: with a number it looks up an element and answers null
    // when there is none, with a struct it appends one. Here even index 0 is past the end.
    EXPECT_EQ(nullptr, info.indexEntryData(0));
    // The numeric values are fixed too, since the label table tests write wrappings as plain 0, 1
    // and 2.
    EXPECT_EQ(0, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME);
    EXPECT_EQ(1, IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP);
    EXPECT_EQ(2, IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER);
}

TEST(IndexSegmentInfo, AppendsCopiesInOrderAndAnswersNullPastTheEnd)
{
    IndexSegmentInfo info(Templates::Rational<int>(25, 1), 0, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, false);
    IndexSegmentInfo::IndexEntryData data = element(100);
    info.indexEntryData(data);
    // Changes the caller's struct after it was appended. Element 0 must still say 100, which shows
    // that the array holds its own copy and not a reference.
    data.entryByteCount = 200;
    info.indexEntryData(data);
    ASSERT_EQ(2u, info.indexEntryDataCount());
    EXPECT_EQ(100u, info.indexEntryData(0)->entryByteCount);
    EXPECT_EQ(80u, info.indexEntryData(0)->boundedEditUnitSize);
    EXPECT_TRUE(info.indexEntryData(0)->padAfter);
    EXPECT_TRUE(info.indexEntryData(0)->cbe);
    EXPECT_EQ(200u, info.indexEntryData(1)->entryByteCount);
    // The count itself is the first index out of range. The next check uses the largest 32-bit
    // index, which would catch a bounds test that overflows.
    EXPECT_EQ(nullptr, info.indexEntryData(info.indexEntryDataCount()));
    EXPECT_EQ(nullptr, info.indexEntryData(0xFFFFFFFFu));
}

TEST(IndexSegmentInfo, CopiesKeepTheirOwnElements)
{
    IndexSegmentInfo first(Templates::Rational<int>(50, 1), 24, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER, false);
    first.indexEntryData(element(100));
    IndexSegmentInfo copy(first);
    // Appended after the copy was made, so the original has 2 elements and the copy stays at 1. A
    // shared array would show the new element in both.
    first.indexEntryData(element(200));
    EXPECT_EQ(2u, first.indexEntryDataCount());
    ASSERT_EQ(1u, copy.indexEntryDataCount());
    EXPECT_EQ(nullptr, copy.indexEntryData(1));
    EXPECT_EQ(100u, copy.indexEntryData(0)->entryByteCount);
    EXPECT_EQ(Templates::Rational<int>(50, 1), copy.indexRate());
    EXPECT_EQ(24u, copy.klLength());
    EXPECT_EQ(IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER, copy.wrapKind());

    IndexSegmentInfo assigned(Templates::Rational<int>(1, 1), 0, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, true);
    // The target starts with three elements and assignment must replace them: the count goes from
    // 3 to 1, where appending would give 4.
    assigned.indexEntryData(element(999));
    assigned.indexEntryData(element(998));
    assigned.indexEntryData(element(997));
    assigned = copy;
    EXPECT_EQ(1u, assigned.indexEntryDataCount());
    EXPECT_EQ(Templates::Rational<int>(50, 1), assigned.indexRate());
    EXPECT_FALSE(assigned.extendedTable());
    // Appends to the target of the assignment to show that its array is separate from the
    // source's, which must stay at 1.
    assigned.indexEntryData(element(300));
    EXPECT_EQ(1u, copy.indexEntryDataCount());

    // Assigns the object to itself through a reference. An assignment that freed its array before
    // reading the source would lose the elements; the one copied and the one appended must both
    // survive, giving 2.
    IndexSegmentInfo& self = assigned;
    assigned = self;
    EXPECT_EQ(2u, assigned.indexEntryDataCount());
}

TEST(MakeIndexEntryDataVector, TakesSizesFromTheEntriesAndAsksTheAnalyzersNow)
{
    // The plain pointers are kept only to set the stubs' answers through their concrete type. The
    // shared pointers made from them own the objects, so nothing here may delete them.
    auto* pictureStub = new StubAnalyzer<GenericContainer::PictureAnalyzer>;
    auto* soundStub = new StubAnalyzer<GenericContainer::SoundAnalyzer>;
    Templates::SharedPtr<EssenceAnalyzer> picture(pictureStub);
    Templates::SharedPtr<EssenceAnalyzer> sound(soundStub);
    std::list<AnalyzerEntry> entries;
    entries.push_back(AnalyzerEntry(picture, elementKey(1)));
    entries.back().timeWindow = true;
    entries.back().itemSize = 160000;
    entries.push_back(AnalyzerEntry(sound, elementKey(2)));
    entries.back().entryByteCount = 7700;
    entries.back().padAfter = true;
    entries.back().lastOfItem = true;
    entries.back().itemSize = 8000;
    // The stubs are set up after the entries were built. That works because the entries share the
    // analyzers, which are not asked until makeIndexEntryDataVector() runs.
    pictureStub->temporal = true;
    pictureStub->bounded = 150000;
    soundStub->cbe = true;
    soundStub->bounded = 7680;

    IndexSegmentInfo info(Templates::Rational<int>(25, 1), 20, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, true);
    GenericContainer::makeIndexEntryDataVector(entries, info);
    ASSERT_EQ(2u, info.indexEntryDataCount());
    // An element merges two sources. The byte count, item size, time window, padding and
    // last-of-item flags come from the entry; the bounded size, temporal dependencies and cbe flag
    // come from the analyzer. The picture entry's byte count was never set, so it is 0 although
    // its bounded size is 150000.
    IndexSegmentInfo::IndexEntryData const& p = *info.indexEntryData(0);
    EXPECT_EQ(0u, p.entryByteCount);
    EXPECT_EQ(150000u, p.boundedEditUnitSize);
    EXPECT_EQ(160000u, p.itemSize);
    EXPECT_TRUE(p.temporalDependencies);
    EXPECT_TRUE(p.timeWindow);
    EXPECT_FALSE(p.padAfter);
    EXPECT_FALSE(p.lastOfItem);
    EXPECT_FALSE(p.cbe);
    IndexSegmentInfo::IndexEntryData const& s = *info.indexEntryData(1);
    EXPECT_EQ(7700u, s.entryByteCount);
    EXPECT_EQ(7680u, s.boundedEditUnitSize);
    EXPECT_EQ(8000u, s.itemSize);
    EXPECT_FALSE(s.temporalDependencies);
    EXPECT_FALSE(s.timeWindow);
    EXPECT_TRUE(s.padAfter);
    EXPECT_TRUE(s.lastOfItem);
    EXPECT_TRUE(s.cbe);

    // The analyzer's answers are taken when the vector is made, not later.
    soundStub->bounded = 1;
    EXPECT_EQ(7680u, info.indexEntryData(1)->boundedEditUnitSize);
}

TEST(MakeIndexEntryDataVector, AnEmptyListLeavesAnEmptyInfoEmpty)
{
    IndexSegmentInfo info(Templates::Rational<int>(25, 1), 0, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, false);
    // No entries and no elements make the two counts equal at 0, so the check at the end of the
    // function holds and nothing is thrown.
    GenericContainer::makeIndexEntryDataVector(std::list<AnalyzerEntry>(), info);
    EXPECT_EQ(0u, info.indexEntryDataCount());
}

TEST(MakeIndexEntryDataVector, AnInfoThatHoldsElementsFailsAfterAppending)
{
    Templates::SharedPtr<EssenceAnalyzer> picture(new StubAnalyzer<GenericContainer::PictureAnalyzer>);
    std::list<AnalyzerEntry> entries(1, AnalyzerEntry(picture, elementKey(1)));
    entries.back().entryByteCount = 333;
    IndexSegmentInfo info(Templates::Rational<int>(25, 1), 0, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, false);
    // One element is already present, so after the single entry is appended the info holds 2
    // against a list of 1. The function therefore needs an info without elements.
    info.indexEntryData(element(100));
    try
    {
        GenericContainer::makeIndexEntryDataVector(entries, info);
        ADD_FAILURE() << "accepted";
    }
    catch (Exceptions::Assertion const& e)
    {
        EXPECT_EQ(std::wstring(L"indexSegmentInfo.indexEntryDataCount () == analyzers.size ()"), e.message());
        EXPECT_EQ(std::wstring(L"GenericContainer/IndexTableHelpers.cpp"), e.filename());
    }
    // The counts are compared after the loop and nothing is rolled back, so the info keeps the
    // appended element 333 behind the old one. A caller that catches the exception is left with a
    // changed info.
    ASSERT_EQ(2u, info.indexEntryDataCount());
    EXPECT_EQ(333u, info.indexEntryData(1)->entryByteCount);
}

TEST(MakeIndexEntryDataVector, AnEntryWithoutAnalyzerRaisesTheSharedPointersAssertion)
{
    Templates::SharedPtr<EssenceAnalyzer> picture(new StubAnalyzer<GenericContainer::PictureAnalyzer>);
    std::list<AnalyzerEntry> entries;
    entries.push_back(AnalyzerEntry(picture, elementKey(1)));
    // This entry has a null analyzer. The assertion comes from the shared pointer when it is
    // dereferenced, not from a check in the function, which is why the message names px_.
    entries.push_back(AnalyzerEntry(Templates::SharedPtr<EssenceAnalyzer>(), elementKey(2)));
    IndexSegmentInfo info(Templates::Rational<int>(25, 1), 0, 0, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, false);
    try
    {
        GenericContainer::makeIndexEntryDataVector(entries, info);
        ADD_FAILURE() << "accepted";
    }
    catch (Exceptions::Assertion const& e)
    {
        EXPECT_EQ(std::wstring(L"px_ != 0"), e.message());
    }
    // The first entry was appended before the second one raised, so the info is left with part of
    // the list.
    EXPECT_EQ(1u, info.indexEntryDataCount());
}
