#include <Kavrel/Metadata/Element.h>

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Metadata/GetLocalTagVisitor.h>
#include <Kavrel/Metadata/PartitionDictionary.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Metadata
{

class Element::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set)
        : attribute_(attribute), set_(&set)
    {
    }

    Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute_;
    MetadataSet* set_;
};

Element::Element(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set)
    : impl_(new Impl(attribute, set))
{
}

Element::Element(Element const& other) : impl_(new Impl(other.impl_->attribute_, *other.impl_->set_)) {}

Element::Element(Element const& other, MetadataSet& set) : impl_(new Impl(other.impl_->attribute_, set)) {}

Element::~Element() {}

Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& Element::metaAttribute() const
{
    return impl_->attribute_;
}

MetadataSet& Element::metadataSet() const
{
    return *impl_->set_;
}

void Element::serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, int lengthSize) const
{
    if (empty())
        return;
    KAVREL_ASSERT(lengthSize == 1 || lengthSize == 2 || lengthSize == 4,
                  "Lenght of local elements differs from 1, 2, 4.");

    GetLocalTagVisitor tagVisitor(dictionary);
    impl_->attribute_->accept(tagVisitor);

    unsigned long long length = 0;
    try
    {
        length = totalLength();
    }
    catch (Exceptions::InvalidLength const&)
    {
        // A value that cannot tell its size in 16 bits cannot fit a narrower
        // length either; with 4-byte lengths the value's own refusal stands.
        if (lengthSize == 4)
            throw;
        KAVREL_THROW(Exceptions::InvalidElementLength, "Type size exceeded");
    }
    unsigned long long const limit = lengthSize == 1 ? 0xFFull : lengthSize == 2 ? 0xFFFFull : 0xFFFFFFFFull;
    if (length > limit)
        KAVREL_THROW(Exceptions::InvalidElementLength, "Type size exceeded");

    // Tag and length go out together, once every check has passed.
    unsigned char header[6];
    Types::LocalTag const& tag = tagVisitor.localTag();
    header[0] = tag[0];
    header[1] = tag[1];
    for (int i = 0; i < lengthSize; ++i)
        header[2 + i] = static_cast<unsigned char>(length >> (8 * (lengthSize - 1 - i)));
    sink.write(header, 2 + lengthSize);
    serializeValue(sink);
}

} // namespace Metadata
} // namespace Kavrel
