#ifndef KAVREL_TYPES_UUID_H
#define KAVREL_TYPES_UUID_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/UID.h>

namespace Kavrel
{
namespace Types
{

/// A 16-byte RFC 4122 identifier. Text forms: dotted hexadecimal (0), RFC 4122
/// (3, 4) and "urn:uuid:" (5).
KAVREL_IDENTIFIER_VALUE_CLASS(UUID, 16)

} // namespace Types
} // namespace Kavrel

#endif
