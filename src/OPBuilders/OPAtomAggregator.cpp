/*
 * Joins the metadata of several OP-Atom builders so that each one's material package lists the
 * essence tracks of the whole set. commit() gives all material packages the first builder's UMID,
 * numbers the essence tracks by builder position, and then copies each material track into the
 * other packages. The same walk runs twice, first only checking and then editing. Builders are
 * borrowed, and the order in which they are added decides whose UMID is used and which number each
 * track gets.
 */
#include <Kavrel/OPBuilders/OPAtomAggregator.h>

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/OPBuilders/OPAtomBuilder.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Exceptions/Raise.h"
#include "Metadata/Structural/DataDefinitionMatch.h"

#include <algorithm>
#include <vector>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

namespace
{

/// Whether a walk over the builders only checks what an edit will need, or
/// makes the edits. commit walks twice, checking first, so that a refusal
/// finds every builder's metadata as it was.
enum Pass
{
    PASS_CHECK,
    PASS_EDIT
};

// A track that is neither picture, sound nor time code is left as it is by updateTrackID(), and
// does not count towards the one essence track allowed.
bool isPictureOrSound(Types::UniversalLabel const& dataDefinition)
{
    return St::Detail::sameDataDefinition(dataDefinition, St::DataDefinitionULs::picture()) ||
           St::Detail::sameDataDefinition(dataDefinition, St::DataDefinitionULs::audio());
}

} // namespace

class OPAtomAggregator::Impl
{
public:
    typedef std::vector<OPAtomBuilder*> Builders;

    void commit();

    // Not owned: the builders have to be alive when commit() runs. addOPAtomBuilder() keeps out
    // null and repeated pointers, and the entry at position i gets track number i + 1.
    Builders opAtomBuilders_;

private:
    /// The builder's ContentStorage, which must hold exactly two packages.
    static St::ContentStorage& contentStorage(OPAtomBuilder& builder);
    /// The first material package of the builder's ContentStorage; null
    /// when neither package is one.
    static St::MaterialPackage* getPackage(OPAtomBuilder& builder);

    void copyMaterialPackageUMID(Pass pass);
    /// The material essence track of each builder, in builder order.
    std::vector<St::TimelineTrack*> updateTrackIDs(Pass pass);
    /// Renumbers package's tracks with t (picture and sound t, time code 0
    /// and first) and returns its material essence track: the one picture
    /// or sound track of a material package, null for any other package.
    static St::TimelineTrack* updateTrackID(St::GenericPackage& package, std::uint32_t t, Pass pass);
    // Points the file descriptor of a source package at its renumbered track and copies the
    // track's duration into it.
    static void updateDescriptor(St::GenericPackage& package, St::TimelineTrack& track, Pass pass);
    // Expects one track per builder, in builder order, as updateTrackIDs() returns them.
    void cloneMaterialPackageTracks(std::vector<St::TimelineTrack*> const& materialTracks, Pass pass);
};

// ------------------------------------------------------------ Impl

void OPAtomAggregator::Impl::commit()
{
    KAVREL_ENFORCE(opAtomBuilders_.size() > 1, Exceptions::OperationNotAllowed, "opAtomBuilders_.size () > 1",
                   "Can only aggregate 2 or more OPAtomBuilder's.");
    // The edit pass repeats the checks, but by then each has been met once with nothing changed.
    for (Pass pass : {PASS_CHECK, PASS_EDIT})
    {
        copyMaterialPackageUMID(pass);
        // Renumbering has to come before the cloning: the copies then carry their final numbers,
        // and each package still holds the single essence track that updateTrackID() insists on.
        std::vector<St::TimelineTrack*> const materialTracks = updateTrackIDs(pass);
        cloneMaterialPackageTracks(materialTracks, pass);
    }
}

St::ContentStorage& OPAtomAggregator::Impl::contentStorage(OPAtomBuilder& builder)
{
    St::Preface* preface = St::findPreface(*builder.metadata());
    KAVREL_ASSERT(preface != nullptr, "preface != 0");
    St::ContentStorage* contentStorage = preface->contentStorage();
    KAVREL_ASSERT(contentStorage != nullptr, "contentStorage != 0");
    // One material package and one file package are expected. A storage with more or fewer does
    // not pass, and this is tested each time a builder's packages are looked up.
    KAVREL_ASSERT(contentStorage->packagesCount() == 2, "contentStorage -> packagesCount () == 2");
    return *contentStorage;
}

St::MaterialPackage* OPAtomAggregator::Impl::getPackage(OPAtomBuilder& builder)
{
    St::ContentStorage& storage = contentStorage(builder);
    for (unsigned int index = 0; index < storage.packagesCount(); ++index)
    {
        if (St::MaterialPackage* materialPackage = dynamic_cast<St::MaterialPackage*>(storage.package(index)))
            return materialPackage;
    }
    return nullptr;
}

