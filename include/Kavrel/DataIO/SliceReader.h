#ifndef KAVREL_DATAIO_SLICEREADER_H
#define KAVREL_DATAIO_SLICEREADER_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

/// Buffered reader over a shared slice source, for parsers: it hands out the
/// stream's slices as they come, cuts them to size, joins bytes that lie in
/// several slices into one contiguous slice where a fixed-size field needs it,
/// and takes bytes back so that they are read again. It is a slice source
/// itself, so readers stack.
///
/// Bytes are copied only when a contiguous slice is asked for and the bytes
/// lie in several slices; everything else moves windows on shared blocks.
/// When the source has nothing to give now (an empty slice before its end),
/// reads return what they have rather than waiting for it.
class KAVREL_API SliceReader : public SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes a share of source; nothing is read.
    explicit SliceReader(Templates::SharedPtr<SliceSource> source);
    /// Deletes the cached bytes: they are lost for anyone else reading source.
    ~SliceReader() override;
    SliceReader(SliceReader const&) = delete;
    SliceReader& operator=(SliceReader const&) = delete;

    /// The next slice of the stream: a pushed-back slice whole, whatever its
    /// size, else what the source gives for the wish size.
    std::unique_ptr<Slice> read(unsigned long long size) override;
    /// Stream offset of the next byte this reader hands out.
    unsigned long long absoluteOffset() const override;
    /// Nothing cached and the source at its end.
    bool endOfStream() const override;
    /// Passes over up to size bytes; returns the number really passed over.
    unsigned long long skip(unsigned long long size) override;

    /// At most size bytes of the next slice; the rest stays cached.
    std::unique_ptr<Slice> nextSlice(unsigned long long size);
    /// Exactly size contiguous bytes, shared when they lie in one slice and
    /// copied once into a new block otherwise. Throws
    /// Exceptions::NotEnoughData when fewer bytes are there; the stream then
    /// keeps every byte it had.
    std::unique_ptr<Slice> readAligned(unsigned long long size);
    /// At most size bytes whose length is a multiple of align; a piece shorter
    /// than align is joined with what follows into align contiguous bytes
    /// (fewer only when the data runs out). An align of 0 counts as 1.
    std::unique_ptr<Slice> nextSliceAligned(unsigned long long size, unsigned long long align);
    /// Appends up to size bytes of slices to out; fewer is no error.
    void read(unsigned long long size, Chain& out);
    /// Pushes slice back so that it is the next one read.
    void unget(std::unique_ptr<Slice> slice);
    /// Pushes every slice of chain back, in order, in front of everything
    /// else; chain is left empty.
    void unget(Chain& chain);
    /// The bytes taken from the source or pushed back and not yet handed out.
    unsigned long long cachedSize() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
