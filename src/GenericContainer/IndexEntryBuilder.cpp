#include <Kavrel/GenericContainer/IndexEntryBuilder.h>

#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/GenericContainerIndexTableGenerator.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

// Bits of an index entry's Flags byte.
unsigned char const RANDOM_ACCESS = 0x80;
unsigned char const SEQUENCE_HEADER = 0x40;
unsigned char const FORWARD_PREDICTION = 0x20;
unsigned char const BACKWARD_PREDICTION = 0x10;
unsigned char const PREDICTION = FORWARD_PREDICTION | BACKWARD_PREDICTION;
// The entry's TemporalOffset could not hold the distance.
unsigned char const OFFSET_OUT_OF_RANGE = 0x08;
// Flags of a backward-predicted picture of an open group whose reference
// lies before the group's key frame.
unsigned char const OPEN_GROUP_LEADING_PICTURE = 0x3B;

typedef std::vector<IndexTables::IndexEntry*> EntryVector;

// A KeyFrameOffset is a signed byte. A key frame further back than it can
// reach is written as the furthest it can, never wrapped round to a wrong
// picture ahead or nearby.
signed char nearestKeyFrameOffset(long long distance)
{
    return static_cast<signed char>(std::max(-128LL, std::min(127LL, distance)));
}

} // namespace

class IndexEntryBuilder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // The current group of reordered pictures: their temporal references in
    // coding order, each relative to the first.
    class TemporalReferenceStructHelper
    {
    public:
        TemporalReferenceStructHelper() : base_(0), lastBase_(0), stepKnown_(false), step_(0), sum_(0) {}

        std::size_t size() const { return temporalReferences_.size(); }
        bool empty() const { return temporalReferences_.empty(); }
        short base() const { return base_; }
        short lastBase() const { return lastBase_; }
        bool stepKnown() const { return stepKnown_; }
        short step() const { return step_; }
        // The sum of the held references in 16 bits, kept as they come so
        // that a group that never closes costs no more per picture.
        short sum() const { return sum_; }

        void add(short reference)
        {
            temporalReferences_.push_back(reference);
            sum_ = static_cast<short>(sum_ + reference);
        }

        void start(short base)
        {
            base_ = base;
            add(0);
        }

        // entries: the group's entries, newest first. Each gets the offset
        // from its display position to the coding position of the picture
        // shown there.
        void correctTemporalOffset(EntryVector const& entries) const
        {
            KAVREL_ASSERT(temporalReferences_.size() == entries.size(), "temporalReferences_.size() == vector.size()");
            std::size_t const m = entries.size();
            struct Pair
            {
                IndexTables::IndexEntry* entry;
                short temporalReference;
                unsigned int index;
            };
            std::vector<Pair> pairs;
            pairs.reserve(m);
            for (std::size_t i = 0; i < m; ++i)
                pairs.push_back(Pair{entries[m - 1 - i], temporalReferences_[i], static_cast<unsigned int>(i)});
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](Pair const& a, Pair const& b) { return a.temporalReference < b.temporalReference; });
            for (std::size_t k = 0; k < m; ++k)
            {
                IndexTables::IndexEntry& entry = *entries[m - 1 - k];
                long long const difference = static_cast<long long>(pairs[k].index) - static_cast<long long>(k);
                entry.temporalOffset(static_cast<signed char>(difference));
                if (difference < -128 || difference > 127)
                    entry.flags(static_cast<unsigned char>(entry.flags() | OFFSET_OUT_OF_RANGE));
            }
        }

        void clear()
        {
            // The step is measured once, at the first group of two or more.
            if (!stepKnown_ && temporalReferences_.size() >= 2)
            {
                int step = std::abs(temporalReferences_[1] - temporalReferences_[0]);
                for (std::size_t k = 2; k < temporalReferences_.size(); ++k)
                    step = std::min(step, std::abs(temporalReferences_[k] - temporalReferences_[1]));
                step_ = static_cast<short>(step);
                stepKnown_ = true;
            }
            temporalReferences_.clear();
            sum_ = 0;
            lastBase_ = base_;
            base_ = 0;
        }

    private:
        std::vector<short> temporalReferences_;
        short base_;
        short lastBase_;
        bool stepKnown_;
        short step_;
        short sum_;
    };

    Impl()
        : openGroup_(0),
          previousKeyFrameDistance_(0),
          groupSpan_(0),
          backwardRun_(0),
          slicesLeft_(0),
          positionValuesLeft_(0),
          keyFrameCounter_(-1),
          generator_(nullptr),
          defaultGenerator_(nullptr)
    {
    }

    IndexTables::IndexEntry& current() const
    {
        KAVREL_ASSERT(currentIndexEntry_ != nullptr, "currentIndexEntry_.get () != 0");
        return *currentIndexEntry_;
    }

    // The generator whose stored entries a group may be corrected in: one
    // that writes index into partitions and keeps index entries at all.
    DefaultIndexTableGenerator* correctable() const
    {
        DefaultIndexTableGenerator* generator = defaultGenerator_;
        if (!generator || generator->noIndex())
            return nullptr;
        MXFIO::IndexTableSegmentType const type = generator->indexSegmentType();
        if (type != MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE && type != MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL)
            return nullptr;
        return generator;
    }

    // Pointers to the newest size stored entries, newest first.
    static bool getLastEntries(DefaultIndexTableGenerator const& generator, EntryVector& entries, std::size_t size)
    {
        DefaultIndexTableGenerator::SegmentIterator it = generator.endOfSegmentList();
        DefaultIndexTableGenerator::SegmentIterator const begin = generator.beginOfSegmentList();
        while (entries.size() < size && it != begin)
        {
            --it;
            IndexTables::IndexTableSegment& segment = **it;
            for (unsigned int i = segment.indexEntryCount(); i > 0 && entries.size() < size; --i)
                entries.push_back(&segment.indexEntry(i - 1));
        }
        return entries.size() == size;
    }

    void keyFrameAndFlags(IndexTables::IndexEntry& entry, unsigned long long position, unsigned char flags)
    {
        entry.flags(flags);
        bool const keyFrame = (flags & PREDICTION) == 0 || (flags & SEQUENCE_HEADER) != 0;
        if (keyFrame)
        {
            entry.keyFrameOffset(0);
            if (flags & RANDOM_ACCESS)
                openGroup_ = 0;
            else
            {
                openGroup_ = 1;
                if (position > 1)
                    previousKeyFrameDistance_ = keyFrameCounter_ - 1;
            }
            keyFrameCounter_ = 0;
            return;
        }
        keyFrameCounter_ -= 1;
        if (openGroup_ && (flags & BACKWARD_PREDICTION))
        {
            long long offset = keyFrameCounter_ + previousKeyFrameDistance_;
            if (previousKeyFrameDistance_ == backwardRun_ + keyFrameCounter_)
            {
                offset -= 1;
                entry.flags(OPEN_GROUP_LEADING_PICTURE);
            }
            entry.keyFrameOffset(nearestKeyFrameOffset(offset));
        }
        else
        {
            openGroup_ = 0;
            entry.keyFrameOffset(nearestKeyFrameOffset(keyFrameCounter_));
        }
    }

    void estimateTemporalOffset(IndexTables::IndexEntry& entry, unsigned char flags, int t)
    {
        // Temporal references are signed bytes that wrap in a long group;
        // the counter is taken as one too, so that the two wrap together.
        int const k = static_cast<signed char>(keyFrameCounter_);
        if (t + k == 0)
            entry.temporalOffset(0);
        else if ((flags & BACKWARD_PREDICTION) == 0)
        {
            entry.temporalOffset(t != k ? 1 : 0);
            groupSpan_ = static_cast<unsigned char>(t + k);
            backwardRun_ = 1;
        }
        else if (backwardRun_ == groupSpan_)
            entry.temporalOffset(static_cast<signed char>(-backwardRun_));
        else
        {
            backwardRun_ = static_cast<unsigned char>(backwardRun_ + 1);
            entry.temporalOffset(1);
        }
    }

    void trackGroup(DefaultIndexTableGenerator const& generator, IndexTables::IndexEntry& entry, unsigned char flags,
                    short t)
    {
        TemporalReferenceStructHelper& group = temporalReferences_;
        std::size_t const n = group.size();
        // References are kept in a signed byte and run on from 127 to -128
        // in a long group: how far one lies from another is their difference
        // taken in the same byte, so the picture after 127 is 1 ahead, not
        // 255 behind. Pictures of one group lie fewer than 128 apart.
        short const d = static_cast<signed char>(t - group.base());

        if (n != 0 && ((flags & PREDICTION) == 0 || d > 0))
            closeHeldGroup(generator); // it ended before this picture
        else if (n != 0 && group.stepKnown() &&
                 static_cast<long long>(static_cast<short>(d + group.sum())) ==
                     -static_cast<long long>(n * (n + 1) / 2) * group.step())
        {
            // This picture completes the group.
            group.add(d);
            EntryVector entries;
            entries.push_back(&entry);
            KAVREL_ASSERT(getLastEntries(generator, entries, n + 1), "true == getLastEntries ( vector, size )");
            group.correctTemporalOffset(entries);
            group.clear();
            return;
        }

        if (n == 0 && t == group.lastBase() + group.step())
            entry.temporalOffset(0);
        if (group.empty())
            group.start(t);
        else
            group.add(d);
    }

    // The held group is complete: its stored entries get their offsets.
    void closeHeldGroup(DefaultIndexTableGenerator const& generator)
    {
        TemporalReferenceStructHelper& group = temporalReferences_;
        EntryVector entries;
        KAVREL_ASSERT(getLastEntries(generator, entries, group.size()), "true == getLastEntries ( vector, size )");
        group.correctTemporalOffset(entries);
        group.clear();
    }

    unsigned char openGroup_;
    long long previousKeyFrameDistance_;
    unsigned char groupSpan_;
    unsigned char backwardRun_;
    std::unique_ptr<IndexTables::IndexEntry> currentIndexEntry_;
    unsigned char slicesLeft_;
    unsigned char positionValuesLeft_;
    // Counted in full: a group may run far longer than a KeyFrameOffset
    // can reach.
    long long keyFrameCounter_;
    GenericContainerIndexTableGenerator* generator_;
    TemporalReferenceStructHelper temporalReferences_;
    // The generator again when its stored entries can be corrected, found
    // once rather than per content package.
    DefaultIndexTableGenerator* defaultGenerator_;
};

