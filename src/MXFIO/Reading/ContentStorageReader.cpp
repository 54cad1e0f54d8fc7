/*
 * Reads the KLV packets of one essence container across the partitions that carry its BodySID, and
 * makes the element readers for its tracks. The constructor settles streaming and index use,
 * builds the seeker, reads the metadata and then decides whether the container is one clip, which
 * steers seek and elementReader. The readers made here share one read place: partition, offset,
 * edit unit and element index. seek and fineSeek set it, nextKLV advances it, and place and resume
 * save and restore it. The kept offset rules over the source's own, so the source may be moved
 * between calls.
 */
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Reading/CustomElementReaderFactory.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrap.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrapEmulated.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Writing/SystemItemKLVPacketListener.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "../protected/Exceptions/Raise.h"
#include "../protected/MXFIO/Reading/ContentStorageReaderImpl.h"
#include "../protected/MXFIO/Reading/ElementTime.h"
#include "../protected/MXFIO/HexText.h"
#include "../protected/MXFIO/StreamEnd.h"
#include "../protected/Metadata/Structural/DataDefinitionMatch.h"
#include "../protected/DataIO/StreamingWait.h"

#include <algorithm>
#include <cstring>
#include <iomanip>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

namespace S = Metadata::Structural;

/// The file ends, for now, before the end of the value read last: its rest
/// is passed over as it arrives, for as long as a growing source lets the
/// reader wait (any other source has none to come). Exceptions::NotEnoughData naming that element when it does not
/// arrive.
void passOverArriving(DataIO::RandomAccessDataSource& source, unsigned long long end, ElementRead const& last)
{
    // The end must not lie behind the source's offset, or this unsigned difference wraps; nextKLV
    // calls here only after a seek that stopped short.
    unsigned long long const rest = end - source.absoluteOffset();
    // The first skip passes what is already there, and the callback passes more as it arrives.
    // Anything less than the whole rest ends in the exception below.
    unsigned long long const passed = DataIO::waitForRest(
        source, source.skip(rest), rest, [&source](unsigned long long more) { return source.skip(more); });
    if (passed == rest)
        return;
    // Measured after the wait, so the message counts the bytes present when waiting ended.
    unsigned long long const size = currentSize(source);
    std::wostringstream text;
    text << L"The file ends inside the element at offset 0x" << hexText(last.keyOffset) << L" (key "
         << KLV::Key(last.key).toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) << L", announcing "
         << last.length << L" bytes of value, " << (size > last.valueOffset ? size - last.valueOffset : 0)
         << L" present).";
    Templates::enforcementFailed<Exceptions::NotEnoughData>("source.absoluteOffset () == readPosition_",
                                                            text.str().c_str(), __FILE__, __LINE__);
}

/// The partition's next body packet. A file that ends inside the key or
/// the length of one (cut short, or a growing file whose rest never
/// arrives) is said to end there, with the offset it ends after.
std::unique_ptr<KLV::Packet> nextBodyPacket(Partition const& partition, unsigned long long maxSkip,
                                            DataIO::RandomAccessDataSource& source)
{
    // Taken before the read, which moves the source. The source may still stand ahead of the body,
    // and the body's start is then the offset to report.
    unsigned long long const from = std::max(source.absoluteOffset(), partition.bodyAbsoluteOffset());
    try
    {
        return partition.nextBodyKLV(maxSkip);
    }
    catch (Exceptions::NotEnoughData const&)
    {
        // Only a shortage of data is reworded here; other exceptions, such as a key that is not
        // found, reach the caller unchanged.
        unsigned long long const size = currentSize(source);
        std::wostringstream text;
        text << L"The file ends at offset 0x" << hexText(size) << L", after offset 0x" << hexText(from)
             << L" but before a whole key and length.";
        Templates::enforcementFailed<Exceptions::NotEnoughData>("key and length present", text.str().c_str(),
                                                                __FILE__, __LINE__);
    }
}

/// Rounds a non-negative fraction up to whole units.
long long roundUp(Templates::Rational<long long> const& r)
{
    // Needs a positive denominator: 7/2 becomes 8/2 = 4, while 8/2 becomes 9/2 and stays 4.
    return (r.num + r.den - 1) / r.den;
}

/// The descriptor of trackID (0: none) or, when dataDefinition is given, the
/// first picture, sound or data descriptor of that kind; a multiple
/// descriptor's sub-descriptors are searched by track ID alone.
S::FileDescriptor* findDescriptor(S::GenericDescriptor* descriptor, unsigned int trackID,
                                  Types::UniversalLabel const* dataDefinition)
{
    if (S::MultipleDescriptor* multiple = dynamic_cast<S::MultipleDescriptor*>(descriptor))
    {
        // Sub-descriptors are tried in order and the first match wins; one that is itself a
        // multiple descriptor is searched in the same way.
        for (unsigned int i = 0; i < multiple->subDescriptorsCount(); ++i)
            if (S::FileDescriptor* found = findDescriptor(multiple->subDescriptor(i), trackID, nullptr))
                return found;
        return nullptr;
    }
    S::FileDescriptor* file = dynamic_cast<S::FileDescriptor*>(descriptor);
    if (file == nullptr)
        return nullptr;
    // A picture, sound or data descriptor is judged here by kind alone, and a mismatch returns
    // null at once. Only a file descriptor of another class goes on to the track ID comparison.
    if (dataDefinition != nullptr)
    {
        if (dynamic_cast<S::GenericPictureEssenceDescriptor*>(file) != nullptr)
            return S::Detail::sameDataDefinition(*dataDefinition, S::DataDefinitionULs::picture()) ? file : nullptr;
        if (dynamic_cast<S::GenericSoundEssenceDescriptor*>(file) != nullptr)
            return S::Detail::sameDataDefinition(*dataDefinition, S::DataDefinitionULs::audio()) ? file : nullptr;
        if (dynamic_cast<S::GenericDataEssenceDescriptor*>(file) != nullptr)
            return S::Detail::sameDataDefinition(*dataDefinition, S::DataDefinitionULs::data()) ? file : nullptr;
    }
    // A descriptor without a linked track matches no track ID, even when it is the package's only
    // one.
    Types::UInt32 const* linked = file->linkedTrack();
    return linked != nullptr && linked->value() == trackID ? file : nullptr;
}

