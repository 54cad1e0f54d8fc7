/*
 * Reads the whole index into the cache while being constructed, so later lookups are answered by
 * the cache and a miss there is final. When the reader is a Reader2 with a footer partition, the
 * walk runs backwards from the footer, otherwise forwards from the header.
 */
#include <Kavrel/MXFIO/Seeking/IndexTableFullFileParseProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>

namespace Kavrel
{
namespace MXFIO
{

IndexTableFullFileParseProvider::IndexTableFullFileParseProvider(Templates::SharedPtr<IndexTableCache> cache,
                                                                 Reader& reader, unsigned int indexSID)
    : IndexTableProviderBase(cache, indexSID)
{
    parseFile(reader);
}

IndexTableFullFileParseProvider::~IndexTableFullFileParseProvider() {}

void IndexTableFullFileParseProvider::parseFile(Reader& reader)
{
    if (indexSID() == 0)
        return;
    Reader2* reader2 = dynamic_cast<Reader2*>(&reader);
    if (reader2 != nullptr && reader2->footerPartition() != nullptr)
        parsePartitions2(*reader2);
    else
        parsePartitions(reader);
}

void IndexTableFullFileParseProvider::parsePartitions(Reader& reader)
{
    // The edit unit -1 makes loadPartitionSegments fill the cache without looking for a match; a
    // header with another index SID adds nothing.
    for (Partition* p = reader.headerPartition(); p != nullptr; p = reader.nextIndexPartition(p, indexSID()))
        loadPartitionSegments(p, -1);
}

void IndexTableFullFileParseProvider::parsePartitions2(Reader2& reader)
{
    for (Partition* p = reader.footerPartition(); p != nullptr; p = reader.previousIndexPartition(p, indexSID()))
        loadPartitionSegments(p, -1);
}

SharedIndexSegment IndexTableFullFileParseProvider::lookForSegment(long long)
{
    return SharedIndexSegment();
}

} // namespace MXFIO
} // namespace Kavrel
