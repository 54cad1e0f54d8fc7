#include <Kavrel/Metadata/Element.h>

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/PartitionDictionary.h>

#include "Exceptions/Raise.h"

#include <utility>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// The tag an element is written under, as GetLocalTagVisitor finds it,
/// without a tag object of its own for every element written.
class TagOfAttribute : public MetaMetadata::AbstractMetaAttributeVisitor
{
public:
    explicit TagOfAttribute(PartitionDictionary const& dictionary) : dictionary_(dictionary) {}
    void visit(MetaMetadata::MetaAttribute const& attribute) override
    {
        tag_ = dictionary_.find(attribute.metaElement().universalLabel());
    }
    void visit(MetaMetadata::MisplacedAttribute const& attribute) override
    {
        tag_ = dictionary_.find(attribute.metaElement().universalLabel());
    }
    void visit(MetaMetadata::UnknownAttribute const& attribute) override { tag_ = &attribute.localTag(); }

    /// The two bytes of the tag; 00.00 when none was found.
    void copyTo(unsigned char* out) const
    {
        out[0] = tag_ == nullptr ? 0 : (*tag_)[0];
        out[1] = tag_ == nullptr ? 0 : (*tag_)[1];
    }

private:
    PartitionDictionary const& dictionary_;
    Types::LocalTag const* tag_ = nullptr;
};

} // namespace

Element::Element(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set)
    : attribute_(std::move(attribute)), set_(&set)
{
}

Element::Element(Element const& other) : attribute_(other.attribute_), set_(other.set_) {}

Element::Element(Element const& other, MetadataSet& set) : attribute_(other.attribute_), set_(&set) {}

Element::~Element() {}

Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& Element::metaAttribute() const
{
    return attribute_;
}

MetadataSet& Element::metadataSet() const
{
    return *set_;
}

void Element::serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, int lengthSize) const
{
    if (empty())
        return;
    KAVREL_ASSERT(lengthSize == 1 || lengthSize == 2 || lengthSize == 4,
                  "Lenght of local elements differs from 1, 2, 4.");

    TagOfAttribute tagVisitor(dictionary);
    attribute_->accept(tagVisitor);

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
    tagVisitor.copyTo(header);
    for (int i = 0; i < lengthSize; ++i)
        header[2 + i] = static_cast<unsigned char>(length >> (8 * (lengthSize - 1 - i)));
    sink.write(header, 2 + lengthSize);
    serializeValue(sink);
}

} // namespace Metadata
} // namespace Kavrel