S::FileDescriptor* getDescriptorByTrackID(S::SourcePackage* package, unsigned int trackID)
{
    if (package == nullptr || package->descriptor() == nullptr)
        return nullptr;
    return findDescriptor(package->descriptor(), trackID, nullptr);
}

// Second attempt of elementReader, after the search by track ID: a lone descriptor that names no
// linked track can still be found by its kind.
S::FileDescriptor* getDescriptorByDataDefinition(S::SourcePackage* package, Types::UniversalLabel const& label)
{
    if (package == nullptr || package->descriptor() == nullptr)
        return nullptr;
    return findDescriptor(package->descriptor(), 0, &label);
}

/// The package's descriptor reference names a set that was read, but not
/// as a file descriptor: of a class the dictionary lacks (kept as a dark
/// group), or of a registered class that no structural class stands for
/// (immersive audio, timed text). The descriptor is there, only not
/// understood. An absent or dangling reference is not.
bool describedByUnknownClass(S::SourcePackage& package)
{
    Metadata::ReferenceElement const* reference =
        dynamic_cast<Metadata::ReferenceElement const*>(package.find(S::StructuralMetadataULs::descriptor()));
    if (reference == nullptr || reference->value() == nullptr || package.owner() == nullptr)
        return false;
    // An instance UID identifies one set, so the first hit is enough. An empty result means the
    // reference dangles.
    std::vector<Metadata::MetadataSet*> const named =
        package.owner()->find(S::StructuralMetadataULs::instanceUID(), reference->value()->uuid());
    return !named.empty() && dynamic_cast<S::GenericDescriptor*>(named.front()) == nullptr;
}

/// The first label of the partition's essence containers that the label
/// table knows; null when it knows none of them. A label the table refuses
/// may be another container's: it is passed over.
Types::UniversalLabel const* partitionEssenceContainer(Packs::PartitionPack const& pack)
{
    // The result points at a label inside the pack's batch and not at a copy, so it must not be
    // used after the pack is gone.
    Types::Batch const& labels = pack.essenceContainers();
    for (unsigned int i = 0; i < labels.size(); ++i)
    {
        Types::UniversalLabel const* label = dynamic_cast<Types::UniversalLabel const*>(&labels.at(i));
        if (label == nullptr)
            continue;
        // The try block stands inside the loop so that a refused label costs only itself and the
        // search goes on with the next.
        try
        {
            if (GenericContainer::RP224UniversalLabels::essenceContainerInfo(*label).kind !=
                GenericContainer::RP224UniversalLabels::ESSENCE_CONTAINER_UNKNOWN)
                return label;
        }
        catch (Exceptions::InvalidValue const&)
        {
        }
    }
    return nullptr;
}

/// The key is a generic-container element key, which carries the track
/// number of its track.
bool isGenericContainerElement(KLV::Key const& key)
{
    // Takes the track number out of the key and builds an element key from it. A key of another
    // family does not survive the round trip, because its fixed bytes differ from those of the
    // rebuilt one.
    return compareIgnore2ndTrackNumberByte(key, trackNumber2Key(Types::UInt32(key2TrackNumber(key))));
}

/// The container is one element: its first partition's body opens with it
/// and holds nothing else but fill, and no other partition carries its
/// BodySID. (A clip is read from the body's first KLV, so a body opening
/// with fill is not taken for one.)
bool containerIsOneElement(Reader& reader, Partition& partition, unsigned int bodySID)
{
    // A second partition with this BodySID already rules out a single element, before any packet
    // is read.
    if (reader.nextPartition(&partition, bodySID) != nullptr)
        return false;
    Partition const* next = reader.nextPartition(&partition);
    // The body ends at the next partition of any BodySID, or at the current end of the file when
    // none follows.
    unsigned long long const end =
        next != nullptr ? next->partitionAbsoluteOffset() : currentSize(reader.source());
    unsigned int elements = 0;
    // The caller may already have taken the first packet from this partition, so counting starts
    // again from the body's start.
    partition.rewind();
    try
    {
        std::unique_ptr<KLV::Packet> packet = partition.nextBodyKLV(4096);
        // Dropping a leading fill item keeps the loop from running; the count stays 0 and the
        // answer is no.
        if (packet && KLV::isFillItem(packet->key()))
            packet.reset();
        // Stops at the second element, since the answer is then known and the rest of a long body
        // need not be walked.
        for (; packet && packet->keyAbsoluteOffset() < end && elements < 2; packet = partition.nextBodyKLV(4096))
            if (!KLV::isFillItem(packet->key()))
                ++elements;
    }
    // No key found in what follows (padding up to the next partition) or a
    // body cut short: the elements met so far are the body's.
    catch (Exceptions::KeyNotFound const&)
    {
    }
    catch (Exceptions::NotEnoughData const&)
    {
    }
    // Undoes the reads above, so the caller finds the partition at its start whatever the answer.
    partition.rewind();
    return elements == 1;
}

std::string loggerName(void const* impl)
{
    // The address sets apart the loggers of readers that exist at the same time.
    std::ostringstream name;
    name << "kavrel.contentstoragereader" << "_" << impl;
    return name.str();
}

} // namespace

