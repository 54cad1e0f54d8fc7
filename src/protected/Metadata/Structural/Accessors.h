#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_ACCESSORS_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_ACCESSORS_H

// One line per property: a structural class's source is the list of its
// properties, each line defining the accessors its header declares.
//
//     KAVREL_STRUCTURAL_ABSTRACT_CLASS(Track, TrackableMetadataSet)
//     KAVREL_STRUCTURAL_ACCEPT(Track)
//     KAVREL_STRUCTURAL_SIMPLE(Track, trackID, Types::UInt32, trackID)
//     KAVREL_STRUCTURAL_STRONG_REF(Track, sequence, Sequence, sequence)
//
//     KAVREL_STRUCTURAL_ARRAY_REFS(GenericPackage, tracksCount, track, addTrack, removeTrack, Track, tracks)
//
// Constructors: KAVREL_STRUCTURAL_LEAF_CLASS(Class, Base, key) for a concrete
// class nothing derives from (public constructor over its own key);
// KAVREL_STRUCTURAL_CLASS(Class, Base, key) for a concrete class with
// subclasses (that and the keyed constructor); KAVREL_STRUCTURAL_ABSTRACT_CLASS
// (Class, Base) for an abstract one (keyed constructor only). Each defines the
// destructor too.
//
// The last argument of a property line names the StructuralMetadataULs
// function giving the property's label; that of KAVREL_STRUCTURAL_CLASS the
// StructuralMetadataKeys function giving the class's key. Expand the lines
// inside namespace Kavrel::Metadata::Structural, after including the headers
// of the class and of every class it references.
//
// What each line defines (T a value class, X a structural class):
//   SIMPLE       T const* name() const;            void name(T const*);
//   STRONG_REF,  X* name() const;                  void name(X const*);
//   WEAK_REF
//   STRONG_REF_MUTABLE  X* name() const;           void name(X*);
//   ARRAY        unsigned int count() const;       T const* name(unsigned int) const;
//                void add(unsigned int, T const&); void remove(unsigned int);
//   BATCH        the same with void append(T const&) in place of add
//   ARRAY_REFS   unsigned int count() const;       X* name(unsigned int) const;
//                void add(unsigned int, X*);       void remove(unsigned int);
//   BATCH_REFS   the same with void append(X*) in place of add
// and their failures are those of the templates of
// StructuralMetadataSet_CommonImpl.h they call.

#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/NonConstMetadataSetVisitor.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/WeakReference.h>

#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Detail
{

/// The visit of Visited for a structural visitor, else the plain visit.
template <class Visited>
void acceptConst(Visited const& set, Metadata::Visitors::MetadataSetVisitor& visitor)
{
    Visitors::MetadataSetVisitor* structural = dynamic_cast<Visitors::MetadataSetVisitor*>(&visitor);
    if (structural != nullptr)
        structural->visit(set);
    else
        visitor.visit(static_cast<MetadataSet const&>(set));
}

template <class Visited>
void acceptNonConst(Visited& set, Metadata::Visitors::NonConstMetadataSetVisitor& visitor)
{
    Visitors::NonConstMetadataSetVisitor* structural = dynamic_cast<Visitors::NonConstMetadataSetVisitor*>(&visitor);
    if (structural != nullptr)
        structural->visit(set);
    else
        visitor.visit(static_cast<MetadataSet&>(set));
}

} // namespace Detail
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

/// The public constructor of a concrete class (its own key, the meta-set and
/// the owner), the keyed one that subclasses use, and the destructor.
#define KAVREL_STRUCTURAL_CLASS(Class, Base, key)                                                                   \
    Class::Class(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner)                     \
        : Base(StructuralMetadataKeys::key(), metaMetadataSet, owner)                                                \
    {                                                                                                                \
    }                                                                                                                \
    KAVREL_STRUCTURAL_ABSTRACT_CLASS(Class, Base)

/// The keyed constructor and the destructor: all an abstract class has.
#define KAVREL_STRUCTURAL_ABSTRACT_CLASS(Class, Base)                                                               \
    Class::Class(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner) \
        : Base(key, metaMetadataSet, owner)                                                                          \
    {                                                                                                                \
    }                                                                                                                \
    Class::~Class() {}

/// The public constructor and destructor of a concrete class that nothing
/// derives from (no keyed constructor).
#define KAVREL_STRUCTURAL_LEAF_CLASS(Class, Base, key)                                                              \
    Class::Class(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner)                     \
        : Base(StructuralMetadataKeys::key(), metaMetadataSet, owner)                                                \
    {                                                                                                                \
    }                                                                                                                \
    Class::~Class() {}

/// Both accept operations of Class, calling the structural visit of Visited
/// (Class itself unless the class is visited as another, as a Filler is).
#define KAVREL_STRUCTURAL_ACCEPT_AS(Class, Visited)                                                                 \
    void Class::accept(Metadata::Visitors::MetadataSetVisitor& visitor) const                                       \
    {                                                                                                                \
        Detail::acceptConst(static_cast<Visited const&>(*this), visitor);                                           \
    }                                                                                                                \
    void Class::accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor)                                     \
    {                                                                                                                \
        Detail::acceptNonConst(static_cast<Visited&>(*this), visitor);                                              \
    }

