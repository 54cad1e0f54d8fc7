#ifndef KAVREL_TYPES_IDENTIFIERS_IDENTIFIER_H
#define KAVREL_TYPES_IDENTIFIERS_IDENTIFIER_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Types
{
namespace Identifiers
{

/// The value-type numbers by which the meta-dictionary names property types
/// and the value factory builds values.
enum Identifier
{
    ARRAY = 0,
    BATCH = 1,
    BOOLEAN = 2,
    DATA_STREAM = 3,
    DUMMY_TO_REPLACE_EDIT_RATE = 4,
    INT16 = 5,
    INT32 = 6,
    INT64 = 7,
    INT8 = 8,
    ISO7_BIT_CHAR_STRING = 9,
    KEY = 10,
    LENGTH = 11,
    LOCAL_TAG = 12,
    POSITION = 13,
    PRODUCT_VERSION_TYPE = 14,
    RATIONAL = 15,
    TIMESTAMP_TYPE = 16,
    UINT16 = 17,
    UINT32 = 18,
    UINT64 = 19,
    UINT8 = 20,
    UMID32 = 21,
    UMID64 = 22,
    UL = 23,
    UNKNOWN = 24,
    UTF16 = 25,
    UTF16_CHAR_STRING = 26,
    UUID = 27,
    VERSION_TYPE = 28,
    STRONG_REFERENCE = 29,
    WEAK_REFERENCE = 30,
    DELTA_ENTRY_TYPE = 31,
    INDEX_ENTRY_TYPE = 32,
    ORIENTATION = 33,
    RGBA_LAYOUT = 34,
    SIGNAL_STANDARD = 35,
    DATA_VALUE = 36,
    J2K_PICTURE_COMPONENT_TYPE = 37,
    J2K_CODING_STYLE_DEFAULT = 38,
    J2K_QUANTISATION_DEFAULT = 39,
    ISO8_BIT_CHAR_STRING = 40,
    AUID = 41,
    UTF8_CHAR_STRING = 42
};

/// The text names in identifier order, followed by one empty text that ends
/// the table.
KAVREL_API extern wchar_t const* const identifierName[44];

/// "J2KPictureComponentType".
KAVREL_API extern std::wstring const j2kPictureComponentTypeXSDLoader2;

/// The text name of id; the empty text for a number outside the enumeration.
KAVREL_API wchar_t const* identifierToString(Identifier id);

/// The identifier whose text name is exactly name (case-sensitive);
/// "J2KPictureComponent" and "J2KComponentSizingArray" name
/// J2K_PICTURE_COMPONENT_TYPE. An empty, null or unknown name gives UNKNOWN.
KAVREL_API Identifier stringToIdentifier(wchar_t const* name);

/// The fixed wire size of id in bytes; Exceptions::InvalidType for a type
/// without one.
KAVREL_API unsigned int typeSize(Identifier id);

} // namespace Identifiers
} // namespace Types
} // namespace Kavrel

#endif
