/*
 * Puts a buffer in front of a random access source so that the source is only ever sought to
 * multiples of an alignment, while callers may seek to any byte. The buffer holds the bytes just
 * before the source's own position, and the logical position is derived from both. Reads drain the
 * buffer first, then either refill it or, for large requests, go straight to the caller's memory.
 * Because the position is computed from the source's offset, nobody else may move the source
 * meanwhile.
 */
#include <Kavrel/DataIO/BufferAlignDataSource.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Kavrel
{
namespace DataIO
{

class BufferAlignDataSource::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(RandomAccessDataSource& source, unsigned int align, unsigned int bufferSize)
        : source_(source), align_(align), buffer_(bufferSize, 0), bufferData_(0), bufferPos_(0)
    {
    }

    // The source stands at the end of the buffered bytes: at 4096 with 1024 buffered and 428 of
    // them consumed, the position is 3500.
    unsigned long long position() const { return source_.absoluteOffset() - bufferData_ + bufferPos_; }

    void emptyBuffer()
    {
        bufferData_ = 0;
        bufferPos_ = 0;
    }

    // Fills the buffer from the source's position, keeping bufferPos_. A source
    // that delivers less than bufferPos_ ended early: the position then stops
    // at what was there.
    void refill()
    {
        unsigned long long const want = std::min<unsigned long long>(source_.remaining(), buffer_.size());
        bufferData_ = want == 0 ? 0 : source_.read(buffer_.data(), want);
        if (bufferPos_ >= bufferData_)
            emptyBuffer();
    }

    // Held by reference, so the source must outlive this object.
    RandomAccessDataSource& source_;
    unsigned int align_;
    std::vector<unsigned char> buffer_;
    unsigned long long bufferData_;
    // Below bufferData_ while bytes are buffered; both are 0 once the buffer is used up. Only seek
    // sets it ahead of the data, just before refill.
    unsigned long long bufferPos_;
};

BufferAlignDataSource::BufferAlignDataSource(RandomAccessDataSource& source, unsigned int align,
                                             unsigned int bufferSize)
{
    // Comes first because align - 1 below would wrap at zero, and read and seek divide by the
    // alignment.
    KAVREL_ENFORCE(align > 0, Exceptions::InvalidValue, "align_ > 0", "Alignment must be higher than zero");
    KAVREL_ENFORCE(bufferSize != 0 || align == 1, Exceptions::InvalidValue, "align_ == 1",
                   "Alignment must be one if no buffer.");
    // seek may have to pass over up to align - 1 bytes inside the buffer, and read relies on any
    // request larger than the buffer holding at least one aligned run.
    KAVREL_ENFORCE(align - 1 <= bufferSize, Exceptions::InvalidValue, "align_ - 1 <= bufferSize",
                   "Alignment size must be smaller than buffer size.");
    impl_.reset(new Impl(source, align, bufferSize));
}

BufferAlignDataSource::~BufferAlignDataSource() = default;

unsigned long long BufferAlignDataSource::absoluteOffset() const
{
    return impl_->position();
}

bool BufferAlignDataSource::endOfStream() const
{
    // The source reaches its end as soon as the last bytes are buffered, so unread buffer content
    // has to be ruled out too.
    return impl_->source_.endOfStream() && impl_->bufferPos_ >= impl_->bufferData_;
}

unsigned long long BufferAlignDataSource::remaining() const
{
    return impl_->source_.remaining() + impl_->bufferData_ - impl_->bufferPos_;
}

unsigned long long BufferAlignDataSource::read(unsigned char* buffer, unsigned long long size)
{
    Impl& d = *impl_;
    unsigned long long copied = 0;
    while (copied < size)
    {
        KAVREL_ASSERT(d.bufferPos_ <= d.bufferData_, "bufferPos_ <= bufferData_");
        unsigned long long const wanted = size - copied;
        if (d.bufferPos_ < d.bufferData_)
        {
            unsigned long long const toCopy = std::min(wanted, d.bufferData_ - d.bufferPos_);
            KAVREL_ASSERT(d.bufferData_ - d.bufferPos_ >= toCopy, "bufferData_ - bufferPos_ >= toCopy");
            std::memcpy(buffer + copied, d.buffer_.data() + d.bufferPos_, toCopy);
            d.bufferPos_ += toCopy;
            copied += toCopy;
            if (d.bufferPos_ == d.bufferData_)
                d.emptyBuffer();
            continue;
        }
        if (d.source_.endOfStream())
            break;
        if (d.buffer_.size() >= wanted || d.bufferPos_ != 0)
        {
            d.refill();
            // Nothing came: the end, or (for a growing source) nothing yet.
            if (d.bufferData_ == 0)
                break;
            continue;
        }
        // More is wanted than the buffer holds and the buffer is empty: whole
        // aligned runs go straight into the caller's memory.
        unsigned long long const toRead = wanted / d.align_ * d.align_;
        KAVREL_ASSERT(toRead > 0, "toRead > 0");
        unsigned long long const got = d.source_.read(buffer + copied, toRead);
        copied += got;
        if (got < toRead)
            break;
    }
    return copied;
}

unsigned long long BufferAlignDataSource::skip(unsigned long long size)
{
    Impl& d = *impl_;
    // Strictly less, so that at least one byte stays buffered; using up the buffer exactly is left
    // to seek, which empties it.
    if (size < d.bufferData_ - d.bufferPos_)
    {
        d.bufferPos_ += size;
        return size;
    }
    unsigned long long const before = d.position();
    // Saturates instead of wrapping for a huge size; seek then limits the target to the end of the
    // source.
    unsigned long long const target = size > ~0ULL - before ? ~0ULL : before + size;
    unsigned long long const after = seek(target);
    // The result is the distance really moved, which is less than size when the end comes first.
    return after > before ? after - before : 0;
}

unsigned long long BufferAlignDataSource::discard()
{
    return skip(remaining());
}

unsigned long long BufferAlignDataSource::seek(unsigned long long position)
{
    Impl& d = *impl_;
    unsigned long long const current = d.position();
    if (position == current)
        return current;

    unsigned long long const sourcePos = d.source_.absoluteOffset();
    unsigned long long const bufferStart = sourcePos - d.bufferData_;
    unsigned long long const end = sourcePos + d.source_.remaining();
    unsigned long long const target = std::min(position, end);

    // A target inside the buffered range, backwards included, needs no access to the source.
    if (d.bufferData_ > 0 && target >= bufferStart && target <= sourcePos)
    {
        d.bufferPos_ = target - bufferStart;
        if (d.bufferPos_ == d.bufferData_)
            d.emptyBuffer();
        return target;
    }

    // With alignment 512 and target 1300 the source goes to 1024, and the remaining 276 bytes are
    // passed over in the buffer.
    unsigned long long const toSeek = target / d.align_ * d.align_;
    KAVREL_ASSERT(toSeek <= target, "toSeek <= position");
    // Done before the source moves: if its seek throws, no stale bytes are taken for data at the
    // new place.
    d.emptyBuffer();
    unsigned long long const seekPos = d.source_.seek(toSeek);
    KAVREL_ASSERT(seekPos == toSeek, "seekPos == toSeek");
    d.bufferPos_ = target - toSeek;
    KAVREL_ASSERT(d.bufferPos_ <= d.buffer_.size(), "bufferPos_ <= buffer_.size ()");
    d.refill();
    return d.position();
}

} // namespace DataIO
} // namespace Kavrel
