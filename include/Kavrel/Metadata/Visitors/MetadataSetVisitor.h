#ifndef KAVREL_METADATA_VISITORS_METADATASETVISITOR_H
#define KAVREL_METADATA_VISITORS_METADATASETVISITOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;

namespace Visitors
{

/// What MetadataSet::accept (const) calls: one visit for a set of any class.
/// Structural::Visitors::MetadataSetVisitor adds one visit per structural
/// class; a plain set, or a structural set given a visitor of this class
/// only, reaches visit(MetadataSet const&).
class KAVREL_API MetadataSetVisitor
{
public:
    virtual ~MetadataSetVisitor();
    virtual void visit(MetadataSet const& set) = 0;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