// Collects the edit rate, longest duration, greatest origin and track numbers of the linked
// package. Tracks run at different rates, so lengths are converted to one rate before they are
// compared: 96000 samples at 48000 Hz count as 50 at rate 25.
MetadataInfo getInfoFromMetadata(S::EssenceContainerData& essenceContainerData,
                                 Templates::Rational<int> const& indexEditRate)
{
    MetadataInfo info;
    info.editRate = indexEditRate;
    Metadata::PartitionMetadata* metadata = dynamic_cast<Metadata::PartitionMetadata*>(essenceContainerData.owner());
    KAVREL_ENFORCE(metadata != nullptr, Exceptions::OperationNotAllowed, "metadata != 0",
                   "Invalid MetadataSetOwner. Only PartitionMetadata is supported.");
    S::GenericPackage* package = essenceContainerData.linkedPackage();
    // Without a linked package only the index's edit rate is known; everything else keeps its
    // default.
    if (package == nullptr)
        return info;
    for (unsigned int i = 0; i < package->tracksCount(); ++i)
    {
        S::TimelineTrack* track = dynamic_cast<S::TimelineTrack*>(package->track(i));
        // Tracks without a usable edit rate are passed over; a zero denominator would spoil the
        // conversions below.
        if (track == nullptr || track->sequence() == nullptr || track->editRate() == nullptr ||
            track->editRate()->denominator() == 0)
            continue;
        // Entered before the duration is looked at, so a track without one can still be found by
        // number. When two tracks share a number, the first keeps the entry.
        if (track->trackNumber() != nullptr && track->trackID() != nullptr)
            info.trackNumber2TrackID.insert(std::make_pair(track->trackNumber()->value(), track->trackID()->value()));
        Types::Length const* duration = track->sequence()->duration();
        if (duration == nullptr)
            continue;
        info.trackEditRate = Templates::Rational<int>(track->editRate()->numerator(), track->editRate()->denominator());
        // A zero numerator means the index supplied no edit rate; the first track with a duration
        // then sets it for all that follow.
        if (info.editRate.num == 0)
            info.editRate = info.trackEditRate;
        // A negative length is left out as unknown, but the same track's origin is still
        // considered.
        if (duration->value() >= 0)
        {
            Templates::Rational<long long> const d =
                editUnitsConverter(Templates::Rational<long long>(duration->value(), 1), info.trackEditRate,
                                   info.editRate);
            if (d > info.duration)
                info.duration = d;
        }
        if (track->origin() != nullptr)
        {
            Templates::Rational<long long> const o = editUnitsConverter(
                Templates::Rational<long long>(track->origin()->value(), 1), info.trackEditRate, info.editRate);
            if (o > info.origin)
                info.origin = o;
        }
    }
    return info;
}

// reader2_ is null for a plain Reader, and the code below tests it before using what only a
// Reader2 offers. openingKey_ starts as the fill key, which nextKLV does not accept as the opening
// of an edit unit.
ContentStorageReader::Impl::Impl(Reader& reader, S::EssenceContainerData& essenceContainerData,
                                 bool walkPartitionsForSize, Templates::SharedPtr<ContentStorageProfile> profile)
    : reader_(reader), reader2_(dynamic_cast<Reader2*>(&reader)), essenceContainerData_(essenceContainerData),
      openingKey_(KLV::fillItemKey()), walkPartitionsForSize_(walkPartitionsForSize), profile_(profile)
{
}

void ContentStorageReader::Impl::log(int level, std::ostringstream const& text) const
{
    // Level 0 is dropped, as is any text while no logger is set.
    if (level != 0 && logger_ != nullptr)
        logger_->do_log(level, text.str().c_str());
}

// Returns to the container's first partition, starting with the header partition, which may carry
// the body itself. If none has the BodySID, the current partition becomes null and nextKLV reports
// the end.
bool ContentStorageReader::Impl::rewindEssenceContainer() const
{
    Partition* partition = reader_.headerPartition();
    while (partition != nullptr && partition->partitionPack().bodySID() != bodySID_)
        partition = reader_.nextPartition(partition, bodySID_);
    currentPartition_ = partition;
    if (partition == nullptr)
        return false;
    elementIndex_ = 0;
    // Callers that want another edit unit have to set it after this call, as seek and fineSeek do.
    editUnit_ = 0;
    partition->rewind();
    readPosition_ = reader_.source().absoluteOffset();
    return true;
}

