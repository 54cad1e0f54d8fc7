#include <Kavrel/Platform/Synchronization/Interlocked.h>

int Kavrel::Platform::Synchronization::interlockedIncrement(int& value)
{
    return __atomic_add_fetch(&value, 1, __ATOMIC_SEQ_CST);
}

int Kavrel::Platform::Synchronization::interlockedDecrement(int& value)
{
    return __atomic_sub_fetch(&value, 1, __ATOMIC_SEQ_CST);
}
