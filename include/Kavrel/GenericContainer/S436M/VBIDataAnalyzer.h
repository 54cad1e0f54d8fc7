#ifndef KAVREL_GENERICCONTAINER_S436M_VBIDATAANALYZER_H
#define KAVREL_GENERICCONTAINER_S436M_VBIDATAANALYZER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/S436M/S436MBaseAnalyzer.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace DataIO
{
class SliceSource;
} // namespace DataIO

namespace GenericContainer
{
namespace S436M
{

/// The analyzer of SMPTE 436M VBI line data: element type 1, label
/// 06.0E.2B.34.04.01.01.09.0D.01.03.01.02.0D.00.00, and a VBI data
/// descriptor. Reads the elements from its own reader over a share of the
/// client's source.
class KAVREL_API VBIDataAnalyzer : public S436MBaseAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    VBIDataAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source, Templates::Rational<int> editRate);
    ~VBIDataAnalyzer() override;

    Types::UniversalLabel universalLabel() const override;
    /// 1.
    std::uint8_t essenceElementType() const override;
    /// A new Metadata::Structural::VBIDataDescriptor in metadata.
    Metadata::Structural::FileDescriptor* createMetadataSet(Metadata::PartitionMetadata& metadata) override;
};

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel

#endif
