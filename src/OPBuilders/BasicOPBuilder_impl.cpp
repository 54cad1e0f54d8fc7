/*
 * Builds the metadata skeleton of a new file and keeps its list of essence containers up to date.
 * The constructor creates the partition metadata first, then the preface, the identification and
 * the content storage inside it, and links them together. Packages found later in the content
 * storage are the source for getEssenceContainers(), whose labels writeEssenceContainers() copies
 * into the preface. proxyBase() hands the same sets and the operational pattern state to the
 * proxies.
 */
#include "OPBuilders/BasicOPBuilder_impl.h"

#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Types/Factories/TimeStamp.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/VersionType.h>
#include <Kavrel/Version.h>

#include "Exceptions/Raise.h"

#include <memory>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

namespace
{

// A null timestamp means the current date.
Types::Timestamp builderDate(Types::Timestamp const* timestamp)
{
    return timestamp != nullptr ? *timestamp : Types::Factories::TimeStamp::getCurrentDate();
}

// The descriptor's label, then its sub-descriptors' at any depth. A
// descriptor met again (a multiple descriptor that, in a damaged file,
// contains itself) adds nothing more, so the walk always ends.
void appendDescriptorLabels(St::FileDescriptor const* descriptor, std::set<Types::UniversalLabel>& labels,
                            std::set<St::FileDescriptor const*>& visited)
{
    if (!visited.insert(descriptor).second)
        return;
    // A missing label is a format error at any depth, for a sub-descriptor as much as for the
    // outer one.
    Types::UniversalLabel const* ul = descriptor->essenceContainer();
    KAVREL_ENFORCE(ul != nullptr, Exceptions::InvalidFormat, "ul != 0", "FileDescriptor doesn't have a EssenceContainer UL");
    labels.insert(*ul);
    // Only a multiple descriptor has children to follow. One labelled M with two children both
    // labelled A yields the set {M, A}.
    St::MultipleDescriptor const* multiple = dynamic_cast<St::MultipleDescriptor const*>(descriptor);
    if (multiple == nullptr)
        return;
    unsigned int const count = multiple->subDescriptorsCount();
    for (unsigned int j = 0; j < count; ++j)
    {
        // A sub-descriptor that does not resolve describes nothing of the
        // file: it adds no label and is no error.
        St::FileDescriptor const* sub = multiple->subDescriptor(j);
        if (sub != nullptr)
            appendDescriptorLabels(sub, labels, visited);
    }
}

bool isAllZero(Types::ProductVersion const& version)
{
    return version.major() == 0 && version.minor() == 0 && version.patch() == 0 && version.build() == 0 &&
           version.releaseVersion() == 0;
}

} // namespace

// The order in the body matters: the sets are created inside metadata_, createIdentification()
// uses preface_, and the content storage needs identification_ for its generation link.
BasicOPBuilder_impl::BasicOPBuilder_impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                                         wchar_t const* companyName, wchar_t const* productName,
                                         wchar_t const* versionString, Types::UUID const& productUID,
                                         Types::ProductVersion const* productVersion,
                                         Types::Timestamp const* timestamp, bool externalEssence,
                                         bool nonStreamFile, WrappingContext const& context)
    : preface_(nullptr), contentStorage_(nullptr), timestamp_(builderDate(timestamp)), identification_(nullptr),
      opState_(externalEssence, nonStreamFile), externalEssence_(externalEssence), context_(context)
{
    metadata_ = createPartitionMetadata(dictionary);

    preface_ = St::createMetadataSet<St::Preface>(*metadata_, St::StructuralMetadataKeys::preface());
    // The stored timestamp_ is used here and for the identification, so both carry the same date
    // even when it came from the clock.
    preface_->lastModifiedDate(&timestamp_);
    Types::UInt32 const objectModelVersion(1);
    preface_->objectModelVersion(&objectModelVersion);

    createIdentification(companyName, productName, productVersion, versionString, productUID);

    contentStorage_ = St::createMetadataSet<St::ContentStorage>(*metadata_, St::StructuralMetadataKeys::contentStorage());
    KAVREL_ASSERT(identification_ != nullptr, "identification_ != 0");
    contentStorage_->generation(identification_);
    preface_->contentStorage(contentStorage_);

    Types::VersionType const version(context_.majorVersion, context_.minorVersion);
    preface_->version(&version);

    // Present and empty: readers tell an empty DMSchemes batch from none.
    preface_->appendDMScheme(St::StructuralMetadataULs::null());
    // After the append the count is 1, so index 0 is removed and the batch is left with no
    // entries.
    preface_->removeDMScheme(preface_->dmSchemesCount() - 1);
}

BasicOPBuilder_impl::~BasicOPBuilder_impl() = default;

