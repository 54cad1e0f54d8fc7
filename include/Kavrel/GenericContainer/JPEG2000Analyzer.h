#ifndef KAVREL_GENERICCONTAINER_JPEG2000ANALYZER_H
#define KAVREL_GENERICCONTAINER_JPEG2000ANALYZER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <string>
#include <vector>

namespace Kavrel
{
namespace GenericContainer
{

/// JPEG 2000 codestreams, one a picture and in the order given, as the
/// picture element of a generic container (SMPTE 422M), frame wrapped or
/// clip wrapped: the analyzer a client hands to a Multiplexer::Mux or a
/// ClipWrapper::Wrapper for a sequence of .j2k/.j2c files.
///
/// preload() reads the main header of the first codestream with the
/// library's codestream header parser; the picture descriptor (CDCI when the
/// colour components are sub-sampled or there is one component, RGBA for
/// three or more full components) and its JPEG 2000
/// sub-descriptor are filled from its SIZ, COD and QCD. Every later
/// codestream is parsed the same way as it is delivered and must have the
/// same SIZ (grid, tiles and components).
///
/// Opens one file at a time, when its picture is due, and hands its bytes
/// on as the file's own slices. preload() gives false for an empty list or
/// a first file that is no codestream; a file that cannot be opened is
/// Exceptions::IOError, a later codestream of other dimensions
/// Exceptions::InvalidFormat naming the file, a broken marker segment the
/// parser's Exceptions::InvalidFormat or NotEnoughData. One thread at a time.
class KAVREL_API JPEG2000Analyzer : public PictureAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum Wrapping
    {
        /// One element per picture (essence-container label
        /// 06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.01.00).
        WRAPPING_FRAME = 0,
        /// The pictures as one element (...02.0c.02.00).
        WRAPPING_CLIP = 1
    };

    /// Reads nothing yet.
    JPEG2000Analyzer(std::vector<std::wstring> const& codestreamPaths, Wrapping wrapping);
    ~JPEG2000Analyzer() override;
    JPEG2000Analyzer(JPEG2000Analyzer const&) = delete;
    JPEG2000Analyzer& operator=(JPEG2000Analyzer const&) = delete;

    void editRate(Templates::Rational<int> const& rate) override;
    void maximumToSkip(std::uint64_t maximum) override;
    std::uint64_t maximumToSkip() const override;
    bool preload() override;
    bool setMetadata(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                     std::uint32_t trackNumber, std::uint32_t trackID) override;
    bool nextEditUnit(EditUnit& editUnit) override;
    bool finalize() override;
    Types::UniversalLabel universalLabel() const override;
    bool isCBE() const override;
    std::uint32_t boundedEditUnitSize() const override;
    bool containsTemporalDependencies() const override;
    Templates::Rational<int> editRate() const override;
    Utils::TimeCode currentTimeCode() const override;
    std::uint8_t itemTypeIdentifier() const override;
    std::uint8_t essenceElementType() const override;
    std::uint32_t requiredKAGSize() const override;
    bool done() override;
    void boundedEditUnitSize(int size) override;
    /// One edit unit of the container's rate per codestream.
    Templates::Rational<int> getDuration() const override;

    /// The picture's size on the reference grid (Xsiz − XOsiz, Ysiz − YOsiz)
    /// and its components; 0 before preload.
    unsigned int width() const;
    unsigned int height() const;
    unsigned int componentCount() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