IndexEntryBuilder::IndexEntryBuilder() : impl_(new Impl) {}

IndexEntryBuilder::~IndexEntryBuilder() = default;

void IndexEntryBuilder::indexTableGenerator(MXFIO::IndexTableGenerator* generator)
{
    impl_->generator_ = dynamic_cast<GenericContainerIndexTableGenerator*>(generator);
    impl_->defaultGenerator_ = dynamic_cast<DefaultIndexTableGenerator*>(generator);
}

void IndexEntryBuilder::prepareNewEntry(unsigned long long streamOffset)
{
    if (!impl_->generator_)
        return;
    impl_->currentIndexEntry_.reset(new IndexTables::IndexEntry(streamOffset));
    impl_->slicesLeft_ = impl_->generator_->sliceCount();
    impl_->positionValuesLeft_ = impl_->generator_->posTableCount();
}

void IndexEntryBuilder::appendIndexEntry()
{
    if (!impl_->generator_)
        return;
    impl_->generator_->writeIndexEntry(impl_->current());
    // What may still change in the generator's segments is what the group
    // holds, this entry included.
    if (DefaultIndexTableGenerator* generator = impl_->correctable())
        generator->openIndexEntries(impl_->temporalReferences_.size());
}

void IndexEntryBuilder::processAnalyzerIndexEntrySliceOffset(bool add, unsigned int fillSize, unsigned int& offset)
{
    if (!impl_->generator_ || !add)
        return;
    IndexTables::IndexEntry& entry = impl_->current();
    if (impl_->slicesLeft_ == 0)
        return;
    --impl_->slicesLeft_;
    unsigned int const value = impl_->generator_->indexSegmentType() == MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL
                                   ? offset - fillSize
                                   : offset;
    entry.addSliceOffset(entry.sliceOffsetCount(), value);
}

void IndexEntryBuilder::processIndexEntryTemporalOffset(unsigned long long position, bool add,
                                                        Templates::Rational<long long> const& a,
                                                        Templates::Rational<long long> const& b,
                                                        Templates::Rational<long long> const& limit,
                                                        Templates::Rational<int> const& rate)
{
    if (!impl_->generator_ || !add)
        return;
    IndexTables::IndexEntry& entry = impl_->current();
    --impl_->positionValuesLeft_;
    Templates::Rational<long long> y = a;
    y += b;
    Templates::Rational<long long> value(0);
    if (y < limit)
    {
        value = y;
        value -= Templates::Rational<long long>(static_cast<long long>(position) * rate.den, rate.num);
    }
    entry.addPosTable(entry.posTableCount(),
                      Templates::Rational<int>(static_cast<int>(value.num), static_cast<int>(value.den)));
}

void IndexEntryBuilder::processAnalyzerIndexEntry(unsigned long long position, bool temporalDependencies,
                                                  unsigned char flags, signed char temporalReference)
{
    if (!impl_->generator_)
        return;
    IndexTables::IndexEntry& entry = impl_->current();
    if (!temporalDependencies)
        return;
    impl_->keyFrameAndFlags(entry, position, flags);
    impl_->estimateTemporalOffset(entry, flags, temporalReference);
    if (DefaultIndexTableGenerator* generator = impl_->correctable())
        impl_->trackGroup(*generator, entry, flags, temporalReference);
}

void IndexEntryBuilder::endOfEssence()
{
    if (!impl_->generator_)
        return;
    DefaultIndexTableGenerator* generator = impl_->correctable();
    if (!generator)
        return;
    // No later picture can belong to the group: it ends here, as it would
    // before the next intra picture.
    if (!impl_->temporalReferences_.empty())
        impl_->closeHeldGroup(*generator);
    generator->openIndexEntries(0);
}

} // namespace GenericContainer
} // namespace Kavrel
