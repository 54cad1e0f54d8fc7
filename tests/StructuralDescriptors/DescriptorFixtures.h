#ifndef KAVREL_TESTS_STRUCTURALDESCRIPTORS_DESCRIPTORFIXTURES_H
#define KAVREL_TESTS_STRUCTURALDESCRIPTORS_DESCRIPTORFIXTURES_H

// What the descriptor tests share: header metadata in memory over the
// standard dictionary, values of every property type made from wire
// bytes, and the exception messages of a call.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <DescriptorClasses.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <StructuralFixtures.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DescriptorFixtures
{

namespace K = Kavrel;
namespace Id = Kavrel::Types::Identifiers;
namespace St = Kavrel::Metadata::Structural;
typedef Kavrel::KLV::Key C;
typedef Kavrel::Types::UniversalLabel P;

typedef std::vector<unsigned char> Bytes;

using StructuralFixtures::create;
using StructuralFixtures::metadata;
using StructuralFixtures::messageOf;

/// The class of setClass in the standard dictionary.
inline K::MetaMetadata::MetaMetadataSet const* classOf(Kavrel::KLV::Key setClass)
{
    return Kavrel::MetaMetadata::standardDictionary()->find(setClass);
}

/// Wire bytes of a value of type, distinct for each variant; every variant
/// of one type has the same size, as the items of one collection must.
inline Bytes wireBytes(Id::Identifier type, unsigned char variant)
{
    unsigned char const v = static_cast<unsigned char>(0x10 + variant);
    switch (type)
    {
    case Id::BOOLEAN:
        return {static_cast<unsigned char>(variant & 1)};
    case Id::UINT8:
    case Id::INT8:
    case Id::ORIENTATION:
    case Id::SIGNAL_STANDARD:
        return {v};
    case Id::UINT16:
    case Id::INT16:
        return {0x01, v};
    case Id::UINT32:
    case Id::INT32:
        return {0x00, 0x02, 0x01, v};
    case Id::LENGTH:
    case Id::POSITION:
        return {0, 0, 0, 0, 0, 0, 0x03, v};
    case Id::RATIONAL:
        return {0, 0, 0x01, v, 0, 0, 0, 0x02};
    case Id::TIMESTAMP_TYPE:
        return {0x07, 0xea, 0x0c, 0x1d, 0x03, 0x2a, 0x11, v};
    case Id::UL:
        return {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x01, v, 0x00};
    case Id::UTF16_CHAR_STRING:
        return {0x00, 'A', 0x00, v, 0x00, 0x00};
    case Id::DATA_STREAM:
    case Id::DATA_VALUE:
        return {0xde, 0xad, v};
    case Id::RGBA_LAYOUT:
        return {'R', 8, 'G', 8, 'B', v, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    case Id::J2K_PICTURE_COMPONENT_TYPE:
        return {0x07, 0x01, v};
    case Id::J2K_CODING_STYLE_DEFAULT:
        return {0x00, 0x00, 0x01, 0x00, 0x01, 0x05, 0x04, 0x04, 0x00, v};
    case Id::J2K_QUANTISATION_DEFAULT:
        return {0x22, v, 0x50};
    default:
        throw std::logic_error("no sample bytes for this type");
    }
}

/// A value of type read from bytes through the value factory.
inline std::unique_ptr<K::Types::SimpleDataType> valueOf(Id::Identifier type, Bytes const& bytes)
{
    K::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    K::KLV::Value value(source, bytes.size());
    return K::Types::Factories::BaseTypeFactory::instance().create(value, type);
}

inline Bytes bytesOf(K::Types::SimpleDataType const& value)
{
    return Bytes(value.rawBuffer(), value.rawBuffer() + value.serializedSize());
}

/// The value type of property, or of its items for a collection.
inline Id::Identifier valueType(Kavrel::Types::UniversalLabel property)
{
    return DictionaryFacts::valueType(property);
}

/// The required status of property in setClass; throws when the class lacks it.
inline K::MetaMetadata::AttributeRequiredStatus::Status status(Kavrel::KLV::Key setClass,
                                                                Kavrel::Types::UniversalLabel property)
{
    for (auto const& member : DictionaryFacts::members(setClass))
        if (member.first == property)
            return member.second;
    throw std::logic_error("the class lacks the property");
}

inline bool declares(Kavrel::KLV::Key setClass, Kavrel::Types::UniversalLabel property)
{
    for (auto const& member : DictionaryFacts::members(setClass))
        if (member.first == property)
            return true;
    return false;
}

} // namespace DescriptorFixtures

#endif
