#ifndef KAVREL_PROTECTED_MXFIO_HEXTEXT_H
#define KAVREL_PROTECTED_MXFIO_HEXTEXT_H

// Offsets and SIDs in messages: lower-case hexadecimal without leading zeros.

#include <cwchar>
#include <string>

namespace Kavrel
{
namespace MXFIO
{

inline std::wstring hexText(unsigned long long value)
{
    wchar_t text[24];
    std::swprintf(text, sizeof text / sizeof text[0], L"%llx", value);
    return text;
}

} // namespace MXFIO
} // namespace Kavrel

#endif
