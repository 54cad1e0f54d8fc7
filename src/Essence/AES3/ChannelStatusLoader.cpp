#include <Kavrel/Essence/AES3/ChannelStatusLoader.h>

#include "Essence/AES3/ChannelStatusBits.h"
#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

class ChannelStatusLoader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(ChannelStatus& status) : status_(status), bitCount_(0), recording_(false), complete_(false) {}

    ChannelStatus& status_;
    unsigned int bitCount_;
    bool recording_;
    bool complete_;
};

ChannelStatusLoader::ChannelStatusLoader(ChannelStatus& status) : impl_(new Impl(status))
{
    reset();
}

ChannelStatusLoader::~ChannelStatusLoader() = default;

void ChannelStatusLoader::reset()
{
    impl_->bitCount_ = 0;
    impl_->recording_ = false;
    impl_->complete_ = false;
    impl_->status_.reset();
}

void ChannelStatusLoader::push(bool framing, bool bit)
{
    Impl& d = *impl_;
    KAVREL_ENFORCE(!(d.recording_ && !d.complete_ && framing), Exceptions::InvalidFormat,
                   "!(recording_ && !complete_ && framing)", "Framing bit set during a frame.");
    if (framing)
        d.recording_ = true;
    if (!d.recording_ || d.complete_)
        return;
    set(d.bitCount_, bit);
    if (++d.bitCount_ == ChannelStatusBits::BLOCK_BITS)
    {
        d.bitCount_ = 0;
        d.complete_ = true;
    }
}

bool ChannelStatusLoader::isComplete() const
{
    KAVREL_ASSERT(!impl_->complete_ || impl_->bitCount_ == 0, "!complete_ || bitCount_ == 0");
    return impl_->complete_;
}

void ChannelStatusLoader::set(unsigned long bitOffset, bool value)
{
    ChannelStatusBits::check(bitOffset);
    ChannelStatusBits::put(impl_->status_.writableBuffer(), bitOffset, value);
}

} // namespace AES3
} // namespace Essence
} // namespace Kavrel