// Reports the first null text in the order company, product, version, with the file and line
// handed in, so the error can point at the caller.
void BasicOPBuilder_impl::checkTexts(wchar_t const* companyName, wchar_t const* productName,
                                     wchar_t const* versionString, char const* file, int line)
{
    if (companyName == nullptr)
        throw Exceptions::Assertion("companyName != 0", file, line);
    if (productName == nullptr)
        throw Exceptions::Assertion("productName != 0", file, line);
    if (versionString == nullptr)
        throw Exceptions::Assertion("versionString != 0", file, line);
}

Templates::SharedPtr<Metadata::PartitionMetadata>
BasicOPBuilder_impl::createPartitionMetadata(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary)
{
    // The dictionary starts with a new primer pack, and its ownership moves into the partition
    // metadata below.
    std::unique_ptr<Metadata::PartitionDictionary> partitionDictionary(
        new Metadata::PartitionDictionary(dictionary, std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())));
    return Templates::SharedPtr<Metadata::PartitionMetadata>(
        new Metadata::PartitionMetadata(std::move(partitionDictionary)));
}

void BasicOPBuilder_impl::createIdentification(wchar_t const* companyName, wchar_t const* productName,
                                               Types::ProductVersion const* productVersion,
                                               wchar_t const* versionString, Types::UUID const& productUID)
{
    St::Identification* identification =
        St::createMetadataSet<St::Identification>(*metadata_, St::StructuralMetadataKeys::identification());
    identification_ = identification;

    Types::UUID const generation = Types::Factories::UID::generateUUID(Types::Factories::UID::TIME_SNAP_VERSION_1);
    // Must come before any generation() call with this identification, because that call copies
    // this UUID into the linking set.
    identification->thisGenerationUID(&generation);
    Types::UTF16String const company(companyName);
    identification->companyName(&company);
    Types::UTF16String const product(productName);
    identification->productName(&product);
    // With a null product version neither the product version nor the toolkit version is set.
    if (productVersion != nullptr)
    {
        identification->productVersion(productVersion);
        if (isAllZero(*productVersion))
        {
            identification->toolkitVersion(productVersion);
        }
        else
        {
            Types::ProductVersion const toolkit(
                Version::major(), Version::minor(), Version::patch(), Version::build(),
                static_cast<Types::ProductVersion::ReleaseVersion>(Version::releaseVersion()));
            identification->toolkitVersion(&toolkit);
        }
    }
    Types::UTF16String const versionText(versionString);
    identification->versionString(&versionText);
    identification->productUID(&productUID);
    identification->modifiedDate(&timestamp_);
    Types::UTF16String const platform(Platform::platformName().c_str());
    identification->platform(&platform);

    // Using the count as index adds the identification at the end, which is index 0 for the first
    // one.
    preface_->addIdentification(preface_->identificationsCount(), identification);
    preface_->generation(identification);
}

std::set<Types::UniversalLabel> BasicOPBuilder_impl::getEssenceContainers() const
{
    KAVREL_ASSERT(contentStorage_ != nullptr, "contentStorage_ != 0");
    std::set<Types::UniversalLabel> labels;
    // With external essence no container labels are reported, whatever the packages describe.
    if (externalEssence_)
        return labels;
    unsigned int const count = contentStorage_->packagesCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        // The cast gives null for other package kinds, such as a material package, and those are
        // skipped.
        St::SourcePackage const* package = dynamic_cast<St::SourcePackage const*>(contentStorage_->package(i));
        if (package == nullptr)
            continue;
        // A physical descriptor of a tape or import source names no container.
        St::FileDescriptor const* descriptor = dynamic_cast<St::FileDescriptor const*>(package->descriptor());
        if (descriptor == nullptr)
            continue;
        // The labels gather in one set, so two packages with the same container give a single
        // entry.
        appendFileDescriptorUL(descriptor, labels);
    }
    return labels;
}

void BasicOPBuilder_impl::appendFileDescriptorUL(St::FileDescriptor const* descriptor,
                                                 std::set<Types::UniversalLabel>& labels)
{
    KAVREL_ASSERT(descriptor != nullptr, "descriptor != 0");
    // The visited set is new for each top-level descriptor, while labels carries over between
    // calls.
    std::set<St::FileDescriptor const*> visited;
    appendDescriptorLabels(descriptor, labels, visited);
}

void BasicOPBuilder_impl::writeEssenceContainers()
{
    // Collected before the preface is touched, so a descriptor without a label throws while the
    // old list is still whole.
    std::set<Types::UniversalLabel> const labels = getEssenceContainers();
    // Emptying the list first makes repeated calls give the same result and not a growing list;
    // the new entries follow the order of the set.
    while (preface_->essenceContainersCount() != 0)
        preface_->removeEssenceContainer(0);
    for (Types::UniversalLabel const& label : labels)
        preface_->appendEssenceContainer(label);
}

ProxyBase BasicOPBuilder_impl::proxyBase()
{
    // These are plain pointers to what the builder holds, so they must not be used after the
    // builder and its metadata are gone.
    return ProxyBase(metadata_.get(), preface_, identification_, &opState_);
}

} // namespace OPBuilders
} // namespace Kavrel
