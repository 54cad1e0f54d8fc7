#include <Kavrel/Types/Identifiers/Identifier.h>

#include "Exceptions/Raise.h"

#include <cwchar>

namespace Kavrel
{
namespace Types
{
namespace Identifiers
{

wchar_t const* const identifierName[44] = {
    L"Array",                  // ARRAY
    L"Batch",                  // BATCH
    L"Boolean",                // BOOLEAN
    L"DataStream",             // DATA_STREAM
    L"DUMMY_TO_REPLACE_EDIT_RATE",
    L"Int16",                  // INT16
    L"Int32",                  // INT32
    L"Int64",                  // INT64
    L"Int8",                   // INT8
    L"ISO7bitCharString",      // ISO7_BIT_CHAR_STRING (lower-case b)
    L"Key",                    // KEY
    L"Length",                 // LENGTH
    L"LocalTag",               // LOCAL_TAG
    L"Position",               // POSITION
    L"ProductVersionType",     // PRODUCT_VERSION_TYPE
    L"Rational",               // RATIONAL
    L"TimestampType",          // TIMESTAMP_TYPE
    L"UInt16",                 // UINT16
    L"UInt32",                 // UINT32
    L"UInt64",                 // UINT64
    L"UInt8",                  // UINT8
    L"UMID32",                 // UMID32
    L"UMID64",                 // UMID64
    L"UL",                     // UL
    L"Unknown",                // UNKNOWN
    L"UTF16",                  // UTF16
    L"UTF16CharString",        // UTF16_CHAR_STRING
    L"UUID",                   // UUID
    L"VersionType",            // VERSION_TYPE
    L"StrongReference",        // STRONG_REFERENCE
    L"WeakReference",          // WEAK_REFERENCE
    L"DeltaEntryType",         // DELTA_ENTRY_TYPE
    L"IndexEntryType",         // INDEX_ENTRY_TYPE
    L"Orientation",            // ORIENTATION
    L"RGBALayout",             // RGBA_LAYOUT
    L"SignalStandard",         // SIGNAL_STANDARD
    L"DataValue",              // DATA_VALUE
    L"J2KPictureComponentType",// J2K_PICTURE_COMPONENT_TYPE
    L"J2KCodingStyleDefault",  // J2K_CODING_STYLE_DEFAULT
    L"J2KQuantisationDefault", // J2K_QUANTISATION_DEFAULT
    L"ISO8BitCharString",      // ISO8_BIT_CHAR_STRING (upper-case B)
    L"AUID",                   // AUID
    L"UTF8CharString",         // UTF8_CHAR_STRING
    L""                        // end of the table
};

std::wstring const j2kPictureComponentTypeXSDLoader2(L"J2KPictureComponentType");

namespace
{

// Fixed wire sizes by identifier; 0 marks a type of variable size.
unsigned int const fixedSizes[43] = {
    0,  // ARRAY
    0,  // BATCH
    1,  // BOOLEAN
    0,  // DATA_STREAM
    0,  // DUMMY_TO_REPLACE_EDIT_RATE
    2,  // INT16
    4,  // INT32
    8,  // INT64
    1,  // INT8
    0,  // ISO7_BIT_CHAR_STRING
    16, // KEY
    8,  // LENGTH
    2,  // LOCAL_TAG
    8,  // POSITION
    10, // PRODUCT_VERSION_TYPE
    8,  // RATIONAL
    8,  // TIMESTAMP_TYPE
    2,  // UINT16
    4,  // UINT32
    8,  // UINT64
    1,  // UINT8
    32, // UMID32
    64, // UMID64
    16, // UL
    0,  // UNKNOWN
    2,  // UTF16
    0,  // UTF16_CHAR_STRING
    16, // UUID
    2,  // VERSION_TYPE
    16, // STRONG_REFERENCE
    16, // WEAK_REFERENCE
    0,  // DELTA_ENTRY_TYPE
    0,  // INDEX_ENTRY_TYPE
    1,  // ORIENTATION
    16, // RGBA_LAYOUT
    1,  // SIGNAL_STANDARD
    0,  // DATA_VALUE
    3,  // J2K_PICTURE_COMPONENT_TYPE
    0,  // J2K_CODING_STYLE_DEFAULT
    0,  // J2K_QUANTISATION_DEFAULT
    0,  // ISO8_BIT_CHAR_STRING
    16, // AUID
    0   // UTF8_CHAR_STRING
};

bool isKnown(Identifier id)
{
    return static_cast<int>(id) >= 0 && static_cast<int>(id) <= UTF8_CHAR_STRING;
}

} // namespace

wchar_t const* identifierToString(Identifier id)
{
    if (!isKnown(id))
        return identifierName[43];
    return identifierName[id];
}

Identifier stringToIdentifier(wchar_t const* name)
{
    if (name == nullptr || name[0] == L'\0')
        return UNKNOWN;
    if (std::wcscmp(name, L"J2KPictureComponent") == 0 || std::wcscmp(name, L"J2KComponentSizingArray") == 0)
        return J2K_PICTURE_COMPONENT_TYPE;
    for (int i = 0; identifierName[i][0] != L'\0'; ++i)
    {
        if (std::wcscmp(name, identifierName[i]) == 0)
            return static_cast<Identifier>(i);
    }
    return UNKNOWN;
}

unsigned int typeSize(Identifier id)
{
    if (!isKnown(id) || fixedSizes[id] == 0)
        KAVREL_THROW(Exceptions::InvalidType, "Type has a variable size.");
    return fixedSizes[id];
}

} // namespace Identifiers
} // namespace Types
} // namespace Kavrel
