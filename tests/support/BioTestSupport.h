#ifndef KAVREL_TESTS_SUPPORT_BIOTESTSUPPORT_H
#define KAVREL_TESTS_SUPPORT_BIOTESTSUPPORT_H

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/BaseException.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace BioTest
{

/// A new memory block holding text (without its terminator).
inline Kavrel::DataIO::BlockHolder blockOf(char const* text)
{
    std::size_t const n = std::strlen(text);
    Kavrel::DataIO::BlockHolder holder = Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(n);
    std::memcpy(holder.block()->buffer(), text, n);
    return holder;
}

inline std::unique_ptr<Kavrel::DataIO::Slice> window(Kavrel::DataIO::BlockHolder const& holder,
                                                     unsigned long long offset, unsigned long long size)
{
    return std::unique_ptr<Kavrel::DataIO::Slice>(new Kavrel::DataIO::Slice(holder.block(), offset, size));
}

inline std::string bytes(Kavrel::DataIO::Slice const& slice)
{
    return std::string(reinterpret_cast<char const*>(slice.begin()), slice.size());
}

/// The count of a block as it is now (one reference is taken and given back).
inline int referenceCount(Kavrel::DataIO::Block* block)
{
    int const count = block->addRef() - 1;
    block->removeRef();
    return count;
}

/// Runs f and checks that it throws E with exactly the given message.
template <class E>
void expectMessage(std::function<void()> const& f, std::wstring const& message)
{
    try
    {
        f();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (E const& e)
    {
        EXPECT_EQ(message, std::wstring(e.message()));
    }
}

} // namespace BioTest

#endif
