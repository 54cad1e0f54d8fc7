#include <Kavrel/KLV/Packet.h>

#include <climits>

namespace Kavrel
{
namespace KLV
{

class Packet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Key const& key, unsigned char berLength, unsigned long long length, DataIO::DataSource& source,
         unsigned long long keyAbsoluteOffset)
        : key_(key), berLength_(berLength), value_(source, length), keyAbsoluteOffset_(keyAbsoluteOffset)
    {
    }

    // Members are destroyed in reverse order: the value (which skips what is
    // left of it) before the key.
    Key key_;
    unsigned char berLength_;
    Value value_;
    unsigned long long keyAbsoluteOffset_;
};

Packet::Packet(Key const& key, unsigned char berLength, unsigned long long length, DataIO::DataSource& source,
               unsigned long long keyAbsoluteOffset)
    : impl_(new Impl(key, berLength, length, source, keyAbsoluteOffset))
{
}

Packet::~Packet() = default;

Key const& Packet::key() const
{
    return impl_->key_;
}

void Packet::key(Key const& key)
{
    impl_->key_ = key;
}

Value const& Packet::value() const
{
    return impl_->value_;
}

Value& Packet::value()
{
    return impl_->value_;
}

unsigned long long Packet::length() const
{
    return impl_->value_.totalLength();
}

unsigned char Packet::berLength() const
{
    return impl_->berLength_;
}

unsigned long long Packet::klvLength() const
{
    unsigned long long const header = static_cast<unsigned long long>(impl_->berLength_) + impl_->key_.size();
    unsigned long long const value = impl_->value_.totalLength();
    return value > ULLONG_MAX - header ? ULLONG_MAX : value + header;
}

unsigned long long Packet::keyAbsoluteOffset() const
{
    return impl_->keyAbsoluteOffset_;
}

} // namespace KLV
} // namespace Kavrel
