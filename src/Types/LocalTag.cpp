#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"
#include "Types/IdentifierText.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

class LocalTag::Impl : public KLV::FixedLengthIdentificationType<2>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned char const* bytes) : KLV::FixedLengthIdentificationType<2>(bytes) {}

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
            KLV::loadFromStringHexadecimal(text, label_, 2);
            return;
        default:
            Detail::cannotInitialize("LocalTag");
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
            return KLV::toStringHexadecimal(label_, 2);
        default:
            Detail::cannotRepresent("LocalTag");
        }
    }
};

LocalTag::LocalTag(unsigned char const* bytes) : impl_(new Impl(bytes)) {}

LocalTag::LocalTag(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->bytes(), 2);
}

LocalTag::LocalTag(wchar_t const* text, StringRepresentationEncodingType encoding) : impl_(new Impl)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        KLV::FixedLengthIdentificationTypeBase::init(text, impl_->bytes(), 2);
    else
        impl_->initializeFromString(text, encoding);
}

LocalTag::LocalTag(LocalTag const& other) : SimpleDataType(other), impl_(other.impl_) {}
LocalTag::~LocalTag() = default;

LocalTag& LocalTag::operator=(LocalTag const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

void LocalTag::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void LocalTag::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* LocalTag::rawBuffer() const
{
    return impl_->bytes();
}

unsigned short LocalTag::serializedSize() const
{
    return 2;
}

std::unique_ptr<SimpleDataType> LocalTag::clone() const
{
    return std::unique_ptr<SimpleDataType>(new LocalTag(*this));
}

unsigned char LocalTag::operator[](int position) const
{
    return (*static_cast<Impl const*>(impl_.get()))[position];
}

unsigned char& LocalTag::operator[](int position)
{
    return (*impl_)[position];
}

unsigned short LocalTag::size() const
{
    return 2;
}

std::wstring LocalTag::toString(StringRepresentationEncodingType encoding) const
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Detail::dottedHexadecimal(impl_->bytes(), 2);
    return impl_->toStringSpecificImpl(encoding);
}

bool LocalTag::isStaticLocalTag() const
{
    return static_cast<signed char>(impl_->bytes()[0]) > 0;
}

bool operator==(LocalTag const& a, LocalTag const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 2) == 0;
}

bool operator!=(LocalTag const& a, LocalTag const& b)
{
    return !(a == b);
}

bool operator<(LocalTag const& a, LocalTag const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 2) < 0;
}

} // namespace Types
} // namespace Kavrel