void OPAtomAggregator::Impl::copyMaterialPackageUMID(Pass pass)
{
    St::MaterialPackage* masterMP = getPackage(*opAtomBuilders_.front());
    KAVREL_ASSERT(masterMP != nullptr, "masterMP != 0");
    Types::UMID32 const* mpUUID = masterMP->packageUID();
    KAVREL_ASSERT(mpUUID != nullptr, "mpUUID");
    // A copy: the master's value is the one every package is given.
    Types::UMID32 const umid(*mpUUID);
    // Starts at 1, since the first builder is the one whose UMID is handed out. In the check pass
    // the loop only makes sure that each builder has a material package.
    for (Builders::size_type i = 1; i < opAtomBuilders_.size(); ++i)
    {
        St::MaterialPackage* materialPackage = getPackage(*opAtomBuilders_[i]);
        KAVREL_ASSERT(materialPackage != nullptr, "materialPackage != 0");
        if (pass == PASS_EDIT)
            materialPackage->packageUID(&umid);
    }
}

std::vector<St::TimelineTrack*> OPAtomAggregator::Impl::updateTrackIDs(Pass pass)
{
    std::vector<St::TimelineTrack*> materialTracks;
    for (Builders::size_type i = 0; i < opAtomBuilders_.size(); ++i)
    {
        St::ContentStorage& storage = contentStorage(*opAtomBuilders_[i]);
        // Counting starts at 1 because 0 goes to the time code tracks. Both packages of the third
        // builder, for example, have their essence track numbered 3.
        std::uint32_t const t = static_cast<std::uint32_t>(i + 1);
        bool found = false;
        for (unsigned int index = 0; index < storage.packagesCount(); ++index)
        {
            St::GenericPackage* package = storage.package(index);
            KAVREL_ASSERT(package != nullptr, "package != 0");
            // The file package is renumbered by this call too but gives null, so only the material
            // track is collected.
            if (St::TimelineTrack* track = updateTrackID(*package, t, pass))
            {
                materialTracks.push_back(track);
                found = true;
            }
        }
        // Each builder has to contribute a track; otherwise the positions in the result would no
        // longer match the builders.
        KAVREL_ASSERT(found, "track != 0");
    }
    return materialTracks;
}

St::TimelineTrack* OPAtomAggregator::Impl::updateTrackID(St::GenericPackage& package, std::uint32_t t, Pass pass)
{
    bool const isMaterial = dynamic_cast<St::MaterialPackage*>(&package) != nullptr;
    // Kept apart from essenceTrack, which is set for both kinds of package to catch a second
    // essence track; result is set for a material package only.
    St::TimelineTrack* result = nullptr;
    St::TimelineTrack* essenceTrack = nullptr;
    Types::UInt32 const trackID(t);
    Types::UInt32 const timecodeTrackID(0);
    // Moving a time code track to the front shifts only the tracks already
    // visited, so each track is met once, in its first order.
    for (unsigned int index = 0; index < package.tracksCount(); ++index)
    {
        St::Track* track = package.track(index);
        KAVREL_ASSERT(track != nullptr, "track != 0");
        St::TimelineTrack* timelineTrack = dynamic_cast<St::TimelineTrack*>(track);
        KAVREL_ASSERT(timelineTrack != nullptr, "dynamic_cast <TimelineTrack*> (track) != 0");
        St::Sequence* sequence = timelineTrack->sequence();
        KAVREL_ASSERT(sequence != nullptr, "sequence != 0");
        Types::UniversalLabel const* dataDefinition = sequence->dataDefinition();
        // Without a data definition the kind of track cannot be told, so it keeps its number and
        // place.
        if (dataDefinition == nullptr)
            continue;
        if (isPictureOrSound(*dataDefinition))
        {
            // Each would be numbered t; a second commit over the same files
            // finds the tracks the first one copied in.
            KAVREL_ENFORCE(essenceTrack == nullptr, Exceptions::OperationNotAllowed, "essenceTrack == 0",
                           "An OP-Atom package holds one picture or sound track: this one holds more, or its file "
                           "was aggregated already.");
            essenceTrack = timelineTrack;
            if (isMaterial)
            {
                KAVREL_ASSERT(sequence->structuralComponentsCount() == 1,
                              "sequence -> structuralComponentsCount () == 1");
                St::SourceClip* sourceClip = dynamic_cast<St::SourceClip*>(sequence->structuralComponent(0));
                KAVREL_ASSERT(sourceClip != nullptr, "sourceClip != 0");
                // The clip's reference changes together with the track's own ID, because the file
                // package's track is given the same number. Changing only one of them would leave
                // the clip pointing at a track number that is gone.
                if (pass == PASS_EDIT)
                {
                    timelineTrack->trackID(&trackID);
                    sourceClip->sourceTrackID(&trackID);
                }
                result = timelineTrack;
            }
            else
            {
                if (pass == PASS_EDIT)
                    timelineTrack->trackID(&trackID);
                // Called after the track has its new ID, so that the descriptor is linked to the
                // renumbered track.
                updateDescriptor(package, *timelineTrack, pass);
            }
        }
        else if (St::isTimecodeDataDefinition(*dataDefinition))
        {
            // From the order essence, time code this makes time code, essence.
            // cloneMaterialPackageTracks() counts on it: its positions start at 1 and leave the
            // front to the time code.
            if (pass == PASS_EDIT)
            {
                package.removeTrack(index);
                package.addTrack(0, timelineTrack);
                timelineTrack->trackID(&timecodeTrackID);
            }
        }
    }
    return result;
}

