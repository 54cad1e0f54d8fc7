// The index entry builder: key-frame offsets, temporal offsets estimated and
// then corrected once a group of reordered pictures is complete, slice
// offsets and position-table values, and what reaches the written segments.

#include "GenerationSupport.h"

#include <Kavrel/Exceptions/Exceptions.h>

#include <algorithm>

using namespace Generation;
using Kavrel::Exceptions::Assertion;
using Kavrel::Templates::Rational;

namespace
{

unsigned char const I = 0xC0; // random access, sequence header
unsigned char const P = 0x20;
unsigned char const B = 0x30;

/// An engine's calls for a stream with one picture element of temporal
/// dependencies, one content package of 1000 bytes per picture.
struct Stream
{
    explicit Stream(int notLast = 1, int last = 1)
        : generator(generatorFor(layoutOf({variableElement(true)}), 3, notLast, last))
    {
        builder.indexTableGenerator(generator.get());
    }

    void picture(unsigned char flags, signed char temporalReference)
    {
        builder.prepareNewEntry(packages * 1000);
        builder.processAnalyzerIndexEntry(packages, true, flags, temporalReference);
        builder.appendIndexEntry();
        ++packages;
        generator->currentContentInfo(packages, packages * 1000);
    }

    /// The entries the generator keeps, in order.
    std::vector<IT::IndexEntry> kept() const
    {
        std::vector<IT::IndexEntry> entries;
        for (auto it = generator->beginOfSegmentList(); it != generator->endOfSegmentList(); ++it)
            for (unsigned int i = 0; i < (*it)->indexEntryCount(); ++i)
                entries.push_back((*it)->indexEntry(i));
        return entries;
    }

    std::unique_ptr<GC::DefaultIndexTableGenerator> generator;
    GC::IndexEntryBuilder builder;
    unsigned long long packages = 0;
};

std::vector<int> temporalOffsets(std::vector<IT::IndexEntry> const& entries)
{
    std::vector<int> offsets;
    for (IT::IndexEntry const& e : entries)
        offsets.push_back(e.temporalOffset());
    return offsets;
}

std::vector<int> keyFrameOffsets(std::vector<IT::IndexEntry> const& entries)
{
    std::vector<int> offsets;
    for (IT::IndexEntry const& e : entries)
        offsets.push_back(e.keyFrameOffset());
    return offsets;
}

/// Every entry of the segments, by edit unit.
std::vector<IT::IndexEntry> entriesOf(std::vector<std::unique_ptr<IT::IndexTableSegment>> const& segments)
{
    std::vector<IT::IndexEntry> entries;
    for (auto const& s : segments)
    {
        EXPECT_EQ(static_cast<unsigned long long>(s->indexStartPosition().value()), entries.size());
        for (unsigned int i = 0; i < s->indexEntryCount(); ++i)
            entries.push_back(s->indexEntry(i));
    }
    return entries;
}

/// Groups I P B B whose B pictures are coded in reverse display order, so
/// that corrections change the first estimates: pictures of them, with a
/// body partition before every spacing-th picture from the 4th (none for
/// 0), then, when ended, the end of the essence, and the last partition, as
/// the footer or as a partition before it. Every entry the partitions
/// received, by edit unit; the partitions' counts and the most segments kept
/// when asked.
std::vector<IT::IndexEntry> wrapGroups(Stream& stream, int pictures, int spacing, bool ended, bool footer,
                                       std::vector<unsigned long long>* counted = nullptr,
                                       std::size_t* mostKept = nullptr)
{
    signed char const references[] = {0, 3, 2, 1};
    unsigned char const flags[] = {I, P, B, B};
    std::vector<std::unique_ptr<IT::IndexTableSegment>> written;
    for (int picture = 0; picture < pictures; ++picture)
    {
        if (spacing != 0 && picture % spacing == 3 % spacing)
        {
            Partition body = writePartition(*stream.generator, false);
            if (counted)
                counted->push_back(body.counted);
            for (auto& s : body.segments)
                written.push_back(std::move(s));
            if (mostKept)
                *mostKept = std::max<std::size_t>(*mostKept, stream.generator->sizeOfSegmentList());
        }
        stream.picture(flags[picture % 4], references[picture % 4]);
    }
    if (ended)
        stream.builder.endOfEssence();
    for (auto& s : writePartition(*stream.generator, footer).segments)
        written.push_back(std::move(s));
    return entriesOf(written);
}

void expectSameEntries(std::vector<IT::IndexEntry> const& entries, std::vector<IT::IndexEntry> const& expected,
                       int label)
{
    ASSERT_EQ(entries.size(), expected.size()) << label;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].temporalOffset(), expected[i].temporalOffset()) << label << " " << i;
        EXPECT_EQ(entries[i].keyFrameOffset(), expected[i].keyFrameOffset()) << label << " " << i;
        EXPECT_EQ(entries[i].flags(), expected[i].flags()) << label << " " << i;
        EXPECT_EQ(entries[i].streamOffset(), i * 1000) << label << " " << i;
    }
}

} // namespace