// Finds the opening key, then the wrapping, and only then lets the seeker collect the track
// numbers, because that step needs to know whether the body is a clip. The checks read from the
// partition, hence the rewinds between them.
void ContentStorageReader::Impl::fillTrackNumbers()
{
    if (!rewindEssenceContainer())
        return;
    // Worked out early because the test for an unrecognised label below compares the first element
    // with the container size or the average; the call at the end covers the case where neither
    // could be had yet.
    recalculateAverageEditUnit();
    // The opening key is the first key of the body that is not a fill
    // item: a fill item can stand anywhere, so it opens no edit unit.
    DataIO::RandomAccessDataSource& source = reader_.source();
    source.seek(currentPartition_->bodyAbsoluteOffset());
    unsigned long long skipped = 0;
    // Peeking leaves the key unread, so the packet can still be taken by nextBodyKLV if it proves
    // to be fill.
    openingKey_ = reader_.klvReader().peekNextKey(skipped, 4096);
    while (KLV::isFillItem(openingKey_))
    {
        std::unique_ptr<KLV::Packet> fill = currentPartition_->nextBodyKLV(4096);
        if (!fill)
            break;
        // Moves past the fill item's value, so that the next peek meets a key and not fill bytes.
        fill->value().discard();
        openingKey_ = reader_.klvReader().peekNextKey(skipped, 4096);
    }
    currentPartition_->rewind();

    S::SourcePackage* package = dynamic_cast<S::SourcePackage*>(essenceContainerData_.linkedPackage());
    KAVREL_ENFORCE(package != nullptr, Exceptions::BrokenLink, "linkedPackage != 0", "Source package not found.");
    S::FileDescriptor* descriptor = dynamic_cast<S::FileDescriptor*>(package->descriptor());
    Types::UniversalLabel const* label = nullptr;
    if (descriptor != nullptr)
    {
        label = descriptor->essenceContainer();
        KAVREL_ENFORCE(label != nullptr, Exceptions::NotFound, "essenceContainerUL != 0",
                       "Essence Container UL not found.");
    }
    else
    {
        // A descriptor the library does not read as a file descriptor still
        // describes essence that the tracks and the partitions locate: it is
        // read as opaque essence, its label taken from the partition.
        KAVREL_ENFORCE(describedByUnknownClass(*package), Exceptions::BrokenLink, "descriptor != 0",
                       "File Descriptor not found.");
        // May be null when the table knows none of the labels; the container is then handled as
        // one of unknown kind.
        label = partitionEssenceContainer(currentPartition_->partitionPack());
        // Decided only for a descriptor that was not understood. elementReader refuses to make a
        // reader when this is false.
        bodyElementsLocatable_ = isGenericContainerElement(openingKey_);
    }

    GenericContainer::RP224UniversalLabels::EssenceContainerInfo const info =
        label != nullptr ? GenericContainer::RP224UniversalLabels::essenceContainerInfo(*label)
                         : GenericContainer::RP224UniversalLabels::EssenceContainerInfo{
                               GenericContainer::RP224UniversalLabels::ESSENCE_CONTAINER_UNKNOWN,
                               GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER};
    if (info.kind == GenericContainer::RP224UniversalLabels::ESSENCE_CONTAINER_UNKNOWN)
    {
        unrecognisedKind_ = true;
        std::unique_ptr<KLV::Packet> first = currentPartition_->nextBodyKLV(4096);
        if (first)
        {
            // The expected size is the container's, or else average times duration: 1000 bytes by
            // 50 edit units gives 50000, and a first element of exactly that length is the whole
            // container. A negative value means unknown and is kept out of the unsigned
            // comparison.
            long long expected = containerSize_;
            Templates::Rational<long long> const average = seeker_->averageEditUnitByteCount();
            if (expected < 0 && average > Templates::Rational<long long>(0) &&
                metadataInfo_.duration > Templates::Rational<long long>(0))
            {
                Templates::Rational<long long> size = average;
                size *= metadataInfo_.duration;
                expected = roundUp(size);
            }
            if (expected >= 0 && first->length() == static_cast<unsigned long long>(expected))
                clipWrapped_ = true;
            // The label does not tell the wrapping, the index can: a second
            // edit unit that starts inside the first element makes that
            // element a clip.
            unsigned long long second = 0;
            if (!clipWrapped_ && seeker_->containsIndexInformation() && !KLV::isFillItem(first->key()) &&
                seeker_->byteOffsetForEditUnit(1, second) && second > 0 && second < first->klvLength())
                clipWrapped_ = true;
        }
    }
    else if (info.wrapKind == GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP)
        clipWrapped_ = true;

    // Without index nothing else tells that a body of one element under a
    // frame-wrapped label is a clip: frame wrapping would give each of its
    // edit units an element of its own.
    if (!clipWrapped_ && !streaming_ && !seeker_->containsIndexInformation() &&
        metadataInfo_.duration > Templates::Rational<long long>(1) &&
        containerIsOneElement(reader_, *currentPartition_, bodySID_))
        clipWrapped_ = true;
    // Comes after the wrapping tests because their result is passed in. The seeker may in turn
    // find that one element holds the edit units, which is why the flag is looked at once more.
    seeker_->fillTrackNumbers(currentPartition_, 4096, clipWrapped_, unrecognisedKind_);
    // One element holding the constant-size edit units under a
    // frame-wrapped label is read as the clip it is.
    if (seeker_->elementHoldsEditUnits())
        clipWrapped_ = true;
    recalculateAverageEditUnit();
}

// Goes to an offset counted within the container. Apart from offset 0, which resets them, the edit
// unit and element index are left for the caller to set.
bool ContentStorageReader::Impl::gotoOffset(unsigned long long offset, long long editUnit)
{
    if (offset == 0)
        return rewindEssenceContainer();
    Partition* partition = seeker_->partitionContainingRelativeOffset(offset, editUnit);
    currentPartition_ = partition;
    // The current partition is already null here, so after this failure nextKLV returns null until
    // another seek succeeds.
    if (partition == nullptr)
        return false;
    partition->gotoBodyRelativePosition(offset);
    readPosition_ = reader_.source().absoluteOffset();
    return true;
}

// Duration: the metadata's, kept as it is for a file that does not grow;
// a growing file's is estimated anew each time.

void ContentStorageReader::Impl::updateDuration()
{
    updateStreamingDuration();
}

// Gives the seeker an average edit unit size from container size and duration. It stops early when
// an average is known (zero or more) or when there is no positive duration to divide by.
void ContentStorageReader::Impl::recalculateAverageEditUnit()
{
    if (seeker_->averageEditUnitByteCount() >= Templates::Rational<long long>(0) ||
        !(metadataInfo_.duration > Templates::Rational<long long>(0)))
        return;
    // The size is found at most once and then kept, since finding it may mean walking the
    // partitions.
    if (containerSize_ < 0)
    {
        if (reader2_ != nullptr)
        {
            Partition* last = reader_.lastLoadedPartition();
            bool const footer =
                last != nullptr && last->partitionPack().partitionKind() == Packs::PartitionPack::FOOTER_PARTITION;
            // With a Reader2 the size is also taken without being asked for when a footer has been
            // loaded and the edit units have a constant size.
            if ((footer && seeker_->editUnitByteCount() != 0) || walkPartitionsForSize_)
                containerSize_ = static_cast<long long>(containerSize(*reader2_, bodySID_, streaming_));
        }
        else if (walkPartitionsForSize_)
            containerSize_ = static_cast<long long>(containerSize(reader_, bodySID_));
        if (containerSize_ < 0)
            return;
    }
    seeker_->recalculateAverageEditUnit(containerSize_, metadataInfo_.duration);
}

