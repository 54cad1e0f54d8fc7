// The seeker's construction and its choice of index-table and partition
// providers; the accessors of what the first index segment told.

#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Seeking/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTablePositionEstimateProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTableStreamingProvider.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Seeking/StreamingPartitionProvider.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Rational.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SeekerImpl.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

using namespace SeekerSupport;

// Returns false with indexTableProvider_ untouched whenever an estimate cannot be made, so that
// the caller can install another provider. It needs a Reader2, a loaded RIP, a footer and at least
// one index segment.
bool Seeker::Impl::tryPositionEstimate(Templates::SharedPtr<IndexTableCache> const& cache)
{
    KAVREL_ASSERT(cache.get() != nullptr, "indexTableCache.get () != 0");
    if (reader2_ == nullptr || reader_.rip().get() == nullptr)
        return false;
    Partition* footer = reader2_->footerPartition();
    if (footer == nullptr)
        return false;
    std::vector<SharedIndexSegment> segments = loadPartitionSegments(footer, indexSID_, *cache);
    // A footer without segments for this indexSID sends the search back to the nearest earlier
    // index partition.
    if (segments.empty())
        segments = loadPartitionSegments(reader_.previousIndexPartition(footer, indexSID_), indexSID_, *cache);
    if (segments.empty())
        return false;
    long long const start = segments.front()->indexStartPosition().value();
    // The end is the furthest one over all segments, not that of the last, so their order does not
    // matter for it.
    long long end = 0;
    for (SharedIndexSegment const& s : segments)
        end = std::max(end, segmentEnd(s->indexStartPosition().value(), s->indexDuration().value()));
    // Rejects an empty range and a negative start; the casts to unsigned further down rely on
    // both.
    if (end <= start || start < 0)
        return false;
    // A footer that indexes only the tail of a file with too few RIP
    // entries gives no average to estimate with: no estimate, and the
    // partitions are read on request instead.
    unsigned long long const records = reader_.rip()->size() + 1;
    // The test for fewer than 3 records comes first because the division needs records - 2 to be
    // positive. With 5 RIP entries there are 6 records: a start of 300 gives 300 / 4 = 75 and
    // passes, while a start of 3 gives 0 and is refused.
    if (start != 0 && (records < 3 || static_cast<unsigned long long>(start) / (records - 2) == 0))
        return false;
    indexTableProvider_.reset(new IndexTablePositionEstimateProvider(
        cache, *reader2_, indexSID_, bodySID_, static_cast<unsigned long long>(start),
        static_cast<unsigned long long>(end - start), footer));
    return true;
}

// The index provider is chosen before the partition provider, because the streaming partition
// provider takes its reader from it. The profile may be null.
void Seeker::Impl::chooseProviders(Templates::SharedPtr<ContentStorageProfile> const& profile)
{
    cache_.reset(new IndexTableCompleteCache(indexSID_, bodySID_));
    Templates::SharedPtr<IndexTableCache> cache(cache_);
    // A growing file read through a Reader2 gets providers that rescan the
    // end of the file as it grows, both over the index provider's reader.
    IndexTableStreamingProvider* streamingProvider = nullptr;
    if (streaming_ && reader2_ != nullptr)
    {
        streamingProvider = new IndexTableStreamingProvider(cache, *reader2_, indexSID_, profile.get());
        indexTableProvider_.reset(streamingProvider);
    }
    else if (!tryPositionEstimate(cache))
        indexTableProvider_.reset(new IndexTableParseOnRequestProvider(cache, reader_, indexSID_));
    // Partition lookup follows what is available: the streaming reader, then the RIP, then a
    // lookup without either. With a RIP that lists no partition for this bodySID, the
    // EstimatePartitionProvider constructor raises InvalidFormat.
    if (streamingProvider != nullptr)
        partitionProvider_.reset(new StreamingPartitionProvider(streamingProvider->streamingReader(), bodySID_));
    else if (reader2_ != nullptr && reader_.rip().get() != nullptr)
        partitionProvider_.reset(new EstimatePartitionProvider(*reader2_, *reader_.rip(), bodySID_));
    else
    {
        // The last body counts as open ended while the file is being streamed or when a Reader2
        // finds no footer. A plain Reader cannot be asked for one.
        bool const openEnded = streaming_ || (reader2_ != nullptr && reader2_->footerPartition() == nullptr);
        partitionProvider_.reset(new BasicPartitionProvider(reader_, bodySID_, openEnded));
    }
}

