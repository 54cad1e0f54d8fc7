/*
 * Builds the metadata of an OP-Atom file and keeps its operational pattern label in step with the
 * material package. The constructor checks the texts, creates the state held in Impl and gives the
 * preface the label without qualifier bits. createMaterialPackage() and topLevelFilePackage() then
 * supply the packages, and update() has to follow them: it refreshes the proxy, raises the
 * qualifier bits from the essence tracks it finds, and hands the label to the preface again.
 */
#include <Kavrel/OPBuilders/OPAtomBuilder.h>

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include "OPBuilders/BasicOPBuilder_impl.h"
#include "OPBuilders/MaterialPackageProxy_impl.h"

#include "Exceptions/Raise.h"

#include <list>
#include <memory>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

namespace
{

// Byte 13 is 00 here, so a material package with one essence track of one clip keeps the label
// exactly as written.
wchar_t const OPATOM_UL[] = L"06.0E.2B.34.04.01.01.02.0D.01.02.01.10.00.00.00";

/// Byte 13 of the OP-Atom label: the qualifier.
unsigned int const QUALIFIER_BYTE = 13;
/// An essence track of the material package holds more than one clip.
unsigned char const QUALIFIER_MULTIPLE_CLIPS = 0x01;
/// The material package has two or more essence tracks.
unsigned char const QUALIFIER_MULTIPLE_TRACKS = 0x02;

} // namespace

class OPAtomBuilder::Impl : public BasicOPBuilder_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
         wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
         Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
         WrappingContext const& context)
        : BasicOPBuilder_impl(dictionary, companyName, productName, versionString, productUID, productVersion,
                              timestamp, false, false, context),
          opAtomLabel_(OPATOM_UL, Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
    {
        // The base constructor runs before opAtomLabel_ exists and cannot reach this class's
        // override, so the label is handed over here.
        preface_->operationalPattern(operationalPattern());
    }

    Types::UniversalLabel* operationalPattern() override { return &opAtomLabel_; }

    /// Raises the qualifier bits from the material package's essence tracks.
    void updateOP();

    // Empty until createMaterialPackage(). The builder keeps ownership, so the pointer given to
    // the caller is not the caller's to delete.
    std::unique_ptr<MaterialPackageProxy_impl> proxy_;
    Types::UniversalLabel opAtomLabel_;
};

// Uses the primary package if it is a material package, otherwise the first material package in
// the content storage. The bits are ORed in and not cleared again, so a bit raised by one update()
// is still set in the next. Two tracks, one of them with two clips, turn byte 13 from 0x00 into
// 0x01 and then 0x03.
void OPAtomBuilder::Impl::updateOP()
{
    St::Preface* preface = St::findPreface(*metadata_);
    // The cast yields null both for a file package and for a missing primary package, and either
    // case leads to the search below.
    St::MaterialPackage* materialPackage = dynamic_cast<St::MaterialPackage*>(preface->primaryPackage());
    // The file package is usually the PrimaryPackage of an OP-Atom file.
    if (materialPackage == nullptr)
    {
        if (St::ContentStorage* storage = preface->contentStorage())
        {
            for (unsigned int index = 0; index < storage->packagesCount() && materialPackage == nullptr; ++index)
                materialPackage = dynamic_cast<St::MaterialPackage*>(storage->package(index));
        }
    }
    // The bits can only be derived from a material package, so update() needs one in the metadata,
    // wherever it came from.
    KAVREL_ASSERT(materialPackage != nullptr, "materialPackage != 0");

    std::list<St::TimelineTrack*> tracks;
    St::getAllEssenceTracks(*materialPackage, tracks);
    // One track with several clips settles the first bit, hence the break. The number of tracks is
    // tested separately because the two bits are independent.
    for (St::TimelineTrack const* track : tracks)
    {
        if (track->sequence()->structuralComponentsCount() > 1)
        {
            opAtomLabel_[QUALIFIER_BYTE] |= QUALIFIER_MULTIPLE_CLIPS;
            break;
        }
    }
    if (tracks.size() >= 2)
        opAtomLabel_[QUALIFIER_BYTE] |= QUALIFIER_MULTIPLE_TRACKS;
}

// ------------------------------------------------------------ OPAtomBuilder

namespace
{

/// The texts are checked before anything is made.
OPAtomBuilder::Impl* checkedImpl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                                 wchar_t const* companyName, wchar_t const* productName,
                                 wchar_t const* versionString, Types::UUID const& productUID,
                                 Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                                 WrappingContext const& context)
{
    BasicOPBuilder_impl::checkTexts(companyName, productName, versionString, __FILE__, __LINE__);
    return new OPAtomBuilder::Impl(dictionary, companyName, productName, versionString, productUID, productVersion,
                                   timestamp, context);
}

} // namespace

OPAtomBuilder::OPAtomBuilder(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
                             wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
                             Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                             WrappingContext const& context)
    : impl_(checkedImpl(dictionary, companyName, productName, versionString, productUID, productVersion, timestamp,
                        context))
{
}

OPAtomBuilder::~OPAtomBuilder() = default;

// Works once per builder: a second call fails the assertion instead of replacing a proxy whose
// pointer the caller may still hold.
MaterialPackageProxy* OPAtomBuilder::createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                           Templates::Rational<int> const& editRate)
{
    KAVREL_ASSERT(impl_->proxy_.get() == nullptr, "proxy_.get () == 0");
    // OP-Atom numbers the timecode track 0, so the essence tracks count from 1.
    impl_->proxy_.reset(new MaterialPackageProxy_impl(impl_->proxyBase(), &impl_->timestamp_, startTimecode,
                                                      editRate, 0, 0, nullptr));
    return impl_->proxy_.get();
}

// With a file package as primary package, updateOP() has to look for the material package in the
// content storage.
void OPAtomBuilder::topLevelFilePackage(Metadata::Structural::SourcePackage const& package)
{
    impl_->preface_->primaryPackage(&package);
}

void OPAtomBuilder::update()
{
    // The proxy is optional, but it has to be updated first so that updateOP() reads the tracks as
    // the proxy leaves them.
    if (impl_->proxy_.get() != nullptr)
        impl_->proxy_->update();
    impl_->updateOP();
    // The constructor handed over the label before any bit was raised, so the preface is given the
    // current one now.
    impl_->preface_->operationalPattern(impl_->operationalPattern());
    impl_->writeEssenceContainers();
}

// The operational pattern in this metadata reflects the tracks only after update() has run.
Templates::SharedPtr<Metadata::PartitionMetadata> OPAtomBuilder::metadata() const
{
    return impl_->metadata_;
}

} // namespace OPBuilders
} // namespace Kavrel
