#ifndef KAVREL_KLV_LOCALELEMENT_H
#define KAVREL_KLV_LOCALELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Types
{
class LocalTag;
}

namespace KLV
{

class Value;

/// One item of a local set with 2-byte tags and 2-byte lengths, read from the
/// set's value: its tag, its length and a view on its bytes nested in the
/// set's value. Destroying the item skips whatever is left of its bytes, so
/// that the set's value stands at the next item.
class KAVREL_API LocalElement
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads the tag and the big-endian length; the item's bytes are not
    /// read. A length beyond the end of value shows when the bytes are read.
    explicit LocalElement(Value& value);
    ~LocalElement();
    LocalElement(LocalElement const&) = delete;
    LocalElement& operator=(LocalElement const&) = delete;

    Types::LocalTag const& tag() const;
    unsigned short length() const;
    /// The view on the item's bytes.
    Value& value();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace KLV
} // namespace Kavrel

#endif
