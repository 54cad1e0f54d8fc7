/*
 * Connects a value to the meta value holder that describes its type, looked up through the
 * attribute's meta element.
 */
#include <Kavrel/Metadata/ValueHolder.h>

#include <Kavrel/MetaMetadata/MetaValueHolder.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

namespace Kavrel
{
namespace Metadata
{

ValueHolder::ValueHolder(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& attribute)
    : metaValueHolder_(nullptr)
{
    MetaMetadata::MetaElement const* metaElement = Support::factsOf(attribute.get()).metaElement;
    // Without a meta element the pointer stays null, so callers of metaValueHolder() must allow
    // for null.
    if (metaElement != nullptr)
    {
        metaValueHolder_ = Support::valueHolderOf(metaElement);
        KAVREL_ASSERT(metaValueHolder_ != nullptr, "metaValueHolder!=0");
    }
}

ValueHolder::~ValueHolder() {}

// The base version accepts any value.
void ValueHolder::checkIfValueIsInEnumeration(Types::SimpleDataType const&) const {}

MetaMetadata::MetaValueHolder const* ValueHolder::metaValueHolder() const
{
    return metaValueHolder_;
}

} // namespace Metadata
} // namespace Kavrel
