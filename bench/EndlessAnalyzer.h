/*
 * Feeds the benchmarks essence without reading or parsing anything. The constructor fills one
 * block, and each nextEditUnit call makes a new Slice over that block, so the work per unit does
 * not include producing essence bytes. The base class is the template parameter, which lets one
 * body stand in for picture and sound analyzers alike. The remaining overrides return fixed
 * answers or values given at construction, and the setters have no effect.
 */
#ifndef KAVREL_BENCH_ENDLESSANALYZER_H
#define KAVREL_BENCH_ENDLESSANALYZER_H

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstring>
#include <memory>

namespace Bench
{

/// An analyzer at 25/1 that hands out the same block as every edit unit,
/// for ever, asking for the given KAG; CBE of the block's size when cbe.
template <class Tag>
class Endless : public Tag
{
public:
    Endless(unsigned int size, unsigned int kag, bool cbe = false, unsigned char item = 0x15,
            unsigned char type = 0x01)
        : holder_(Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(size)), kag_(kag), cbe_(cbe),
          item_(item), type_(type)
    {
        // Nothing in this class writes the block after this, so all units show the same bytes.
        std::memset(holder_.block()->buffer(), 0x5a, size);
    }
    // The requested rate is ignored: editRate() stays at 25, matching the fixed duration in
    // nextEditUnit.
    void editRate(Kavrel::Templates::Rational<int> const&) override {}
    void maximumToSkip(std::uint64_t) override {}
    std::uint64_t maximumToSkip() const override { return 0; }
    bool preload() override { return true; }
    bool setMetadata(Kavrel::Metadata::PartitionMetadata&, Kavrel::Metadata::Structural::SourcePackage*,
                     std::uint32_t, std::uint32_t) override
    {
        return true;
    }
    bool nextEditUnit(Kavrel::GenericContainer::EditUnit& unit) override
    {
        // The slice is appended, so whatever unit.data already holds stays in front of it.
        unit.data.push_back(std::unique_ptr<Kavrel::DataIO::Slice>(
            new Kavrel::DataIO::Slice(holder_.block(), 0, holder_.block()->size())));
        // The inverse of editRate(): 25 units add up to one second. Change both together.
        unit.duration = Kavrel::Templates::Rational<int>(1, 25);
        unit.valid = true;
        return true;
    }
    bool finalize() override { return true; }
    Kavrel::Types::UniversalLabel universalLabel() const override
    {
        static unsigned char const zero[16] = {};
        return Kavrel::Types::UniversalLabel(zero);
    }
    bool isCBE() const override { return cbe_; }
    // For a 5,760-byte block this gives 5760 with cbe set and 0 without.
    std::uint32_t boundedEditUnitSize() const override { return cbe_ ? size() : 0; }
    bool containsTemporalDependencies() const override { return false; }
    Kavrel::Templates::Rational<int> editRate() const override { return Kavrel::Templates::Rational<int>(25); }
    Kavrel::Utils::TimeCode currentTimeCode() const override { return Kavrel::Utils::TimeCode(); }
    std::uint8_t itemTypeIdentifier() const override { return item_; }
    std::uint8_t essenceElementType() const override { return type_; }
    std::uint32_t requiredKAGSize() const override { return kag_; }
    // The essence never ends, so the caller must limit the number of units.
    bool done() override { return false; }
    void boundedEditUnitSize(int) override {}

    unsigned char const* buffer() const { return holder_.block()->buffer(); }
    unsigned int size() const { return static_cast<unsigned int>(holder_.block()->size()); }

private:
    Kavrel::DataIO::BlockHolder holder_;
    unsigned int kag_;
    bool cbe_;
    unsigned char item_;
    unsigned char type_;
};

} // namespace Bench

#endif
