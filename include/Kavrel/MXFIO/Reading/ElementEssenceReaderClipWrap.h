#ifndef KAVREL_MXFIO_READING_ELEMENTESSENCEREADERCLIPWRAP_H
#define KAVREL_MXFIO_READING_ELEMENTESSENCEREADERCLIPWRAP_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace MXFIO
{

/// The element reader of a clip-wrapped container without index: hands out
/// the whole clip packet once per seek, telling how many of its edit units
/// lie before and after the requested clip.
class KAVREL_API ElementEssenceReaderClipWrap : public BaseElementEssenceReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ElementEssenceReaderClipWrap(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                                 Templates::Rational<int> const& containerEditRate,
                                 Templates::Rational<long long> const& startSeconds,
                                 Templates::Rational<long long> const& durationSeconds,
                                 Metadata::Structural::FileDescriptor* descriptor, Seeker& seeker,
                                 ContentStorageReader& contentStorageReader,
                                 DataIO::RandomAccessDataSource& dataSource, long long origin);
    ~ElementEssenceReaderClipWrap() override;

    /// The clip packet once; nothing afterwards until a seek.
    /// editUnitsAfter is 0 when the packet ends before the clip does.
    void nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit) override;
    bool seek(long long position) override;
    bool seekToRandomAccessPoint(long long position) override;
    bool seekToAbsolutePoint(long long trackEditUnit) override;
    /// The edit units delivered since construction or the last seek, -1
    /// before the packet was delivered.
    long long editUnit() const override;
    /// Does nothing.
    void masterEditRate(Templates::Rational<int> const& rate) override;

private:
    long long deliveredCount_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
