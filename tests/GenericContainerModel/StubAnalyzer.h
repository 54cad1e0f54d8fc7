// An element key, and a client analyzer that overrides only what its base
// leaves pure, with answers a test can change, for each item tag class.

#ifndef KAVREL_TESTS_GENERICCONTAINERMODEL_STUBANALYZER_H
#define KAVREL_TESTS_GENERICCONTAINERMODEL_STUBANALYZER_H

#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>

#include <Kavrel/KLV/Key.h>

#include <cstdint>

/// A picture element key (item type 15h, one element, element type 05h)
/// whose last byte, the element number, is last.
inline Kavrel::KLV::Key elementKey(unsigned char last = 0x01)
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                               0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
    bytes[15] = last;
    return Kavrel::KLV::Key(bytes);
}

template <class Tag>
class StubAnalyzer : public Tag
{
public:
    void editRate(Kavrel::Templates::Rational<int> const& rate) override { rate_ = rate; }
    void maximumToSkip(std::uint64_t maximum) override { maximum_ = maximum; }
    std::uint64_t maximumToSkip() const override { return maximum_; }
    bool preload() override { return true; }
    bool setMetadata(Kavrel::Metadata::PartitionMetadata&, Kavrel::Metadata::Structural::SourcePackage*,
                     std::uint32_t, std::uint32_t) override
    {
        return true;
    }
    bool nextEditUnit(Kavrel::GenericContainer::EditUnit& editUnit) override { return editUnit.valid; }
    bool finalize() override { return true; }
    Kavrel::Types::UniversalLabel universalLabel() const override
    {
        static unsigned char const zero[16] = {};
        return Kavrel::Types::UniversalLabel(zero);
    }
    bool isCBE() const override { return cbe; }
    std::uint32_t boundedEditUnitSize() const override { return bounded; }
    bool containsTemporalDependencies() const override { return temporal; }
    Kavrel::Templates::Rational<int> editRate() const override { return rate_; }
    Kavrel::Utils::TimeCode currentTimeCode() const override { return Kavrel::Utils::TimeCode(); }
    std::uint8_t itemTypeIdentifier() const override { return 0x15; }
    std::uint8_t essenceElementType() const override { return 0x01; }
    std::uint32_t requiredKAGSize() const override { return 1; }
    bool done() override { return true; }
    void boundedEditUnitSize(int size) override { bounded = static_cast<std::uint32_t>(size); }

    bool cbe = false;
    std::uint32_t bounded = 0;
    bool temporal = false;

private:
    Kavrel::Templates::Rational<int> rate_{25, 1};
    std::uint64_t maximum_ = 0;
};

#endif
