#ifndef KAVREL_METAMETADATA_STANDARDDICTIONARY_H
#define KAVREL_METAMETADATA_STANDARDDICTIONARY_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// The meta-dictionary of the SMPTE Metadata Registers that ships with the
/// library: every set class that descends from InterchangeObject (structural
/// sets, packages, tracks, sequences and components, every essence
/// descriptor and sub-descriptor, DMS-1 frameworks and sets, the other
/// registered descriptive schemes), each listing its own properties and those
/// of its parents, each property with its value type, its required status as
/// the registers give it (required or optional) and its static local tag
/// where one is registered. A property whose register type the library has
/// no class for is a DataValue, its bytes read and written back unchanged.
/// Set keys are those of local sets with 2-byte tags and 2-byte lengths, as
/// files carry them.
///
/// Built on the first call, once, also when several threads call at once;
/// every call returns the same dictionary. It is shared and must not be
/// changed: a client that needs more or other classes builds a dictionary of
/// its own, or starts from a copy (Dictionary's copy constructor) and adds
/// to that. Never throws once built; the first call throws only what the
/// allocator throws.
KAVREL_API Templates::SharedPtr<Dictionary> standardDictionary();

} // namespace MetaMetadata
} // namespace Kavrel

#endif
