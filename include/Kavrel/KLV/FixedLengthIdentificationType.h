#ifndef KAVREL_KLV_FIXEDLENGTHIDENTIFICATIONTYPE_H
#define KAVREL_KLV_FIXEDLENGTHIDENTIFICATIONTYPE_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <cstring>
#include <string>

namespace Kavrel
{
namespace KLV
{

/// Common base of the fixed-length identifier storage: no data, no virtual
/// operations, just the dotted hexadecimal parser every identifier shares.
class KAVREL_API FixedLengthIdentificationTypeBase
{
public:
    /// Parses labelSize bytes written as pairs of hexadecimal digits with one
    /// character (any character) between two pairs, "3c.0a" for example.
    /// Throws Exceptions::InvalidLength for a text of the wrong length and
    /// Exceptions::InvalidLabel for a pair that is not hexadecimal.
    static void init(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize);
};

/// The N bytes of an identifier in wire order, behind the Impl of every
/// identifier class. The Impl classes override the two text-form hooks with
/// the forms their type knows; the versions here refuse every form.
template <Platform::Int8 N>
class FixedLengthIdentificationType : public FixedLengthIdentificationTypeBase
{
public:
    FixedLengthIdentificationType() { std::memset(label_, 0, sizeof label_); }
    explicit FixedLengthIdentificationType(unsigned char const* bytes) { std::memcpy(label_, bytes, sizeof label_); }
    FixedLengthIdentificationType(FixedLengthIdentificationType const&) = default;
    FixedLengthIdentificationType& operator=(FixedLengthIdentificationType const&) = default;
    virtual ~FixedLengthIdentificationType() {}

    virtual void initializeFromString(wchar_t const*, Types::StringRepresentationEncodingType)
    {
        throw Exceptions::InvalidValue("Can't retrieve in the requested type for the given StringRepresentationEncodingType",
                                       __FILE__, __LINE__);
    }

    virtual std::wstring toStringSpecificImpl(Types::StringRepresentationEncodingType) const
    {
        throw Exceptions::InvalidValue("Can't represent the requested type in the given StringRepresentationEncodingType",
                                       __FILE__, __LINE__);
    }

    unsigned short size() const { return static_cast<unsigned short>(N); }

    unsigned char operator[](int position) const
    {
        checkPosition(position);
        return label_[position];
    }

    unsigned char& operator[](int position)
    {
        checkPosition(position);
        return label_[position];
    }

protected:
    void checkPosition(int position) const
    {
        if (position < 0 || position >= static_cast<int>(N))
            throw Exceptions::Assertion("position < this -> size ()", __FILE__, __LINE__);
    }

    /// The identifier's bytes; derived Impl classes work on them directly.
    unsigned char label_[N];
};

/// The dotted decimal OID form: the initial arcs, then the label's bytes from
/// firstPositionInLabel on, trailing zero bytes left out.
KAVREL_API std::wstring toStringOID(unsigned char const* label, unsigned char* oidInitialValues,
                                    unsigned short oidInitialValuesSize, unsigned short firstPositionInLabel,
                                    unsigned short labelSize);

/// Parses the OID form: the initial arcs must match, the type bytes are put in
/// front, the following elements fill the rest and missing trailing bytes
/// become 0.
KAVREL_API void loadFromStringOID(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize,
                                  unsigned char* oidInitialValues, unsigned short oidInitialValuesSize,
                                  unsigned char* typeInitialValues, unsigned short typeInitialValuesSize);

/// Takes the next "."-separated element off the front of oid and stores its
/// value in value; true when it was the last element. Throws
/// Exceptions::InvalidLabel for a value outside 0 to 255.
KAVREL_API bool readNextValueInOID(std::wstring& oid, unsigned char& value);

/// True for 0 to 255.
KAVREL_API bool isValidOIDElement(int value);

/// "0x" followed by every byte as two lower-case hexadecimal digits.
KAVREL_API std::wstring toStringHexadecimal(unsigned char const* label, unsigned short labelSize);

/// Parses the "0x" form of exactly labelSize bytes.
KAVREL_API void loadFromStringHexadecimal(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize);

/// Grouped hexadecimal: separator after each listed byte position
/// (increasing order).
KAVREL_API std::wstring toStringRFC4122(unsigned char const* label, unsigned short labelSize,
                                        unsigned char* separatorPosition, unsigned short separatorPositionSize,
                                        wchar_t separator);

/// Parses grouped hexadecimal; any character that is not a hexadecimal digit
/// is accepted as a separator.
KAVREL_API void loadFromStringRFC4122(wchar_t const* asciiLabel, unsigned char* label, unsigned int labelSize,
                                      unsigned char* separatorPosition, unsigned short separatorPositionSize);

/// Moves index to the next separator position, or to -1 after the last one.
KAVREL_API void updateSeparatorIndex(int& index, unsigned short separatorPositionSize);

} // namespace KLV
} // namespace Kavrel

#endif
