#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/Collection.h>

#include "Exceptions/Raise.h"
#include "Metadata/MetadataSetImpl.h"

#include <cstring>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// Tells whether an element's serialized value begins with the serialized
/// bytes of a distinguished value; reference elements never match.
class ElementBaseTypeVisitor : public Visitors::NullElementVisitor
{
public:
    explicit ElementBaseTypeVisitor(Types::BaseType const& distinguished) { distinguished.serialize(expected_); }

    using Visitors::NullElementVisitor::visit;
    void visit(SimpleElement const& element) override { compare(element.value()); }
    void visit(ArrayElement const& element) override { compare(element.value()); }
    void visit(BatchElement const& element) override { compare(element.value()); }

    bool matches() const { return matches_; }

private:
    void compare(Types::BaseType const* value)
    {
        if (value == nullptr)
            return;
        DataIO::Memory::MemoryDataSink actual;
        value->serialize(actual);
        unsigned long long const length = expected_.serializedSize();
        matches_ = actual.serializedSize() >= length &&
                   (length == 0 || std::memcmp(actual.rawBuffer(), expected_.rawBuffer(), length) == 0);
    }

    DataIO::Memory::MemoryDataSink expected_;
    bool matches_ = false;
};

/// What the queries ask of one valid element.
struct ElementFacts
{
    MetaMetadata::AttributeRequiredStatus::Status status;
    bool validated;    ///< "RequiresSemanticsValidation" is not empty
    bool empty;
    bool distinguished; ///< not empty and holding the distinguished value
};

ElementFacts factsOf(Element const& element)
{
    MetaMetadata::MetaAttribute const* attribute =
        dynamic_cast<MetaMetadata::MetaAttribute const*>(element.metaAttribute().get());
    KAVREL_ASSERT(attribute != nullptr, "0");
    wchar_t const* validation = attribute->getProperty(L"RequiresSemanticsValidation");
    ElementFacts facts;
    facts.status = attribute->requiredStatus();
    facts.validated = validation != nullptr && validation[0] != L'\0';
    facts.empty = element.empty();
    facts.distinguished = !facts.empty && MetadataSet::Impl::holdsDistinguishedValue(element, *attribute);
    return facts;
}

template <class Condition>
void collect(MetadataSet::ElementMap const& elements, std::vector<Element*>& result, Condition condition)
{
    for (MetadataSet::ElementMap::value_type const& entry : elements)
        if (condition(*entry.second, factsOf(*entry.second)))
            result.push_back(entry.second);
}

} // namespace

bool MetadataSet::Impl::holdsDistinguishedValue(Element const& element, MetaMetadata::MetaAttribute const& attribute)
{
    Types::BaseType const* distinguished = attribute.getDistinguishedValue();
    if (distinguished == nullptr)
        return false;
    ElementBaseTypeVisitor visitor(*distinguished);
    element.accept(visitor);
    return visitor.matches();
}

bool MetadataSet::Impl::analyzeIncompleteElement(Element const& element, MetaMetadata::MetaAttribute const& attribute)
{
    return element.empty() || holdsDistinguishedValue(element, attribute);
}

void MetadataSet::openElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements, [](Element const&, ElementFacts const& facts) {
        return (facts.status == MetaMetadata::AttributeRequiredStatus::STATUS_REQUIRED ||
                facts.status == MetaMetadata::AttributeRequiredStatus::STATUS_ENCODER_REQUIRED) &&
               !facts.validated && facts.empty;
    });
}

void MetadataSet::incompleteElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements, [](Element const& element, ElementFacts const& facts) {
        return facts.status == MetaMetadata::AttributeRequiredStatus::STATUS_BEST_EFFORT && !facts.validated &&
               Impl::analyzeIncompleteElement(
                   element, *static_cast<MetaMetadata::MetaAttribute const*>(element.metaAttribute().get()));
    });
}

void MetadataSet::possiblyOpenElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements,
            [](Element const&, ElementFacts const& facts) { return facts.validated && facts.empty; });
}

void MetadataSet::possiblyIncompleteElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements,
            [](Element const&, ElementFacts const& facts) { return facts.validated && facts.distinguished; });
}

void MetadataSet::possiblyForbiddenElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements,
            [](Element const&, ElementFacts const& facts) { return facts.validated && !facts.empty; });
}

void MetadataSet::getSemanticsValidationElements(std::vector<Element*>& elements) const
{
    collect(impl_->allElements(), elements, [](Element const&, ElementFacts const& facts) {
        return facts.validated && (facts.empty || facts.distinguished);
    });
}

} // namespace Metadata
} // namespace Kavrel
