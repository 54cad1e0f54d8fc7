#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"
#include "Types/IdentifierText.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

namespace
{
unsigned char rfc4122Separators[] = {3, 5, 7, 9};
wchar_t const UUID_URN_PREFIX[] = L"urn:uuid:";
std::size_t const UUID_URN_PREFIX_LENGTH = 9;

} // namespace

class UUID::Impl : public KLV::FixedLengthIdentificationType<16>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned char const* bytes) : KLV::FixedLengthIdentificationType<16>(bytes) {}

    unsigned char* bytes() { return label_; }
    unsigned char const* bytes() const { return label_; }

    void initializeFromString(wchar_t const* text, StringRepresentationEncodingType stringEncodingKind) override
    {
        switch (stringEncodingKind)
        {
        case STRING_REPRESENTATION_DOTTED_HEXADECIMAL:
            Detail::dottedFormInImpl();
        case STRING_REPRESENTATION_RFC4122:
        case STRING_REPRESENTATION_DEFAULT:
            KLV::loadFromStringRFC4122(text, label_, 16, rfc4122Separators, sizeof rfc4122Separators);
            return;
        case STRING_REPRESENTATION_URN:
            KLV::loadFromStringRFC4122(Detail::skipPrefix(text, UUID_URN_PREFIX_LENGTH), label_, 16,
                                       rfc4122Separators, sizeof rfc4122Separators);
            return;
        default:
            Detail::cannotInitialize("UUID");
        }
    }

    std::wstring toStringSpecificImpl(StringRepresentationEncodingType stringEncodingKind) const override
    {
        switch (stringEncodingKind)
        {
        case STRING_REPRESENTATION_DOTTED_HEXADECIMAL:
            Detail::dottedFormInImpl();
        case STRING_REPRESENTATION_RFC4122:
        case STRING_REPRESENTATION_DEFAULT:
            return KLV::toStringRFC4122(label_, 16, rfc4122Separators, sizeof rfc4122Separators, L'-');
        case STRING_REPRESENTATION_URN:
            return UUID_URN_PREFIX
                + KLV::toStringRFC4122(label_, 16, rfc4122Separators, sizeof rfc4122Separators, L'-');
        default:
            Detail::cannotRepresent("UUID");
        }
    }
};

UUID::UUID(unsigned char const* bytes) : impl_(new Impl(bytes)) {}

UUID::UUID(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->bytes(), 16);
}

UUID::UUID(wchar_t const* text, StringRepresentationEncodingType encoding) : impl_(new Impl)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        KLV::FixedLengthIdentificationTypeBase::init(text, impl_->bytes(), 16);
    else
        impl_->initializeFromString(text, encoding);
}

UUID::UUID(UUID const& other) : UID(other), impl_(other.impl_) {}
UUID::~UUID() = default;

UUID& UUID::operator=(UUID const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

void UUID::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UUID::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UUID::rawBuffer() const
{
    return impl_->bytes();
}

unsigned short UUID::serializedSize() const
{
    return 16;
}

std::unique_ptr<SimpleDataType> UUID::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UUID(*this));
}

unsigned char UUID::operator[](int position) const
{
    return (*static_cast<Impl const*>(impl_.get()))[position];
}

unsigned char& UUID::operator[](int position)
{
    return (*impl_)[position];
}

unsigned short UUID::size() const
{
    return 16;
}

std::wstring UUID::toString(StringRepresentationEncodingType encoding) const
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Detail::dottedHexadecimal(impl_->bytes(), 16);
    return impl_->toStringSpecificImpl(encoding);
}

bool operator==(UUID const& a, UUID const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) == 0;
}

bool operator!=(UUID const& a, UUID const& b)
{
    return !(a == b);
}

bool operator<(UUID const& a, UUID const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) < 0;
}

} // namespace Types
} // namespace Kavrel
