/*
 * Turns a KLV value and a type identifier into a newly allocated typed object. One shared object,
 * reached through instance(), holds two tables of builder functions, for simple types and for
 * collections, and its constructor fills them with the built-in types. Each create() looks up the
 * builder for the identifier, calls it and gives the result to the caller to own, or throws
 * NoFactory when nothing is registered. Registering an identifier again replaces its builder for
 * later calls. The tables take no lock themselves, so registration must not overlap a create() on
 * another thread.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Templates/Singleton.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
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
#include <Kavrel/Types/WeakReference.h>

#include "Exceptions/Raise.h"

#include <map>

namespace Kavrel
{
namespace Types
{
namespace Factories
{

namespace
{

// Gives the constructors of different types one common signature, so that a plain function pointer
// to each instantiation can sit in one table. The caller owns the raw pointer; create() wraps it
// at once.
template <class T>
SimpleDataType* buildSimple(KLV::Value& value)
{
    return new T(value);
}

// Needs a signature of its own because a collection also receives the identifier of its elements;
// that is why collections have a separate table.
template <class T>
Collection* buildCollection(KLV::Value& value, Identifiers::Identifier elementId)
{
    return new T(value, elementId);
}

// Every value of a loading header asks for its builder: the identifiers are
// small numbers, so the builders of those sit in an array indexed by them,
// and only an identifier outside it (one a caller made up) is looked up in a
// tree.
template <class Builder>
class BuilderTable
{
public:
    // A second call with the same id overwrites the first builder. Id 10 goes to flat_[10], while
    // id 64 is the first to go to others_.
    void set(Identifiers::Identifier id, Builder builder)
    {
        if (Slot* slot = flatSlot(id))
        {
            slot->builder = builder;
            // The flag, not the pointer, tells whether a slot is taken, just as the presence of a
            // key does in others_.
            slot->present = true;
        }
        else
            others_[id] = builder;
    }

    /// The builder registered for id, or null when none is (registered).
    Builder const* find(Identifiers::Identifier id) const
    {
        // The result points into the table itself, so a later set() for the same id changes what
        // it points at, and it must not be kept across clear().
        if (Slot const* slot = flatSlot(id))
            return slot->present ? &slot->builder : nullptr;
        typename std::map<Identifiers::Identifier, Builder>::const_iterator const it = others_.find(id);
        return it == others_.end() ? nullptr : &it->second;
    }

    void clear()
    {
        for (Slot& slot : flat_)
            slot = Slot();
        others_.clear();
    }

private:
    struct Slot
    {
        Builder builder = nullptr;
        bool present = false;
    };
    // The named identifiers run from 0 to 42, so they all fit. A larger id still works through
    // others_, which makes this size a matter of speed and not of correctness.
    static unsigned int const FLAT_SIZE = 64;

    Slot* flatSlot(Identifiers::Identifier id)
    {
        // The cast turns a negative id into a huge number, so the single comparison refuses it as
        // well as ids from 64 up, and the index stays within flat_.
        return static_cast<unsigned long long>(id) < FLAT_SIZE ? &flat_[static_cast<unsigned int>(id)] : nullptr;
    }
    Slot const* flatSlot(Identifiers::Identifier id) const
    {
        // Must keep the same limit as the overload above, or find() would search a different place
        // from the one set() wrote to.
        return static_cast<unsigned long long>(id) < FLAT_SIZE ? &flat_[static_cast<unsigned int>(id)] : nullptr;
    }

    Slot flat_[FLAT_SIZE];
    std::map<Identifiers::Identifier, Builder> others_;
};

class BaseTypeFactory_impl : public BaseTypeFactory, public Templates::Singleton<BaseTypeFactory_impl>
{
public:
    // The tables are constructed before this body runs, and the virtual calls resolve to the
    // overrides of this class, so registering from here works. No builder is set for
    // Identifiers::KEY: create() throws for it until a caller registers one.
    BaseTypeFactory_impl()
    {
        registerFactory(Identifiers::AUID, &buildSimple<Types::AUID>);
        registerFactory(Identifiers::BOOLEAN, &buildSimple<Boolean>);
        registerFactory(Identifiers::DATA_STREAM, &buildSimple<DataStream>);
        registerFactory(Identifiers::ISO7_BIT_CHAR_STRING, &buildSimple<ISO7String>);
        registerFactory(Identifiers::ISO8_BIT_CHAR_STRING, &buildSimple<ISO8String>);
        registerFactory(Identifiers::LENGTH, &buildSimple<Length>);
        registerFactory(Identifiers::LOCAL_TAG, &buildSimple<LocalTag>);
        registerFactory(Identifiers::POSITION, &buildSimple<Position>);
        registerFactory(Identifiers::PRODUCT_VERSION_TYPE, &buildSimple<ProductVersion>);
        registerFactory(Identifiers::RATIONAL, &buildSimple<Rational>);
        registerFactory(Identifiers::TIMESTAMP_TYPE, &buildSimple<Timestamp>);
        registerFactory(Identifiers::UMID32, &buildSimple<Types::UMID32>);
        registerFactory(Identifiers::UMID64, &buildSimple<Types::UMID64>);
        registerFactory(Identifiers::UL, &buildSimple<UniversalLabel>);
        // A builder like the others and not a fallback: create() with an unregistered identifier
        // throws and does not return an Unknown.
        registerFactory(Identifiers::UNKNOWN, &buildSimple<Unknown>);
        registerFactory(Identifiers::UTF16, &buildSimple<Types::UTF16>);
        registerFactory(Identifiers::UTF16_CHAR_STRING, &buildSimple<UTF16String>);
        registerFactory(Identifiers::UTF8_CHAR_STRING, &buildSimple<UTF8String>);
        registerFactory(Identifiers::UUID, &buildSimple<Types::UUID>);
        registerFactory(Identifiers::VERSION_TYPE, &buildSimple<VersionType>);
        registerFactory(Identifiers::STRONG_REFERENCE, &buildSimple<StrongReference>);
        registerFactory(Identifiers::WEAK_REFERENCE, &buildSimple<WeakReference>);
        registerFactory(Identifiers::INT8, &buildSimple<Int8>);
        registerFactory(Identifiers::INT16, &buildSimple<Int16>);
        registerFactory(Identifiers::INT32, &buildSimple<Int32>);
        registerFactory(Identifiers::INT64, &buildSimple<Int64>);
        registerFactory(Identifiers::UINT8, &buildSimple<UInt8>);
        registerFactory(Identifiers::UINT16, &buildSimple<UInt16>);
        registerFactory(Identifiers::UINT32, &buildSimple<UInt32>);
        registerFactory(Identifiers::UINT64, &buildSimple<UInt64>);
        registerFactory(Identifiers::ORIENTATION, &buildSimple<Orientation>);
        registerFactory(Identifiers::RGBA_LAYOUT, &buildSimple<RGBALayout>);
        registerFactory(Identifiers::SIGNAL_STANDARD, &buildSimple<SignalStandard>);
        registerFactory(Identifiers::DATA_VALUE, &buildSimple<DataValue>);
        registerFactory(Identifiers::J2K_PICTURE_COMPONENT_TYPE, &buildSimple<J2KPictureComponent>);
        registerFactory(Identifiers::J2K_CODING_STYLE_DEFAULT, &buildSimple<J2KCodingStyleDefault>);
        registerFactory(Identifiers::J2K_QUANTISATION_DEFAULT, &buildSimple<J2KQuantisationDefault>);
        // No value class stands for a delta or an index entry (index table
        // segments read those arrays themselves); their bytes are kept as
        // they are.
        registerFactory(Identifiers::DELTA_ENTRY_TYPE, &buildSimple<Unknown>);
        registerFactory(Identifiers::INDEX_ENTRY_TYPE, &buildSimple<Unknown>);
        // ARRAY and BATCH are also written into the assertions of both create() overloads, so a
        // further collection identifier needs a change there as well as a line here.
        registerCollectionFactory(Identifiers::ARRAY, &buildCollection<Array>);
        registerCollectionFactory(Identifiers::BATCH, &buildCollection<Batch>);
    }

    ~BaseTypeFactory_impl() override
    {
        simple_.clear();
        collections_.clear();
    }

    std::unique_ptr<SimpleDataType> create(KLV::Value& value, Identifiers::Identifier typeId) override
    {
        // Collections are turned away because this overload has no element identifier to give
        // them.
        KAVREL_ASSERT(typeId != Identifiers::ARRAY && typeId != Identifiers::BATCH,
                      "typeId != Identifiers::ARRAY && typeId != Identifiers::BATCH");
        SimpleBuilder const* builder = simple_.find(typeId);
        if (builder == nullptr)
            KAVREL_THROW(Exceptions::NoFactory, "No Factory for type");
        // If the constructor of the value type throws, new releases the storage and the exception
        // goes on to the caller.
        return std::unique_ptr<SimpleDataType>((*builder)(value));
    }

    std::unique_ptr<Collection> create(KLV::Value& value, Identifiers::Identifier typeId,
                                       Identifiers::Identifier elementId) override
    {
        KAVREL_ASSERT(typeId == Identifiers::ARRAY || typeId == Identifiers::BATCH,
                      "typeId == Identifiers::ARRAY || typeId == Identifiers::BATCH");
        CollectionBuilder const* builder = collections_.find(typeId);
        if (builder == nullptr)
            KAVREL_THROW(Exceptions::NoFactory, "No Factory for type");
        return std::unique_ptr<Collection>((*builder)(value, elementId));
    }

    bool registerFactory(Identifiers::Identifier id, SimpleBuilder builder) override
    {
        // The result is true whether the builder is new or replaces another; ask
        // simpleDataTypeFactoryIsRegistered() beforehand to tell the two apart.
        simple_.set(id, builder);
        return true;
    }

    bool simpleDataTypeFactoryIsRegistered(Identifiers::Identifier id) override
    {
        return simple_.find(id) != nullptr;
    }

    bool registerCollectionFactory(Identifiers::Identifier id, CollectionBuilder builder) override
    {
        collections_.set(id, builder);
        return true;
    }

    bool collectionDataTypeFactoryIsRegistered(Identifiers::Identifier id) override
    {
        return collections_.find(id) != nullptr;
    }

private:
    BuilderTable<SimpleBuilder> simple_;
    BuilderTable<CollectionBuilder> collections_;
};

} // namespace

BaseTypeFactory::BaseTypeFactory() {}
BaseTypeFactory::~BaseTypeFactory() {}

BaseTypeFactory& BaseTypeFactory::instance()
{
    return *Templates::Singleton<BaseTypeFactory_impl>::instance();
}

} // namespace Factories
} // namespace Types
} // namespace Kavrel
