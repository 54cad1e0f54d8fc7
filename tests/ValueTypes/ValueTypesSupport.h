#ifndef KAVREL_TESTS_VALUETYPES_VALUETYPESSUPPORT_H
#define KAVREL_TESTS_VALUETYPES_VALUETYPESSUPPORT_H

// Helpers of the value type tests: build values from hand-written wire bytes
// through a KLV value and take their serialized bytes.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>
#include <string>
#include <vector>

namespace ValueTypesTest
{

typedef std::vector<unsigned char> Bytes;

/// A source over bytes and a KLV value over it that claims length bytes
/// (the bytes' own size unless given).
struct WireValue
{
    explicit WireValue(Bytes const& bytes)
        : source(bytes.data(), bytes.size()), value(source, bytes.size())
    {
    }
    WireValue(Bytes const& bytes, unsigned long long length)
        : source(bytes.data(), bytes.size()), value(source, length)
    {
    }
    Kavrel::DataIO::Memory::MemoryDataSource source;
    Kavrel::KLV::Value value;
};

template <class T>
std::unique_ptr<T> read(Bytes const& bytes)
{
    WireValue wire(bytes);
    return std::unique_ptr<T>(new T(wire.value));
}

inline Bytes serialized(Kavrel::Types::SimpleDataType const& value)
{
    Kavrel::DataIO::Memory::MemoryDataSink sink;
    value.serialize(sink);
    unsigned char const* p = sink.rawBuffer();
    return p == 0 ? Bytes() : Bytes(p, p + sink.serializedSize());
}

inline std::wstring messageOf(Kavrel::Exceptions::BaseException const& e)
{
    return e.message();
}

} // namespace ValueTypesTest

#endif
