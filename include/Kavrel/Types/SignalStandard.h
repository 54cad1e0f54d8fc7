#ifndef KAVREL_TYPES_SIGNALSTANDARD_H
#define KAVREL_TYPES_SIGNALSTANDARD_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/UInt8.h>

namespace Kavrel
{
namespace Types
{

/// Signal standard of a picture; every byte value is kept as given. It is a UInt8 in storage and comparison; visitors and clone() see it
/// as a SignalStandard.
class KAVREL_API SignalStandard : public UInt8
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit SignalStandard(KLV::Value& value);
    SignalStandard(unsigned char const& number);
    SignalStandard(SignalStandard const& other);
    SignalStandard& operator=(SignalStandard const& other);
    ~SignalStandard() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    std::unique_ptr<SimpleDataType> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
