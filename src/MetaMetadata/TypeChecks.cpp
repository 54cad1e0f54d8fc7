/*
 * Classifies type identifiers for the meta-element constructors and raises the exception for a
 * type that does not fit.
 */
#include "MetaMetadata/TypeChecks.h"

#include "Exceptions/Raise.h"

#include <string>

namespace Kavrel
{
namespace MetaMetadata
{
namespace TypeChecks
{

bool isCollection(Types::Identifiers::Identifier type)
{
    return type == Types::Identifiers::ARRAY || type == Types::Identifiers::BATCH;
}

bool isReference(Types::Identifiers::Identifier type)
{
    return type == Types::Identifiers::STRONG_REFERENCE || type == Types::Identifiers::WEAK_REFERENCE;
}

// The file and line come from the caller, so the exception names the place of the check and not
// this helper.
void refuseType(wchar_t const* text, Types::Identifiers::Identifier type, char const* file, int line)
{
    std::wstring const message = std::wstring(text) + Types::Identifiers::identifierToString(type);
    throw Exceptions::InvalidMetaElement(message.c_str(), file, line);
}

} // namespace TypeChecks
} // namespace MetaMetadata
} // namespace Kavrel
