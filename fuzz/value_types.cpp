// Builds every value type from arbitrary bytes through its KLV value
// constructor and writes it back: reading must never crash, leak or throw
// anything but the library's own exceptions, and whatever was read must be
// written back byte for byte.
//
// Input: one control byte, then the value bytes. The control byte chooses the
// length the KLV value claims: the bytes there are, or far more than the
// source holds (a truncated file), or more than 32 bits can count.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/ISO8String.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UTF16.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UTF8String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Unknown.h>
#include <Kavrel/Types/VersionType.h>
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>
#include <Kavrel/Types/WeakReference.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Kavrel;

namespace
{

void check(bool condition, char const* what, char const* type)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s: %s\n", type, what);
        std::abort();
    }
}

/// The serialized bytes of a value equal the bytes [data, data + size).
void expectWire(Types::SimpleDataType const& value, unsigned char const* data, std::size_t size, char const* type)
{
    DataIO::Memory::MemoryDataSink sink;
    value.serialize(sink);
    check(sink.serializedSize() == size, "written size differs from the bytes read", type);
    check(size == 0 || std::memcmp(sink.rawBuffer(), data, size) == 0, "written bytes differ from the bytes read",
          type);
    check(value.serializedSize() == size, "serializedSize differs from the bytes read", type);
}

// What each type offers beyond its wire form, exercised on values read from
// arbitrary bytes.
template <class T>
void exercise(T const&)
{
}

template <class T>
void exerciseText(T const& value)
{
    value.value();
    value.stringLength();
    value.size();
    (void)(value == value);
    (void)(value < value);
}

void exercise(Types::ISO7String const& v)
{
    exerciseText(v);
}

void exercise(Types::ISO8String const& v)
{
    exerciseText(v);
}

void exercise(Types::UTF16String const& v)
{
    exerciseText(v);
}

void exercise(Types::UTF8String const& v)
{
    exerciseText(v);
}

void exercise(Types::Rational const& v)
{
    v.toDouble();
    (void)(v == v);
    (void)(v < v);
    Types::Rational r(v);
    r.normalize();
    for (int op = 0; op < 4; ++op)
    {
        try
        {
            Types::Rational x(v);
            if (op == 0)
                x += r;
            else if (op == 1)
                x -= r;
            else if (op == 2)
                x *= r;
            else
                x /= r;
            (void)(x < v);
        }
        catch (Exceptions::BaseException const&)
        {
        }
    }
}

void exercise(Types::J2KCodingStyleDefault const& v)
{
    v.scod();
    v.sGcod();
    check(v.spcod().serializedSize() + 5u == v.serializedSize(), "SPcod size", "J2KCodingStyleDefault");
}

void exercise(Types::J2KQuantisationDefault const& v)
{
    v.sqcd();
    check(v.sPgcd().serializedSize() + 1u == v.serializedSize(), "SPqcd size", "J2KQuantisationDefault");
}

void exercise(Types::RGBALayout const& v)
{
    for (unsigned int i = 0; i < 8; ++i)
        v.get(i);
}

/// Reads a T from data with a KLV value that claims claimed bytes; a value
/// that was read is written back as exactly the bytes it consumed, and so are
/// its clone and its copy. width is the fixed size of the type, 0 for a
/// variable size.
template <class T>
void roundTrip(unsigned char const* data, std::size_t size, unsigned long long claimed, std::size_t width,
               char const* type)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    std::unique_ptr<T> value;
    std::size_t consumed = 0;
    {
        KLV::Value klv(source, claimed);
        try
        {
            value.reset(new T(klv));
        }
        catch (Exceptions::BaseException const&)
        {
            return;
        }
        consumed = static_cast<std::size_t>(source.absoluteOffset());
    }
    if (width != 0)
        check(consumed == width, "a fixed-size value consumed another count", type);
    else
        check(consumed == size && claimed == size, "a variable-size value did not take the whole value", type);

    try
    {
        expectWire(*value, data, consumed, type);
    }
    catch (Exceptions::BaseException const&)
    {
        // Only a wire form beyond 16 bits may be refused.
        check(consumed > 0xFFFF, "a value that fits was not written", type);
        return;
    }
    std::unique_ptr<Types::SimpleDataType> clone = value->clone();
    expectWire(*clone, data, consumed, type);
    T copy(*value);
    copy = *value;
    expectWire(copy, data, consumed, type);

    Types::Visitors::NullVisitor visitor;
    value->accept(visitor);
    Types::Visitors::NonConstNullVisitor nonConstVisitor;
    copy.accept(nonConstVisitor);
    exercise(*value);
}

