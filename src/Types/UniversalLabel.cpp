#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/KeyPredicates.h>

#include "Exceptions/Raise.h"
#include "Types/IdentifierText.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

namespace UniversalLabel_Private
{
// The OID form writes 1.3.53 for bytes 0 to 3 (06 0E 2B 34) and reads
// them back as those bytes.
unsigned char keyOIDInitialValues[] = {1, 3, 53};
unsigned char keyTypeInitialValues[] = {0x06, 0x0E, 0x2B, 0x34};
} // namespace UniversalLabel_Private

namespace
{
using UniversalLabel_Private::keyOIDInitialValues;
using UniversalLabel_Private::keyTypeInitialValues;
unsigned char groupedSeparators[] = {3, 7, 11};
wchar_t const SMPTE_UL_URN_PREFIX[] = L"urn:smpte:ul:";
std::size_t const SMPTE_UL_URN_PREFIX_LENGTH = 13;

} // namespace

class UniversalLabel::Impl : public KLV::FixedLengthIdentificationType<16>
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
        case STRING_REPRESENTATION_OID:
        case STRING_REPRESENTATION_DEFAULT:
            KLV::loadFromStringOID(text, label_, 16, keyOIDInitialValues, sizeof keyOIDInitialValues,
                                   keyTypeInitialValues, sizeof keyTypeInitialValues);
            return;
        case STRING_REPRESENTATION_URN:
        case STRING_REPRESENTATION_SMPTE_URN:
            KLV::loadFromStringRFC4122(Detail::skipPrefix(text, SMPTE_UL_URN_PREFIX_LENGTH), label_, 16,
                                       groupedSeparators, sizeof groupedSeparators);
            return;
        case STRING_REPRESENTATION_SMPTE_GROUPED:
            KLV::loadFromStringRFC4122(text, label_, 16, groupedSeparators, sizeof groupedSeparators);
            return;
        default:
            Detail::cannotInitialize("UniversalLabel");
        }
    }

    std::wstring toStringSpecificImpl(StringRepresentationEncodingType stringEncodingKind) const override
    {
        switch (stringEncodingKind)
        {
        case STRING_REPRESENTATION_DOTTED_HEXADECIMAL:
            Detail::dottedFormInImpl();
        case STRING_REPRESENTATION_OID:
        case STRING_REPRESENTATION_DEFAULT:
            return KLV::toStringOID(label_, keyOIDInitialValues, sizeof keyOIDInitialValues, 4, 16);
        case STRING_REPRESENTATION_URN:
        case STRING_REPRESENTATION_SMPTE_URN:
            return SMPTE_UL_URN_PREFIX
                + KLV::toStringRFC4122(label_, 16, groupedSeparators, sizeof groupedSeparators, L'.');
        case STRING_REPRESENTATION_SMPTE_GROUPED:
            return KLV::toStringRFC4122(label_, 16, groupedSeparators, sizeof groupedSeparators, L'.');
        default:
            Detail::cannotRepresent("UniversalLabel");
        }
    }
};

UniversalLabel::UniversalLabel(unsigned char const* bytes) : impl_(new Impl(bytes)) {}

UniversalLabel::UniversalLabel(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->bytes(), 16);
}

UniversalLabel::UniversalLabel(wchar_t const* text, StringRepresentationEncodingType encoding) : impl_(new Impl)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        KLV::FixedLengthIdentificationTypeBase::init(text, impl_->bytes(), 16);
    else
        impl_->initializeFromString(text, encoding);
}

UniversalLabel::UniversalLabel(KLV::Key const& key) : impl_(new Impl(key.rawBuffer())) {}

UniversalLabel::UniversalLabel(UniversalLabel const& other) : UID(other), impl_(other.impl_) {}
UniversalLabel::~UniversalLabel() = default;

UniversalLabel& UniversalLabel::operator=(UniversalLabel const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

void UniversalLabel::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UniversalLabel::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UniversalLabel::rawBuffer() const
{
    return impl_->bytes();
}

unsigned short UniversalLabel::serializedSize() const
{
    return 16;
}

std::unique_ptr<SimpleDataType> UniversalLabel::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UniversalLabel(*this));
}

unsigned char UniversalLabel::operator[](int position) const
{
    return (*static_cast<Impl const*>(impl_.get()))[position];
}

unsigned char& UniversalLabel::operator[](int position)
{
    return (*impl_)[position];
}

unsigned short UniversalLabel::size() const
{
    return 16;
}

std::wstring UniversalLabel::toString(StringRepresentationEncodingType encoding) const
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Detail::dottedHexadecimal(impl_->bytes(), 16);
    return impl_->toStringSpecificImpl(encoding);
}

unsigned char compare(UniversalLabel const& lhs, UniversalLabel const& rhs)
{
    unsigned short const size = lhs.serializedSize();
    unsigned char const* a = lhs.rawBuffer();
    unsigned char const* b = rhs.rawBuffer();
    unsigned short pos = 0;
    while (pos < size && a[pos] == b[pos])
        ++pos;
    KAVREL_ASSERT(pos <= lhs.size(), "pos <= lhs.size ()");
    return static_cast<unsigned char>(pos);
}

bool compareN(UniversalLabel const& lhs, UniversalLabel const& rhs, unsigned char count)
{
    KAVREL_ASSERT(count <= lhs.size(), "count <= lhs.size ()");
    return std::memcmp(lhs.rawBuffer(), rhs.rawBuffer(), count) == 0;
}

bool compareMasked(UniversalLabel const& a, UniversalLabel const& b, UniversalLabel const& mask)
{
    unsigned short const size = a.size();
    unsigned char const* x = a.rawBuffer();
    unsigned char const* y = b.rawBuffer();
    unsigned char const* m = mask.rawBuffer();
    for (unsigned short i = 0; i < size; ++i)
    {
        if (((x[i] ^ y[i]) & m[i]) != 0)
            return false;
    }
    return true;
}

bool isMXFDefaultLocalSet(UniversalLabel const& label)
{
    return KLV::isLocalSet_i(label);
}

bool isStructuralMetadataSet(UniversalLabel const& label)
{
    return KLV::isStructuralMetadataSet_i(label);
}

bool isDescriptiveMetadataSet(UniversalLabel const& label)
{
    return KLV::isDescriptiveMetadataSet_i(label);
}

bool isMetadataSet(UniversalLabel const& label)
{
    return KLV::isMetadataSet_i(label);
}

bool isIndexTableKlvSegment(UniversalLabel const& label)
{
    return KLV::isIndexTableKlvSegment_i(label);
}

bool isFixedPack(UniversalLabel const& label)
{
    return KLV::isFixedPack_i(label);
}

bool isEssence(UniversalLabel const& label)
{
    return KLV::isEssence_i(label);
}

bool isFillItem(UniversalLabel const& label)
{
    return KLV::isFillItem_i(label);
}

bool operator==(UniversalLabel const& a, UniversalLabel const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) == 0;
}

bool operator!=(UniversalLabel const& a, UniversalLabel const& b)
{
    return !(a == b);
}

bool operator<(UniversalLabel const& a, UniversalLabel const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) < 0;
}

} // namespace Types
} // namespace Kavrel
