#ifndef KAVREL_PROTECTED_KLV_SPAREOBJECT_H
#define KAVREL_PROTECTED_KLV_SPAREOBJECT_H

// A reader hands out one packet after the other, each destroyed before the
// next is made. Instead of freeing the private parts of the last packet and
// allocating them again for the next, each thread keeps one spare object of
// a kind. The slot is trivially destructible, so that it can be used from
// any destructor; the object it holds is deleted when the thread ends.

#if defined(__SANITIZE_ADDRESS__)
#define KAVREL_SPARE_OBJECT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_SPARE_OBJECT_ASAN 1
#endif
#endif

#if defined(KAVREL_SPARE_OBJECT_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Kavrel
{
namespace KLV
{

/// One spare T per thread. Under AddressSanitizer a kept object is poisoned,
/// so that a use of a destroyed packet or value is still reported; an object
/// that owns memory itself is then not kept at all (keepWhenPoisoned false),
/// because the leak checker does not follow pointers out of poisoned memory.
template <class T, bool keepWhenPoisoned>
class SpareObject
{
public:
    /// The spare object of this thread, or null; the slot is empty after.
    static T* take()
    {
        Slot& s = slot();
        T* object = s.object;
        if (object != nullptr)
        {
            unpoison(object);
            s.object = nullptr;
        }
        return object;
    }

    /// Keeps the object as this thread's spare, or deletes it when a spare is
    /// kept already or the thread is ending.
    static void give(T* object)
    {
#if defined(KAVREL_SPARE_OBJECT_ASAN)
        if (!keepWhenPoisoned)
        {
            delete object;
            return;
        }
#endif
        Slot& s = slot();
        if (s.object != nullptr || s.state == CLOSED)
        {
            delete object;
            return;
        }
        if (s.state == UNUSED)
        {
            s.state = OPEN;
            closer().arm();
        }
        s.object = object;
        poison(object);
    }

private:
    enum State : unsigned char
    {
        UNUSED, // the closer is not registered yet
        OPEN,
        CLOSED // the thread is ending: objects are deleted
    };

    struct Slot
    {
        T* object;
        State state;
    };

    struct Closer
    {
        void arm() {}
        ~Closer()
        {
            Slot& s = slot();
            s.state = CLOSED;
            if (s.object != nullptr)
                unpoison(s.object);
            delete s.object;
            s.object = nullptr;
        }
    };

    static Slot& slot()
    {
        static thread_local Slot s;
        return s;
    }

    static Closer& closer()
    {
        static thread_local Closer c;
        return c;
    }

    static void poison(T* object)
    {
#if defined(KAVREL_SPARE_OBJECT_ASAN)
        ASAN_POISON_MEMORY_REGION(object, sizeof(T));
#else
        (void)object;
#endif
    }

    static void unpoison(T* object)
    {
#if defined(KAVREL_SPARE_OBJECT_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(object, sizeof(T));
#else
        (void)object;
#endif
    }
};

} // namespace KLV
} // namespace Kavrel

#endif
