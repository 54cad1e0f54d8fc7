#include <Kavrel/Templates/Enforcement.h>
#include <Kavrel/Platform/Text.h>

std::wstring Kavrel::Templates::Detail::widen(char const* text)
{
    return Platform::stringToWstring(text ? text : "");
}
