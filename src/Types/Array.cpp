#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"
#include "Types/CollectionImpl.h"

namespace Kavrel
{
namespace Types
{

Array::Array(int elementSize) : Collection(elementSize) {}
Array::Array(KLV::Value& value, Identifiers::Identifier elementId) : Collection(value, elementId) {}
Array::Array(Array const& other) : Collection(other) {}
Array::~Array() = default;

Array& Array::operator=(Array const& other)
{
    Collection::operator=(other);
    return *this;
}

void Array::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Array::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

std::unique_ptr<Collection> Array::clone() const
{
    return std::unique_ptr<Collection>(new Array(*this));
}

void Array::insertAt(unsigned int index, std::unique_ptr<SimpleDataType> element)
{
    KAVREL_ASSERT(element.get() != nullptr, "element.get () != 0");
    Impl& data = impl();
    if (element->serializedSize() != data.elementSize_)
        KAVREL_THROW(Exceptions::InvalidElement, "Trying to insert an invalid element");
    if (index > data.elements_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to insert an element past the end of the data");
    data.elements_.insert(data.elements_.begin() + index, element.get());
    element.release();
}

} // namespace Types
} // namespace Kavrel
