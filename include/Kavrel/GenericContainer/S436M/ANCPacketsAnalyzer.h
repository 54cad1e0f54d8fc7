#ifndef KAVREL_GENERICCONTAINER_S436M_ANCPACKETSANALYZER_H
#define KAVREL_GENERICCONTAINER_S436M_ANCPACKETSANALYZER_H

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

/// The analyzer of SMPTE 436M ANC packets: element type 2, label
/// 06.0E.2B.34.04.01.01.09.0D.01.03.01.02.0E.00.00, and an ANC packets
/// descriptor. Reads the elements from its own reader over a share of the
/// client's source.
class KAVREL_API ANCPacketsAnalyzer : public S436MBaseAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ANCPacketsAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source, Templates::Rational<int> editRate);
    ~ANCPacketsAnalyzer() override;

    Types::UniversalLabel universalLabel() const override;
    /// 2.
    std::uint8_t essenceElementType() const override;
    /// A new Metadata::Structural::ANCPacketsDescriptor in metadata.
    Metadata::Structural::FileDescriptor* createMetadataSet(Metadata::PartitionMetadata& metadata) override;
};

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel

#endif
