/*
 * Implements a fixed table of eight components, each a code byte followed by a depth byte. The
 * table starts zeroed or is read whole from a KLV value, and get() and set() then address single
 * pairs in it. The same bytes serve as the serialized form, so a set() shows up there at once.
 */
#include <Kavrel/Types/RGBALayout.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

class RGBALayout::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned char bytes[16];
};

namespace
{
unsigned int const SIZE = 16;
// Two bytes per component, so this times 2 must equal SIZE.
unsigned int const COMPONENTS = 8;
} // namespace

RGBALayout::RGBALayout() : impl_()
{
    std::memset(impl_->bytes, 0, SIZE);
}

RGBALayout::RGBALayout(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, SIZE);
}

RGBALayout::RGBALayout(RGBALayout const& other) : SimpleDataType(other), impl_(other.impl_) {}

RGBALayout& RGBALayout::operator=(RGBALayout const& other)
{
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, SIZE);
    return *this;
}

RGBALayout::~RGBALayout() = default;

void RGBALayout::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void RGBALayout::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

RGBALayout::RGBAComponent RGBALayout::get(unsigned int index) const
{
    // The index is unsigned, so a negative argument such as -1 becomes a huge number and is
    // refused too.
    if (index >= COMPONENTS)
        KAVREL_THROW(Exceptions::InvalidValue, "Cannot set in this index");
    RGBAComponent component;
    component.code = impl_->bytes[2 * index];
    component.depth = impl_->bytes[2 * index + 1];
    return component;
}

void RGBALayout::set(unsigned int index, RGBAComponent component)
{
    if (index >= COMPONENTS)
        KAVREL_THROW(Exceptions::InvalidValue, "Cannot set in this index");
    // Index 3 maps to bytes 6 and 7, and the last index, 7, to bytes 14 and 15.
    impl_->bytes[2 * index] = component.code;
    impl_->bytes[2 * index + 1] = component.depth;
}

unsigned char const* RGBALayout::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short RGBALayout::serializedSize() const
{
    return SIZE;
}

std::unique_ptr<SimpleDataType> RGBALayout::clone() const
{
    return std::unique_ptr<SimpleDataType>(new RGBALayout(*this));
}

// All eight pairs count, including those left at zero.
bool operator==(RGBALayout const& a, RGBALayout const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), SIZE) == 0;
}

} // namespace Types
} // namespace Kavrel
