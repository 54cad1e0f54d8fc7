#ifndef KAVREL_METADATA_VISITORS_NONCONSTMETADATASETVISITOR_H
#define KAVREL_METADATA_VISITORS_NONCONSTMETADATASETVISITOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;

namespace Visitors
{

/// What MetadataSet::accept (non-const) calls: one visit for a set of any
/// class, which the visitor may change. See MetadataSetVisitor.
class KAVREL_API NonConstMetadataSetVisitor
{
public:
    virtual ~NonConstMetadataSetVisitor();
    virtual void visit(MetadataSet& set) = 0;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
