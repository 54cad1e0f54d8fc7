#ifndef KAVREL_METADATA_GETLOCALTAGVISITOR_H
#define KAVREL_METADATA_GETLOCALTAGVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/Types/LocalTag.h>

namespace Kavrel
{
namespace Metadata
{

class PartitionDictionary;

/// The local tag an element is written under: for a MetaAttribute or a
/// MisplacedAttribute the partition dictionary's tag of its meta-element's
/// label (Exceptions::LocalTagNotFound when the primer lacks it), for an
/// UnknownAttribute the tag it was read with. 00.00 until an attribute has
/// been visited. The dictionary is borrowed.
class KAVREL_API GetLocalTagVisitor : public MetaMetadata::AbstractMetaAttributeVisitor
{
public:
    explicit GetLocalTagVisitor(PartitionDictionary const& dictionary);
    ~GetLocalTagVisitor() override;
    void visit(MetaMetadata::MetaAttribute const& attribute) override;
    void visit(MetaMetadata::MisplacedAttribute const& attribute) override;
    void visit(MetaMetadata::UnknownAttribute const& attribute) override;

    Types::LocalTag const& localTag() const;

private:
    PartitionDictionary const& dictionary_;
    Types::LocalTag tag_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
