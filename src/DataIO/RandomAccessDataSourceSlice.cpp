#include <Kavrel/DataIO/RandomAccessDataSourceSlice.h>

#include <algorithm>

namespace Kavrel
{
namespace DataIO
{

class RandomAccessDataSourceSlice::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(RandomAccessDataSource& source, unsigned long long begin, unsigned long long end)
        : source_(source), begin_(begin), end_(end)
    {
    }

    // An end before the start is taken as an empty window at the start, so
    // that no answer below can wrap around.
    unsigned long long windowEnd() const { return std::max(begin_, end_); }

    unsigned long long remaining() const
    {
        unsigned long long const pos = std::max(source_.absoluteOffset(), begin_);
        unsigned long long const end = windowEnd();
        return pos >= end ? 0 : end - pos;
    }

    // Moves a source that stands before the window to its start; false when
    // the source cannot get there.
    bool enterWindow()
    {
        if (source_.absoluteOffset() >= begin_)
            return true;
        return source_.seek(begin_) == begin_;
    }

    RandomAccessDataSource& source_;
    unsigned long long begin_;
    unsigned long long end_;
};

RandomAccessDataSourceSlice::RandomAccessDataSourceSlice(RandomAccessDataSource& source, unsigned long long begin,
                                                         unsigned long long end)
    : impl_(new Impl(source, begin, end))
{
}

RandomAccessDataSourceSlice::~RandomAccessDataSourceSlice() = default;

unsigned long long RandomAccessDataSourceSlice::absoluteOffset() const
{
    Impl const& d = *impl_;
    unsigned long long const pos = d.source_.absoluteOffset();
    return pos <= d.begin_ ? 0 : std::min(pos, d.windowEnd()) - d.begin_;
}

bool RandomAccessDataSourceSlice::endOfStream() const
{
    return impl_->remaining() == 0;
}

unsigned long long RandomAccessDataSourceSlice::remaining() const
{
    return impl_->remaining();
}

unsigned long long RandomAccessDataSourceSlice::read(unsigned char* buffer, unsigned long long size)
{
    Impl& d = *impl_;
    unsigned long long const toRead = std::min(size, d.remaining());
    if (toRead == 0 || !d.enterWindow())
        return 0;
    return d.source_.read(buffer, toRead);
}

unsigned long long RandomAccessDataSourceSlice::skip(unsigned long long size)
{
    Impl& d = *impl_;
    unsigned long long const toSkip = std::min(size, d.remaining());
    if (toSkip == 0 || !d.enterWindow())
        return 0;
    return d.source_.skip(toSkip);
}

unsigned long long RandomAccessDataSourceSlice::seek(unsigned long long position)
{
    Impl& d = *impl_;
    unsigned long long const end = d.windowEnd();
    unsigned long long const target = position >= end - d.begin_ ? end : d.begin_ + position;
    unsigned long long const reached = d.source_.seek(target);
    return reached <= d.begin_ ? 0 : reached - d.begin_;
}

unsigned long long RandomAccessDataSourceSlice::discard()
{
    Impl& d = *impl_;
    return d.source_.seek(d.windowEnd());
}

} // namespace DataIO
} // namespace Kavrel