ContentStorageReader::ContentStorageReader(Reader& reader, S::EssenceContainerData& essenceContainerData,
                                           bool loadRIP, bool walkPartitionsForSize,
                                           Templates::SharedPtr<ContentStorageProfile> profile)
    : impl_(new Impl(reader, essenceContainerData, walkPartitionsForSize, profile))
{
    Impl& d = *impl_;
    std::string const name = loggerName(&d);
    d.logger_ = Tovrin::Framework::GenericLogger::Logger::logger(name);

    Types::UInt32 const* bodySID = essenceContainerData.bodySID();
    // A BodySID of 0 stands for no essence, so it is refused like a missing one.
    KAVREL_ENFORCE(bodySID != nullptr && bodySID->value() != 0, Exceptions::InvalidID, "bodySID != 0",
                   "missing bodySID from essenceContainerdata.");
    d.bodySID_ = bodySID->value();
    // An IndexSID of 0 means the container has no index.
    d.indexSID_ = essenceContainerData.indexSID() != nullptr ? essenceContainerData.indexSID()->value() : 0;

    // How a growing file is recognised depends on the reader: a plain Reader goes by the type of
    // its source, a Reader2 by whether the last partition it finds is a footer.
    if (d.reader2_ == nullptr)
    {
        if (dynamic_cast<DataIO::StreamingDataSource*>(&reader.source()) != nullptr)
        {
            d.streaming_ = true;
            loadRIP = false;
        }
    }
    else
    {
        // Stays 0 when there is no profile or the profile sets no range, and the ordinary footer
        // search is then used.
        unsigned long long range = 0;
        if (profile.get() != nullptr)
            profile->lastPartitionSearchRange(&range);
        Partition* last = range != 0 ? d.reader2_->lastPartition(range) : d.reader2_->footerPartition();
        if (last == nullptr || last->partitionPack().partitionKind() != Packs::PartitionPack::FOOTER_PARTITION)
        {
            d.streaming_ = true;
            std::ostringstream line;
            line << "Streaming mode.";
            d.log(20, line);
            // A random index pack follows the footer, so a file without a footer has none to load
            // yet.
            loadRIP = false;
        }
    }

    // A wrong index would refuse the file before a client could choose to
    // walk its elements instead: the choice is made before the index is
    // first read, and the container is then one without index.
    bool ignoreIndex = false;
    if (profile.get() != nullptr)
    {
        bool answer = false;
        ignoreIndex =
            profile->ignoreIndexTables(&answer) != ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN && answer;
    }
    d.seeker_.reset(
        new Seeker(reader, loadRIP, d.bodySID_, ignoreIndex ? 0 : d.indexSID_, d.streaming_, profile));
    // The order matters: the metadata is converted to the seeker's index edit rate, and
    // fillTrackNumbers needs both the seeker and the duration found here.
    d.metadataInfo_ = getInfoFromMetadata(essenceContainerData, d.seeker_->indexEditRate());
    d.fillTrackNumbers();

    // A clip counts as one edit unit; a clip of unknown duration keeps its
    // edit rate, since the reciprocal of an unknown length is no rate.
    if (d.clipWrapped_ && d.metadataInfo_.duration > Templates::Rational<long long>(0))
    {
        // The clip's length in seconds, turned over, becomes its edit rate: 50 units at 25 last
        // 2/1 seconds, so the rate is 1/2 and the duration 1.
        Templates::Rational<long long> const seconds = editUnits2Seconds(d.metadataInfo_.duration, d.metadataInfo_.editRate);
        Templates::Rational<int> const rate(static_cast<int>(seconds.den), static_cast<int>(seconds.num));
        d.metadataInfo_.duration = editUnitsConverter(d.metadataInfo_.duration, d.metadataInfo_.editRate, rate);
        d.metadataInfo_.editRate = rate;
    }

    std::ostringstream durationLine;
    durationLine << "Metadata Info duration: " << d.metadataInfo_.duration.num << ":" << d.metadataInfo_.duration.den;
    d.log(20, durationLine);

    // fillTrackNumbers has read from the partition, so the read place is put back to the
    // container's start before a client sees it.
    d.rewindEssenceContainer();
    d.updateDuration();
    // Tried again because the streaming estimate just made may supply a positive duration that the
    // metadata lacked.
    d.recalculateAverageEditUnit();
    std::ostringstream created;
    created << "Created.";
    d.log(20, created);
}

ContentStorageReader::~ContentStorageReader() {}

