#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

// The analyzer is asked at this moment: its answers may change once it has
// seen more of its essence.
IndexSegmentInfo::IndexEntryData makeIndexEntryData(AnalyzerEntry const& entry)
{
    IndexSegmentInfo::IndexEntryData data;
    data.entryByteCount = entry.entryByteCount;
    data.boundedEditUnitSize = entry.analyzer->boundedEditUnitSize();
    data.itemSize = entry.itemSize;
    data.temporalDependencies = entry.analyzer->containsTemporalDependencies();
    data.timeWindow = entry.timeWindow;
    data.padAfter = entry.padAfter;
    data.lastOfItem = entry.lastOfItem;
    data.cbe = entry.analyzer->isCBE();
    return data;
}

} // namespace

void makeIndexEntryDataVector(std::list<AnalyzerEntry> const& entries, IndexSegmentInfo& info)
{
    for (AnalyzerEntry const& entry : entries)
        info.indexEntryData(makeIndexEntryData(entry));
    if (info.indexEntryDataCount() != entries.size())
        throw Exceptions::Assertion("indexSegmentInfo.indexEntryDataCount () == analyzers.size ()", __FILE__,
                                    __LINE__);
}

} // namespace GenericContainer
} // namespace Kavrel
