#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLEFULLFILEPARSEPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLEFULLFILEPARSEPROVIDER_H

#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>

namespace Kavrel
{
namespace MXFIO
{

class Reader;
class Reader2;

/// Reads every index partition of one IndexSID into the cache when built
/// (backward from the footer of a Reader2 that has one, else forward from
/// the header) and never reads again: a miss is null. IndexSID 0 reads
/// nothing. The reader is used only while the provider is built.
class KAVREL_API IndexTableFullFileParseProvider : public IndexTableProviderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Errors of the reader's walks and of the segments pass.
    IndexTableFullFileParseProvider(Templates::SharedPtr<IndexTableCache> cache, Reader& reader,
                                    unsigned int indexSID);
    ~IndexTableFullFileParseProvider() override;

protected:
    SharedIndexSegment lookForSegment(long long editUnit) override;

private:
    void parseFile(Reader& reader);
    void parsePartitions(Reader& reader);
    void parsePartitions2(Reader2& reader);
};

} // namespace MXFIO
} // namespace Kavrel

#endif
