#include <Kavrel/KLV/Packet.h>

#include <climits>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KAVREL_KLV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_KLV_ASAN 1
#endif
#endif

#if defined(KAVREL_KLV_ASAN)
#include <sanitizer/asan_interface.h>
// A kept Impl is poisoned, so that a use of a destroyed packet or value is
// still reported.
#define KAVREL_KLV_POISON(p) ASAN_POISON_MEMORY_REGION(p, sizeof *(p))
#define KAVREL_KLV_UNPOISON(p) ASAN_UNPOISON_MEMORY_REGION(p, sizeof *(p))
#else
#define KAVREL_KLV_POISON(p) ((void)(p))
#define KAVREL_KLV_UNPOISON(p) ((void)(p))
#endif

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

// A reader hands out one packet after the other, each destroyed before the
// next is made: the Impl of the last one (with the key it holds) is kept per
// thread for the next, which saves two of the four allocations of a packet.
// Trivially destructible, so that it can be used from any destructor.
enum SlotState : unsigned char
{
    SLOT_UNUSED, // the closer is not registered yet
    SLOT_OPEN,
    SLOT_CLOSED // the thread is ending: Impls are deleted
};

struct ImplSlot
{
    Packet::Impl* impl;
    SlotState state;
};

thread_local ImplSlot theSlot;

struct ImplSlotCloser
{
    void arm() {}
    ~ImplSlotCloser()
    {
        theSlot.state = SLOT_CLOSED;
        if (theSlot.impl != nullptr)
            KAVREL_KLV_UNPOISON(theSlot.impl);
        delete theSlot.impl;
        theSlot.impl = nullptr;
    }
};

thread_local ImplSlotCloser theSlotCloser;

Packet::Impl* takeImpl()
{
    Packet::Impl* impl = theSlot.impl;
    if (impl != nullptr)
    {
        KAVREL_KLV_UNPOISON(impl);
        theSlot.impl = nullptr;
    }
    return impl;
}

void parkImpl(Packet::Impl* impl)
{
#if defined(KAVREL_KLV_ASAN)
    // A kept Impl is poisoned, and the leak checker does not follow the key's
    // pointer out of poisoned memory: under the sanitizer nothing is kept.
    delete impl;
    return;
#endif
    ImplSlot& slot = theSlot;
    if (slot.impl == nullptr && slot.state != SLOT_CLOSED)
    {
        if (slot.state == SLOT_UNUSED)
        {
            slot.state = SLOT_OPEN;
            theSlotCloser.arm();
        }
        slot.impl = impl;
        KAVREL_KLV_POISON(impl);
        return;
    }
    delete impl;
}

Packet::Impl* makeImpl(Key const& key, unsigned char berLength, unsigned long long length,
                       DataIO::DataSource& source, unsigned long long keyAbsoluteOffset)
{
    Packet::Impl* impl = takeImpl();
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
        parkImpl(impl);
        throw;
    }
    impl->berLength_ = berLength;
    impl->keyAbsoluteOffset_ = keyAbsoluteOffset;
    return impl;
}

} // namespace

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
    parkImpl(impl);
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
