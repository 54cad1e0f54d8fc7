#ifndef KAVREL_TYPES_FACTORIES_BASETYPEFACTORY_H
#define KAVREL_TYPES_FACTORIES_BASETYPEFACTORY_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{
namespace Factories
{

/// Builds a value from the bytes of a KLV value when only its value-type
/// identifier is known. One process-wide object, created on first use under
/// the global lock and destroyed at library shut-down, holding two
/// registries: identifier to a builder of a simple value, and collection
/// identifier (ARRAY, BATCH) to a builder of a collection. Registrations are
/// not locked: make them before other threads create values.
class KAVREL_API BaseTypeFactory
{
public:
    typedef SimpleDataType* (*SimpleBuilder)(KLV::Value& value);
    typedef Collection* (*CollectionBuilder)(KLV::Value& value, Identifiers::Identifier elementId);

    virtual ~BaseTypeFactory();

    /// The process-wide factory.
    static BaseTypeFactory& instance();

    /// The value of type id read from value; the builder takes as many bytes
    /// as the type's wire form needs and leaves the rest unread.
    /// Exceptions::Assertion for ARRAY and BATCH, Exceptions::NoFactory for a
    /// type without a builder.
    virtual std::unique_ptr<SimpleDataType> create(KLV::Value& value, Identifiers::Identifier id) = 0;
    /// The array or batch of elements of type elementId read from value.
    /// Exceptions::Assertion for another collectionId, Exceptions::NoFactory
    /// when none is registered. elementId is checked only for each element.
    virtual std::unique_ptr<Collection> create(KLV::Value& value, Identifiers::Identifier collectionId,
                                               Identifiers::Identifier elementId) = 0;

    /// Sets (or replaces) the builder of id; returns true.
    virtual bool registerFactory(Identifiers::Identifier id, SimpleBuilder builder) = 0;
    virtual bool simpleDataTypeFactoryIsRegistered(Identifiers::Identifier id) = 0;
    virtual bool registerCollectionFactory(Identifiers::Identifier id, CollectionBuilder builder) = 0;
    virtual bool collectionDataTypeFactoryIsRegistered(Identifiers::Identifier id) = 0;

protected:
    BaseTypeFactory();

private:
    BaseTypeFactory(BaseTypeFactory const&) = delete;
    BaseTypeFactory& operator=(BaseTypeFactory const&) = delete;
};

} // namespace Factories
} // namespace Types
} // namespace Kavrel

#endif
