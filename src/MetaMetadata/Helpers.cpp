/*
 * Finds the meta-element behind an attribute whose concrete kind the caller doesn't know.
 */
#include <Kavrel/MetaMetadata/Helpers.h>

#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Helpers
{

namespace
{

// Receives the concrete type through accept and keeps the address of its element. The element is
// borrowed, not copied.
class ElementOfAttribute : public AbstractMetaAttributeVisitor
{
public:
    ElementOfAttribute() : element_(nullptr) {}

    void visit(MetaAttribute const& attribute) override { element_ = &attribute.metaElement(); }
    void visit(MisplacedAttribute const& attribute) override { element_ = &attribute.metaElement(); }
    // An unknown attribute yields null, the same result as a null attribute, so callers can't tell
    // the two apart.
    void visit(UnknownAttribute const&) override { element_ = nullptr; }

    MetaElement const* element_;
};

} // namespace

MetaElement const* abstractMetaAttributeToMetaElement(Templates::SharedPtr<AbstractMetaAttribute const> attribute)
{
    if (attribute.get() == nullptr)
        return nullptr;
    ElementOfAttribute visitor;
    attribute->accept(visitor);
    return visitor.element_;
}

} // namespace Helpers
} // namespace MetaMetadata
} // namespace Kavrel
