/*
 * Lets a visitor treat many value types alike by passing each typed visit on to the visit of a
 * base class. Collections go to the Collection overload, references to the Reference overload and
 * then on to SimpleDataType, and other values directly to SimpleDataType. A derived visitor can
 * thus handle a whole group by overriding one base visit, and can still override single types. The
 * const and non-const visitors follow the same routes.
 */
#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>
#include <Kavrel/Types/Visitors/NonConstDelegateToBaseVisitor.h>

// The forwarding needs every value class complete, to convert a reference to
// its base.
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
#include <Kavrel/Types/WeakReference.h>
#include <Kavrel/Types/Reference.h>

#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <type_traits>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

DelegateToBaseVisitor::~DelegateToBaseVisitor() = default;
NonConstDelegateToBaseVisitor::~NonConstDelegateToBaseVisitor() = default;

namespace
{
// The base a typed visit passes its value on to: arrays and batches to
// Collection, references to Reference, every other value to SimpleDataType.
template <class T>
struct DelegateBase
{
    // Collection is tested first, so it would win for a class derived from both. UInt16 derives
    // from neither and maps to SimpleDataType. Intermediate bases are skipped: SignalStandard maps
    // to SimpleDataType, not to UInt8.
    typedef typename std::conditional<
        std::is_base_of<Collection, T>::value, Collection,
        typename std::conditional<std::is_base_of<Reference, T>::value, Reference, SimpleDataType>::type>::type type;
};
} // namespace

// The cast is what selects the base overload. Without it, visit(value) would pick this same
// function again and recurse without end.
#define KAVREL_DELEGATE_VISIT(Class, Identifier)                                                            \
    void DelegateToBaseVisitor::visit(Class const& value)                                                   \
    {                                                                                                       \
        visit(static_cast<DelegateBase<Class>::type const&>(value));                                        \
    }
// This list passes two arguments per class and the non-const list only one, hence the two separate
// macros.
KAVREL_VISITOR_VALUE_CLASSES(KAVREL_DELEGATE_VISIT)
#undef KAVREL_DELEGATE_VISIT

#define KAVREL_DELEGATE_NONCONST_VISIT(Class)                                                               \
    void NonConstDelegateToBaseVisitor::visit(Class& value)                                                 \
    {                                                                                                       \
        visit(static_cast<DelegateBase<Class>::type&>(value));                                              \
    }
KAVREL_NONCONST_VISITOR_VALUE_CLASSES(KAVREL_DELEGATE_NONCONST_VISIT)
#undef KAVREL_DELEGATE_NONCONST_VISIT

void DelegateToBaseVisitor::visit(Reference const& value)
{
    // Second hop for references, taken when a derived visitor does not override this overload. The
    // cast again keeps the call from selecting itself.
    visit(static_cast<SimpleDataType const&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Reference& value)
{
    // Casting to a reference makes no copy, so changes made by the final visit reach the caller's
    // object.
    visit(static_cast<SimpleDataType&>(value));
}

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
