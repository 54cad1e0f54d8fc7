#ifndef KAVREL_TYPES_POSITION_H
#define KAVREL_TYPES_POSITION_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Int64.h>

namespace Kavrel
{
namespace Types
{

/// Signed 64-bit position: start positions. It is a Int64 in storage and comparison; visitors and clone() see it
/// as a Position.
class KAVREL_API Position : public Int64
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Position(KLV::Value& value);
    Position(long long const& number);
    Position(Position const& other);
    Position& operator=(Position const& other);
    ~Position() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<SimpleDataType> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
