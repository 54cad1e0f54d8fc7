#include "GenericContainer/Multiplexer/FrameWorker_impl.h"

#include <Kavrel/GenericContainer/EssenceAnalyzer.h>

#include <list>

namespace Kavrel
{
namespace GenericContainer
{
namespace Multiplexer
{

namespace
{

/// The shortest duration any entry's analyzer knows, -1/1 when none knows.
Templates::Rational<int> retriveMinimalDurationFromAnalyzers(std::list<AnalyzerEntry> const& entries)
{
    Templates::Rational<int> const unknown(-1, 1);
    Templates::Rational<int> minimal = unknown;
    for (AnalyzerEntry const& entry : entries)
    {
        Templates::Rational<int> const d = entry.analyzer->getDuration();
        if (d == unknown)
            continue;
        if (minimal == unknown || d < minimal)
            minimal = d;
    }
    return minimal;
}

} // namespace

FrameWorker_impl::FrameWorker_impl(ContainerData const& data)
    : BaseWorkerImpl(IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, data)
{
    // The fixed sizes the multiplexer worked out count fill items of this
    // size.
    klLength_ = fillKLLength(data_.lengthOfLength_);
    if (data_.referenceAnalyzer_ != nullptr)
    {
        Templates::Rational<int> const duration = retriveMinimalDurationFromAnalyzers(data_.entries_);
        data_.referenceAnalyzer_->preload();
        Utils::TimeCode const timeCode = data_.referenceAnalyzer_->currentTimeCode();
        setupTimecodeTrack(timeCode, data_.rate_, duration, data_.timecodeInfo_.timecodeTrackNumber,
                           data_.timecodeInfo_.timecodeTrackID);
    }
    updateTrackOrigins();
}

FrameWorker_impl::~FrameWorker_impl()
{
}

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel
