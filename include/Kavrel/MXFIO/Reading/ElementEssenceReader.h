#ifndef KAVREL_MXFIO_READING_ELEMENTESSENCEREADER_H
#define KAVREL_MXFIO_READING_ELEMENTESSENCEREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace MXFIO
{

/// The element reader of a frame-wrapped container: one packet of the
/// element per content package. Built positioned at the clip's start (it
/// seeks the content-storage reader there at once).
class KAVREL_API ElementEssenceReader : public BaseElementEssenceReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ElementEssenceReader(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                         Templates::Rational<int> const& containerEditRate,
                         Templates::Rational<long long> const& startSeconds,
                         Templates::Rational<long long> const& durationSeconds,
                         Metadata::Structural::FileDescriptor* descriptor, Seeker& seeker,
                         ContentStorageReader& contentStorageReader, DataIO::RandomAccessDataSource& dataSource,
                         long long origin);
    ~ElementEssenceReader() override;

    /// Nothing delivered at the end of the clip or when the content package
    /// cannot be reached. Exceptions::Assertion when the content-storage
    /// reader's counter contradicts its element index.
    void nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit) override;
    /// Does nothing: one content package is one output edit unit.
    void masterEditRate(Templates::Rational<int> const& rate) override;

protected:
    /// Forgets where this track's reading stood: a seek moves it.
    bool contentPackageSeek(long long contentPackage) override;

private:
    long long currentContentPackageEditUnit() const;
    void setEditUnitFlags(EditUnit& editUnit);

    // Where the content-storage reader stood after this track's last
    // element, and the content package that comes next from there; -1 when
    // not known (before the first element, after a seek).
    ContentStorageReader::Place resumePlace_;
    long long resumeContentPackage_ = -1;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
