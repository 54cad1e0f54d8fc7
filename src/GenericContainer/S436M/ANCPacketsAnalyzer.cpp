/*
 * Specialises S436MBaseAnalyzer for ancillary packets: the base class reads and counts the
 * elements, while the overrides here supply the label, element type and descriptor that mark the
 * track as ANC.
 */
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/S436M/ANCPacketsAnalyzer.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>

namespace Kavrel
{
namespace GenericContainer
{
namespace S436M
{

namespace
{

// Byte 13, 0x0E, is what separates this from the VBI label's 0x0D. RP224UniversalLabels masks out
// byte 7, so the 0x09 here still matches its row written with 07.
unsigned char const ANC_UNIVERSAL_LABEL_BUFFER[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x09,
                                                      0x0D, 0x01, 0x03, 0x01, 0x02, 0x0E, 0x00, 0x00};

} // namespace

ANCPacketsAnalyzer::ANCPacketsAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source,
                                 Templates::Rational<int> editRate)
    : S436MBaseAnalyzer(std::unique_ptr<DataIO::SliceReader>(new DataIO::SliceReader(source)), editRate)
{
}

ANCPacketsAnalyzer::~ANCPacketsAnalyzer() = default;

Types::UniversalLabel ANCPacketsAnalyzer::universalLabel() const
{
    return Types::UniversalLabel(ANC_UNIVERSAL_LABEL_BUFFER);
}

std::uint8_t ANCPacketsAnalyzer::essenceElementType() const
{
    return 2;
}

// Called from the collector's createDescriptors(), which asserts a non-null result and then fills
// in sample rate, container label and linked track.
Metadata::Structural::FileDescriptor* ANCPacketsAnalyzer::createMetadataSet(Metadata::PartitionMetadata& metadata)
{
    return Metadata::Structural::createMetadataSet<Metadata::Structural::ANCPacketsDescriptor>(
        metadata, Metadata::Structural::StructuralMetadataKeys::ancPacketsDescriptor());
}

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel
