#ifndef KAVREL_TYPES_REFERENCE_H
#define KAVREL_TYPES_REFERENCE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/SimpleDataType.h>

namespace Kavrel
{
namespace Types
{

class UUID;

/// A property value that names a metadata set by its 16-byte identifier;
/// resolving it is the header metadata's business.
class KAVREL_API Reference : public SimpleDataType
{
public:
    ~Reference() override {}
    /// The identifier of the referenced set.
    virtual UUID const& uuid() const = 0;
};

} // namespace Types
} // namespace Kavrel

#endif
