#ifndef KAVREL_TYPES_BATCH_H
#define KAVREL_TYPES_BATCH_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Collection.h>

#include <memory>

namespace Kavrel
{
namespace Types
{

/// An unordered collection (SMPTE 377M batch); kept in the order given.
class KAVREL_API Batch : public Collection
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Empty; elementSize 0 lets the first appended element fix the size.
    explicit Batch(int elementSize);
    /// Reads the wire form from value (see Collection).
    Batch(KLV::Value& value, Identifiers::Identifier elementId);
    /// The element size and a clone of every element.
    Batch(Batch const& other);
    Batch& operator=(Batch const& other);
    ~Batch() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<Collection> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
