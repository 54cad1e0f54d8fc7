/*
 * Reads and skips single bits, most significant first, on top of a reader that delivers whole
 * bytes as slices. Both operations pull bytes through Impl::loadByte, which holds one byte for bit
 * access and appends its raw slice to a cache. The caller then collects that cache with readCache
 * or drops it with releaseCache; either call also ends the current byte, so the next bit comes
 * from a newly loaded one.
 */
#include <Kavrel/DataIO/BitSliceReader.h>

#include "Exceptions/Raise.h"

#include <algorithm>

namespace Kavrel
{
namespace DataIO
{

namespace
{
unsigned int const BYTE_SIZE = 8;
}

class BitSliceReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(BitSliceReader* self) : self_(self), byteCacheBitOffset_(BYTE_SIZE), byteCache_(0) {}

    // Takes the next byte for bit reading; bytes the hook passes over stay in
    // the raw cache but give no bits.
    void loadByte()
    {
        for (;;)
        {
            std::unique_ptr<Slice> slice = self_->readAligned(1);
            unsigned char const byte = *slice->begin();
            byteCache_ = byte;
            cache_.push_back(std::move(slice));
            if (!self_->discardEmulationPreventionByte(byte))
                break;
        }
        byteCacheBitOffset_ = 0;
    }

    BitSliceReader* self_;
    Chain cache_;
    // Bits of byteCache_ already used, 0 to 8; at 8 no byte is at hand and the next read loads
    // one.
    unsigned char byteCacheBitOffset_;
    unsigned char byteCache_;
};

BitSliceReader::BitSliceReader(Templates::SharedPtr<SliceSource> source)
    : SliceReader(source), impl_(new Impl(this))
{
}

BitSliceReader::~BitSliceReader() = default;

// A byte counts as read once a bit of it is taken: with the base reader at 11, an untouched
// current byte gives 10, one with three bits used gives 11.
unsigned long long BitSliceReader::absoluteOffset() const
{
    unsigned long long const offset = SliceReader::absoluteOffset();
    if (impl_->byteCacheBitOffset_ != 0)
        return offset;
    KAVREL_ASSERT(offset > 0, "SliceReader::absoluteOffset () > 0");
    return offset - 1;
}

void BitSliceReader::readCache(Chain& out)
{
    Impl& d = *impl_;
    if (d.byteCacheBitOffset_ == 0)
    {
        // The last byte taken gave no bit yet: it belongs to what follows.
        Chain last;
        d.cache_.chopEnd(1, last);
        unget(last);
    }
    out.append(d.cache_);
    KAVREL_ASSERT(d.cache_.empty(), "impl_ -> cache_.empty ()");
    // A partly read byte has gone out whole, so its remaining bits must not be read again.
    d.byteCacheBitOffset_ = BYTE_SIZE;
}

// Unlike readCache, this gives nothing back to the reader: the unread bits of the current byte are
// lost.
void BitSliceReader::releaseCache()
{
    impl_->byteCacheBitOffset_ = BYTE_SIZE;
    impl_->cache_.clear();
}

bool BitSliceReader::discardEmulationPreventionByte(unsigned char)
{
    return false;
}

void BitSliceReader::readBits(unsigned int bits, unsigned char* buffer)
{
    Impl& d = *impl_;
    unsigned int remainingBitsToRead = bits & 0xFF;
    unsigned int targetBitOffset = 0;
    unsigned char* out = buffer;
    while (remainingBitsToRead > 0)
    {
        if (d.byteCacheBitOffset_ == BYTE_SIZE)
            d.loadByte();
        // A step ends with the source byte, the output byte or the request. With 6 bits used, a
        // read of 5 takes 2, loads a byte and takes 3.
        unsigned int const bitsToProcess =
            std::min({remainingBitsToRead, BYTE_SIZE - d.byteCacheBitOffset_, BYTE_SIZE - targetBitOffset});
        KAVREL_ASSERT(remainingBitsToRead >= bitsToProcess, "remainingBitsToRead >= bitsToProcess");
        // The unread bits moved to the top, then placed behind the bits the
        // output byte already holds; everything below them becomes 0.
        unsigned int const unread = (static_cast<unsigned int>(d.byteCache_) << d.byteCacheBitOffset_) & 0xFF;
        // For byte 0xA5 with 2 bits used and 4 wanted, unread is 0x94, taken is 0xF0 and a fresh
        // output byte becomes 0x90.
        unsigned int const taken = (0xFF00u >> bitsToProcess) & 0xFF;
        unsigned int const kept = (0xFF00u >> targetBitOffset) & 0xFF;
        unsigned int const previous = targetBitOffset == 0 ? 0 : *out;
        *out = static_cast<unsigned char>((previous & kept) | ((unread & taken) >> targetBitOffset));

        d.byteCacheBitOffset_ = static_cast<unsigned char>(d.byteCacheBitOffset_ + bitsToProcess);
        targetBitOffset += bitsToProcess;
        remainingBitsToRead -= bitsToProcess;
        KAVREL_ASSERT(d.byteCacheBitOffset_ <= BYTE_SIZE, "byteCacheBitOffset_ <= BYTE_SIZE");
        KAVREL_ASSERT(targetBitOffset <= BYTE_SIZE * 2, "targetBitOffset <= BYTE_SIZE * 2");
        if (targetBitOffset == BYTE_SIZE)
        {
            ++out;
            targetBitOffset = 0;
        }
    }
}

unsigned int BitSliceReader::skipBits(unsigned int bits)
{
    Impl& d = *impl_;
    // Counted from the start of the current byte: 3 bits used and 10 to skip give 13, hence one
    // load and 5 bits used in the new byte.
    unsigned long long const t = static_cast<unsigned long long>(d.byteCacheBitOffset_) + bits;
    unsigned long long loads = t / BYTE_SIZE;
    // Ending exactly on a byte boundary leaves the last byte current and used up; the one after it
    // is not fetched yet.
    if (t % BYTE_SIZE == 0 && loads > 0)
        --loads;
    for (unsigned long long i = 0; i < loads; ++i)
        d.loadByte();
    if (loads > 0)
        KAVREL_ASSERT(!d.cache_.empty() && d.cache_.data_size() > 0, "should be unreachable");
    unsigned int const rest = static_cast<unsigned int>(t % BYTE_SIZE);
    d.byteCacheBitOffset_ = static_cast<unsigned char>(rest == 0 ? BYTE_SIZE : rest);
    return bits;
}

} // namespace DataIO
} // namespace Kavrel
