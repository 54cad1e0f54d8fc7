#include <Kavrel/Metadata/Listeners/GenerationUIDWriterListener.h>

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/UUID.h>

#include "Exceptions/Raise.h"
#include "Metadata/Listeners/CommitableMetadataSetModificationListener_impl.h"
#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include <memory>
#include <set>
#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

namespace
{

/// The GenerationUID element of set, or null when its class has none.
/// Exceptions::Assertion "generationUIDSimpleElement != 0" when it is not a
/// simple value.
SimpleElement* generationUIDElement(MetadataSet& set)
{
    Element* element = nullptr;
    try
    {
        element = set.find(Structural::StructuralMetadataULs::generationUID());
    }
    catch (Exceptions::NotFound const&)
    {
        return nullptr;
    }
    SimpleElement* generationUIDSimpleElement = dynamic_cast<SimpleElement*>(element);
    KAVREL_ASSERT(generationUIDSimpleElement != nullptr, "generationUIDSimpleElement != 0");
    return generationUIDSimpleElement;
}

/// A copy of a GenerationUID value, to put back when a commit is refused.
std::unique_ptr<Types::SimpleDataType> copyOf(Types::SimpleDataType const* value)
{
    if (value == nullptr)
        return nullptr;
    return value->clone();
}

/// One set to stamp: its GenerationUID element and the value it held.
struct Stamp
{
    MetadataSet* set;
    SimpleElement* element;
    bool written;
    std::unique_ptr<Types::SimpleDataType> before;
};

} // namespace

class GenerationUIDWriterListener::Impl : public CommitableMetadataSetModificationListener_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    void performCommit() override;

    /// Starts a generation: a new identification in the Preface.
    void startGeneration();

    Structural::Identification* identification_ = nullptr;
};

void GenerationUIDWriterListener::Impl::startGeneration()
{
    Structural::Preface* preface = Structural::findPreface(*metadata_);
    Structural::Identification* identification = Structural::createMetadataSet<Structural::Identification>(
        *metadata_, Structural::StructuralMetadataKeys::identification());
    identification_ = identification;
    Types::UUID const uid = Types::Factories::UID::generateUUID(Types::Factories::UID::TIME_SNAP_VERSION_1);
    identification->thisGenerationUID(&uid);
    preface->addIdentification(preface->identificationsCount(), identification);
    preface->generation(identification);
}

void GenerationUIDWriterListener::Impl::performCommit()
{
    if (metadata_ == nullptr)
        return;
    // Only the sets still filed count: one whose loading failed was destroyed
    // without a removal event.
    std::set<MetadataSet*> const modified = filed(modifiedMetadataSets_);
    std::set<MetadataSet*> const created = filed(createdMetadataSets_);
    if (created.empty() && modified.empty())
        return;

    // Everything that can be refused is checked before the first stamp: the
    // sets to stamp (modified, then created; each once), their GenerationUID
    // elements, and the identification's owner.
    std::vector<Stamp> stamps;
    std::set<MetadataSet*> seen;
    for (std::set<MetadataSet*> const* list : {&modified, &created})
        for (MetadataSet* set : *list)
        {
            if (!seen.insert(set).second)
                continue;
            SimpleElement* element = generationUIDElement(*set);
            if (element != nullptr)
                stamps.push_back(Stamp{set, element, false, copyOf(element->value())});
        }
    if (identification_ != nullptr)
        for (Stamp const& stamp : stamps)
            if (dynamic_cast<Structural::TrackableMetadataSet*>(stamp.set) != nullptr)
                Structural::assertSameOwner(stamp.set, identification_, "this -> owner () == toSet -> owner ()");

    if (identification_ == nullptr)
    {
        startGeneration();
        // The Preface now names the new generation; that is its stamp when
        // it is to be stamped, and it stays when a later stamp is refused.
        Structural::Preface* preface = Structural::findPreface(*metadata_);
        for (Stamp& stamp : stamps)
            if (stamp.set == preface)
                stamp.before = copyOf(stamp.element->value());
    }

    try
    {
        for (Stamp& stamp : stamps)
        {
            stamp.written = true;
            if (Structural::TrackableMetadataSet* trackable =
                    dynamic_cast<Structural::TrackableMetadataSet*>(stamp.set))
            {
                trackable->generation(identification_);
                continue;
            }
            Types::UUID const* uid = identification_->thisGenerationUID();
            stamp.element->set(copyOf(uid), uid == nullptr);
        }
    }
    catch (...)
    {
        // Take back what this commit stamped, newest first; the
        // listener that refused may refuse again, which changes nothing more.
        for (auto it = stamps.rbegin(); it != stamps.rend(); ++it)
        {
            if (!it->written)
                continue;
            try
            {
                it->element->set(copyOf(it->before.get()), true);
            }
            catch (...)
            {
            }
        }
        throw;
    }
}

GenerationUIDWriterListener::GenerationUIDWriterListener() : impl_(new Impl()) {}

GenerationUIDWriterListener::~GenerationUIDWriterListener() {}

void GenerationUIDWriterListener::metadataSetKey(KLV::Key&) {}

void GenerationUIDWriterListener::createdMetadataSet(MetadataSet* set)
{
    impl_->recordCreated(set);
}

void GenerationUIDWriterListener::removedMetadataSet(MetadataSet* set)
{
    // The metadata destroys the identification after this: the next commit
    // starts a new generation rather than stamping a UID nothing holds.
    if (set == impl_->identification_)
        impl_->identification_ = nullptr;
    impl_->recordRemoved(set);
}

void GenerationUIDWriterListener::addedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                               Types::BaseType const&)
{
    impl_->recordModified(&set);
}

void GenerationUIDWriterListener::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                 Types::SimpleDataType const&, Types::SimpleDataType const&)
{
    impl_->recordModified(&set);
}

void GenerationUIDWriterListener::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                 Types::Collection const&, Types::Collection const&)
{
    impl_->recordModified(&set);
}

void GenerationUIDWriterListener::updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                           Types::Collection const&, unsigned int,
                                                           Types::BaseType const*)
{
    impl_->recordModified(&set);
}

void GenerationUIDWriterListener::removedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                 Types::BaseType const&)
{
    impl_->recordModified(&set);
}

void GenerationUIDWriterListener::commit()
{
    impl_->commit();
}

void GenerationUIDWriterListener::reset()
{
    impl_->identification_ = nullptr;
}

void GenerationUIDWriterListener::setIdentification(Structural::Identification* identification)
{
    impl_->identification_ = identification;
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
