/*
 * Finds an attribute's local tag by double dispatch: known and misplaced attributes are looked up
 * in the partition dictionary by universal label, while an unknown one supplies its own tag.
 */
#include <Kavrel/Metadata/GetLocalTagVisitor.h>

#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/PartitionDictionary.h>

namespace Kavrel
{
namespace Metadata
{

namespace
{
unsigned char const nullTag[2] = {0, 0};
}

// Until the first visit, localTag() yields the tag 0,0.
GetLocalTagVisitor::GetLocalTagVisitor(PartitionDictionary const& dictionary)
    : dictionary_(dictionary), tag_(nullTag)
{
}

GetLocalTagVisitor::~GetLocalTagVisitor() {}

void GetLocalTagVisitor::visit(MetaMetadata::MetaAttribute const& attribute)
{
    tag_ = *dictionary_.find(attribute.metaElement().universalLabel());
}

void GetLocalTagVisitor::visit(MetaMetadata::MisplacedAttribute const& attribute)
{
    tag_ = *dictionary_.find(attribute.metaElement().universalLabel());
}

void GetLocalTagVisitor::visit(MetaMetadata::UnknownAttribute const& attribute)
{
    tag_ = attribute.localTag();
}

Types::LocalTag const& GetLocalTagVisitor::localTag() const
{
    // Refers to the visitor's own member, so a later visit changes what the caller sees.
    return tag_;
}

} // namespace Metadata
} // namespace Kavrel
