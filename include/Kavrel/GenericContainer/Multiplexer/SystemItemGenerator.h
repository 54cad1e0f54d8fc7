#ifndef KAVREL_GENERICCONTAINER_MULTIPLEXER_SYSTEMITEMGENERATOR_H
#define KAVREL_GENERICCONTAINER_MULTIPLEXER_SYSTEMITEMGENERATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/PackageMetadataSetProvider.h>
#include <Kavrel/GenericContainer/TimeCodeProvider.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <cstdint>

namespace Kavrel
{
namespace GenericContainer
{
namespace Multiplexer
{

/// The library's system analyzer: added to a frame multiplexer, it gives
/// every content package a system item of two complete KLV packets, the
/// 77-byte system metadata pack (picture and sound items flagged, the
/// label, the package's time code in the user time stamp and a continuity
/// count from 0, modulo 65536) and a package metadata set whose value a
/// client provider may supply (empty without one: 20 bytes).
///
/// The time codes count on from a start time code, re-based on the edit
/// rate the multiplexer gives (frames per second = the rate rounded up), or
/// come from a client's provider, asked exactly once per content package and
/// never re-based. A start or provider with binary groups (a
/// Utils::TimeCodeExtended, a TimeCodeExtendedProvider) brings them into
/// the stamps. Both providers are shared; the generator never ends a
/// stream (done() is false).
class KAVREL_API SystemItemGenerator : public SystemAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    SystemItemGenerator(Templates::Rational<int> const& editRate, Utils::TimeCode const& start,
                        Types::UniversalLabel const& label);
    SystemItemGenerator(Templates::Rational<int> const& editRate, Utils::TimeCode const& start,
                        Types::UniversalLabel const& label, Templates::SharedPtr<PackageMetadataSetProvider> provider);
    /// An empty timeCodes fails at the first fetch (preload) with
    /// Exceptions::Assertion.
    SystemItemGenerator(Templates::Rational<int> const& editRate, Templates::SharedPtr<TimeCodeProvider> timeCodes,
                        Types::UniversalLabel const& label);
    SystemItemGenerator(Templates::Rational<int> const& editRate, Templates::SharedPtr<TimeCodeProvider> timeCodes,
                        Types::UniversalLabel const& label, Templates::SharedPtr<PackageMetadataSetProvider> provider);
    ~SystemItemGenerator() override;
    SystemItemGenerator(SystemItemGenerator const&) = delete;
    SystemItemGenerator& operator=(SystemItemGenerator const&) = delete;

    /// Takes rate as the edit rate (an edit unit then lasts 1/rate seconds) and
    /// as the pack's content package rate, and re-bases a sequence built from a
    /// start time code on it. Exceptions::Assertion for a zero rate;
    /// Exceptions::InvalidValue when the rounded rate is no time code frame
    /// rate (above 255) or does not admit the current time code (a drop-frame
    /// start at 25); nothing changes then.
    void editRate(Templates::Rational<int> const& rate) override;
    void maximumToSkip(std::uint64_t maximum) override;
    std::uint64_t maximumToSkip() const override;
    /// Fetches the time code of the first content package, once.
    bool preload() override;
    /// Makes no track and no descriptor; true.
    bool setMetadata(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                     std::uint32_t trackNumber, std::uint32_t trackID) override;
    /// Appends the pack and the package metadata set to the record's data,
    /// marks it valid with a duration of one edit unit and the time code it
    /// carries, and counts on. The other fields stay as the caller set them.
    /// Exceptions::InvalidFormat for a payload of 2^24 bytes or more, with
    /// nothing appended, the count unchanged and the time code already
    /// fetched kept for the next call.
    bool nextEditUnit(EditUnit& editUnit) override;
    bool finalize() override;
    Types::UniversalLabel universalLabel() const override;
    bool isCBE() const override;
    /// The value set with boundedEditUnitSize(int) when at least 1, else 97.
    std::uint32_t boundedEditUnitSize() const override;
    bool containsTemporalDependencies() const override;
    Templates::Rational<int> editRate() const override;
    /// The time code last fetched (or the start, before any fetch).
    Utils::TimeCode currentTimeCode() const override;
    /// 4: the item type of the pack's key.
    std::uint8_t itemTypeIdentifier() const override;
    std::uint8_t essenceElementType() const override;
    std::uint32_t requiredKAGSize() const override;
    bool done() override;
    void boundedEditUnitSize(int size) override;
    void setPreChargeDuration(Templates::Rational<int> const& duration) override;
    Templates::Rational<int> getPreChargeDuration() const override;

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel

#endif
