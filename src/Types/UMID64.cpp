#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UMID64.h>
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
unsigned char groupedSeparators[] = {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 59};
wchar_t const SMPTE_UMID_URN_PREFIX[] = L"urn:smpte:umid:";
std::size_t const SMPTE_UMID_URN_PREFIX_LENGTH = 15;

} // namespace

class UMID64::Impl : public KLV::FixedLengthIdentificationType<64>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned char const* bytes) : KLV::FixedLengthIdentificationType<64>(bytes) {}

    unsigned char* bytes() { return label_; }
    unsigned char const* bytes() const { return label_; }

    void initializeFromString(wchar_t const* text, StringRepresentationEncodingType stringEncodingKind) override
    {
        switch (stringEncodingKind)
        {
        case STRING_REPRESENTATION_DOTTED_HEXADECIMAL:
            Detail::dottedFormInImpl();
        case STRING_REPRESENTATION_PLAIN_HEXADECIMAL:
        case STRING_REPRESENTATION_DEFAULT:
            KLV::loadFromStringHexadecimal(text, label_, 64);
            return;
        case STRING_REPRESENTATION_SMPTE_URN:
            KLV::loadFromStringRFC4122(Detail::skipPrefix(text, SMPTE_UMID_URN_PREFIX_LENGTH), label_, 64,
                                       groupedSeparators, sizeof groupedSeparators);
            return;
        case STRING_REPRESENTATION_SMPTE_GROUPED:
            KLV::loadFromStringRFC4122(text, label_, 64, groupedSeparators, sizeof groupedSeparators);
            return;
        default:
            Detail::cannotInitialize("UMID64");
        }
    }

    std::wstring toStringSpecificImpl(StringRepresentationEncodingType stringEncodingKind) const override
    {
        switch (stringEncodingKind)
        {
        case STRING_REPRESENTATION_DOTTED_HEXADECIMAL:
            Detail::dottedFormInImpl();
        case STRING_REPRESENTATION_PLAIN_HEXADECIMAL:
        case STRING_REPRESENTATION_DEFAULT:
            return KLV::toStringHexadecimal(label_, 64);
        case STRING_REPRESENTATION_SMPTE_URN:
            return SMPTE_UMID_URN_PREFIX
                + KLV::toStringRFC4122(label_, 64, groupedSeparators, sizeof groupedSeparators, L'.');
        case STRING_REPRESENTATION_SMPTE_GROUPED:
            return KLV::toStringRFC4122(label_, 64, groupedSeparators, sizeof groupedSeparators, L'.');
        default:
            Detail::cannotRepresent("UMID64");
        }
    }
};

UMID64::UMID64(unsigned char const* bytes) : impl_(new Impl(bytes)) {}

UMID64::UMID64(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->bytes(), 64);
}

UMID64::UMID64(wchar_t const* text, StringRepresentationEncodingType encoding) : impl_(new Impl)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        KLV::FixedLengthIdentificationTypeBase::init(text, impl_->bytes(), 64);
    else
        impl_->initializeFromString(text, encoding);
}

UMID64::UMID64(UMID64 const& other) : UID(other), impl_(other.impl_) {}
UMID64::~UMID64() = default;

UMID64& UMID64::operator=(UMID64 const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

void UMID64::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UMID64::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UMID64::rawBuffer() const
{
    return impl_->bytes();
}

unsigned short UMID64::serializedSize() const
{
    return 64;
}

std::unique_ptr<SimpleDataType> UMID64::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UMID64(*this));
}

unsigned char UMID64::operator[](int position) const
{
    return (*static_cast<Impl const*>(impl_.get()))[position];
}

unsigned char& UMID64::operator[](int position)
{
    return (*impl_)[position];
}

unsigned short UMID64::size() const
{
    return 64;
}

std::wstring UMID64::toString(StringRepresentationEncodingType encoding) const
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Detail::dottedHexadecimal(impl_->bytes(), 64);
    return impl_->toStringSpecificImpl(encoding);
}

bool operator==(UMID64 const& a, UMID64 const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 64) == 0;
}

bool operator!=(UMID64 const& a, UMID64 const& b)
{
    return !(a == b);
}

bool operator<(UMID64 const& a, UMID64 const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 64) < 0;
}

} // namespace Types
} // namespace Kavrel
