#include <Kavrel/DataIO/SliceReader.h>

#include "Exceptions/Raise.h"


namespace Kavrel
{
namespace DataIO
{

class SliceReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(Templates::SharedPtr<SliceSource> const& source) : source_(source) {}

    bool exhausted() const { return cache_.empty() && source_->endOfStream(); }

    std::unique_ptr<Slice> read(unsigned long long size)
    {
        if (!cache_.empty())
            return cache_.pop_front();
        std::unique_ptr<Slice> slice = source_->read(size);
        // A source may mark the end, or having nothing now, with null
        // instead of an empty slice; every reader here handles one form.
        if (!slice)
            slice.reset(new Slice());
        return slice;
    }

    std::unique_ptr<Slice> nextSlice(unsigned long long size)
    {
        std::unique_ptr<Slice> slice = read(size);
        if (slice->size() > size)
        {
            std::unique_ptr<Slice> temp = slice->splice(slice->begin() + size);
            KAVREL_ASSERT(temp->size() > 0, "temp -> size () > 0");
            cache_.push_front(std::move(temp));
        }
        return slice;
    }

    void unget(std::unique_ptr<Slice> slice)
    {
        if (slice->size() > 0)
            cache_.push_front(std::move(slice));
    }

    // Up to howMuch contiguous bytes: the first piece as it is when it holds
    // them all, else the pieces joined by the chain, which copies them once
    // into a new block cloned from the first piece's block
    // (or shares the window when they turn out contiguous in one block). A
    // source with nothing to give now ends the gathering: waiting for it
    // would never end on a source that is filled in turns on this thread.
    std::unique_ptr<Slice> join(unsigned long long howMuch)
    {
        KAVREL_ASSERT(howMuch > 0, "howMuch > 0");
        Chain pieces;
        unsigned long long gathered = 0;
        while (gathered < howMuch)
        {
            bool const fromSource = cache_.empty();
            if (fromSource && source_->endOfStream())
                break;
            std::unique_ptr<Slice> piece = nextSlice(howMuch - gathered);
            if (piece->size() == 0)
            {
                if (fromSource)
                    break;
                continue;
            }
            if (gathered == 0 && piece->size() == howMuch)
                return piece;
            gathered += piece->size();
            pieces.push_back(std::move(piece));
        }
        if (gathered == 0)
            return std::unique_ptr<Slice>(new Slice());
        // Joining only what came (when the data ran out) spares a copy of a
        // single piece that is about to be pushed back.
        return pieces.makeSlice(0, gathered);
    }

    Templates::SharedPtr<SliceSource> source_;
    Chain cache_;
};

SliceReader::SliceReader(Templates::SharedPtr<SliceSource> source) : impl_(new Impl(source)) {}

SliceReader::~SliceReader() = default;

std::unique_ptr<Slice> SliceReader::read(unsigned long long size)
{
    return impl_->read(size);
}

unsigned long long SliceReader::absoluteOffset() const
{
    unsigned long long const sourceOffset = impl_->source_->absoluteOffset();
    unsigned long long const cached = impl_->cache_.data_size();
    KAVREL_ASSERT(sourceOffset >= cached, "source_ -> absoluteOffset () >= cache_.data_size ()");
    return sourceOffset - cached;
}

bool SliceReader::endOfStream() const
{
    return impl_->exhausted();
}

unsigned long long SliceReader::skip(unsigned long long size)
{
    Impl& d = *impl_;
    unsigned long long const before = absoluteOffset();
    unsigned long long left = size;
    while (left > 0)
    {
        if (d.cache_.empty())
        {
            if (!d.source_->endOfStream())
                d.source_->skip(left);
            break;
        }
        std::unique_ptr<Slice> first = d.cache_.pop_front();
        if (first->size() > left)
        {
            first->chopBegin(left);
            d.cache_.push_front(std::move(first));
            break;
        }
        left -= first->size();
    }
    unsigned long long const after = absoluteOffset();
    KAVREL_ASSERT(after >= before, "after >= before");
    return after - before;
}

std::unique_ptr<Slice> SliceReader::nextSlice(unsigned long long size)
{
    return impl_->nextSlice(size);
}

std::unique_ptr<Slice> SliceReader::readAligned(unsigned long long size)
{
    if (size == 0)
        return std::unique_ptr<Slice>(new Slice());
    KAVREL_ENFORCE(!impl_->exhausted(), Exceptions::NotEnoughData, "!this -> eof ()",
                   "Not enough data to read from the source");
    std::unique_ptr<Slice> slice = impl_->join(size);
    if (slice->size() == size)
        return slice;
    impl_->unget(std::move(slice));
    KAVREL_THROW(Exceptions::NotEnoughData, "Not enough data to read from the source");
}

std::unique_ptr<Slice> SliceReader::nextSliceAligned(unsigned long long size, unsigned long long align)
{
    Impl& d = *impl_;
    std::unique_ptr<Slice> slice = d.nextSlice(size);
    KAVREL_ASSERT(slice->size() <= size, "slice -> size () <= size");
    if (slice->size() == size || align <= 1)
        return slice;
    unsigned long long const remainder = slice->size() % align;
    if (remainder == 0)
        return slice;
    if (align > slice->size())
    {
        d.unget(std::move(slice));
        return d.join(align);
    }
    d.unget(slice->splice(slice->end() - remainder));
    return slice;
}

void SliceReader::read(unsigned long long size, Chain& out)
{
    Impl& d = *impl_;
    unsigned long long left = size;
    while (left > 0)
    {
        bool const fromSource = d.cache_.empty();
        if (fromSource && d.source_->endOfStream())
            break;
        std::unique_ptr<Slice> piece = d.nextSlice(left);
        if (piece->size() == 0)
        {
            // Nothing now from the source: hand over what there is.
            if (fromSource)
                break;
            continue;
        }
        left -= piece->size();
        out.push_back(std::move(piece));
    }
}

void SliceReader::unget(std::unique_ptr<Slice> slice)
{
    impl_->unget(std::move(slice));
}

void SliceReader::unget(Chain& chain)
{
    impl_->cache_.prepend(chain);
}

unsigned long long SliceReader::cachedSize() const
{
    return impl_->cache_.data_size();
}

} // namespace DataIO
} // namespace Kavrel
