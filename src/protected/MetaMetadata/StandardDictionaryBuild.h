#ifndef KAVREL_PROTECTED_METAMETADATA_STANDARDDICTIONARYBUILD_H
#define KAVREL_PROTECTED_METAMETADATA_STANDARDDICTIONARYBUILD_H

#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// A new dictionary from the standard table, each call another: what
/// standardDictionary() builds once. For measuring the build.
Templates::SharedPtr<Dictionary> buildStandardDictionary();

} // namespace MetaMetadata
} // namespace Kavrel

#endif
