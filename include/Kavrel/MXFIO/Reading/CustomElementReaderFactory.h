#ifndef KAVREL_MXFIO_READING_CUSTOMELEMENTREADERFACTORY_H
#define KAVREL_MXFIO_READING_CUSTOMELEMENTREADERFACTORY_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class FileDescriptor;
}
} // namespace Metadata

namespace MXFIO
{

class ContentStorageReader;
class ElementReader;

/// The client's replacement for the library's element readers, offered by
/// its ContentStorageProfile: asked first whenever an element reader is
/// made.
class KAVREL_API CustomElementReaderFactory
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~CustomElementReaderFactory() {}
    /// A reader for the element of trackNumber, which the caller then owns;
    /// null declines, and the library builds its own. Start and length are
    /// in edit units of clipEditRate (length -1: unknown); descriptor is null
    /// when none was found; reader is the content-storage reader to read
    /// through.
    virtual std::unique_ptr<ElementReader>
    createElementReader(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                        Templates::Rational<int> const& containerEditRate,
                        Templates::Rational<int> const& clipEditRate, long long start, long long length,
                        Metadata::Structural::FileDescriptor* descriptor, ContentStorageReader& reader,
                        long long origin) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
