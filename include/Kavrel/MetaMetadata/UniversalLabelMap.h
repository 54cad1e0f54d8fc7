#ifndef KAVREL_METAMETADATA_UNIVERSALLABELMAP_H
#define KAVREL_METAMETADATA_UNIVERSALLABELMAP_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <memory>

namespace Kavrel
{
namespace MetaMetadata
{

/// Meta-elements by universal label.
class KAVREL_API UniversalLabelMap
{
public:
    virtual ~UniversalLabelMap();
    /// Takes ownership of element.
    virtual void add(Types::UniversalLabel const& label, std::unique_ptr<MetaElement> element) = 0;
    /// The meta-element of label, or null.
    virtual MetaElement const* findMetaElement(Types::UniversalLabel const& label) const = 0;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
