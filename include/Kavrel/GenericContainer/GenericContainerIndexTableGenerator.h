#ifndef KAVREL_GENERICCONTAINER_GENERICCONTAINERINDEXTABLEGENERATOR_H
#define KAVREL_GENERICCONTAINER_GENERICCONTAINERINDEXTABLEGENERATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>

namespace Kavrel
{
namespace IndexTables
{
class IndexEntry;
}

namespace GenericContainer
{

class IndexSegmentInfo;

/// An index table generator that the wrapping engine also feeds: the layout
/// of a content package once, then per content package one index entry
/// (with slice offsets and position-table values as the segments want them)
/// and the number of content packages written. The interface holds no data.
class KAVREL_API GenericContainerIndexTableGenerator : public MXFIO::IndexTableGenerator
{
public:
    ~GenericContainerIndexTableGenerator() override;

    /// The layout of one content package; given once, before the first
    /// segment is started.
    virtual void setupIndexSegments(IndexSegmentInfo const& info) = 0;
    /// contentPackages content packages, of bytes bytes in all, have been
    /// written so far.
    virtual void currentContentInfo(unsigned long long contentPackages, unsigned long long bytes) = 0;
    /// The position-table values and slice offsets each index entry carries.
    virtual unsigned char posTableCount() const = 0;
    virtual unsigned char sliceCount() const = 0;
    /// The index entry of the next content package; the generator keeps a
    /// copy.
    virtual void writeIndexEntry(IndexTables::IndexEntry const& entry) = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