#define KAVREL_STRUCTURAL_ACCEPT(Class) KAVREL_STRUCTURAL_ACCEPT_AS(Class, Class)

#define KAVREL_STRUCTURAL_SIMPLE(Class, name, T, label)                                                             \
    T const* Class::name() const                                                                                     \
    {                                                                                                                \
        return getSimpleAttribute<T, SimpleElement>(this, StructuralMetadataULs::label());                          \
    }                                                                                                                \
    void Class::name(T const* value)                                                                                 \
    {                                                                                                                \
        setSimpleAttribute<T>(this, StructuralMetadataULs::label(), value);                                         \
    }

#define KAVREL_STRUCTURAL_REFERENCE_(Class, name, Target, Argument, label, R)                                       \
    Target* Class::name() const                                                                                      \
    {                                                                                                                \
        return getReferencedMetadataSet<R, Target>(this, StructuralMetadataULs::label());                           \
    }                                                                                                                \
    void Class::name(Argument target)                                                                                \
    {                                                                                                                \
        setReferencedMetadataSet(this, StructuralMetadataULs::label(), target);                                     \
    }

#define KAVREL_STRUCTURAL_STRONG_REF(Class, name, Target, label)                                                    \
    KAVREL_STRUCTURAL_REFERENCE_(Class, name, Target, Target const*, label, Types::StrongReference)

#define KAVREL_STRUCTURAL_WEAK_REF(Class, name, Target, label)                                                      \
    KAVREL_STRUCTURAL_REFERENCE_(Class, name, Target, Target const*, label, Types::WeakReference)

/// The same, for the few setters that take the target as Target*.
#define KAVREL_STRUCTURAL_STRONG_REF_MUTABLE(Class, name, Target, label)                                            \
    KAVREL_STRUCTURAL_REFERENCE_(Class, name, Target, Target*, label, Types::StrongReference)

#define KAVREL_STRUCTURAL_VALUES_(Class, count, name, remove, T, label, E)                                          \
    unsigned int Class::count() const                                                                                \
    {                                                                                                                \
        return getCollectionElementCount<E>(this, StructuralMetadataULs::label());                                  \
    }                                                                                                                \
    T const* Class::name(unsigned int index) const                                                                   \
    {                                                                                                                \
        return getCollectionElement<E, T>(this, StructuralMetadataULs::label(), index);                             \
    }                                                                                                                \
    void Class::remove(unsigned int index)                                                                           \
    {                                                                                                                \
        removeCollectionElement<E>(this, StructuralMetadataULs::label(), index);                                    \
    }

#define KAVREL_STRUCTURAL_ARRAY(Class, count, name, add, remove, T, label)                                          \
    KAVREL_STRUCTURAL_VALUES_(Class, count, name, remove, T, label, ArrayElement)                                   \
    void Class::add(unsigned int index, T const& value)                                                             \
    {                                                                                                                \
        addCollectionElementAt<T>(this, StructuralMetadataULs::label(), value, index);                              \
    }

#define KAVREL_STRUCTURAL_BATCH(Class, count, name, append, remove, T, label)                                       \
    KAVREL_STRUCTURAL_VALUES_(Class, count, name, remove, T, label, BatchElement)                                   \
    void Class::append(T const& value)                                                                               \
    {                                                                                                                \
        appendCollectionElement<T, BatchElement>(this, StructuralMetadataULs::label(), value);                      \
    }

#define KAVREL_STRUCTURAL_REFERENCES_(Class, count, name, remove, Target, label, E)                                 \
    unsigned int Class::count() const                                                                                \
    {                                                                                                                \
        return getCollectionElementCount<E>(this, StructuralMetadataULs::label());                                  \
    }                                                                                                                \
    Target* Class::name(unsigned int index) const                                                                    \
    {                                                                                                                \
        return getReferencedMetadataSets<E, Types::StrongReference, Target>(this, StructuralMetadataULs::label(),   \
                                                                            index);                                  \
    }                                                                                                                \
    void Class::remove(unsigned int index)                                                                           \
    {                                                                                                                \
        removeCollectionElement<E>(this, StructuralMetadataULs::label(), index);                                    \
    }

#define KAVREL_STRUCTURAL_ARRAY_REFS(Class, count, name, add, remove, Target, label)                                \
    KAVREL_STRUCTURAL_REFERENCES_(Class, count, name, remove, Target, label, ArrayReferenceElement)                 \
    void Class::add(unsigned int index, Target* target)                                                              \
    {                                                                                                                \
        addReferencedMetadataSetAt<ArrayReferenceElement>(this, StructuralMetadataULs::label(), index, target);     \
    }

#define KAVREL_STRUCTURAL_BATCH_REFS(Class, count, name, append, remove, Target, label)                             \
    KAVREL_STRUCTURAL_REFERENCES_(Class, count, name, remove, Target, label, BatchReferenceElement)                 \
    void Class::append(Target* target)                                                                               \
    {                                                                                                                \
        appendReferencedMetadataSet<BatchReferenceElement>(this, StructuralMetadataULs::label(), target);           \
    }

#endif