// Replaces the partition provider already chosen, but only if the profile knows the edit units per
// partition, exactly or as an estimate, and there is a Reader2 with a RIP to search. Otherwise the
// earlier choice stays. A profile that reports a count of 0 raises InvalidValue in the new
// provider's constructor.
void Seeker::Impl::evaluateProfileForFixedEditUnitCount(Templates::SharedPtr<ContentStorageProfile> const& profile)
{
    KAVREL_ASSERT(profile.get() != nullptr, "profile.get () != 0");
    unsigned long long count = 0;
    if (profile->editUnitsPerPartition(&count) != ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE &&
        profile->editUnitsPerPartition(&count) != ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE)
        return;
    if (reader2_ == nullptr || reader_.rip().get() == nullptr)
        return;
    partitionProvider_.reset(new FixedEditUnitCountPartitionProvider(*reader2_, *reader_.rip(), bodySID_, profile));
}

Seeker::Seeker(Reader& reader, bool loadRIP, unsigned int bodySID, unsigned int indexSID, bool streaming,
               Templates::SharedPtr<ContentStorageProfile> profile)
    : impl_(new Impl(reader, bodySID, indexSID, streaming))
{
    Impl& d = *impl_;
    // Has to come before chooseProviders(), which tests whether the reader has a RIP.
    if (loadRIP)
        reader.loadRIP();
    d.chooseProviders(profile);
    SharedIndexSegment first = d.indexTableProvider_->indexSegment(0);
    if (first.get() != nullptr)
    {
        // Keeping the segment keeps alive what deltaEntryArray_ may point to inside it.
        d.firstSegment_ = first;
        // The byte count is taken as constant only from a segment with a duration below 1; one
        // with a stated length leaves editUnitByteCount_ as it was.
        if (first->editUnitByteCount() != nullptr && first->editUnitByteCount()->value() != 0 &&
            first->indexDuration().value() < 1)
            d.editUnitByteCount_ = first->editUnitByteCount()->value();
        d.deltaEntryArray_ = first->deltaEntryArray();
        Types::Rational const& rate = first->indexEditRate();
        // A rate with a zero denominator is no valid fraction, so the initial edit rate is kept.
        if (rate.denominator() != 0)
            d.indexEditRate_ = Templates::Rational<int>(rate.numerator(), rate.denominator());
    }
    if (profile.get() != nullptr)
        d.evaluateProfileForFixedEditUnitCount(profile);
}

Seeker::~Seeker() {}

// A null profile is ignored and does not undo an earlier one.
void Seeker::setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile)
{
    if (profile.get() == nullptr)
        return;
    impl_->evaluateProfileForFixedEditUnitCount(profile);
    // Among the index providers only the streaming one takes a profile, so the others are left
    // alone.
    IndexTableStreamingProvider* streaming =
        dynamic_cast<IndexTableStreamingProvider*>(impl_->indexTableProvider_.get());
    if (streaming != nullptr)
        streaming->setProfile(*profile);
}

// 0 means that no constant edit unit size is known; fillTrackNumbers() then skips its byte count
// check.
unsigned int Seeker::editUnitByteCount() const
{
    return impl_->editUnitByteCount_;
}

// fillTrackNumbers() sets this to -1/1 when a constant byte count is known but differs from the
// bytes it added up.
Templates::Rational<long long> Seeker::averageEditUnitByteCount() const
{
    return impl_->averageEditUnitByteCount_;
}

Templates::Rational<int> Seeker::indexEditRate() const
{
    return impl_->indexEditRate_;
}

// Set while fillTrackNumbers() enters elements, from one whose delta entry has a posTableIndex of
// -1, so it tells nothing before that call.
unsigned int Seeker::temporalReorderingTrackNumber() const
{
    return impl_->temporalReorderingTrackNumber_;
}

Templates::SharedPtr<IndexTableProvider> Seeker::indexTableProvider() const
{
    return impl_->indexTableProvider_;
}

// A later setContentStorageProfile() may install another provider; a pointer fetched earlier then
// still refers to the old one.
Templates::SharedPtr<PartitionProvider> Seeker::partitionProvider() const
{
    return impl_->partitionProvider_;
}

bool Seeker::containsIndexInformation() const
{
    PositionGuard guard(impl_->source());
    return impl_->indexTableProvider_->lastAvailableSegment().get() != nullptr;
}

// Judged by the last available segment alone: a segment without index entries, as one with just a
// constant byte count may be, gives false even though containsIndexInformation() gives true.
bool Seeker::containsFramePredictionInformation() const
{
    PositionGuard guard(impl_->source());
    SharedIndexSegment last = impl_->indexTableProvider_->lastAvailableSegment();
    return last.get() != nullptr && last->indexEntryCount() > 0;
}

} // namespace MXFIO
} // namespace Kavrel
