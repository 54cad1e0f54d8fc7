#include <Kavrel/KLV/Packet.h>

#include <climits>
#include <new>

#include "KLV/SpareObject.h"

namespace Kavrel
{
namespace KLV
{

class Packet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(Key const& key) : key_(key), berLength_(0), hasValue_(false), keyAbsoluteOffset_(0) {}
    ~Impl() { endValue(); }
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    void beginValue(DataIO::DataSource& source, unsigned long long length)
    {
        new (valueStorage_) Value(source, length);
        hasValue_ = true;
    }

    // Destroying the value skips what is left of it in the source.
    void endValue()
    {
        if (hasValue_)
        {
            hasValue_ = false;
            value().~Value();
        }
    }

    Value& value() { return *std::launder(reinterpret_cast<Value*>(valueStorage_)); }

    Key key_;
    unsigned char berLength_;
    // The value view, made in place for each packet: an Impl is used again
    // for the next packet (see below), the view is not.
    alignas(Value) unsigned char valueStorage_[sizeof(Value)];
    bool hasValue_;
    unsigned long long keyAbsoluteOffset_;
};

namespace
{

// The Impl keeps the key, whose own Impl is then kept with it.
typedef SpareObject<Packet::Impl, false> SpareImpl;

Packet::Impl* makeImpl(Key const& key, unsigned char berLength, unsigned long long length,
                       DataIO::DataSource& source, unsigned long long keyAbsoluteOffset)
{
    Packet::Impl* impl = SpareImpl::take();
    if (impl != nullptr)
        impl->key_ = key;
    else
        impl = new Packet::Impl(key);
    try
    {
        impl->beginValue(source, length);
    }
    catch (...)
    {
        SpareImpl::give(impl);
        throw;
    }
    impl->berLength_ = berLength;
    impl->keyAbsoluteOffset_ = keyAbsoluteOffset;
    return impl;
}

// The memory of a packet, kept on its own once the packet is destroyed.
struct PacketStorage
{
    KAVREL_ALLOCATION_OPERATORS
    alignas(Packet) unsigned char bytes[sizeof(Packet)];
};

typedef SpareObject<PacketStorage, true> SpareStorage;

} // namespace

void* Packet::operator new(std::size_t size)
{
    if (size != sizeof(PacketStorage))
        return Platform::malloc_alloc::allocate(size);
    if (PacketStorage* spare = SpareStorage::take())
        return spare;
    return new PacketStorage;
}

void Packet::operator delete(void* p, std::size_t size)
{
    if (p == nullptr)
        return;
    if (size != sizeof(PacketStorage))
    {
        Platform::malloc_alloc::deallocate(p, size);
        return;
    }
    SpareStorage::give(static_cast<PacketStorage*>(p));
}

Packet::Packet(Key const& key, unsigned char berLength, unsigned long long length, DataIO::DataSource& source,
               unsigned long long keyAbsoluteOffset)
    : impl_(makeImpl(key, berLength, length, source, keyAbsoluteOffset))
{
}

// The value goes first (it skips what is left of it), then the Impl with the
// key is kept for the next packet or deleted.
Packet::~Packet()
{
    Impl* impl = impl_.release();
    impl->endValue();
    SpareImpl::give(impl);
}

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
    return impl_->value();
}

Value& Packet::value()
{
    return impl_->value();
}

unsigned long long Packet::length() const
{
    return impl_->value().totalLength();
}

unsigned char Packet::berLength() const
{
    return impl_->berLength_;
}

unsigned long long Packet::klvLength() const
{
    unsigned long long const header = static_cast<unsigned long long>(impl_->berLength_) + impl_->key_.size();
    unsigned long long const value = impl_->value().totalLength();
    return value > ULLONG_MAX - header ? ULLONG_MAX : value + header;
}

unsigned long long Packet::keyAbsoluteOffset() const
{
    return impl_->keyAbsoluteOffset_;
}

} // namespace KLV
} // namespace Kavrel
