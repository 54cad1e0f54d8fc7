#ifndef KAVREL_PROTECTED_METADATA_COLLECTIONELEMENTFORWARDERS_H
#define KAVREL_PROTECTED_METADATA_COLLECTIONELEMENTFORWARDERS_H

// The four collection element classes (array and batch, of values and of
// references) differ only in their collection class and their visit; every
// operation they share goes to their CollectionElement_impl through these
// definitions, written once.

#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>

#include "Metadata/CollectionElementImpl.h"

/// Constructors, destructor, load, accept, clone, at, size, value, set and
/// remove of Class (whose bases are Base and Holder) over the collection
/// class T, with collection identifier Id.
#define KAVREL_DEFINE_COLLECTION_ELEMENT(Class, Base, Holder, T, Id)                                         \
    Class::Class(std::unique_ptr<T> value,                                                                   \
                 Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set) \
        : Base(std::move(attribute), set), Holder(Element::metaAttribute()),                                  \
          impl_(new Impl(Element::metaAttribute().get(), set, *this))                                         \
    {                                                                                                         \
        impl_->adopt(std::move(value));                                                                       \
    }                                                                                                         \
                                                                                                              \
    Class::Class(Class const& other, MetadataSet& set)                                                        \
        : Base(other, set), Holder(other), impl_(new Impl(other.metaAttribute().get(), set, *this))           \
    {                                                                                                         \
        impl_->copyFrom(*other.impl_);                                                                        \
    }                                                                                                         \
                                                                                                              \
    Class::~Class() { impl_->notifyDestruction(); }                                                           \
                                                                                                              \
    void Class::load(KLV::Value& value) { impl_->load(value, Id); }                                           \
                                                                                                              \
    void Class::accept(Visitors::ElementVisitor& visitor) const { visitor.visit(*this); }                     \
                                                                                                              \
    void Class::accept(Visitors::NonConstElementVisitor& visitor) { visitor.visit(*this); }                   \
                                                                                                              \
    std::unique_ptr<Element> Class::clone(MetadataSet& set) const                                             \
    {                                                                                                         \
        return std::unique_ptr<Element>(new Class(*this, set));                                               \
    }                                                                                                         \
                                                                                                              \
    Types::SimpleDataType const* Class::at(unsigned int index) const { return impl_->at(index); }             \
                                                                                                              \
    unsigned int Class::size() const { return impl_->size(); }                                                \
                                                                                                              \
    Types::Collection const* Class::value() const { return impl_->collection_.get(); }                        \
                                                                                                              \
    void Class::set(std::unique_ptr<Types::Collection> collection) { impl_->set(std::move(collection)); }     \
                                                                                                              \
    void Class::remove(unsigned int index) { impl_->remove(index); }

#endif
