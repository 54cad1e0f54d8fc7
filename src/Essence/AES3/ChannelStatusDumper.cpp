#include <Kavrel/Essence/AES3/ChannelStatusDumper.h>

#include "Essence/AES3/ChannelStatusBits.h"

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

class ChannelStatusDumper::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(ChannelStatus& status) : status_(status), position_(0), framing_(true) {}

    ChannelStatus& status_;
    unsigned int position_;
    bool framing_;
};

ChannelStatusDumper::ChannelStatusDumper(ChannelStatus& status) : impl_(new Impl(status))
{
    reset();
}

ChannelStatusDumper::~ChannelStatusDumper() = default;

void ChannelStatusDumper::reset()
{
    impl_->position_ = 0;
    impl_->framing_ = true;
}

void ChannelStatusDumper::pop(bool& framing, bool& bit)
{
    Impl& d = *impl_;
    framing = d.framing_;
    bit = get(d.position_);
    d.framing_ = false;
    if (++d.position_ == ChannelStatusBits::BLOCK_BITS)
        reset();
}

bool ChannelStatusDumper::get(unsigned long bitOffset) const
{
    ChannelStatusBits::check(bitOffset);
    return ChannelStatusBits::get(impl_->status_.rawBuffer(), bitOffset);
}

} // namespace AES3
} // namespace Essence
} // namespace Kavrel
