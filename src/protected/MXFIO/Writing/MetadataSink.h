#ifndef KAVREL_PROTECTED_MXFIO_WRITING_METADATASINK_H
#define KAVREL_PROTECTED_MXFIO_WRITING_METADATASINK_H

#include <Kavrel/DataIO/DataSink.h>

namespace Kavrel
{
namespace MXFIO
{

/// Forwards to a sink, counting offsets from where the header metadata
/// starts. The metadata puts its Preface on the grid of the sink's offsets
/// and announces its size for metadata that starts on that grid; a
/// partition whose own KAG leaves the metadata off the grid (a KAG of 1, or
/// one that is no multiple of the Preface's) would otherwise get more or
/// fewer bytes than its HeaderByteCount says. Writing a partition head and
/// rewriting it later must both go through it, so that the Preface lands
/// where the count was made for.
class MetadataSink : public DataIO::DataSink
{
public:
    explicit MetadataSink(DataIO::DataSink& target) : target_(target), start_(target.absoluteOffset()) {}
    void write(unsigned char const* data, unsigned long long size) override { target_.write(data, size); }
    unsigned long long absoluteOffset() const override { return target_.absoluteOffset() - start_; }

private:
    DataIO::DataSink& target_;
    unsigned long long const start_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
