// The analyzer interface's defaults and item tags, the edit-unit record and
// the null essence provider found beside an analyzer.

#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/NullEssenceProvider.h>
#include <Kavrel/KLV/Key.h>

#include "StubAnalyzer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kavrel;
using GenericContainer::EssenceAnalyzer;

namespace
{

// The checks go through a base reference, as a caller that knows only the interface would make
// them. Tag appears in no parameter, so callers must name it explicitly.
template <class Tag>
void expectDefaults()
{
    StubAnalyzer<Tag> stub;
    EssenceAnalyzer& analyzer = stub;
    KLV::Key const key = elementKey();
    EXPECT_TRUE(analyzer.proposeKey(key) == key);
    EXPECT_EQ(Templates::Rational<int>(-1, 1), analyzer.getDuration());
    EXPECT_EQ(Templates::Rational<int>(0, 1), analyzer.getPreChargeDuration());
    // Covers both ends of the 8-bit range, 0 and 255: the default hands the given count back
    // unchanged.
    for (unsigned count : {0u, 1u, 2u, 127u, 255u})
        EXPECT_EQ(count, analyzer.essenceElementCount(static_cast<std::uint8_t>(count)));
    // The setters do nothing by default: the getters still report the defaults.
    analyzer.setDuration(Templates::Rational<int>(10, 1));
    // The values set differ from the defaults of -1/1 and 0/1, so a setter that stored its
    // argument would show in the two checks after it.
    analyzer.setPreChargeDuration(Templates::Rational<int>(2, 25));
    EXPECT_EQ(Templates::Rational<int>(-1, 1), analyzer.getDuration());
    EXPECT_EQ(Templates::Rational<int>(0, 1), analyzer.getPreChargeDuration());
}

} // namespace

TEST(EssenceAnalyzer, OptionalOperationsKeepTheirDefaultsForEveryTag)
{
    expectDefaults<GenericContainer::SystemAnalyzer>();
    expectDefaults<GenericContainer::CompoundAnalyzer>();
    expectDefaults<GenericContainer::PictureAnalyzer>();
    expectDefaults<GenericContainer::SoundAnalyzer>();
    expectDefaults<GenericContainer::DataAnalyzer>();
}

TEST(EssenceAnalyzer, EachTagFixesItsItemType)
{
    // The order matters: position i is compared both with expected[i] and with the number i, so a
    // new kind must take the same place in both arrays and in the enumeration.
    std::unique_ptr<EssenceAnalyzer> analyzers[] = {
        std::unique_ptr<EssenceAnalyzer>(new StubAnalyzer<GenericContainer::SystemAnalyzer>),
        std::unique_ptr<EssenceAnalyzer>(new StubAnalyzer<GenericContainer::CompoundAnalyzer>),
        std::unique_ptr<EssenceAnalyzer>(new StubAnalyzer<GenericContainer::PictureAnalyzer>),
        std::unique_ptr<EssenceAnalyzer>(new StubAnalyzer<GenericContainer::SoundAnalyzer>),
        std::unique_ptr<EssenceAnalyzer>(new StubAnalyzer<GenericContainer::DataAnalyzer>),
    };
    EssenceAnalyzer::EssenceAnalyzerType const expected[] = {
        EssenceAnalyzer::SYSTEM_ITEM, EssenceAnalyzer::COMPOUND_ITEM, EssenceAnalyzer::PICTURE_ITEM,
        EssenceAnalyzer::SOUND_ITEM, EssenceAnalyzer::DATA_ITEM};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i], analyzers[i]->essenceAnalyzerType());
        // Pins the enumerators' numbers, from 0 for the system item to 4 for the data item, so
        // reordering the enumeration fails even if the names still match.
        EXPECT_EQ(i, static_cast<int>(analyzers[i]->essenceAnalyzerType()));
    }
    // The clip wrapper tells the kind by run-time type instead.
    EXPECT_NE(nullptr, dynamic_cast<GenericContainer::SoundAnalyzer*>(analyzers[3].get()));
    // The cast to a sibling tag gives null, so the tag types can be told apart without asking
    // essenceAnalyzerType().
    EXPECT_EQ(nullptr, dynamic_cast<GenericContainer::PictureAnalyzer*>(analyzers[3].get()));
}

namespace
{

// Joins an analyzer and a provider in one object, two bases that do not derive from each other. It
// leaves the edit unit untouched and counts calls, so the test can tell which object was reached.
class SilentSound : public StubAnalyzer<GenericContainer::SoundAnalyzer>, public GenericContainer::NullEssenceProvider
{
public:
    void nullEditUnit(GenericContainer::EditUnit&) override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(EssenceAnalyzer, NullEssenceProviderIsFoundByCrossCast)
{
    SilentSound silent;
    StubAnalyzer<GenericContainer::SoundAnalyzer> plain;
    EssenceAnalyzer* withProvider = &silent;
    EssenceAnalyzer* without = &plain;
    // Only dynamic_cast can go sideways from one base to the other, because the link exists in the
    // run-time type alone. For an object without the second base, such as plain, the result is
    // null, so a caller must test it before use.
    GenericContainer::NullEssenceProvider* provider = dynamic_cast<GenericContainer::NullEssenceProvider*>(withProvider);
    ASSERT_NE(nullptr, provider);
    GenericContainer::EditUnit unit;
    provider->nullEditUnit(unit);
    // The count proves that the cast pointer leads to the same object and that the virtual call
    // lands in its override.
    EXPECT_EQ(1, silent.calls);
    EXPECT_EQ(nullptr, dynamic_cast<GenericContainer::NullEssenceProvider*>(without));
}

TEST(EditUnit, NewRecordHoldsTheDefaults)
{
    GenericContainer::EditUnit unit;
    EXPECT_FALSE(unit.valid);
    EXPECT_TRUE(unit.data.empty());
    EXPECT_EQ(0u, unit.data.data_size());
    EXPECT_EQ(Templates::Rational<int>(0, 1), unit.duration);
    EXPECT_EQ(0u, unit.counter);
    EXPECT_FALSE(unit.timeCode.isDefined());
    EXPECT_EQ(0, unit.temporalOffset);
    // The flags start at 0x80 and not at zero, so a record merely cleared to zero bytes is not
    // equal to a new one.
    EXPECT_EQ(0x80, unit.indexFlags);
}