TEST(IndexEntryBuilder, ReorderedPicturesGetTheirTemporalOffsets)
{
    Stream stream;
    signed char const references[] = {2, 0, 1, 5, 3, 4};
    unsigned char const flags[] = {I, B, B, P, B, B};
    for (int i = 0; i < 6; ++i)
        stream.picture(flags[i], references[i]);
    Partition footer = writePartition(*stream.generator, true);
    std::vector<IT::IndexEntry> const entries = entriesOf(footer.segments);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(temporalOffsets(entries), (std::vector<int>{1, 1, -2, 1, 1, -2}));
    EXPECT_EQ(keyFrameOffsets(entries), (std::vector<int>{0, -1, -2, -3, -4, -5}));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(entries[i].flags(), flags[i]) << i;
        EXPECT_EQ(entries[i].streamOffset(), i * 1000u) << i;
    }
}

TEST(IndexEntryBuilder, KeyFrameOffsetsCountFromTheLastKeyFrame)
{
    Stream forward;
    forward.picture(I, 0);
    forward.picture(P, 1);
    forward.picture(P, 2);
    forward.picture(P, 3);
    forward.picture(I, 0);
    forward.picture(P, 1);
    EXPECT_EQ(keyFrameOffsets(forward.kept()), (std::vector<int>{0, -1, -2, -3, 0, -1}));
    EXPECT_EQ(temporalOffsets(forward.kept()), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    // The counter starts at -1: a stream that begins with a predicted
    // picture has no key frame behind it.
    Stream predicted;
    predicted.picture(P, 0);
    EXPECT_EQ(keyFrameOffsets(predicted.kept()), std::vector<int>{-2});
}

TEST(IndexEntryBuilder, AnOpenGroupsLeadingPicturesReachBackToThePreviousKeyFrame)
{
    // An I picture that is no random-access point (sequence header only)
    // begins an open group: its leading B pictures count from the key frame
    // before it.
    Stream stream;
    stream.picture(I, 0);
    stream.picture(P, 3);
    stream.picture(B, 1);
    stream.picture(B, 2);
    stream.picture(0x40, 2);
    stream.picture(B, 0);
    stream.picture(B, 1);
    stream.picture(P, 5);
    EXPECT_EQ(keyFrameOffsets(stream.kept()), (std::vector<int>{0, -1, -2, -3, 0, -5, -6, -3}));
}

TEST(IndexEntryBuilder, AKeyFrameFurtherBackThanAByteReachesIsWrittenAsTheFurthestItCan)
{
    // A group of 200 pictures (I and 199 P), then an open group whose
    // leading B pictures depend on that I picture, 201 and 202 back, and a
    // P picture 3 after the open group's I.
    Stream stream;
    stream.picture(I, 0);
    for (int n = 1; n < 200; ++n)
        stream.picture(P, static_cast<signed char>(n));
    stream.picture(0x40, 2);
    stream.picture(B, 0);
    stream.picture(B, 1);
    stream.picture(P, 5);
    std::vector<int> expected;
    for (int n = 0; n < 200; ++n)
        expected.push_back(std::max(-n, -128));
    for (int offset : {0, -128, -128, -3})
        expected.push_back(offset);
    EXPECT_EQ(keyFrameOffsets(stream.kept()), expected);
}

TEST(IndexEntryBuilder, TemporalReferencesThatWrapInALongGroupKeepTheirOrder)
{
    // Temporal references are kept in a signed byte: in a group of more than
    // 128 pictures they run on from 127 to -128, and from -1 to 0, and the
    // picture after 127 is still the next one shown. 300 pictures of one
    // group, then the I picture of the next: P pictures only, shown as
    // coded; and anchors with two B pictures each (I P B B P B B ... with
    // references 0 3 1 2 6 4 5 ...), whose B pictures are shown before their
    // anchor.
    struct Case
    {
        char const* name;
        int bPictures;
    };
    for (Case const c : {Case{"P only", 0}, Case{"P B B", 2}})
    {
        Stream stream;
        stream.picture(I, 0);
        std::vector<int> expected{0};
        int const step = c.bPictures + 1;
        for (int anchor = step; anchor < 300; anchor += step)
        {
            stream.picture(P, static_cast<signed char>(anchor & 0xFF));
            for (int b = anchor - c.bPictures; b < anchor; ++b)
                stream.picture(B, static_cast<signed char>(b & 0xFF));
            for (int b = 0; b < c.bPictures; ++b)
                expected.push_back(1);
            expected.push_back(-c.bPictures);
        }
        stream.picture(I, 0);
        expected.push_back(0);
        EXPECT_EQ(temporalOffsets(stream.kept()), expected) << c.name;
    }
}

TEST(IndexEntryBuilder, GroupsAreCorrectedWhereTheEstimateWasWrong)
{
    // B pictures coded in reverse display order: the first estimate is
    // wrong for two of them; the correction at the next anchor mends it.
    signed char const references[] = {0, 3, 2, 1, 4};
    unsigned char const flags[] = {I, P, B, B, P};
    Stream corrected;
    Stream estimated(0, 1); // no index before the last partition: no correction
    for (int i = 0; i < 5; ++i)
    {
        corrected.picture(flags[i], references[i]);
        estimated.picture(flags[i], references[i]);
    }
    EXPECT_EQ(temporalOffsets(corrected.kept()), (std::vector<int>{0, 2, 0, -2, 0}));
    EXPECT_TRUE(estimated.generator->noIndex());
    EXPECT_EQ(temporalOffsets(estimated.kept()), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(temporalOffsets(entriesOf(writePartition(*estimated.generator, true).segments)),
              (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(IndexEntryBuilder, AnOffsetOutsideEightBitsIsFlaggedNotWrappedSilently)
{
    // References lie within a byte of each other, so a group reaches at most
    // 128 pictures back from its anchor. An I picture shown after 128 B
    // pictures coded in reverse display order: the first shown is coded 128
    // later, one more than a TemporalOffset holds; entry k's offset is
    // 128 - 2k, and the anchor's -128 is at the edge and not flagged.
    Stream reverse;
    reverse.picture(0x80, 127);
    for (int t = 126; t >= -1; --t)
        reverse.picture(B, static_cast<signed char>(t));
    reverse.picture(0x80, 0);
    std::vector<IT::IndexEntry> const reversed = reverse.kept();
    ASSERT_EQ(reversed.size(), 130u);
    EXPECT_EQ(reversed[0].temporalOffset(), static_cast<signed char>(128));
    EXPECT_EQ(reversed[0].flags(), 0x80 | 0x08);
    EXPECT_EQ(reversed[1].temporalOffset(), 126);
    EXPECT_EQ(reversed[1].flags(), B);
    EXPECT_EQ(reversed[127].temporalOffset(), -126);
    EXPECT_EQ(reversed[128].temporalOffset(), -128);
    EXPECT_EQ(reversed[128].flags(), B);

    // In range, at the edge: -128 is not flagged.
    Stream edge;
    edge.picture(0x80, 127);
    for (int t = -1; t <= 126; ++t)
        edge.picture(B, static_cast<signed char>(t));
    edge.picture(0x80, 0);
    std::vector<IT::IndexEntry> const near = edge.kept();
    ASSERT_EQ(near.size(), 130u);
    EXPECT_EQ(near[128].temporalOffset(), -128);
    EXPECT_EQ(near[128].flags(), B);
}

TEST(IndexEntryBuilder, CorrectionsReachTheFileWhenPartitionsCutGroups)
{
    // Strategies (1, 1) and a body partition every 7 pictures of a stream of
    // 4-picture groups whose B pictures are coded in reverse display order,
    // so that corrections change the first estimates: a segment goes out
    // only once no open group reaches into it, so the entries written are
    // those of a file whose whole index is written at its end, and nothing
    // the generator dropped is needed again.
    int const pictures = 600;
    Stream reference(1, 2);
    std::vector<IT::IndexEntry> const expected = wrapGroups(reference, pictures, 0, false, true);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(pictures));
    EXPECT_EQ(temporalOffsets(std::vector<IT::IndexEntry>(expected.begin(), expected.begin() + 4)),
              (std::vector<int>{0, 2, 0, -2}));

    // Every 7 pictures, and at every picture, where a group spans four
    // partitions.
    for (int spacing : {7, 1})
    {
        Stream stream(1, 1);
        std::vector<unsigned long long> counted;
        std::size_t mostKept = 0;
        expectSameEntries(wrapGroups(stream, pictures, spacing, false, true, &counted, &mostKept), expected, spacing);
        // Memory stays bounded: the written segments before the last one go;
        // kept are those, the ones the open group holds back and the new one.
        EXPECT_LE(mostKept, 6u) << spacing;
        if (spacing == 7)
        {
            // The partition after I P B holds the open group back.
            EXPECT_EQ(counted[0], 0u);
        }
    }
}

TEST(IndexEntryBuilder, AnIndexWrittenBeforeTheFooterIsWholeOnceTheEssenceHasEnded)
{
    // The essence ends in the middle of a group (I P of the next I P B B),
    // and the last index goes into a partition before the footer: with no
    // index in the last partition, or as the remaining index of one of
    // several containers. The segment the open group held back goes out
    // there, its group completed as it stands.
    int const pictures = 602;
    Stream reference(1, 2);
    std::vector<IT::IndexEntry> const expected = wrapGroups(reference, pictures, 0, true, true);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(pictures));
    // The last P picture, alone in its group, is shown where it is stored.
    EXPECT_EQ(expected.back().temporalOffset(), 0);
    for (int last : {0, 1})
    {
        Stream stream(1, last);
        expectSameEntries(wrapGroups(stream, pictures, 7, true, false), expected, last);
    }

    // Without a generator that keeps entries there is nothing to end.
    GC::IndexEntryBuilder alone;
    alone.endOfEssence();
    Stream none(0, 1);
    none.picture(I, 0);
    none.picture(P, 1);
    none.builder.endOfEssence();
    EXPECT_EQ(temporalOffsets(none.kept()), (std::vector<int>{0, 0}));
}

TEST(IndexEntryBuilder, AGroupReachingPastWhatTheGeneratorKeepsIsAnAssertion)
{
    // The last partition written while a group is open, twice: the
    // generator then drops a segment the group still needs.
    Stream stream(1, 1);
    stream.picture(0x80, 3);
    stream.picture(B, 0);
    writePartition(*stream.generator, true);
    stream.picture(B, 1);
    writePartition(*stream.generator, true);
    stream.generator->updateIndex();
    stream.picture(B, 2);
    stream.builder.prepareNewEntry(4000);
    GENERATION_EXPECT_THROW(stream.builder.processAnalyzerIndexEntry(4, true, P, 5), Assertion,
                            "true == getLastEntries ( vector, size )");
}

TEST(IndexEntryBuilder, SliceOffsets)
{
    struct Case
    {
        int type;
        std::vector<unsigned int> expected;
    };
    for (Case const& c : {Case{3, {1000, 2500}}, Case{4, {1000 - 20, 2500 - 20}}})
    {
        auto g = generatorFor(layoutOf({variableElement(), variableElement(), fixedElement(300)}), c.type);
        GC::IndexEntryBuilder builder;
        builder.indexTableGenerator(g.get());
        builder.prepareNewEntry(0);
        ASSERT_EQ(g->sliceCount(), 2u);
        unsigned int offset = 1000;
        builder.processAnalyzerIndexEntrySliceOffset(true, 20, offset);
        offset = 1800;
        builder.processAnalyzerIndexEntrySliceOffset(false, 20, offset);
        offset = 2500;
        builder.processAnalyzerIndexEntrySliceOffset(true, 20, offset);
        // Only as many as the segment's SliceCount.
        offset = 2800;
        builder.processAnalyzerIndexEntrySliceOffset(true, 20, offset);
        builder.appendIndexEntry();
        g->currentContentInfo(1, 3100);
        Partition footer = writePartition(*g, true);
        ASSERT_EQ(footer.segments.size(), 1u);
        IT::IndexEntry const& entry = footer.segments[0]->indexEntry(0);
        ASSERT_EQ(entry.sliceOffsetCount(), 2u) << c.type;
        EXPECT_EQ(entry.sliceOffset(0), c.expected[0]) << c.type;
        EXPECT_EQ(entry.sliceOffset(1), c.expected[1]) << c.type;
    }
}

TEST(IndexEntryBuilder, PositionTableValues)
{
    Layout layout = layoutOf({variableElement(), windowed(fixedElement(1920)), windowed(fixedElement(100))});
    layout.extended = true;
    auto g = generatorFor(layout, 3);
    GC::IndexEntryBuilder builder;
    builder.indexTableGenerator(g.get());
    Rational<int> const rate(25, 1);
    Rational<long long> const second(1, 1);
    builder.prepareNewEntry(0);
    ASSERT_EQ(g->sliceCount(), 2u);
    ASSERT_EQ(g->posTableCount(), 2u);
    unsigned int offset = 700;
    builder.processAnalyzerIndexEntrySliceOffset(true, 0, offset);
    offset = 2640;
    builder.processAnalyzerIndexEntrySliceOffset(true, 0, offset);
    // a + b = 7/50 s, package 2 begins at 2/25 s: the element is 3/50 s on.
    builder.processIndexEntryTemporalOffset(2, true, Rational<long long>(1, 50), Rational<long long>(3, 25), second,
                                            rate);
    // Not before the window's end: 0.
    builder.processIndexEntryTemporalOffset(2, true, Rational<long long>(1, 2), Rational<long long>(1, 2), second,
                                            rate);
    builder.processIndexEntryTemporalOffset(2, false, Rational<long long>(1, 50), Rational<long long>(0), second,
                                            rate);
    builder.appendIndexEntry();
    g->currentContentInfo(1, 0);

    // An entry with fewer values than the segment's counts is refused by
    // the segment.
    builder.prepareNewEntry(5000);
    builder.processIndexEntryTemporalOffset(3, true, Rational<long long>(0), Rational<long long>(0), second, rate);
    EXPECT_THROW(builder.appendIndexEntry(), Kavrel::Exceptions::InvalidElement);

    Partition footer = writePartition(*g, true);
    ASSERT_EQ(footer.segments.size(), 1u);
    ASSERT_EQ(footer.segments[0]->indexEntryCount(), 1u);
    IT::IndexEntry const& entry = footer.segments[0]->indexEntry(0);
    ASSERT_EQ(entry.posTableCount(), 2u);
    EXPECT_EQ(entry.posTable(0), Rational<int>(3, 50));
    EXPECT_EQ(entry.posTable(1), Rational<int>(0));
    EXPECT_EQ(entry.sliceOffset(0), 700u);
    EXPECT_EQ(entry.sliceOffset(1), 2640u);
}

TEST(IndexEntryBuilder, ContributionsBeforeAnEntryAreAssertions)
{
    auto g = generatorFor(layoutOf({variableElement(true), variableElement()}), 3);
    GC::IndexEntryBuilder builder;
    builder.indexTableGenerator(g.get());
    unsigned int offset = 10;
    Rational<long long> const zero(0);
    std::string const text = "currentIndexEntry_.get () != 0";
    GENERATION_EXPECT_THROW(builder.appendIndexEntry(), Assertion, text);
    GENERATION_EXPECT_THROW(builder.processAnalyzerIndexEntrySliceOffset(true, 0, offset), Assertion, text);
    GENERATION_EXPECT_THROW(builder.processIndexEntryTemporalOffset(0, true, zero, zero, zero, Rational<int>(25, 1)),
                            Assertion, text);
    GENERATION_EXPECT_THROW(builder.processAnalyzerIndexEntry(0, false, I, 0), Assertion, text);
    // What does not add anything asks for no entry.
    builder.processAnalyzerIndexEntrySliceOffset(false, 0, offset);
    builder.processIndexEntryTemporalOffset(0, false, zero, zero, zero, Rational<int>(25, 1));
}

TEST(IndexEntryBuilder, WithoutAGenericContainerGeneratorNothingHappens)
{
    GC::IndexEntryBuilder builder;
    PlainIndexTableGenerator plain;
    for (MX::IndexTableGenerator* g : {static_cast<MX::IndexTableGenerator*>(nullptr),
                                       static_cast<MX::IndexTableGenerator*>(&plain)})
    {
        builder.indexTableGenerator(g);
        unsigned int offset = 0;
        Rational<long long> const zero(0);
        builder.appendIndexEntry();
        builder.processAnalyzerIndexEntrySliceOffset(true, 0, offset);
        builder.processIndexEntryTemporalOffset(0, true, zero, zero, zero, Rational<int>(25, 1));
        builder.processAnalyzerIndexEntry(0, true, I, 0);
        builder.prepareNewEntry(0);
        builder.appendIndexEntry();
    }
}

TEST(IndexEntryBuilder, AConstantIndexHasNoEntriesToCorrect)
{
    // A CBE element that declares temporal dependencies: the index is
    // constant and keeps no entries, so there is nothing to look back into.
    auto g = generatorFor(layoutOf({fixedElement(1000)}), 5);
    GC::IndexEntryBuilder builder;
    builder.indexTableGenerator(g.get());
    signed char const references[] = {2, 0, 1, 5, 3, 4, 8};
    unsigned char const flags[] = {I, B, B, P, B, B, P};
    for (unsigned long long i = 0; i < 7; ++i)
    {
        builder.prepareNewEntry(i * 1000);
        builder.processAnalyzerIndexEntry(i, true, flags[i], references[i]);
        builder.appendIndexEntry();
        g->currentContentInfo(i + 1, 0);
    }
    EXPECT_EQ(g->sizeOfSegmentList(), 1u);
    EXPECT_EQ((*g->beginOfSegmentList())->indexEntryCount(), 0u);
}
