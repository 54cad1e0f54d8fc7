#ifndef KAVREL_FUZZ_SLICEDINPUT_H
#define KAVREL_FUZZ_SLICEDINPUT_H

// The fuzz input as a closed slice source: windows of one block, each piece
// bytes long (the last one shorter), so that parsers meet fields that
// straddle slices.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace FuzzInput
{

inline Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> sliced(unsigned char const* data, size_t length,
                                                                        size_t piece)
{
    using namespace Kavrel;
    DataIO::BlockHolder whole = DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<size_t>(length, 1));
    if (length > 0)
        std::memcpy(whole.block()->buffer(), data, length);
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> source(pipe);
    for (size_t at = 0; at < length; at += piece)
        pipe->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(whole.block(), at, std::min(piece, length - at))));
    pipe->close();
    return source;
}

} // namespace FuzzInput

#endif
