#include <Kavrel/KLV/Value.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"

#include <algorithm>
#include <climits>

#include "KLV/SpareObject.h"

namespace Kavrel
{
namespace KLV
{

class Value::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(DataIO::DataSource& source, unsigned long long length)
        : source_(&source), length_(length), start_(source.absoluteOffset()), gaveUp_(false)
    {
    }

    // Waits, as the source lets a read wait, until count bytes have come by
    // transfer, and remembers a wait that ended short.
    template <class Transfer>
    unsigned long long waitForRest(unsigned long long got, unsigned long long count, Transfer transfer)
    {
        if (got >= count)
        {
            gaveUp_ = false;
            return got;
        }
        // A wait that ends in the hook's error has given up too: the
        // destructor's skip must not wait the whole bound again.
        gaveUp_ = true;
        got = DataIO::waitForRest(*source_, got, count, transfer);
        gaveUp_ = got < count;
        return got;
    }

    // start + length - position, worked out so that a length near 2^64 taken
    // from a file cannot wrap around.
    unsigned long long remaining() const
    {
        unsigned long long const position = source_->absoluteOffset();
        if (position >= start_)
        {
            unsigned long long const consumed = position - start_;
            return consumed >= length_ ? 0 : length_ - consumed;
        }
        unsigned long long const before = start_ - position;
        return length_ > ULLONG_MAX - before ? ULLONG_MAX : length_ + before;
    }

    // Skips wanted bytes, no more than remain; waits for them unless told
    // not to.
    unsigned long long skipAtMost(unsigned long long wanted, bool wait = true)
    {
        if (wanted == 0)
            return 0;
        DataIO::DataSource& source = *source_;
        unsigned long long const skipped = source.skip(wanted);
        if (!wait)
            return skipped;
        // Only a short skip needs to know whether the source may still grow:
        // the type test is not paid on every packet.
        return waitForRest(skipped, wanted, [&source](unsigned long long rest) { return source.skip(rest); });
    }

    DataIO::DataSource* source_;
    unsigned long long length_;
    unsigned long long start_;
    bool gaveUp_;
};

namespace
{

typedef SpareObject<Value::Impl, true> SpareImpl;

Value::Impl* makeImpl(DataIO::DataSource& source, unsigned long long length)
{
    Value::Impl* impl = SpareImpl::take();
    if (impl == nullptr)
        return new Value::Impl(source, length);
    try
    {
        impl->start_ = source.absoluteOffset();
    }
    catch (...)
    {
        SpareImpl::give(impl);
        throw;
    }
    impl->source_ = &source;
    impl->length_ = length;
    impl->gaveUp_ = false;
    return impl;
}

} // namespace

Value::Value(DataIO::DataSource& source, unsigned long long length) : impl_(makeImpl(source, length))
{
}

Value::~Value()
{
    // The rest of the value is passed over so that the source ends up after
    // it. A source that fails here (a broken file) or ends early cannot be
    // reported from a destructor; the next read of the source will show it.
    // A value whose read or skip has just waited in vain is not waited
    // for a second time here: the writer has stopped sending, and the
    // reader would stall the whole bound again before it can report it.
    try
    {
        impl_->skipAtMost(impl_->remaining(), !impl_->gaveUp_);
    }
    catch (...)
    {
    }
    SpareImpl::give(impl_.release());
}

unsigned long long Value::absoluteOffset() const
{
    return impl_->source_->absoluteOffset();
}

bool Value::endOfStream() const
{
    return impl_->remaining() == 0;
}

unsigned long long Value::remaining() const
{
    return impl_->remaining();
}

unsigned long long Value::read(unsigned char* buffer, unsigned long long size)
{
    unsigned long long const wanted = std::min(size, impl_->remaining());
    if (wanted == 0)
        return 0;
    DataIO::DataSource& source = *impl_->source_;
    unsigned long long const got = source.read(buffer, wanted);
    // The value of a growing file may not have arrived whole yet: its rest
    // is waited for as the key and length were.
    return impl_->waitForRest(got, wanted, [&source, buffer, wanted](unsigned long long rest) {
        return source.read(buffer + (wanted - rest), rest);
    });
}

unsigned long long Value::skip(unsigned long long size)
{
    return impl_->skipAtMost(std::min(size, impl_->remaining()));
}

unsigned long long Value::discard()
{
    return impl_->skipAtMost(impl_->remaining());
}

unsigned long long Value::totalLength() const
{
    return impl_->length_;
}

void Value::readValue(unsigned char* buffer, unsigned long long howMuch)
{
    if (howMuch == 0)
        return;
    unsigned long long done = 0;
    while (done < howMuch)
    {
        unsigned long long const wanted = howMuch - done;
        unsigned long long const bytesRead = read(buffer + done, wanted);
        KAVREL_ASSERT(bytesRead <= wanted, "bytesRead <= howMuch");
        if (bytesRead == 0)
            throw Exceptions::InvalidLength(buffer, done, "Invalid data size in Value", __FILE__, __LINE__);
        done += bytesRead;
    }
}

} // namespace KLV
} // namespace Kavrel
