/*
 * Builds metadata whose operational pattern label is worked out from the packages and tracks that
 * exist, not fixed beforehand. The public class forwards to Impl, which owns the material package
 * proxies and keeps the label in opState_. Creating a second package raises the label's package
 * complexity at once; update() settles the rest, refreshes each package and writes the label and
 * the essence container list to the preface. Call update() after the last change to packages,
 * tracks or options, or the preface keeps the earlier state.
 */
#include <Kavrel/OPBuilders/GenericOPBuilder.h>

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Utils/TimeCode.h>

#include "Exceptions/Raise.h"
#include "OPBuilders/BasicOPBuilder_impl.h"
#include "OPBuilders/ClipData.h"
#include "OPBuilders/MaterialPackageProxy_impl.h"
#include "OPBuilders/TrackProxy_impl.h"

#include <list>
#include <memory>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

namespace
{

// The label is built on the first call, so parsing its text does not depend on the initialization
// order of statics elsewhere. Later calls return the same object.
Types::UniversalLabel const& multipleWrappingsUL()
{
    static Types::UniversalLabel const label(L"06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00",
                                             Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return label;
}

void removeMultipleWrappingsUL(Metadata::PartitionMetadata& metadata)
{
    St::Preface* preface = St::findPreface(metadata);
    for (unsigned int i = 0; i < preface->essenceContainersCount(); ++i)
    {
        Types::UniversalLabel const* item = preface->essenceContainer(i);
        if (item != nullptr && *item == multipleWrappingsUL())
        {
            // Returning at once keeps the loop from going on with an index that the removal has
            // made stale. At most one entry goes per call.
            preface->removeEssenceContainer(i);
            return;
        }
    }
}

// The texts are checked in this order before anything is made.
Templates::SharedPtr<MetaMetadata::Dictionary> const& checkedTexts(
    Templates::SharedPtr<MetaMetadata::Dictionary> const& dictionary, wchar_t const* companyName,
    wchar_t const* productName, wchar_t const* versionString)
{
    // The dictionary is handed through so that this check can sit in an argument of Impl's
    // constructor: a bad text then throws before the base class has started on any metadata.
    BasicOPBuilder_impl::checkTexts(companyName, productName, versionString, __FILE__, __LINE__);
    return dictionary;
}

} // namespace

class GenericOPBuilder::Impl : public BasicOPBuilder_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
         wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
         Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp, bool externalEssence,
         bool nonStreamFile, WrappingContext const& context)
        : BasicOPBuilder_impl(dictionary, companyName, productName, versionString, productUID, productVersion,
                              timestamp, externalEssence, nonStreamFile, context),
          suppressMultipleWrappings_(false)
    {
        // Gives the preface a label before the first update(). The virtual call reaches the
        // override below because the base part is complete by now; from the base constructor it
        // would not.
        preface_->operationalPattern(operationalPattern());
    }

    ~Impl() override
    {
        // The body of a destructor runs before the base class is torn down, so the proxies go
        // while the timestamp_ they were given the address of still exists.
        for (MaterialPackageProxy_impl* proxy : proxies_)
            delete proxy;
    }

    // Hands out the label inside opState_, not a copy, so later changes of the state show through
    // the pointer.
    Types::UniversalLabel* operationalPattern() override { return &opState_.label; }

    MaterialPackageProxy* createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                Templates::Rational<int> const& editRate,
                                                Types::UMID32 const* packageUID, unsigned int timecodeTrackNumber,
                                                unsigned int timecodeTrackID);
    void update();

    // Owned here, in order of creation. Callers of createMaterialPackage() get plain pointers that
    // are valid only as long as the builder lives.
    std::list<MaterialPackageProxy_impl*> proxies_;
    bool suppressMultipleWrappings_;

private:
    bool isMultiTrack() const;
    bool checkGangedPackages() const;
};