// Returns the container's next packet with its value still unread, or null at the end. The
// position after the packet is kept here, so the caller may read the value in part, in full or not
// at all.
std::unique_ptr<KLV::Packet> ContentStorageReader::nextKLV(unsigned long long maxSkip) const
{
    Impl& d = *impl_;
    if (d.currentPartition_ == nullptr)
        return nullptr;
    DataIO::RandomAccessDataSource& source = d.reader_.source();
    // Element readers and other users share the source, so it is put back whenever it has been
    // moved.
    if (source.absoluteOffset() != d.readPosition_)
    {
        source.seek(d.readPosition_);
        // A file that is not growing and ends there is cut short: said as
        // for a growing one whose rest never arrives, not taken for its end.
        if (source.absoluteOffset() < d.readPosition_)
            passOverArriving(source, d.readPosition_, d.lastRead_);
    }
    std::unique_ptr<KLV::Packet> packet = nextBodyPacket(*d.currentPartition_, maxSkip, source);
    // A loop and not a single step, because a partition may hold no packet; partitions of other
    // BodySIDs are left out by the search.
    while (!packet)
    {
        Partition* next = d.reader_.nextPartition(d.currentPartition_, d.bodySID_);
        // Stored before the null test, so that after the last partition further calls return null
        // at once, until a seek chooses a partition again.
        d.currentPartition_ = next;
        if (next == nullptr)
            return nullptr;
        next->rewind();
        packet = nextBodyPacket(*next, maxSkip, source);
    }
    d.elementIndex_ = d.seeker_->elementIndexForTrack(packet->key(), true);
    // Fill items never open an edit unit, even when a body starts with one.
    if (packet->key() == d.openingKey_ && !KLV::isFillItem(packet->key()))
    {
        // Counts edit units begun: after seek(5) the value is 5, and reading that unit's opening
        // packet makes it 6.
        ++d.editUnit_;
        unsigned long long const bodyStart = d.currentPartition_->bodyAbsoluteOffset();
        // Turns the file offset into one within the container: a body offset of 100000 and a key
        // 300 bytes into this body give 100300. The seeker is told the offset just after the
        // packet.
        unsigned long long const packetStart = d.currentPartition_->partitionPack().bodyOffset() +
                                               (packet->keyAbsoluteOffset() - bodyStart);
        d.seeker_->editUnitCompleted(d.editUnit_, packetStart + packet->klvLength());
    }
    // Key and length have been read by now, so this is where the value starts.
    unsigned long long const at = source.absoluteOffset();
    unsigned long long const rest = source.remaining();
    // Remembered for the error text only: if the value turns out to be cut short, the next call
    // can name the element.
    d.lastRead_.keyOffset = packet->keyAbsoluteOffset();
    d.lastRead_.valueOffset = at;
    d.lastRead_.length = packet->length();
    std::memcpy(d.lastRead_.key, packet->key().rawBuffer(), sizeof d.lastRead_.key);
    if (packet->length() > rest)
        // The value of a growing file is still arriving, or a file is cut
        // inside it: the next packet starts after all of it, not where the
        // bytes end now (but never beyond a final size the source knows).
        d.readPosition_ = streamingValueEnd(source, at, packet->length());
    else
        d.readPosition_ = at + packet->length();
    return packet;
}

// Takes ownership of the packet and accepts null.
void ContentStorageReader::discardKLVPacket(std::unique_ptr<KLV::Packet> packet)
{
    if (!packet)
        return;
    Impl& d = *impl_;
    // The top byte of the track number tells the item type: 0x04010201 shifted right by 24 gives
    // 0x04. Such a packet passes to the listener whole, and its value is not discarded here.
    if (d.systemItemListener_ != nullptr && (key2TrackNumber(packet->key()) >> 24) == 0x04)
    {
        d.systemItemListener_->handleKLVPacket(std::move(packet));
        return;
    }
    packet->value().discard();
}

// Goes to the start of an edit unit of the container. False means the unit lies outside a known
// duration or could not be located.
bool ContentStorageReader::seek(long long editUnit)
{
    Impl& d = *impl_;
    if (editUnit < 0)
        return false;
    // Valid edit units end one before the duration: with 50, unit 49 is accepted and 50 refused.
    // Without a positive duration there is no upper limit.
    if (d.metadataInfo_.duration > Templates::Rational<long long>(0) &&
        !(Templates::Rational<long long>(editUnit, 1) < d.metadataInfo_.duration))
        return false;
    if (d.clipWrapped_)
    {
        // A clip is a single edit unit. When its duration is known the test above has already
        // refused anything else, so this can fail only for a clip of unknown length.
        KAVREL_ASSERT(editUnit == 0, "editUnit == 0");
        return d.rewindEssenceContainer();
    }
    d.elementIndex_ = 0;
    d.editUnit_ = static_cast<unsigned long long>(editUnit);
    unsigned long long offset = 0;
    if (!d.seeker_->byteOffsetForEditUnit(editUnit, offset))
        return false;
    if (offset == 0)
    {
        bool const rewound = d.rewindEssenceContainer();
        // Set again because the rewind has just reset the count to 0.
        d.editUnit_ = static_cast<unsigned long long>(editUnit);
        return rewound;
    }
    return d.gotoOffset(offset, editUnit);
}

// The source's own offset need not be saved, since nextKLV seeks to the kept read position
// whenever the two differ.
ContentStorageReader::Place ContentStorageReader::place() const
{
    Impl const& d = *impl_;
    Place p;
    p.partition = d.currentPartition_;
    p.readPosition = d.readPosition_;
    p.editUnit = d.editUnit_;
    p.elementIndex = d.elementIndex_;
    return p;
}

// Only restores the fields; the source itself moves at the next nextKLV.
void ContentStorageReader::resume(Place const& place)
{
    Impl& d = *impl_;
    d.currentPartition_ = place.partition;
    d.readPosition_ = place.readPosition;
    d.editUnit_ = place.editUnit;
    d.elementIndex_ = place.elementIndex;
}

// Goes straight to one track's element within an edit unit. When the seeker cannot locate the
// element it returns before changing anything, and the caller can fall back to seek.
bool ContentStorageReader::fineSeek(long long editUnit, unsigned int trackNumber)
{
    Impl& d = *impl_;
    unsigned long long offset = 0;
    if (!d.seeker_->byteOffsetForElement(editUnit, trackNumber, offset))
        return false;
    KLV::Key const key = trackNumber2Key(Types::UInt32(trackNumber));
    d.elementIndex_ = d.seeker_->elementIndexForTrack(key, false);
    unsigned long long counter = static_cast<unsigned long long>(editUnit);
    // Any other element stands after the opening one, so its edit unit has already begun. Going to
    // the sound of unit 5 therefore sets 6, the count a sequential read would have there, while
    // the opening element sets 5 and raises it when read.
    if (key == d.openingKey_)
        d.elementIndex_ = 0;
    else
        counter += 1;
    bool ok;
    if (offset == 0)
        ok = d.rewindEssenceContainer();
    else
        ok = d.gotoOffset(offset, editUnit);
    // Follows the move because a rewind resets the count.
    d.editUnit_ = counter;
    return ok;
}

