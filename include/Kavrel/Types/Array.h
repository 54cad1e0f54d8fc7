#ifndef KAVREL_TYPES_ARRAY_H
#define KAVREL_TYPES_ARRAY_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Collection.h>

#include <memory>

namespace Kavrel
{
namespace Types
{

/// An ordered collection (SMPTE 377M array).
class KAVREL_API Array : public Collection
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Empty; elementSize 0 lets the first appended element fix the size.
    explicit Array(int elementSize);
    /// Reads the wire form from value (see Collection).
    Array(KLV::Value& value, Identifiers::Identifier elementId);
    /// The element size and a clone of every element.
    Array(Array const& other);
    Array& operator=(Array const& other);
    ~Array() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<Collection> clone() const override;

    /// Inserts the element before index (index == size() appends). Its
    /// serializedSize() must equal the element size (an empty array of
    /// element size 0 does not adopt it: append the first element), else
    /// Exceptions::InvalidElement; index > size() throws
    /// Exceptions::IndexOutOfBounds. A refused element is deleted.
    void insertAt(unsigned int index, std::unique_ptr<SimpleDataType> element);
};

} // namespace Types
} // namespace Kavrel

#endif
