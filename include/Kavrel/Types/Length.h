#ifndef KAVREL_TYPES_LENGTH_H
#define KAVREL_TYPES_LENGTH_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Int64.h>

namespace Kavrel
{
namespace Types
{

/// Signed 64-bit length: durations and lengths in edit units. It is a Int64 in storage and comparison; visitors and clone() see it
/// as a Length.
class KAVREL_API Length : public Int64
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Length(KLV::Value& value);
    Length(long long const& number);
    Length(Length const& other);
    Length& operator=(Length const& other);
    ~Length() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<SimpleDataType> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
