#ifndef KAVREL_METAMETADATA_LOCALTAGMAP_H
#define KAVREL_METAMETADATA_LOCALTAGMAP_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// Static local tags and the labels they stand for, both ways.
class KAVREL_API LocalTagMap
{
public:
    virtual ~LocalTagMap();
    virtual void add(Types::LocalTag const& tag, Types::UniversalLabel const& label) = 0;
    /// The label of tag, or null.
    virtual Types::UniversalLabel const* find(Types::LocalTag const& tag) const = 0;
    /// The tag of label, or null.
    virtual Types::LocalTag const* find(Types::UniversalLabel const& label) const = 0;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