MaterialPackageProxy* GenericOPBuilder::Impl::createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                                    Templates::Rational<int> const& editRate,
                                                                    Types::UMID32 const* packageUID,
                                                                    unsigned int timecodeTrackNumber,
                                                                    unsigned int timecodeTrackID)
{
    KAVREL_ASSERT(metadata_.get() != nullptr, "impl_ -> metadata_.get () != 0");
    KAVREL_ASSERT(preface_ != nullptr, "impl_ -> preface_ != 0");
    // The unique_ptr holds the proxy until the list has taken it: if push_back throws, the proxy
    // is deleted instead of leaked.
    std::unique_ptr<MaterialPackageProxy_impl> proxy(new MaterialPackageProxy_impl(
        proxyBase(), &timestamp_, startTimecode, editRate, timecodeTrackNumber, timecodeTrackID, packageUID));
    proxies_.push_back(proxy.get());
    MaterialPackageProxy_impl* added = proxy.release();
    // The first package leaves the complexity alone, and each later one asks for 3. This happens
    // at creation, so currentOP() shows it before the next update().
    if (proxies_.size() > 1)
        opState_.raisePackageComplexity(3);
    return added;
}

// The count starts again for each source package, so two packages with one picture track each do
// not make a multi-track file, while one package with a picture and a sound track does.
bool GenericOPBuilder::Impl::isMultiTrack() const
{
    KAVREL_ASSERT(contentStorage_ != nullptr, "contentStorage_ != 0");
    unsigned int const packages = contentStorage_->packagesCount();
    for (unsigned int p = 0; p < packages; ++p)
    {
        // Material packages sit in the same storage; the cast passes over them, as their tracks
        // only refer to essence.
        St::SourcePackage const* package = dynamic_cast<St::SourcePackage const*>(contentStorage_->package(p));
        if (package == nullptr)
            continue;
        unsigned int essenceTracks = 0;
        unsigned int const tracks = package->tracksCount();
        for (unsigned int i = 0; i < tracks; ++i)
        {
            St::Track const* track = package->track(i);
            KAVREL_ENFORCE(track != nullptr, Exceptions::InvalidFormat, "track != 0", "Track is null");
            St::Sequence const* seq = track->sequence();
            KAVREL_ENFORCE(seq != nullptr, Exceptions::InvalidFormat, "seq != 0", "Track has no sequence");
            Types::UniversalLabel const* definition = seq->dataDefinition();
            KAVREL_ENFORCE(definition != nullptr, Exceptions::InvalidFormat, "definition != 0",
                           "Sequence has no Data Definition");
            // The increment is reached only for essence tracks, so time code tracks do not count.
            // The answer is known at the second one, and what follows is not looked at.
            if (St::isEssenceDataDefinition(*definition) && ++essenceTracks == 2)
                return true;
        }
    }
    return false;
}

// Tells whether the tracks of a single material package draw on different source packages. With
// clips on packages A, A and B the third track gives true. With several material packages the
// answer is false, so update() does not ask for complexity 2 where createMaterialPackage() has
// asked for 3.
bool GenericOPBuilder::Impl::checkGangedPackages() const
{
    KAVREL_ASSERT(contentStorage_ != nullptr, "contentStorage_ != 0");
    if (proxies_.size() != 1)
        return false;
    MaterialPackageProxy_impl const* proxy = proxies_.front();
    KAVREL_ASSERT(proxy != nullptr, "*it != 0");
    Types::UMID32 const* firstSourcePackage = nullptr;
    for (TrackProxy_impl const* track : proxy->trackProxies())
    {
        // A track without clips says nothing about its source and is passed over; of the others
        // only the first clip is compared.
        if (track->clips().empty() || track->clips().front() == nullptr)
            continue;
        ClipData const* clipData = track->clips().front();
        KAVREL_ASSERT(clipData->sourcePackage() != nullptr, "clipData -> sourcePackage () != 0");
        if (firstSourcePackage == nullptr)
        {
            firstSourcePackage = clipData->sourcePackage()->packageUID();
            KAVREL_ASSERT(firstSourcePackage != nullptr, "firstSourcePackage != 0");
            continue;
        }
        Types::UMID32 const* umid = clipData->sourcePackage()->packageUID();
        KAVREL_ASSERT(umid != nullptr, "umid != 0");
        // The UMIDs are compared by value: two package objects with equal UMIDs count as one
        // source.
        if (*umid != *firstSourcePackage)
            return true;
    }
    return false;
}

