#include "Types/IdentifierText.h"

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Types
{
namespace Detail
{

std::wstring dottedHexadecimal(unsigned char const* bytes, std::size_t size)
{
    static wchar_t const digits[] = L"0123456789abcdef";
    std::wstring text;
    if (size == 0)
        return text;
    text.reserve(size * 3 - 1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (i != 0)
            text += L'.';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

wchar_t const* skipPrefix(wchar_t const* text, std::size_t prefixLength)
{
    if (text == nullptr)
        return text;
    for (std::size_t i = 0; i < prefixLength; ++i)
    {
        if (text[i] == L'\0')
            KAVREL_THROW(Exceptions::InvalidLength, "Not enough data");
    }
    return text + prefixLength;
}

void cannotRepresent(char const* typeName)
{
    std::string message("Don't know how to represent ");
    message += typeName;
    message += " in the given string representation format";
    throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
}

void cannotInitialize(char const* typeName)
{
    std::string message("Don't know how to initialize ");
    message += typeName;
    message += " in the given string representation format";
    throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
}

void dottedFormInImpl()
{
    KAVREL_THROW(Exceptions::Assertion, "stringEncodingKind != STRING_REPRESENTATION_DOTTED_HEXADECIMAL");
}

} // namespace Detail
} // namespace Types
} // namespace Kavrel