// Checks the track and the clip's range, then makes the reader that fits the wrapping. The reader
// works through this object and its seeker, so this object has to outlive it, and several readers
// move the same read place; place and resume let a caller switch between them.
std::unique_ptr<ElementReader> ContentStorageReader::elementReader(unsigned int trackID, long long start,
                                                                   long long length,
                                                                   Templates::Rational<int> const& editRate)
{
    Impl& d = *impl_;
    S::SourcePackage* package = dynamic_cast<S::SourcePackage*>(d.essenceContainerData_.linkedPackage());
    KAVREL_ENFORCE(package != nullptr, Exceptions::BrokenLink, "sourcePackage != 0", "Source package not found.");
    S::FileDescriptor* descriptor = getDescriptorByTrackID(package, trackID);
    S::TimelineTrack* track = dynamic_cast<S::TimelineTrack*>(package->track(Types::UInt32(trackID)));
    KAVREL_ENFORCE(track != nullptr, Exceptions::NotFound, "track != 0", "Track not found.");
    KAVREL_ENFORCE(track->editRate() != nullptr && track->editRate()->denominator() != 0,
                   Exceptions::InvalidElement, "editRate != 0", "Track with invalid editRate");
    S::Sequence* sequence = track->sequence();
    KAVREL_ENFORCE(sequence != nullptr, Exceptions::InvalidElement, "sequence != 0",
                   "Sequence not present in track.");
    long long const origin = track->origin() != nullptr ? track->origin()->value() : 0;
    // The descriptor may still be null after this and is passed to the reader as such; only the
    // track and its fields are required.
    if (descriptor == nullptr && sequence->dataDefinition() != nullptr)
        descriptor = getDescriptorByDataDefinition(package, *sequence->dataDefinition());

    Templates::Rational<int> const trackEditRate(track->editRate()->numerator(), track->editRate()->denominator());
    // Every position the readers work out lies within the clip's extent
    // from time zero; refused here, before any of them enters a sum. The
    // origin counts at the track's rate, start and length at the clip's:
    // the sum is taken at the slower of them, the longer time.
    unsigned long long extent = 1;
    // For example, a clip at 25 on a 48000 Hz track is measured at 25: the same count of units
    // spans more time there, so the limit errs towards refusing.
    Templates::Rational<int> const& slower = editRate < trackEditRate ? editRate : trackEditRate;
    // The additions stop at the first overflow, which counts as out of range. A length of zero or
    // less adds nothing.
    bool const countable =
        !__builtin_add_overflow(extent, ElementTime::magnitude(origin), &extent) &&
        !__builtin_add_overflow(extent, ElementTime::magnitude(start), &extent) &&
        !__builtin_add_overflow(extent, length > 0 ? static_cast<unsigned long long>(length) : 0ull, &extent) &&
        ElementTime::countable(extent, {slower, trackEditRate, d.metadataInfo_.editRate, editRate});
    KAVREL_ENFORCE(countable, Exceptions::InvalidElement, "|Origin| + |StartPosition| + |Duration| < 2^63 / edit rates",
                   "The track's Origin or the clip's StartPosition or Duration lies beyond what the edit rates of "
                   "the track and its container can count.");
    // The comparison needs a known container duration and positive lengths on both sides; it is
    // left out for clips, whose container counts as one edit unit.
    if (d.metadataInfo_.duration > Templates::Rational<long long>(0) && sequence->duration() != nullptr &&
        sequence->duration()->value() >= 1 && length >= 1 && !d.clipWrapped_)
    {
        // A clip of 51 units at 25 makes 97920 samples at 48000 Hz, which exceeds a track of 96000
        // by 1920 and is refused. An excess below one unit passes, since the two rates need not
        // divide evenly.
        Templates::Rational<long long> excess =
            editUnitsConverter(Templates::Rational<long long>(length, 1), editRate, trackEditRate);
        excess -= Templates::Rational<long long>(sequence->duration()->value(), 1);
        KAVREL_ENFORCE(excess < Templates::Rational<long long>(1), Exceptions::InvalidElement,
                       "(sourcePackageDuration - trackDurationRational) < 1", "duration with bad value.");
    }
    KAVREL_ENFORCE(track->trackNumber() != nullptr, Exceptions::NotFound, "trackNumber != 0",
                   "Track Number not found.");
    unsigned int const trackNumber = track->trackNumber()->value();
    // Tested before the seeker is asked for the track number, so that the message gives the true
    // reason and not merely an unknown number.
    if (!d.bodyElementsLocatable_)
    {
        std::wostringstream text;
        text << L"Track " << trackID << L" (track number 0x" << std::hex << std::setw(8) << std::setfill(L'0')
             << trackNumber << std::dec
             << L") cannot be located: its descriptor is of a class the library does not read, and the body of BodySID "
             << d.bodySID_ << L" opens with "
             << d.openingKey_.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
             << L", which is no generic-container element key to find a track number in.";
        Templates::enforcementFailed<Exceptions::NotFound>("isGenericContainerElement (openingKey_)",
                                                           text.str().c_str(), __FILE__, __LINE__);
    }
    KAVREL_ENFORCE(d.seeker_->trackNumberExists(trackNumber), Exceptions::NotFound,
                   "seeker_ -> trackNumberExists (trackNumberValue)",
                   "Track Number not found in this content Storage.");

    // The profile's factory is asked first, but only after the checks above, which bind its
    // readers too. A null answer means the built-in readers below are used.
    if (d.profile_.get() != nullptr && d.profile_->customElementReaderFactory() != nullptr)
    {
        std::unique_ptr<ElementReader> custom = d.profile_->customElementReaderFactory()->createElementReader(
            trackNumber, trackEditRate, d.metadataInfo_.editRate, editRate, start, length, descriptor, *this, origin);
        if (custom)
            return custom;
    }
    DataIO::RandomAccessDataSource& source = d.reader_.source();
    if (d.clipWrapped_)
    {
        Templates::Rational<long long> const startSeconds =
            editUnits2Seconds(Templates::Rational<long long>(start, 1), trackEditRate);
        Templates::Rational<long long> const lengthSeconds =
            editUnits2Seconds(Templates::Rational<long long>(length, 1), trackEditRate);
        // The index locates the edit units inside the clip, so its presence chooses between the
        // two clip readers.
        if (d.seeker_->containsIndexInformation())
            return std::unique_ptr<ElementReader>(new ElementEssenceReaderClipWrapEmulated(
                trackNumber, trackEditRate, d.metadataInfo_.editRate, startSeconds, lengthSeconds, descriptor,
                *d.seeker_, *this, source, origin));
        return std::unique_ptr<ElementReader>(new ElementEssenceReaderClipWrap(
            trackNumber, trackEditRate, d.metadataInfo_.editRate, startSeconds, lengthSeconds, descriptor,
            *d.seeker_, *this, source, origin));
    }
    // Start and length count at the caller's rate, not the track's: 50 at 25 is 2 seconds. The
    // reader converts the seconds to its own track rate.
    Templates::Rational<long long> const startSeconds =
        editUnits2Seconds(Templates::Rational<long long>(start, 1), editRate);
    Templates::Rational<long long> const lengthSeconds =
        editUnits2Seconds(Templates::Rational<long long>(length, 1), editRate);
    return std::unique_ptr<ElementReader>(new ElementEssenceReader(trackNumber, trackEditRate,
                                                                   d.metadataInfo_.editRate, startSeconds,
                                                                   lengthSeconds, descriptor, *d.seeker_, *this,
                                                                   source, origin));
}

