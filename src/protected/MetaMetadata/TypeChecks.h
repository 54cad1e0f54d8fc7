#ifndef KAVREL_PROTECTED_METAMETADATA_TYPECHECKS_H
#define KAVREL_PROTECTED_METAMETADATA_TYPECHECKS_H

#include <Kavrel/Types/Identifiers/Identifier.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace TypeChecks
{

/// ARRAY or BATCH.
bool isCollection(Types::Identifiers::Identifier type);
/// STRONG_REFERENCE or WEAK_REFERENCE.
bool isReference(Types::Identifiers::Identifier type);

/// Throws Exceptions::InvalidMetaElement whose message is text followed by
/// the name of type; file and line are the refusing constructor's.
[[noreturn]] void refuseType(wchar_t const* text, Types::Identifiers::Identifier type, char const* file, int line);

} // namespace TypeChecks
} // namespace MetaMetadata
} // namespace Kavrel

/// The type checks of the meta-element constructors: refuses with the
/// constructor's own text when condition does not hold.
#define KAVREL_CHECK_META_TYPE(condition, text, type)                                        \
    do                                                                                       \
    {                                                                                        \
        if (!(condition))                                                                    \
            ::Kavrel::MetaMetadata::TypeChecks::refuseType(text, type, __FILE__, __LINE__);  \
    } while (0)

#endif
