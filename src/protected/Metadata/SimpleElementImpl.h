#ifndef KAVREL_PROTECTED_METADATA_SIMPLEELEMENTIMPL_H
#define KAVREL_PROTECTED_METADATA_SIMPLEELEMENTIMPL_H

#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <cstddef>
#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Value;
}
namespace Metadata
{

class Element;
class MetadataSet;

/// The single value of a simple or reference element: holding it, checking a
/// new one against the meta-element, decoding it, and replacing it after the
/// owner of the set has heard of the change. The attribute, the set and the
/// element are borrowed (the element owns this object).
class SimpleElement_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    SimpleElement_impl(MetaMetadata::AbstractMetaAttribute const* attribute, MetadataSet& set, Element& element);
    /// Builds the state in the space the element keeps for it.
    template <std::size_t N>
    static SimpleElement_impl* makeIn(unsigned char (&space)[N], MetaMetadata::AbstractMetaAttribute const* attribute,
                                      MetadataSet& set, Element& element)
    {
        static_assert(sizeof(SimpleElement_impl) <= N, "the element keeps room for its state");
        static_assert(alignof(SimpleElement_impl) <= alignof(void*), "the element's room is pointer-aligned");
        return new (space) SimpleElement_impl(attribute, set, element);
    }
    /// Destroys the state built in place when the element's constructor
    /// fails after it was built, unless released.
    class Guard
    {
    public:
        explicit Guard(SimpleElement_impl* impl) : impl_(impl) {}
        Guard(Guard const&) = delete;
        Guard& operator=(Guard const&) = delete;
        ~Guard()
        {
            if (impl_ != nullptr)
                impl_->~SimpleElement_impl();
        }
        void release() { impl_ = nullptr; }

    private:
        SimpleElement_impl* impl_;
    };
    SimpleElement_impl(SimpleElement_impl const&) = delete;
    SimpleElement_impl& operator=(SimpleElement_impl const&) = delete;
    ~SimpleElement_impl();

    /// Tells the owner (added, updated or removed), then holds value. An
    /// owner that throws leaves the old value and destroys value.
    void replaceValue(std::unique_ptr<Types::SimpleDataType> value);
    /// Throws when value (null: a removal) may not be stored; see SimpleElement::set.
    void validateValue(Types::SimpleDataType const* value, bool allowEmpty) const;
    /// Decodes a value of the meta-element's data type and replaces the held one.
    void load(KLV::Value& value);
    /// A clone of other's value, replacing none.
    void copyFrom(SimpleElement_impl const& other);
    /// The removal event of a destroyed element; a refusal is logged.
    void notifyDestruction() noexcept;

    unsigned long long totalLength() const;
    void serializeValue(DataIO::DataSink& sink) const;

    MetaMetadata::AbstractMetaAttribute const* metaAttribute_;
    std::unique_ptr<Types::SimpleDataType> value_;
    MetadataSet* set_;
    Element* element_;
};

} // namespace Metadata
} // namespace Kavrel

/// The operations that SimpleElement and ReferenceElement (Class, with the
/// private base Holder and the value class ValueClass) share, written once: the
/// constructors, the destructor, load, empty, totalLength, serializeValue,
/// accept and clone all go to the SimpleElement_impl.
#define KAVREL_DEFINE_SINGLE_VALUE_ELEMENT(Class, Holder, ValueClass)                                         \
    Class::Class(std::unique_ptr<ValueClass> value,                                                           \
                 Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set) \
        : Element(std::move(attribute), set), Holder(Element::metaAttribute()),                               \
          impl_(SimpleElement_impl::makeIn(implSpace_, Element::metaAttribute().get(), set, *this))              \
    {                                                                                                         \
        SimpleElement_impl::Guard guard(impl_);                                                               \
        impl_->replaceValue(std::move(value));                                                                \
        guard.release();                                                                                      \
    }                                                                                                         \
                                                                                                              \
    Class::Class(Class const& other, MetadataSet& set)                                                        \
        : Element(other, set), Holder(other),                                                                 \
          impl_(SimpleElement_impl::makeIn(implSpace_, other.metaAttribute().get(), set, *this))             \
    {                                                                                                         \
        SimpleElement_impl::Guard guard(impl_);                                                               \
        impl_->copyFrom(*other.impl_);                                                                        \
        guard.release();                                                                                      \
    }                                                                                                         \
                                                                                                              \
    Class::~Class()                                                                                           \
    {                                                                                                         \
        impl_->notifyDestruction();                                                                           \
        impl_->~SimpleElement_impl();                                                                         \
    }                                                                                                         \
                                                                                                              \
    void Class::serializeValue(DataIO::DataSink& sink) const { impl_->serializeValue(sink); }                 \
                                                                                                              \
    void Class::load(KLV::Value& value) { impl_->load(value); }                                               \
                                                                                                              \
    bool Class::empty() const { return !impl_->value_; }                                                      \
                                                                                                              \
    unsigned long long Class::totalLength() const { return impl_->totalLength(); }                            \
                                                                                                              \
    void Class::accept(Visitors::ElementVisitor& visitor) const { visitor.visit(*this); }                     \
                                                                                                              \
    void Class::accept(Visitors::NonConstElementVisitor& visitor) { visitor.visit(*this); }                   \
                                                                                                              \
    std::unique_ptr<Element> Class::clone(MetadataSet& set) const                                             \
    {                                                                                                         \
        return std::unique_ptr<Element>(new Class(*this, set));                                               \
    }

#endif