// A second registration throws until the first listener has been unregistered.
void ContentStorageReader::registerKLVPacketListener(SystemItemKLVPacketListener* listener)
{
    KAVREL_ENFORCE(impl_->systemItemListener_ == nullptr, Exceptions::InvalidState,
                   "impl_ -> systemItemListener_ == 0", "Only one SystemItemKLVPacketListener can be registered.");
    impl_->systemItemListener_ = listener;
}

void ContentStorageReader::unregisterKLVPacketListener()
{
    // From here on discardKLVPacket simply discards system items again.
    impl_->systemItemListener_ = nullptr;
}

void ContentStorageReader::setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile)
{
    impl_->seeker_->setContentStorageProfile(profile);
}

// Throws for a number that no usable track of the metadata carried. The table can be replaced when
// a footer's metadata is read during a duration update.
unsigned int ContentStorageReader::trackNumber2TrackID(unsigned int trackNumber)
{
    std::map<unsigned int, unsigned int>::const_iterator it = impl_->metadataInfo_.trackNumber2TrackID.find(trackNumber);
    KAVREL_ENFORCE(it != impl_->metadataInfo_.trackNumber2TrackID.end(), Exceptions::NotFound,
                   "it != impl_ -> metadataInfo_.trackNumber2TrackID.end ()",
                   "TrackNumber has no trackID correnpondent.");
    return it->second;
}

// Counted in units of editRate(), so a clip of known length reports 1. The value can change with
// refreshSource while the file grows.
Templates::Rational<long long> ContentStorageReader::duration() const
{
    return impl_->metadataInfo_.duration;
}

// Tells how much can be reached through the index, after the origin: 60 indexed units with origin
// 10 leave 50, and an origin at or beyond the indexed end leaves 0.
Templates::Rational<long long> ContentStorageReader::indexableDuration() const
{
    Impl const& d = *impl_;
    if (!d.seeker_->containsIndexInformation())
        return Templates::Rational<long long>(0);
    Templates::Rational<long long> const indexed(d.seeker_->getDurationFromIndexTable(), 1);
    // An index that gives no length of its own is taken to cover the metadata's duration; here the
    // origin is not subtracted.
    if (!(indexed > Templates::Rational<long long>(0)))
        return d.metadataInfo_.duration;
    if (indexed > d.metadataInfo_.origin)
    {
        Templates::Rational<long long> rest = indexed;
        rest -= d.metadataInfo_.origin;
        return rest;
    }
    return Templates::Rational<long long>(0);
}

// Has an effect only in streaming mode with a Reader2; once the file is found to be finished, the
// duration stands.
void ContentStorageReader::refreshSource()
{
    impl_->updateDuration();
}

// For a clip of known length this is one over its length in seconds, not the rate of its frames or
// samples.
Templates::Rational<int> ContentStorageReader::editRate() const
{
    return impl_->metadataInfo_.editRate;
}

Templates::Rational<int> ContentStorageReader::indexEditRate() const
{
    return impl_->metadataInfo_.trackEditRate;
}

// The number of edit units begun, not the index of the current one: it is 1 once the first unit's
// opening packet has been read.
unsigned long long ContentStorageReader::editUnit() const
{
    return impl_->editUnit_;
}

// Gives the index stored by the last read or seek and does not advance it.
unsigned int ContentStorageReader::nextElementIndex()
{
    return impl_->elementIndex_;
}

// Can turn from true to false during reading, when a duration update finds that the stream has
// ended, but not back again.
bool ContentStorageReader::streamingMode() const
{
    return impl_->streaming_;
}

// The code here treats zero as meaning that the edit units have no constant size.
unsigned int ContentStorageReader::editUnitByteCount() const
{
    return impl_->seeker_->editUnitByteCount();
}

std::vector<unsigned int> ContentStorageReader::elements() const
{
    return impl_->seeker_->elements();
}

unsigned int ContentStorageReader::temporalReordering()
{
    return impl_->seeker_->temporalReorderingTrackNumber();
}

} // namespace MXFIO
} // namespace Kavrel
