#ifndef KAVREL_DATAIO_MEMORY_MEMORYDATASINK_H
#define KAVREL_DATAIO_MEMORY_MEMORYDATASINK_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

/// A growable sink in one contiguous buffer, for code that must know the
/// serialized form of something before writing it. It holds at most
/// 4,294,967,295 bytes.
class KAVREL_API MemoryDataSink : public DataSink
{
    KAVREL_ALLOCATION_OPERATORS
public:
    MemoryDataSink();
    /// Sets room for reserve bytes aside; Exceptions::IOError above
    /// 4,294,967,295.
    explicit MemoryDataSink(unsigned long long reserve);
    ~MemoryDataSink() override;
    MemoryDataSink(MemoryDataSink const&) = delete;
    MemoryDataSink& operator=(MemoryDataSink const&) = delete;

    /// Appends the bytes. Exceptions::IOError when the total would exceed
    /// 4,294,967,295 bytes; nothing is appended then.
    void write(unsigned char const* data, unsigned long long size) override;
    /// The number of bytes written so far.
    unsigned long long absoluteOffset() const override;
    /// The number of bytes written so far.
    unsigned long long serializedSize() const;
    /// The first byte written, or null while nothing has been written; valid
    /// until the next write or the sink's destruction.
    unsigned char const* rawBuffer() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel

#endif
