#ifndef KAVREL_TYPES_UID_H
#define KAVREL_TYPES_UID_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>

namespace Kavrel
{
namespace Types
{

/// A fixed-length identifier value (label, UUID, AUID, UMID): byte access,
/// size and text forms.
class KAVREL_API UID : public SimpleDataType
{
public:
    ~UID() override {}

    /// The byte at position; positions outside 0 to size() - 1 throw
    /// Exceptions::Assertion.
    virtual unsigned char operator[](int position) const = 0;
    virtual unsigned char& operator[](int position) = 0;
    virtual unsigned short size() const = 0;
    virtual std::wstring toString(StringRepresentationEncodingType encoding) const = 0;
};

} // namespace Types
} // namespace Kavrel

#endif