void OPAtomAggregator::Impl::updateDescriptor(St::GenericPackage& package, St::TimelineTrack& track, Pass pass)
{
    St::SourcePackage* sourcePackage = dynamic_cast<St::SourcePackage*>(&package);
    KAVREL_ASSERT(sourcePackage != nullptr, "sourcePackage != 0");
    St::FileDescriptor* fileDescriptor = dynamic_cast<St::FileDescriptor*>(sourcePackage->descriptor());
    KAVREL_ASSERT(fileDescriptor != nullptr, "fileDescriptor != 0");
    // The duration has to be present in the sequence before commit(); a missing one is met in the
    // check pass, before any edit.
    Types::Length const* duration = track.sequence()->duration();
    KAVREL_ASSERT(duration != nullptr, "track -> sequence () -> duration () != 0");
    if (pass == PASS_EDIT)
    {
        fileDescriptor->linkedTrack(&track);
        fileDescriptor->containerDuration(duration);
    }
}

void OPAtomAggregator::Impl::cloneMaterialPackageTracks(std::vector<St::TimelineTrack*> const& materialTracks,
                                                        Pass pass)
{
    KAVREL_ASSERT(materialTracks.size() == opAtomBuilders_.size(),
                  "materialTracks.size () == opAtomBuilders_.size ()");
    for (Builders::size_type i = 0; i < opAtomBuilders_.size(); ++i)
    {
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata = opAtomBuilders_[i]->metadata();
        St::MaterialPackage* materialPackage = getPackage(*opAtomBuilders_[i]);
        KAVREL_ASSERT(materialPackage != nullptr, "materialPackage != 0");
        // The count the package will have when each copy goes in.
        unsigned int tracksCount = materialPackage->tracksCount();
        for (Builders::size_type j = 0; j < opAtomBuilders_.size(); ++j)
        {
            if (j == i)
                continue;
            // Position j + 1 puts the tracks in number order behind the time code. For the second
            // of three builders, the package goes from 0, 2 to 0, 1, 2 with the copy at 1, and to
            // 0, 1, 2, 3 with the copy at 3.
            unsigned int const index = static_cast<unsigned int>(j + 1);
            // A material package without a time code track holds one track only, so for the first
            // builder index 2 is already too large and the check pass stops there.
            KAVREL_ASSERT(index <= tracksCount, "index <= tracksCount");
            ++tracksCount;
            if (pass == PASS_CHECK)
                continue;
            // The copy is made in the metadata of builder i, where the package that will list it
            // lives. The source is builder j's own track, not a copy made in an earlier round.
            Metadata::MetadataSet* clone = materialTracks[j]->clone(true, metadata.get());
            St::Track* clonedTrackSet = dynamic_cast<St::Track*>(clone);
            KAVREL_ASSERT(clonedTrackSet != nullptr, "clonedTrackSet != 0");
            materialPackage->addTrack(index, clonedTrackSet);
        }
    }
}

// ------------------------------------------------------------ OPAtomAggregator

OPAtomAggregator::OPAtomAggregator() : impl_(new Impl())
{
}

OPAtomAggregator::~OPAtomAggregator() = default;

void OPAtomAggregator::addOPAtomBuilder(OPAtomBuilder* builder)
{
    // Null is ignored without an error, so the loops over the builders need no test for it.
    if (builder == nullptr)
        return;
    Impl::Builders& builders = impl_->opAtomBuilders_;
    // Builders are told apart by address. One listed twice would have its tracks numbered for both
    // positions and copied into its own package.
    bool const contains = std::find(builders.begin(), builders.end(), builder) != builders.end();
    KAVREL_ENFORCE(!contains, Exceptions::OperationNotAllowed, "!contains (builder)",
                   "An OPAtomBuilder can be aggregated only once.");
    builders.push_back(builder);
}

void OPAtomAggregator::commit()
{
    // Needs at least two builders. A second call over the same builders is refused in the check
    // pass, because the packages then hold the copied tracks as well.
    impl_->commit();
}

} // namespace OPBuilders
} // namespace Kavrel
