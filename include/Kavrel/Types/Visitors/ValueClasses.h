/*
 * Generates the overload sets of the visitor classes from two X-macro lists. A list calls the
 * macro passed to it once per value class, and that macro turns the entry into one declaration, so
 * the abstract roots, the visitors derived from them and the forward declarations at the end share
 * the same entries. A new value class needs an entry in both lists, or values of it can be visited
 * only as const or only as writable. The generators only declare: each class that expands an
 * override generator then needs a definition for every visit it gained.
 */
#ifndef KAVREL_TYPES_VISITORS_VALUECLASSES_H
#define KAVREL_TYPES_VISITORS_VALUECLASSES_H

// The value classes a visitor can be handed: forward declarations, and the
// lists that the visitor classes generate their visit declarations from. The
// two lists name the same classes in the slot orders of Visitor and of
// NonConstVisitor, which differ and must not change.

/// Every concrete value class in the order of Visitor's visits, each with the
/// name of its Identifiers::Identifier: X(Class, Identifier).
#define KAVREL_VISITOR_VALUE_CLASSES(X)                      \
    X(Array, ARRAY)                                          \
    X(AUID, AUID)                                            \
    X(Batch, BATCH)                                          \
    X(Boolean, BOOLEAN)                                      \
    X(DataStream, DATA_STREAM)                               \
    X(Int16, INT16)                                          \
    X(Int32, INT32)                                          \
    X(Int64, INT64)                                          \
    X(Int8, INT8)                                            \
    X(ISO7String, ISO7_BIT_CHAR_STRING)                      \
    X(ISO8String, ISO8_BIT_CHAR_STRING)                      \
    X(Length, LENGTH)                                        \
    X(LocalTag, LOCAL_TAG)                                   \
    X(Orientation, ORIENTATION)                              \
    X(Position, POSITION)                                    \
    X(ProductVersion, PRODUCT_VERSION_TYPE)                  \
    X(Rational, RATIONAL)                                    \
    X(RGBALayout, RGBA_LAYOUT)                               \
    X(SignalStandard, SIGNAL_STANDARD)                       \
    X(Timestamp, TIMESTAMP_TYPE)                             \
    X(UInt16, UINT16)                                        \
    X(UInt32, UINT32)                                        \
    X(UInt64, UINT64)                                        \
    X(UInt8, UINT8)                                          \
    X(UMID32, UMID32)                                        \
    X(UMID64, UMID64)                                        \
    X(UniversalLabel, UL)                                    \
    X(UTF16, UTF16)                                          \
    X(UTF16String, UTF16_CHAR_STRING)                        \
    X(UTF8String, UTF8_CHAR_STRING)                          \
    X(UUID, UUID)                                            \
    X(VersionType, VERSION_TYPE)                             \
    X(Unknown, UNKNOWN)                                      \
    X(WeakReference, WEAK_REFERENCE)                         \
    X(StrongReference, STRONG_REFERENCE)                     \
    X(DataValue, DATA_VALUE)                                 \
    X(J2KPictureComponent, J2K_PICTURE_COMPONENT_TYPE)       \
    X(J2KCodingStyleDefault, J2K_CODING_STYLE_DEFAULT)       \
    X(J2KQuantisationDefault, J2K_QUANTISATION_DEFAULT)

/// Every concrete value class in the order of NonConstVisitor's visits: X(Class).
#define KAVREL_NONCONST_VISITOR_VALUE_CLASSES(X)             \
    X(Array)                                                 \
    X(AUID)                                                  \
    X(Batch)                                                 \
    X(Boolean)                                               \
    X(DataStream)                                            \
    X(Int16)                                                 \
    X(Int32)                                                 \
    X(Int64)                                                 \
    X(Int8)                                                  \
    X(ISO7String)                                            \
    X(ISO8String)                                            \
    X(Length)                                                \
    X(LocalTag)                                              \
    X(Position)                                              \
    X(ProductVersion)                                        \
    X(Rational)                                              \
    X(Timestamp)                                             \
    X(UInt16)                                                \
    X(UInt32)                                                \
    X(UInt64)                                                \
    X(UInt8)                                                 \
    X(UMID32)                                                \
    X(UMID64)                                                \
    X(UniversalLabel)                                        \
    X(UTF16)                                                 \
    X(UTF16String)                                           \
    X(UTF8String)                                            \
    X(UUID)                                                  \
    X(VersionType)                                           \
    X(Unknown)                                               \
    X(WeakReference)                                         \
    X(StrongReference)                                       \
    X(RGBALayout)                                            \
    X(Orientation)                                           \
    X(SignalStandard)                                        \
    X(DataValue)                                             \
    X(J2KPictureComponent)                                   \
    X(J2KCodingStyleDefault)                                 \
    X(J2KQuantisationDefault)

/// Generators for the lists above.
#define KAVREL_VISIT_CONST_PURE(Class, Identifier) virtual void visit(Class const& value) = 0;
// Takes the identifier only because the two-column list passes it, and drops it: X(Length, LENGTH)
// becomes void visit(Length const& value) override; with no trace of LENGTH. The override keyword
// makes the compiler reject an entry for which the base class has no matching const visit.
#define KAVREL_VISIT_CONST_OVERRIDE(Class, Identifier) void visit(Class const& value) override;
// Has one parameter because the writable list passes the class alone, so a generator for one list
// cannot be used with the other. The declarations come out in list order, which is how the order
// of the entries becomes the order of the visits in NonConstVisitor. A derived class stays
// abstract until every one of them is overridden.
#define KAVREL_VISIT_NONCONST_PURE(Class) virtual void visit(Class& value) = 0;
// An override reuses the slot of the base class, so expanding this in a derived visitor adds no
// slots. A class that declares just a few visits by hand hides the inherited overloads of that
// name, so it needs a using declaration for visit beside them, as GetVisitor has for the const
// side.
#define KAVREL_VISIT_NONCONST_OVERRIDE(Class) void visit(Class& value) override;

namespace Kavrel
{
namespace Types
{

// These five are in neither list, so no typed visit is generated for them. Visitors that group
// values by base class declare such overloads by hand, for example visit(Collection&) in
// NonConstDelegateToBaseVisitor. A forward declaration is enough for a reference parameter, but
// code that converts a value to its base needs the full class definitions.
class BaseType;
class SimpleDataType;
class Collection;
class Reference;
class UID;

// Ends in its own semicolon, so the expansion below needs none: X(AUID, AUID) becomes class AUID;
// and the identifier is dropped again.
#define KAVREL_VALUE_CLASS_DECLARATION(Class, Identifier) class Class;
// Either list would do here, since order does not matter for declarations. Each entry must name a
// real class of this namespace, because a typedef of the same name would clash with the
// declaration.
KAVREL_VISITOR_VALUE_CLASSES(KAVREL_VALUE_CLASS_DECLARATION)
#undef KAVREL_VALUE_CLASS_DECLARATION

} // namespace Types
} // namespace Kavrel

#endif
