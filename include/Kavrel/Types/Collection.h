#ifndef KAVREL_TYPES_COLLECTION_H
#define KAVREL_TYPES_COLLECTION_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// Values of one type, all of one wire size, owned by the collection. Wire
/// form: element count and element size (unsigned 32-bit big-endian each),
/// then the elements back to back, each taking exactly the element size.
/// Base of Array and Batch, which differ only in their visitor overload and
/// in Array's insertion at a position.
class KAVREL_API Collection : public BaseType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ~Collection() override;

    /// Number of elements.
    unsigned int size() const;
    /// Wire size in bytes of every element; 0 while an empty collection has
    /// not been given its size.
    unsigned int elementSize() const;

    /// The element at index; Exceptions::IndexOutOfBounds past the end.
    SimpleDataType& at(unsigned int index);
    SimpleDataType const& at(unsigned int index) const;

    /// Adds the element at the end. Its serializedSize() must equal the
    /// element size, which an empty collection of element size 0 takes from
    /// it; else Exceptions::InvalidElement (the element is deleted, the
    /// collection unchanged).
    void append(std::unique_ptr<SimpleDataType> element);
    /// Deletes the element at index and closes the gap; the element size
    /// stays. Exceptions::IndexOutOfBounds past the end.
    void remove(unsigned int index);

    /// Count, element size, elements. An element whose wire form is shorter
    /// than the element size (a collection read with padded elements) is
    /// followed by zero bytes up to the element size, so that what is written
    /// reads back the same; one that has grown beyond it is refused with
    /// Exceptions::InvalidLength before anything is written.
    void serialize(DataIO::DataSink& sink) const override;
    /// 8 + count x element size. A wire form of more than 65,535 bytes cannot
    /// be told in 16 bits and throws Exceptions::InvalidLength instead of
    /// reporting a truncated size.
    virtual unsigned short serializedSize() const;
    virtual std::unique_ptr<Collection> clone() const = 0;

    class Impl;

protected:
    /// Empty; elementSize 0 lets the first appended element fix the size.
    explicit Collection(int elementSize);
    /// Reads the wire form from value, each element built by the value
    /// factory for elementId from a view of exactly the element size.
    /// Exceptions::InvalidLength, carrying the bytes consumed, for a short or
    /// incoherent form; the factory's own failures pass through.
    Collection(KLV::Value& value, Identifiers::Identifier elementId);
    Collection(Collection const& other);
    Collection& operator=(Collection const& other);

    Impl& impl();
    Impl const& impl() const;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
