#ifndef KAVREL_TYPES_ORIENTATION_H
#define KAVREL_TYPES_ORIENTATION_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/UInt8.h>

namespace Kavrel
{
namespace Types
{

/// Scanning direction of an RGBA picture; every byte value is kept as given. It is a UInt8 in storage and comparison; visitors and clone() see it
/// as a Orientation.
class KAVREL_API Orientation : public UInt8
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Orientation(KLV::Value& value);
    Orientation(unsigned char const& number);
    Orientation(Orientation const& other);
    Orientation& operator=(Orientation const& other);
    ~Orientation() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<SimpleDataType> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