void GenericOPBuilder::Impl::update()
{
    // Both qualifiers are passed their present value at each update, so a source track added since
    // the last one is taken into account.
    opState_.qualifierBit(OperationalPatternState::QUALIFIER_EXTERNAL_ESSENCE, externalEssence_);
    opState_.qualifierBit(OperationalPatternState::QUALIFIER_MULTI_TRACK, isMultiTrack());
    if (checkGangedPackages())
        opState_.raisePackageComplexity(2);
    for (MaterialPackageProxy_impl* proxy : proxies_)
    {
        KAVREL_ASSERT(proxy != nullptr, "*it != 0");
        proxy->update();
    }

    // The label goes to the preface only after the qualifiers and the complexity are settled
    // above; written earlier, it would miss them.
    preface_->operationalPattern(operationalPattern());
    writeEssenceContainers();
    // The list is written at each update, so the label has to be taken out each time, and after
    // the writing.
    if (suppressMultipleWrappings_)
        removeMultipleWrappingsUL(*metadata_);
}

GenericOPBuilder::GenericOPBuilder(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                                   wchar_t const* companyName, wchar_t const* productName,
                                   wchar_t const* versionString, Types::UUID const& productUID,
                                   Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                                   bool externalEssence, bool nonStreamFile, WrappingContext const& context)
    : impl_(new Impl(checkedTexts(dictionary, companyName, productName, versionString), companyName, productName,
                     versionString, productUID, productVersion, timestamp, externalEssence, nonStreamFile, context))
{
}

GenericOPBuilder::~GenericOPBuilder() = default;

MaterialPackageProxy* GenericOPBuilder::createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                              Templates::Rational<int> const& editRate,
                                                              unsigned int timecodeTrackNumber,
                                                              unsigned int timecodeTrackID)
{
    // Null asks the package proxy to generate a UMID.
    return impl_->createMaterialPackage(startTimecode, editRate, nullptr, timecodeTrackNumber, timecodeTrackID);
}

MaterialPackageProxy* GenericOPBuilder::createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                              Templates::Rational<int> const& editRate,
                                                              Types::UMID32 const& packageUID,
                                                              unsigned int timecodeTrackNumber,
                                                              unsigned int timecodeTrackID)
{
    return impl_->createMaterialPackage(startTimecode, editRate, &packageUID, timecodeTrackNumber, timecodeTrackID);
}

void GenericOPBuilder::update()
{
    impl_->update();
}

Templates::SharedPtr<Metadata::PartitionMetadata> GenericOPBuilder::metadata() const
{
    // The caller shares ownership, so the metadata can outlive the builder, and edits made through
    // either side are seen by both.
    return impl_->metadata_;
}

Types::UniversalLabel GenericOPBuilder::currentOP() const
{
    // Returns a copy that later changes do not touch. Its qualifiers are those of the last
    // update(), even if a track or the external essence flag has changed since.
    return *impl_->operationalPattern();
}

void GenericOPBuilder::externalEssence(bool value)
{
    // Takes effect at the next update(), which turns it into a qualifier of the pattern.
    impl_->externalEssence_ = value;
}

void GenericOPBuilder::suppressMultipleWrappingsUL(bool value)
{
    // Read at the end of each update(); setting it does not change the present list.
    impl_->suppressMultipleWrappings_ = value;
}

} // namespace OPBuilders
} // namespace Kavrel
