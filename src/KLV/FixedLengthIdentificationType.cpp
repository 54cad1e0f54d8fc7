/*
 * Converts fixed-size byte labels to and from text in four forms: dotted hexadecimal pairs
 * (reading only), OID numbers, plain hexadecimal after 0x, and hexadecimal groups with separators.
 * The loaders compare the text with the label size and throw InvalidLength on a mismatch or
 * InvalidLabel on bad characters or values. The hexadecimal loaders check the whole length first,
 * so that hexPair can then walk the text without looking for its end. The OID loader cannot know
 * the length beforehand and consumes its text one element at a time. Bytes go straight into the
 * caller's label, so a throw can leave it partly written.
 */
#include <Kavrel/KLV/FixedLengthIdentificationType.h>

#include "Exceptions/Raise.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace Kavrel
{
namespace KLV
{

namespace
{

wchar_t const* const PLAIN_HEXADECIMAL_REPRESENTATION_INITIAL_STRING = L"0x";

wchar_t const HEX_DIGITS[] = L"0123456789abcdef";

// Hexadecimal digits whatever the locale says.
bool localIswxdigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// The argument must already have passed localIswxdigit: whatever is not 0-9 or a-f is computed as
// an upper-case digit. hexPair makes that check first.
unsigned char hexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return static_cast<unsigned char>(c - L'0');
    if (c >= L'a' && c <= L'f')
        return static_cast<unsigned char>(c - L'a' + 10);
    return static_cast<unsigned char>(c - L'A' + 10);
}

// The byte written by two hexadecimal digits at text[0] and text[1].
unsigned char hexPair(wchar_t const* text)
{
    if (!localIswxdigit(text[0]) || !localIswxdigit(text[1]))
        KAVREL_THROW(Exceptions::InvalidLabel, "Label contains non Hexadecimal characters");
    // The first digit is the high half: "3c" gives 3 << 4 | 12, which is 0x3c.
    return static_cast<unsigned char>(hexValue(text[0]) << 4 | hexValue(text[1]));
}

void appendHex(std::wstring& out, unsigned char byte)
{
    out += HEX_DIGITS[byte >> 4];
    out += HEX_DIGITS[byte & 0x0F];
}

[[noreturn]] void notEnoughData()
{
    KAVREL_THROW(Exceptions::InvalidLength, "Not enough data");
}

// The C library's atoi on a wide element, without its undefined overflow:
// out-of-range numbers come back as LONG_MIN or LONG_MAX.
long oidElementValue(std::wstring const& element)
{
    return std::wcstol(element.c_str(), nullptr, 10);
}

} // namespace

void FixedLengthIdentificationTypeBase::init(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize)
{
    KAVREL_ASSERT(asciiLabel != 0, "asciiLabel != 0");
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(labelSize != 0, "labelSize != 0");
    // Two digits per byte and one separator between neighbours: 16 bytes need 3 * 16 - 1 = 47
    // characters. A zero labelSize would wrap the subtraction, hence the check above.
    if (std::wcslen(asciiLabel) != 3ull * labelSize - 1)
        notEnoughData();
    // The character between two pairs is not looked at: "3c.0a", "3c 0a" and
    // "3c-0a" are the same two bytes.
    for (unsigned int i = 0; i < labelSize; ++i)
        label[i] = hexPair(asciiLabel + 3ull * i);
}

bool isValidOIDElement(int value)
{
    return value >= 0 && value <= 255;
}

// Takes the element before the first dot off the front of oid and stores it in value. Returns true
// when that was the last element, and oid is then empty. With "53.2" the first call gives 53,
// leaves "2" and returns false; the second gives 2 and returns true.
bool readNextValueInOID(std::wstring& oid, unsigned char& value)
{
    std::wstring::size_type const dot = oid.find(L'.');
    std::wstring const element = oid.substr(0, dot);
    long const number = oidElementValue(element);
    // The range is tested on the long before the cast. Where long has 64 bits, 4294967297 would
    // otherwise shrink to 1 on the usual platforms and pass as a valid element.
    if (number < INT_MIN || number > INT_MAX || !isValidOIDElement(static_cast<int>(number)))
        KAVREL_THROW(Exceptions::InvalidLabel, "OID contains values not in [0 - 255].");
    value = static_cast<unsigned char>(number);
    if (dot == std::wstring::npos)
    {
        oid.clear();
        return true;
    }
    oid.erase(0, dot + 1);
    return false;
}

// Writes oidInitialValues in place of the label bytes before firstPositionInLabel, then the
// remaining bytes in decimal. With initial values 1, 3, 53, 2 and first position 5, a label going
// on with 53 01 00 0D 00 00 gives "1.3.53.2.83.1.0.13": the inner zero is kept and the two at the
// end are dropped.
std::wstring toStringOID(unsigned char const* label, unsigned char* oidInitialValues,
                         unsigned short oidInitialValuesSize, unsigned short firstPositionInLabel,
                         unsigned short labelSize)
{
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(oidInitialValues != 0, "oidInitialValues != 0");
    KAVREL_ASSERT(oidInitialValuesSize > 1, "oidInitialValuesSize > 1");
    KAVREL_ASSERT(firstPositionInLabel > 1, "firstPositionInLabel > 1");
    std::wstring out;
    for (unsigned short i = 0; i < oidInitialValuesSize; ++i)
    {
        if (i != 0)
            out += L'.';
        out += std::to_wstring(oidInitialValues[i]);
    }
    // Zero bytes are held back so that trailing ones can be dropped.
    unsigned int heldZeros = 0;
    for (unsigned short i = firstPositionInLabel; i < labelSize; ++i)
    {
        if (label[i] == 0)
        {
            ++heldZeros;
            continue;
        }
        // A non-zero byte shows that the held zeros were inner ones, so they are written before
        // it. Zeros still held when the loop ends are the trailing ones and never reach out.
        for (; heldZeros != 0; --heldZeros)
            out += L".0";
        out += L'.';
        out += std::to_wstring(label[i]);
    }
    return out;
}

// Checks the leading elements against oidInitialValues, puts typeInitialValues at the start of the
// label in their place, and reads the rest of the label from the text. The two prefixes may differ
// in length, as with four OID elements standing for five label bytes.
void loadFromStringOID(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize,
                       unsigned char* oidInitialValues, unsigned short oidInitialValuesSize,
                       unsigned char* typeInitialValues, unsigned short typeInitialValuesSize)
{
    KAVREL_ASSERT(asciiLabel != 0, "asciiLabel != 0");
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(labelSize != 0, "labelSize != 0");
    KAVREL_ASSERT(oidInitialValuesSize > 1, "oidInitialValuesSize > 1");
    KAVREL_ASSERT(typeInitialValuesSize <= labelSize, "typeInitialValuesSize <= labelSize");

    std::wstring rest(asciiLabel);
    bool last = false;
    for (unsigned short i = 0; i < oidInitialValuesSize; ++i)
    {
        if (last)
            notEnoughData();
        unsigned char arc = 0;
        last = readNextValueInOID(rest, arc);
        if (arc != oidInitialValues[i])
            KAVREL_THROW(Exceptions::InvalidLabel, "OID contains initial values not according to type");
    }
    // The prefix alone is not enough; at least one element must follow it.
    if (last)
        notEnoughData();

    for (unsigned short i = 0; i < typeInitialValuesSize; ++i)
        label[i] = typeInitialValues[i];
    for (unsigned int i = typeInitialValuesSize; i < labelSize; ++i)
    {
        // Text that ends early is filled up with zeros, the counterpart of toStringOID dropping
        // trailing zero bytes.
        if (last)
            label[i] = 0;
        else
            last = readNextValueInOID(rest, label[i]);
    }
    // The label is full but the last read still found a dot, so there is more text than bytes.
    if (!last)
        KAVREL_THROW(Exceptions::InvalidLength, "OID contains more elements than expected");
}

std::wstring toStringHexadecimal(unsigned char const* label, unsigned short labelSize)
{
    KAVREL_ASSERT(label != 0, "label != 0");
    std::wstring out(PLAIN_HEXADECIMAL_REPRESENTATION_INITIAL_STRING);
    out.reserve(2u + 2u * labelSize);
    for (unsigned short i = 0; i < labelSize; ++i)
        appendHex(out, label[i]);
    return out;
}

void loadFromStringHexadecimal(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize)
{
    KAVREL_ASSERT(asciiLabel != 0, "asciiLabel != 0");
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(labelSize != 0, "labelSize != 0");
    // Two digits per byte plus the two characters of 0x, so 16 bytes need 34. Checking this first
    // also makes the two prefix characters below readable.
    if (std::wcslen(asciiLabel) != 2ull * labelSize + 2)
        notEnoughData();
    if (asciiLabel[0] != PLAIN_HEXADECIMAL_REPRESENTATION_INITIAL_STRING[0]
        || asciiLabel[1] != PLAIN_HEXADECIMAL_REPRESENTATION_INITIAL_STRING[1])
        KAVREL_THROW(Exceptions::InvalidLabel,
                     "Expecting 0x in the start of the plain hexadecimal string representation");
    for (unsigned int i = 0; i < labelSize; ++i)
        label[i] = hexPair(asciiLabel + 2 + 2ull * i);
}

// Moves on to the next separator position. After the last one the index becomes -1, which the
// callers test before they use it to read the array.
void updateSeparatorIndex(int& index, unsigned short separatorPositionSize)
{
    ++index;
    if (index >= static_cast<int>(separatorPositionSize))
        index = -1;
}

// Each entry of separatorPosition is the index of the byte after which a separator goes, and the
// entries must ascend. Only the current entry is compared, so one that is already passed would
// never match and would block those behind it. Positions 3, 7 and 11 split 16 bytes into four
// groups of eight digits.
std::wstring toStringRFC4122(unsigned char const* label, unsigned short labelSize, unsigned char* separatorPosition,
                             unsigned short separatorPositionSize, wchar_t separator)
{
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(separatorPosition != 0, "separatorPosition != 0");
    KAVREL_ASSERT(separatorPositionSize != 0, "separatorPositionSize != 0");
    std::wstring out;
    out.reserve(2u * labelSize + separatorPositionSize);
    int separatorIndex = 0;
    for (unsigned short i = 0; i < labelSize; ++i)
    {
        appendHex(out, label[i]);
        if (separatorIndex >= 0 && separatorPosition[separatorIndex] == i)
        {
            out += separator;
            updateSeparatorIndex(separatorIndex, separatorPositionSize);
        }
    }
    return out;
}

void loadFromStringRFC4122(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize,
                           unsigned char* separatorPosition, unsigned short separatorPositionSize)
{
    KAVREL_ASSERT(asciiLabel != 0, "asciiLabel != 0");
    KAVREL_ASSERT(label != 0, "label != 0");
    KAVREL_ASSERT(labelSize != 0, "labelSize != 0");
    KAVREL_ASSERT(separatorPosition != 0, "separatorPosition != 0");
    KAVREL_ASSERT(separatorPositionSize != 0, "separatorPositionSize != 0");
    // The count includes one character for each separator: 16 bytes with three separators need 35.
    // This keeps p inside the text for the whole loop.
    if (std::wcslen(asciiLabel) != 2ull * labelSize + separatorPositionSize)
        notEnoughData();
    wchar_t const* p = asciiLabel;
    int separatorIndex = 0;
    for (unsigned int i = 0; i < labelSize; ++i)
    {
        label[i] = hexPair(p);
        p += 2;
        if (separatorIndex >= 0 && separatorPosition[separatorIndex] == i)
        {
            // Whatever separator the type prints, any non-digit separates.
            if (localIswxdigit(*p))
                KAVREL_THROW(Exceptions::InvalidLabel, "Expected a separator that is not an hexadecimal character");
            ++p;
            updateSeparatorIndex(separatorIndex, separatorPositionSize);
        }
    }
}

} // namespace KLV
} // namespace Kavrel
