#include <Kavrel/DataIO/RandomAccessDataSourceSlice.h>

#include <algorithm>

namespace Kavrel
{
namespace DataIO
{

RandomAccessDataSourceSlice::RandomAccessDataSourceSlice(RandomAccessDataSource& source, unsigned long long begin,
                                                         unsigned long long end)
    : source_(source), begin_(begin), end_(end)
{
}

RandomAccessDataSourceSlice::~RandomAccessDataSourceSlice() = default;

// An end before the start is taken as an empty window at the start, so that
// no answer below can wrap around.
unsigned long long RandomAccessDataSourceSlice::windowEnd() const
{
    return std::max(begin_, end_);
}

unsigned long long RandomAccessDataSourceSlice::absoluteOffset() const
{
    unsigned long long const pos = source_.absoluteOffset();
    return pos <= begin_ ? 0 : std::min(pos, windowEnd()) - begin_;
}

bool RandomAccessDataSourceSlice::endOfStream() const
{
    return remaining() == 0;
}

unsigned long long RandomAccessDataSourceSlice::remaining() const
{
    unsigned long long const pos = std::max(source_.absoluteOffset(), begin_);
    unsigned long long const end = windowEnd();
    return pos >= end ? 0 : end - pos;
}

bool RandomAccessDataSourceSlice::enterWindow()
{
    if (source_.absoluteOffset() >= begin_)
        return true;
    return source_.seek(begin_) == begin_;
}

unsigned long long RandomAccessDataSourceSlice::read(unsigned char* buffer, unsigned long long size)
{
    unsigned long long const toRead = std::min(size, remaining());
    if (toRead == 0 || !enterWindow())
        return 0;
    return source_.read(buffer, toRead);
}

unsigned long long RandomAccessDataSourceSlice::skip(unsigned long long size)
{
    unsigned long long const toSkip = std::min(size, remaining());
    if (toSkip == 0 || !enterWindow())
        return 0;
    return source_.skip(toSkip);
}

unsigned long long RandomAccessDataSourceSlice::seek(unsigned long long position)
{
    unsigned long long const end = windowEnd();
    unsigned long long const target = position >= end - begin_ ? end : begin_ + position;
    unsigned long long const reached = source_.seek(target);
    return reached <= begin_ ? 0 : reached - begin_;
}

unsigned long long RandomAccessDataSourceSlice::discard()
{
    return source_.seek(windowEnd());
}

} // namespace DataIO
} // namespace Kavrel
