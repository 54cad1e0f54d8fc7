#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/NullEssenceProvider.h>

namespace Kavrel
{
namespace GenericContainer
{

EditUnit::EditUnit() : valid(false), duration(0, 1), counter(0), temporalOffset(0), indexFlags(0x80) {}

EditUnit::~EditUnit() {}

// The destructors of the interfaces live here so that their type information
// is the library's one: the engine finds a null essence provider by a cross
// cast and the clip wrapper tells items apart by the tag classes' types.
NullEssenceProvider::~NullEssenceProvider() {}

EssenceAnalyzer::~EssenceAnalyzer() {}

KLV::Key EssenceAnalyzer::proposeKey(KLV::Key const& key)
{
    return key;
}

void EssenceAnalyzer::customizeDescriptor(Metadata::Structural::FileDescriptor&) {}

void EssenceAnalyzer::setDuration(Templates::Rational<int> const&) {}

Templates::Rational<int> EssenceAnalyzer::getDuration() const
{
    return Templates::Rational<int>(-1, 1);
}

void EssenceAnalyzer::setPreChargeDuration(Templates::Rational<int> const&) {}

Templates::Rational<int> EssenceAnalyzer::getPreChargeDuration() const
{
    return Templates::Rational<int>(0, 1);
}

std::uint8_t EssenceAnalyzer::essenceElementCount(std::uint8_t count)
{
    return count;
}

SystemAnalyzer::~SystemAnalyzer() {}

EssenceAnalyzer::EssenceAnalyzerType SystemAnalyzer::essenceAnalyzerType()
{
    return SYSTEM_ITEM;
}

CompoundAnalyzer::~CompoundAnalyzer() {}

EssenceAnalyzer::EssenceAnalyzerType CompoundAnalyzer::essenceAnalyzerType()
{
    return COMPOUND_ITEM;
}

PictureAnalyzer::~PictureAnalyzer() {}

EssenceAnalyzer::EssenceAnalyzerType PictureAnalyzer::essenceAnalyzerType()
{
    return PICTURE_ITEM;
}

SoundAnalyzer::~SoundAnalyzer() {}

EssenceAnalyzer::EssenceAnalyzerType SoundAnalyzer::essenceAnalyzerType()
{
    return SOUND_ITEM;
}

DataAnalyzer::~DataAnalyzer() {}

EssenceAnalyzer::EssenceAnalyzerType DataAnalyzer::essenceAnalyzerType()
{
    return DATA_ITEM;
}

} // namespace GenericContainer
} // namespace Kavrel
