#ifndef KAVREL_GENERICCONTAINER_NULLESSENCEPROVIDER_H
#define KAVREL_GENERICCONTAINER_NULLESSENCEPROVIDER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace GenericContainer
{

struct EditUnit;

/// A second interface an analyzer may derive from when its element can be
/// filled with empty essence once it has run dry. The engine finds it by a
/// cross cast from the analyzer at run time.
class KAVREL_API NullEssenceProvider
{
public:
    virtual ~NullEssenceProvider();

    /// Appends the element's idea of empty essence to editUnit's data; the
    /// engine sets the duration and the valid flag itself.
    virtual void nullEditUnit(EditUnit& editUnit) = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
