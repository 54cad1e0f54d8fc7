/*
 * Specialises S436MBaseAnalyzer for VBI lines; parsing, edit unit timing and position counting
 * stay in the base class, and only the track's identity is decided here.
 */
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/S436M/VBIDataAnalyzer.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>

namespace Kavrel
{
namespace GenericContainer
{
namespace S436M
{

namespace
{

// Byte 13, 0x0D, selects the VBI row in RP224UniversalLabels, which yields kind 15 with wrap 0;
// bytes 14 and 15 are masked out there and do not affect the match.
unsigned char const VBI_UNIVERSAL_LABEL_BUFFER[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x09,
                                                      0x0D, 0x01, 0x03, 0x01, 0x02, 0x0D, 0x00, 0x00};

} // namespace

// The base constructor asserts a non-null reader and takes ownership of the one created here.
VBIDataAnalyzer::VBIDataAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source,
                                 Templates::Rational<int> editRate)
    : S436MBaseAnalyzer(std::unique_ptr<DataIO::SliceReader>(new DataIO::SliceReader(source)), editRate)
{
}

VBIDataAnalyzer::~VBIDataAnalyzer() = default;

Types::UniversalLabel VBIDataAnalyzer::universalLabel() const
{
    return Types::UniversalLabel(VBI_UNIVERSAL_LABEL_BUFFER);
}

std::uint8_t VBIDataAnalyzer::essenceElementType() const
{
    return 1;
}

Metadata::Structural::FileDescriptor* VBIDataAnalyzer::createMetadataSet(Metadata::PartitionMetadata& metadata)
{
    return Metadata::Structural::createMetadataSet<Metadata::Structural::VBIDataDescriptor>(
        metadata, Metadata::Structural::StructuralMetadataKeys::vbiDataDescriptor());
}

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel
