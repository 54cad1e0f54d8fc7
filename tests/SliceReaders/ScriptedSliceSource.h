/*
 * Supplies slices in prescribed pieces, together with helpers that build slices and flatten slices
 * and chains for comparison. A test picks the piece sizes and so decides where slice boundaries
 * fall in the stream. The source walks the piece list and the byte offset separately: read
 * advances both, while skip moves the offset alone.
 */
#ifndef KAVREL_TESTS_SLICEREADERS_SCRIPTEDSLICESOURCE_H
#define KAVREL_TESTS_SLICEREADERS_SCRIPTEDSLICESOURCE_H

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace SliceReadersTest
{

using Kavrel::DataIO::Slice;

/// A block of the memory factory holding bytes.
inline Kavrel::DataIO::BlockHolder blockOf(std::vector<unsigned char> const& bytes)
{
    // At least one byte is requested, so empty input still gets a block.
    Kavrel::DataIO::BlockHolder holder =
        Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<size_t>(bytes.size(), 1));
    if (!bytes.empty())
        std::memcpy(holder.block()->buffer(), bytes.data(), bytes.size());
    return holder;
}

inline std::unique_ptr<Slice> sliceOf(std::vector<unsigned char> const& bytes)
{
    Kavrel::DataIO::BlockHolder holder = blockOf(bytes);
    // The slice's length comes from the input and not from the block: empty input gives a slice of
    // 0 bytes on a block of 1.
    return std::unique_ptr<Slice>(new Slice(holder.block(), 0, bytes.size()));
}

inline std::vector<unsigned char> bytesOf(Slice const& slice)
{
    return std::vector<unsigned char>(slice.begin(), slice.end());
}

inline std::vector<unsigned char> bytesOf(Kavrel::DataIO::Chain const& chain)
{
    std::vector<unsigned char> out;
    for (Kavrel::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
    return out;
}

// Counts slices, not bytes, which shows whether neighbouring windows were merged.
inline size_t sliceCount(Kavrel::DataIO::Chain const& chain)
{
    size_t n = 0;
    for (Kavrel::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        ++n;
    return n;
}

/// Bytes 0, 1, 2, ... as a vector.
inline std::vector<unsigned char> counting(size_t size, unsigned char first = 0)
{
    std::vector<unsigned char> v(size);
    for (size_t i = 0; i < size; ++i)
        v[i] = static_cast<unsigned char>(first + i);
    return v;
}

/// A slice source that hands out the given bytes in pieces of the given sizes,
/// whatever size is asked for. A piece of size 0 is "nothing now": an empty
/// slice while the stream has not ended. With sharedBlock every piece is a
/// window on one block (so neighbouring pieces are contiguous), otherwise each
/// piece has a block of its own.
class ScriptedSliceSource : public Kavrel::DataIO::SliceSource
{
public:
    ScriptedSliceSource(std::vector<unsigned char> const& bytes, std::vector<size_t> const& pieces,
                        bool sharedBlock = false)
        : bytes_(bytes), pieces_(pieces), sharedBlock_(sharedBlock), next_(0), offset_(0), reads_(0)
    {
        if (sharedBlock_)
        {
            Kavrel::DataIO::BlockHolder holder = blockOf(bytes_);
            whole_.reset(new Slice(holder.block(), 0, bytes_.size()));
        }
    }

    std::unique_ptr<Slice> read(unsigned long long) override
    {
        ++reads_;
        // At the end the piece list is not consulted, and the empty slice goes together with
        // endOfStream() being true.
        if (offset_ >= bytes_.size())
            return std::unique_ptr<Slice>(new Slice());
        // Once the list is used up, the rest comes in one piece. An empty list thus gives the
        // whole stream in one read.
        size_t size = next_ < pieces_.size() ? pieces_[next_] : bytes_.size() - offset_;
        ++next_;
        // Keeps a piece inside the stream; without it the chopEnd argument below could wrap.
        size = std::min(size, bytes_.size() - offset_);
        std::unique_ptr<Slice> slice;
        if (sharedBlock_)
        {
            // Cuts a copy and leaves whole_ untouched for later pieces. With 100 bytes, offset 10
            // and size 20, chopBegin(10) leaves 90 and chopEnd(70) leaves 20.
            slice.reset(new Slice(*whole_));
            slice->chopBegin(offset_);
            slice->chopEnd(bytes_.size() - offset_ - size);
        }
        else
            slice = sliceOf(std::vector<unsigned char>(bytes_.begin() + offset_, bytes_.begin() + offset_ + size));
        offset_ += size;
        return slice;
    }
    unsigned long long absoluteOffset() const override { return offset_; }
    bool endOfStream() const override { return offset_ >= bytes_.size(); }
    unsigned long long skip(unsigned long long size) override
    {
        // next_ stays as it is, so the next read takes the next listed size from the new offset.
        size_t const n = static_cast<size_t>(std::min<unsigned long long>(size, bytes_.size() - offset_));
        offset_ += n;
        return n;
    }

    // Counts each call of read, those that give an empty slice included.
    int reads() const { return reads_; }

private:
    std::vector<unsigned char> bytes_;
    std::vector<size_t> pieces_;
    bool sharedBlock_;
    std::unique_ptr<Slice> whole_;
    size_t next_;
    size_t offset_;
    int reads_;
};

} // namespace SliceReadersTest

#endif