void parseTimestamp(unsigned char const* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<wchar_t>(data[i]);
    Types::Timestamp t(static_cast<unsigned short>(2003), 1, 1, 1, 0, 0, static_cast<unsigned char>(0));
    Types::Timestamp const before(t);
    try
    {
        if (!t.setFromString(text.c_str()))
            check(t == before, "a rejected text changed the value", "Timestamp");
    }
    catch (Exceptions::BaseException const&)
    {
        check(t == before, "a refused text changed the value", "Timestamp");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* input, std::size_t inputSize)
{
    if (inputSize == 0)
        return 0;
    unsigned char const control = input[0];
    unsigned char const* data = input + 1;
    std::size_t const size = inputSize - 1;

    unsigned long long claimed = size;
    if (control == 0xFF)
        claimed = size + 0x100000000ull;
    else if (control & 1)
        claimed = size + (static_cast<unsigned long long>(control >> 1) << 22) + 1;

#define KAVREL_ROUND_TRIP(T, width) roundTrip<Types::T>(data, size, claimed, width, #T)
    KAVREL_ROUND_TRIP(Int8, 1);
    KAVREL_ROUND_TRIP(Int16, 2);
    KAVREL_ROUND_TRIP(Int32, 4);
    KAVREL_ROUND_TRIP(Int64, 8);
    KAVREL_ROUND_TRIP(UInt8, 1);
    KAVREL_ROUND_TRIP(UInt16, 2);
    KAVREL_ROUND_TRIP(UInt32, 4);
    KAVREL_ROUND_TRIP(UInt64, 8);
    KAVREL_ROUND_TRIP(Boolean, 1);
    KAVREL_ROUND_TRIP(Length, 8);
    KAVREL_ROUND_TRIP(Position, 8);
    KAVREL_ROUND_TRIP(Orientation, 1);
    KAVREL_ROUND_TRIP(SignalStandard, 1);
    KAVREL_ROUND_TRIP(UniversalLabel, 16);
    KAVREL_ROUND_TRIP(UUID, 16);
    KAVREL_ROUND_TRIP(AUID, 16);
    KAVREL_ROUND_TRIP(UMID32, 32);
    KAVREL_ROUND_TRIP(UMID64, 64);
    KAVREL_ROUND_TRIP(LocalTag, 2);
    KAVREL_ROUND_TRIP(StrongReference, 16);
    KAVREL_ROUND_TRIP(WeakReference, 16);
    KAVREL_ROUND_TRIP(DataStream, 0);
    KAVREL_ROUND_TRIP(DataValue, 0);
    KAVREL_ROUND_TRIP(Unknown, 0);
    KAVREL_ROUND_TRIP(Timestamp, 8);
    KAVREL_ROUND_TRIP(ISO7String, 0);
    KAVREL_ROUND_TRIP(ISO8String, 0);
    KAVREL_ROUND_TRIP(UTF16, 2);
    KAVREL_ROUND_TRIP(UTF16String, 0);
    KAVREL_ROUND_TRIP(UTF8String, 0);
    KAVREL_ROUND_TRIP(Rational, 8);
    KAVREL_ROUND_TRIP(ProductVersion, 10);
    KAVREL_ROUND_TRIP(VersionType, 2);
    KAVREL_ROUND_TRIP(RGBALayout, 16);
    KAVREL_ROUND_TRIP(J2KPictureComponent, 3);
    KAVREL_ROUND_TRIP(J2KCodingStyleDefault, 0);
    KAVREL_ROUND_TRIP(J2KQuantisationDefault, 0);
#undef KAVREL_ROUND_TRIP

    parseTimestamp(data, size);
    return 0;
}
