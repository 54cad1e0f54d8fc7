/*
 * Gathers essence analyzers and turns them into the ordered entries of a container, which a
 * FrameWorker_impl then works on. Adding an analyzer gives it a track ID and, outside the system
 * item, an element number, and files it under its kind. The single commit aligns the fixed sizes,
 * creates the file package if there is metadata, preloads the analyzers and works out key, byte
 * count and padding of each entry. The KAG, the length of the length field and the padding mode
 * enter those sizes, so they have to be set before the commit.
 */
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/S436M/ANCPacketsAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/VBIDataAnalyzer.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"
#include "GenericContainer/AnalyzerSetup.h"
#include "GenericContainer/FilePackage.h"
#include "GenericContainer/Multiplexer/FrameWorker_impl.h"

#include <list>
#include <map>
#include <set>

namespace Kavrel
{
namespace GenericContainer
{
namespace Multiplexer
{

namespace St = Metadata::Structural;
// Besides times this also carries rates and frame counts in the sums below; the 64-bit terms leave
// room for products of two int terms.
typedef Templates::Rational<long long> Seconds;

// These definitions give the constants storage, so that they can be bound to a reference; the
// values come from the class declaration.
std::uint8_t const Mux::MAXIMUM_ITEM_COUNT;
std::uint8_t const Mux::INVALID_ELEMENT_NUMBER;

namespace
{

unsigned int const KEY_SIZE = 16;

/// Frames of analyzerRate in one edit unit of containerRate, rounded up:
/// (analyzerRate + containerRate - 1) / containerRate, truncated.
/// Exceptions::Assertion "r_num != zero" for a zero container rate.
unsigned int calculateMaxFramesPerEditUnit(Templates::Rational<int> const& containerRate,
                                           Templates::Rational<int> const& analyzerRate)
{
    // A 48000 Hz analyzer in a 30000/1001 container has 1601.6 frames per edit unit; the quotient
    // before truncation is about 1602.57, so the result is 1602. At 25 and 25 it is 49/25, which
    // gives 1.
    Seconds const c(containerRate.num, containerRate.den);
    Seconds const a(analyzerRate.num, analyzerRate.den);
    Seconds frames = a;
    frames += c;
    frames -= Seconds(1);
    frames /= c;
    long long const whole = frames.num / frames.den;
    // A negative count would otherwise turn into a huge unsigned one.
    return whole < 0 ? 0u : static_cast<unsigned int>(whole);
}

// Narrows a size computed in 64 bits. One above 0xFFFFFFFF is refused, since a plain cast would
// wrap it to a small, plausible byte count.
std::uint32_t checkedByteCount(unsigned long long size)
{
    KAVREL_ENFORCE(size <= 0xFFFFFFFFull, Exceptions::InvalidFormat, "entryByteCount <= 0xFFFFFFFF",
                   "The fixed size of an element does not fit 32 bits.");
    return static_cast<std::uint32_t>(size);
}

} // namespace

// Holds what the setters and addAnalyzer() collect until commit() uses it. The item and edit unit
// sizes in data_ follow one convention: a positive value is a fixed size, while 0 or -1 means
// there is none.
class Mux::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // An analyzer as it was added. Its key cannot be made yet, because that depends on how many
    // analyzers of its kind there are in the end.
    struct PreAnalyzerEntry
    {
        Templates::SharedPtr<EssenceAnalyzer> analyzer;
        // First the caller's wish; during the commit setupAnalyzer() clears it unless padding is
        // by element, and entryByteCount() may overwrite it with what the alignment gives.
        bool padToBoundedSize;
        Seconds temporalOffset;
        std::uint8_t elementNumber;
        std::uint32_t trackID;
    };
    typedef std::list<PreAnalyzerEntry> PreList;

    Impl(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata, St::SourcePackage* sourcePackage,
         Types::UniversalLabel const& label, Templates::Rational<int> const& rate, std::uint32_t baseTrackID,
         std::uint32_t trackIDStep)
        : data_(metadata, rate, 1, label, sourcePackage), multipleDescriptor_(nullptr), noAnalyzerYet_(true),
          nextBaseTrackID_(baseTrackID), trackIDStep_(trackIDStep), systemPadding_(false),
          temporalReordering_(false), paddingType_(0), useInputOrder_(false), vbiDataAnalyzerExists_(false),
          ancPacketsAnalyzerExists_(false), committed_(false)
    {
    }

    /// The bytes of the key and length of an element.
    unsigned int klSize() const { return KEY_SIZE + data_.lengthOfLength_; }
    /// The bytes of the key and length of a fill item the engine writes.
    unsigned int fillKLSize() const { return FrameWorker_impl::fillKLLength(data_.lengthOfLength_); }

    // Returns the first free ID from nextBaseTrackID_ on, in steps of trackIDStep_. The base is
    // left on the ID just handed out, and the next call steps off it because it is in use: a base
    // and step of 256 give 256, 512, 768.
    std::uint32_t reserveTrackID(EssenceAnalyzer* analyzer);
    // Files a system analyzer directly in data_ and others in the list of their kind. The checks
    // on count and uniqueness run before a list is changed, so a refused analyzer leaves no entry
    // in it.
    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, bool padToBoundedSize,
                     Seconds const& temporalOffset, std::uint8_t elementNumber);
    // The order of the steps matters: sizes are aligned first because the entries take them over,
    // the file package comes next because the analyzers are handed it, and the entries are built
    // last.
    std::unique_ptr<Source> commit();

    void setupAnalyzers();
    void setupSystemAnalyzer();
    void setupKind(EssenceAnalyzer::EssenceAnalyzerType kind);
    std::uint32_t setupAnalyzer(std::uint8_t count, PreAnalyzerEntry& preEntry, bool last, std::int32_t itemSize);
    std::uint32_t entryByteCount(EssenceAnalyzer& analyzer, bool& padToBoundedSize) const;
    void markTimeWindow(AnalyzerEntry& entry);
    PreList& listOf(EssenceAnalyzer::EssenceAnalyzerType kind);
    std::int32_t& itemSizeOf(EssenceAnalyzer::EssenceAnalyzerType kind);

    ContainerData data_;
    St::MultipleDescriptor* multipleDescriptor_;
    // True until an analyzer is added; the first one becomes the reference analyzer unless a
    // system analyzer takes that place.
    bool noAnalyzerYet_;
    std::uint32_t nextBaseTrackID_;
    std::uint32_t trackIDStep_;
    std::map<std::uint32_t, EssenceAnalyzer*> usedTrackIDs_;
    bool systemPadding_;
    bool temporalReordering_;
    // 0 stands for padding by element, 1 by item and 2 by edit unit.
    std::uint32_t paddingType_;
    PreList compound_;
    PreList picture_;
    PreList sound_;
    PreList data_items_;
    bool useInputOrder_;
    // The kinds in the order of their first analyzer; kindsSeen_ keeps out repeats, so sound,
    // picture, sound is held as sound, picture. It is recorded in either sort mode, so the mode
    // can still be switched until the commit.
    std::list<EssenceAnalyzer::EssenceAnalyzerType> kindsInOrder_;
    std::set<EssenceAnalyzer::EssenceAnalyzerType> kindsSeen_;
    bool vbiDataAnalyzerExists_;
    bool ancPacketsAnalyzerExists_;
    // A copy of the caller's package UID; without one, createFilePackage() is passed a null
    // pointer.
    std::unique_ptr<Types::UMID32> packageUID_;
    bool committed_;
};

// ------------------------------------------------------------ adding

std::uint32_t Mux::Impl::reserveTrackID(EssenceAnalyzer* analyzer)
{
    while (usedTrackIDs_.count(nextBaseTrackID_) != 0)
    {
        // Stepping past the largest track ID would wrap to 0, which is no
        // track ID, and with a large step could cycle over used ones for ever.
        KAVREL_ENFORCE(nextBaseTrackID_ <= 0xFFFFFFFFu - trackIDStep_, Exceptions::InvalidValue,
                       "nextBaseTrackID_ <= 0xFFFFFFFF - trackIDStep_",
                       "No track ID is left above the next base track ID.");
        nextBaseTrackID_ += trackIDStep_;
    }
    usedTrackIDs_[nextBaseTrackID_] = analyzer;
    return nextBaseTrackID_;
}

Mux::Impl::PreList& Mux::Impl::listOf(EssenceAnalyzer::EssenceAnalyzerType kind)
{
    switch (kind)
    {
    case EssenceAnalyzer::COMPOUND_ITEM:
        return compound_;
    case EssenceAnalyzer::PICTURE_ITEM:
        return picture_;
    case EssenceAnalyzer::SOUND_ITEM:
        return sound_;
    case EssenceAnalyzer::DATA_ITEM:
        return data_items_;
    default:
        KAVREL_ASSERT(false, "Unknown EssenceAnalyzer type.");
    }
    return data_items_;
}

// Returns a reference into data_, through which the size of an item without analyzers is set to 0.
std::int32_t& Mux::Impl::itemSizeOf(EssenceAnalyzer::EssenceAnalyzerType kind)
{
    switch (kind)
    {
    case EssenceAnalyzer::COMPOUND_ITEM:
        return data_.compoundItemSize_;
    case EssenceAnalyzer::PICTURE_ITEM:
        return data_.pictureItemSize_;
    case EssenceAnalyzer::SOUND_ITEM:
        return data_.soundItemSize_;
    case EssenceAnalyzer::DATA_ITEM:
        return data_.dataItemSize_;
    default:
        KAVREL_ASSERT(false, "Unknown EssenceAnalyzer type.");
    }
    return data_.dataItemSize_;
}

void Mux::Impl::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, bool padToBoundedSize,
                            Seconds const& temporalOffset, std::uint8_t elementNumber)
{
    KAVREL_ASSERT(analyzer.get() != nullptr, "analyzer.get () != 0");
    std::uint32_t const trackID = reserveTrackID(analyzer.get());

    EssenceAnalyzer::EssenceAnalyzerType const kind = analyzer->essenceAnalyzerType();
    if (kind == EssenceAnalyzer::SYSTEM_ITEM)
    {
        KAVREL_ENFORCE(data_.systemAnalyzer_.get() == nullptr, Exceptions::AlreadySet, "system_.get () == 0",
                       "Trying to add more than one SystemAnalyzer");
        noAnalyzerYet_ = false;
        // The system analyzer is the reference whenever there is one, even if it was added after
        // others; clearing noAnalyzerYet_ keeps a later analyzer from replacing it.
        data_.referenceAnalyzer_ = analyzer.get();
        data_.systemAnalyzer_ = analyzer;
        systemPadding_ = padToBoundedSize;
    }
    else
    {
        struct Refusal
        {
            char const* condition;
            char const* explanation;
        };
        // Indexed by the distance from COMPOUND_ITEM, so the rows have to keep the order of the
        // enumerators: compound, picture, sound, data.
        static Refusal const refusals[] = {
            {"compound_.size () <= MAXIMUM_ITEM_COUNT", "Trying to add more CompoundAnalyzers than allowed"},
            {"picture_.size () <= MAXIMUM_ITEM_COUNT", "Trying to add more PictureAnalyzers than allowed"},
            {"sound_.size () <= MAXIMUM_ITEM_COUNT", "Trying to add more than SoundAnalyzers than allowed"},
            {"data_.size () <= MAXIMUM_ITEM_COUNT", "Trying to add more than DataAnalyzers than allowed"}};
        PreList& list = listOf(kind);
        Refusal const& refusal = refusals[kind - EssenceAnalyzer::COMPOUND_ITEM];
        // The message keeps its historical "<=" while the count it guards is
        // the 127 a kind may hold.
        KAVREL_ENFORCE(list.size() < MAXIMUM_ITEM_COUNT, Exceptions::IndexOutOfBounds, refusal.condition,
                       refusal.explanation);

        std::uint8_t number = elementNumber;
        bool vbi = false;
        bool anc = false;
        // Without an explicit number, the elements of a kind other than data are counted from 0,
        // so the third sound analyzer gets 2.
        if (number == INVALID_ELEMENT_NUMBER)
        {
            if (kind != EssenceAnalyzer::DATA_ITEM)
                number = static_cast<std::uint8_t>(list.size());
            else
            {
                // A VBI or ANC element is the one of its kind in a content
                // package and takes element number 1 (S436M-4.2).
                vbi = dynamic_cast<S436M::VBIDataAnalyzer*>(analyzer.get()) != nullptr;
                anc = dynamic_cast<S436M::ANCPacketsAnalyzer*>(analyzer.get()) != nullptr;
                if (vbi)
                    KAVREL_ENFORCE(!vbiDataAnalyzerExists_, Exceptions::InvalidFormat, "!vbiDataAnalyzerExists_",
                                   "There can be only one VBIDataAnalyzer per Content Package (S436M-4.2).");
                if (anc)
                    KAVREL_ENFORCE(!ancPacketsAnalyzerExists_, Exceptions::InvalidFormat,
                                   "!ancPacketsAnalyzerExists_",
                                   "There can be only one ANCPacketsAnalyzer per Content Package (S436M-4.2).");
                // Plain data elements start at 2, which keeps 1 for VBI and ANC. list.size()
                // counts those too, so a plain element added after a VBI one gets 1 + 2 = 3. The
                // highest possible number, 126 + 2 = 128, still fits the byte.
                number = (vbi || anc) ? 1 : static_cast<std::uint8_t>(list.size() + 2);
            }
        }
        if (noAnalyzerYet_)
        {
            data_.referenceAnalyzer_ = analyzer.get();
            noAnalyzerYet_ = false;
        }
        PreAnalyzerEntry entry = {analyzer, padToBoundedSize, temporalOffset, number, trackID};
        list.push_back(entry);
        // The flags are set only once the entry is in the list, so an analyzer that was refused
        // does not block a later one.
        vbiDataAnalyzerExists_ = vbiDataAnalyzerExists_ || vbi;
        ancPacketsAnalyzerExists_ = ancPacketsAnalyzerExists_ || anc;
    }

    if (kindsSeen_.insert(kind).second)
        kindsInOrder_.push_back(kind);
    // The least common multiple satisfies the grids of the analyzers added so far and the caller's
    // own at once: 4 and 6 give 12.
    data_.kagSize_ = Utils::leastCommonMultiple<std::uint32_t>(analyzer->requiredKAGSize(), data_.kagSize_);
}

// ------------------------------------------------------------ commit

std::unique_ptr<Source> Mux::Impl::commit()
{
    KAVREL_ENFORCE(!committed_, Exceptions::InvalidState, "!committed_",
                   "The multiplexer has already been committed; a second commit would add a second file package.");
    // Set before the work starts, so a commit that fails part way cannot be repeated on half-built
    // entries and metadata.
    committed_ = true;

    std::int32_t* const sizes[] = {&data_.systemItemSize_, &data_.compoundItemSize_, &data_.pictureItemSize_,
                                   &data_.soundItemSize_,  &data_.dataItemSize_,     &data_.editUnitSize_};
    // Only positive sizes are fixed ones; 0 and -1 stay as they are. With a KAG of 512 a size of
    // 900 grows to 1024. The sum is formed in 64 bits so that the check sees it before it is
    // narrowed.
    for (std::int32_t* size : sizes)
        if (*size > 0)
        {
            unsigned long long const s = static_cast<unsigned long long>(*size);
            unsigned long long const aligned = s + Utils::alignBytes(data_.kagSize_, s, fillKLSize());
            KAVREL_ENFORCE(aligned <= 0x7FFFFFFFull, Exceptions::InvalidValue, "size <= 0x7FFFFFFF",
                           "A fixed item or edit unit size aligned to the KAG does not fit 31 bits.");
            *size = static_cast<std::int32_t>(aligned);
        }

    // Has to come before setupAnalyzers(), which asserts a source package when there is metadata,
    // while the constructor taking metadata starts with none.
    if (data_.metadata_.get() != nullptr)
    {
        createFilePackage(data_,
                          materialType(compound_.size(), picture_.size(), sound_.size(), data_items_.size()),
                          packageUID_.get());
        // The system analyzer is in none of these lists, so a system item with a single picture
        // analyzer gets no multiple descriptor.
        if (compound_.size() + picture_.size() + sound_.size() + data_items_.size() > 1)
            multipleDescriptor_ = createMultipleDescriptor(data_);
    }

    setupAnalyzers();

    // When the edit unit has the fixed size, the fill belongs at its very end, so the entry set up
    // last is marked, whatever its kind.
    if (!data_.entries_.empty() && paddingType_ == 2)
    {
        data_.entries_.back().lastOfItem = true;
        data_.entries_.back().padAfter = true;
    }
    return std::unique_ptr<Source>(new FrameWorker_impl(data_));
}

// The two flags have to go together: the entry's own, and the one in data_ that says some entry
// uses a time window.
void Mux::Impl::markTimeWindow(AnalyzerEntry& entry)
{
    entry.timeWindow = true;
    data_.timeWindowInUse_ = true;
}

// The system item comes first in either order. The others follow as compound, picture, sound, data
// or, with useInputOrder_, in the order in which their kinds were first added; analyzers of one
// kind stay together in both cases.
void Mux::Impl::setupAnalyzers()
{
    if (data_.systemAnalyzer_.get() != nullptr)
        setupSystemAnalyzer();

    static EssenceAnalyzer::EssenceAnalyzerType const fixedOrder[] = {
        EssenceAnalyzer::COMPOUND_ITEM, EssenceAnalyzer::PICTURE_ITEM, EssenceAnalyzer::SOUND_ITEM,
        EssenceAnalyzer::DATA_ITEM};
    if (useInputOrder_)
    {
        for (EssenceAnalyzer::EssenceAnalyzerType kind : kindsInOrder_)
        {
            if (kind == EssenceAnalyzer::SYSTEM_ITEM)
                continue;
            setupKind(kind);
        }
        // Kinds without analyzers have no item either.
        for (EssenceAnalyzer::EssenceAnalyzerType kind : fixedOrder)
            if (kindsSeen_.count(kind) == 0)
                itemSizeOf(kind) = 0;
    }
    else
        for (EssenceAnalyzer::EssenceAnalyzerType kind : fixedOrder)
            setupKind(kind);
}

void Mux::Impl::setupSystemAnalyzer()
{
    EssenceAnalyzer& analyzer = *data_.systemAnalyzer_;
    // The rate is set before preload(). A SystemItemGenerator made from a start time code, for
    // instance, re-bases it on the new rate, and its preload() already fetches the first one.
    analyzer.editRate(data_.rate_);
    bool const isValid = analyzer.preload();
    KAVREL_ENFORCE(isValid, Exceptions::InvalidFormat, "isValid", "The essence format is invalid");

    unsigned char const zero[16] = {};
    AnalyzerEntry entry(data_.systemAnalyzer_, KLV::Key(zero));
    entry.position = Seconds(0);
    entry.temporalOffset = Seconds(0);
    entry.systemItem = true;
    entry.lastOfItem = false;
    entry.itemSize = 0;

    // The system item's edit units are complete KLVs: no key and length of
    // its own, but a fill after it still needs room for its key and length.
    unsigned int const frames = calculateMaxFramesPerEditUnit(data_.rate_, analyzer.editRate());
    unsigned long long size = static_cast<unsigned long long>(analyzer.boundedEditUnitSize()) * frames;
    if (paddingType_ == 0)
    {
        // The 97 bytes of a default system item get a fill of 415 on a KAG of 512. More than one
        // frame asks for padding even without a fill, because frames is a maximum and an edit unit
        // may hold fewer. A size of 0 means no fixed size and is not aligned.
        unsigned long long const fill = size == 0 ? 0 : Utils::alignBytes(data_.kagSize_, size, fillKLSize());
        systemPadding_ = frames > 1 || fill != 0;
        size += fill;
    }
    else if (frames > 1)
        size = 0;
    entry.entryByteCount = checkedByteCount(size);
    if (frames > 1)
        markTimeWindow(entry);
    entry.padAfter = systemPadding_;

    std::int32_t const systemItemMaximumSize = data_.systemItemSize_;
    // A fixed item size replaces the computed one, which therefore may not exceed it: 97 bytes in
    // an item of 512 count as 512 from here on.
    if (systemItemMaximumSize > 0)
    {
        KAVREL_ENFORCE(static_cast<std::int32_t>(entry.entryByteCount) <= systemItemMaximumSize,
                       Exceptions::InvalidFormat,
                       "static_cast <Platform::Int32> (entry.entryByteCount) <= systemItemMaximumSize",
                       "Trying to force into the GC a system Item maximum value smaller then the system Item size. "
                       "Please increate the system item maximum size");
        entry.entryByteCount = static_cast<std::uint32_t>(systemItemMaximumSize);
    }
    data_.entries_.push_back(entry);
}

// Sets up the analyzers of one kind in the order they were added. For a kind without any, the size
// becomes 0, so that data_ keeps no fixed size for an item that is not there.
void Mux::Impl::setupKind(EssenceAnalyzer::EssenceAnalyzerType kind)
{
    PreList& list = listOf(kind);
    std::int32_t& itemSize = itemSizeOf(kind);
    if (list.empty())
    {
        itemSize = 0;
        return;
    }
    std::size_t const n = list.size();
    std::size_t i = 0;
    for (PreAnalyzerEntry& preEntry : list)
    {
        // Among the modes other than 0, only paddToItem() can leave a positive item size, because
        // paddToEditUnit() resets them all. The fill then follows the last element of the item.
        bool const last = i == n - 1 && itemSize > 0 && paddingType_ != 0;
        setupAnalyzer(static_cast<std::uint8_t>(n), preEntry, last, itemSize);
        ++i;
    }
}

// Returns the fixed size of an element with key, length and fill, or 0 if it has none: when it is
// neither constant nor to be padded, when its bound is 0, or when it has several frames and
// padding is by item or edit unit.
std::uint32_t Mux::Impl::entryByteCount(EssenceAnalyzer& analyzer, bool& padToBoundedSize) const
{
    bool const cbe = analyzer.isCBE();
    if (!padToBoundedSize && !cbe)
        return 0;
    unsigned long long const bounded = analyzer.boundedEditUnitSize();
    if (bounded == 0)
        return 0;
    unsigned int const frames = calculateMaxFramesPerEditUnit(data_.rate_, analyzer.editRate());
    // The frames of an edit unit share one key and length. For 6-byte samples at 48000 Hz in a
    // 30000/1001 container and a 4-byte length field that is 6 * 1602 + 20 = 9632 bytes; on a KAG
    // of 512 a fill of 96 makes it 9728.
    unsigned long long size = bounded * frames + klSize();
    if (paddingType_ == 0)
    {
        // The data may fall short of its bound by a single byte, which no fill item could cover,
        // as it needs at least its key and length. Adding their size up front leaves room for one.
        if (!cbe)
            size += fillKLSize(); // the fill item that will follow
        unsigned long long const fill = Utils::alignBytes(data_.kagSize_, size, fillKLSize());
        padToBoundedSize = frames > 1 || fill != 0;
        size += fill;
    }
    else if (frames > 1)
        size = 0; // its item or the package has the fixed size
    return checkedByteCount(size);
}

// Preloads the analyzer before asking for its key or sizes, hands it the metadata and appends its
// entry to data_.entries_, so the order of calls is the order in the container.
std::uint32_t Mux::Impl::setupAnalyzer(std::uint8_t count, PreAnalyzerEntry& preEntry, bool last,
                                       std::int32_t itemSize)
{
    // In the other modes one fill after the item or the edit unit takes the place of padding
    // single elements.
    if (paddingType_ != 0)
        preEntry.padToBoundedSize = false;
    EssenceAnalyzer& analyzer = *preEntry.analyzer;
    if (preloadForContainer(analyzer, data_.rate_, temporalReordering_))
        KAVREL_ENFORCE(preEntry.temporalOffset.num == 0, Exceptions::InvalidFormat,
                       "preEntry.temporalOffset.numerator () == 0",
                       "A source with temporal reordoring must start at offset zero to the essence container.");

    // Filled in by elementKey() along with the key, so setMetadata() has to come after that call.
    std::uint32_t trackNumber = 0;
    KLV::Key const key = elementKey(analyzer.itemTypeIdentifier(), analyzer.essenceElementCount(count),
                                    analyzer.essenceElementType(), preEntry.elementNumber, trackNumber);

    if (data_.metadata_.get() != nullptr)
    {
        KAVREL_ASSERT(data_.sourcePackage_ != nullptr, "sourcePackage_ != 0");
        KAVREL_ASSERT(preEntry.trackID != 0, "preEntry.trackID != 0");
        analyzer.setMetadata(*data_.metadata_, data_.sourcePackage_, trackNumber, preEntry.trackID);
    }

    AnalyzerEntry entry(preEntry.analyzer, analyzer.proposeKey(key));
    entry.position = Seconds(0);
    entry.temporalOffset = preEntry.temporalOffset;
    entry.systemItem = false;
    entry.entryByteCount = entryByteCount(analyzer, preEntry.padToBoundedSize);

    // The offset times the rate is the offset in edit units. At 25, an offset of 1/50 s gives 1/2,
    // so frames straddle the edit units and a time window is needed; 2/25 s gives 2, with a
    // denominator of 1, and needs none.
    if (preEntry.temporalOffset.num != 0)
    {
        Seconds frames = preEntry.temporalOffset;
        frames *= Seconds(data_.rate_.num, data_.rate_.den);
        if (frames.den != 1)
            markTimeWindow(entry);
        if (preEntry.temporalOffset.num < 0)
            entry.entryByteCount = 0;
    }
    // Several frames per edit unit, such as the 1920 of 48000 Hz sound at 25, call for the time
    // window even without an offset.
    if (calculateMaxFramesPerEditUnit(data_.rate_, analyzer.editRate()) > 1)
        markTimeWindow(entry);

    entry.lastOfItem = last;
    entry.padAfter = last || preEntry.padToBoundedSize;
    entry.itemSize = itemSize < 0 ? 0u : static_cast<std::uint32_t>(itemSize);
    data_.entries_.push_back(entry);
    return entry.entryByteCount;
}

// ------------------------------------------------------------ Mux

Mux::Mux(St::SourcePackage* sourcePackage, Types::UniversalLabel const& essenceContainerUL,
         Templates::Rational<int> const& rate)
    : impl_(new Impl(Templates::SharedPtr<Metadata::PartitionMetadata>(), sourcePackage, essenceContainerUL, rate,
                     256, 256))
{
}

// Serves a multiplexer that makes its own file package: no source package is passed on, and
// commit() creates one.
Mux::Mux(Templates::SharedPtr<Metadata::PartitionMetadata> metadata, Types::UniversalLabel const& essenceContainerUL,
         Templates::Rational<int> const& rate, Types::UMID32 const* packageUID, std::uint32_t timecodeTrackNumber,
         std::uint32_t timecodeTrackID, std::uint32_t baseTrackID, std::uint32_t trackIDStep)
{
    // A step of 0 would keep reserveTrackID() on the same used ID for ever.
    KAVREL_ENFORCE(trackIDStep > 0, Exceptions::InvalidValue, "trackIDStep > 0", "Value needs to be greater than 0.");
    impl_ = Templates::Pimpl<Impl>(new Impl(metadata, nullptr, essenceContainerUL, rate, baseTrackID, trackIDStep));
    if (packageUID != nullptr)
        impl_->packageUID_.reset(new Types::UMID32(*packageUID));
    impl_->data_.timecodeInfo_.timecodeTrackNumber = timecodeTrackNumber;
    impl_->data_.timecodeInfo_.timecodeTrackID = timecodeTrackID;
    ContainerData& d = impl_->data_;
    d.editUnitSize_ = d.systemItemSize_ = d.compoundItemSize_ = d.pictureItemSize_ = d.soundItemSize_ =
        d.dataItemSize_ = -1;
}

Mux::~Mux()
{
}

// Combines with the current grid instead of replacing it: after 512, a call with 1 leaves 512.
void Mux::kagSize(std::uint32_t n)
{
    impl_->data_.kagSize_ = Utils::leastCommonMultiple<std::uint32_t>(n, impl_->data_.kagSize_);
}

void Mux::lengthOfLengthField(std::uint8_t n)
{
    KAVREL_ENFORCE(n >= 1 && n <= 8, Exceptions::InvalidValue, "value >= 1 && value <= 8",
                   "The lengthOfLengthField range is between 1 and 8, inclusive.");
    // An element's key and length take 16 + n bytes, so 4 gives 20.
    impl_->data_.lengthOfLength_ = n;
}

void Mux::editUnitsPerPackage(std::uint32_t n)
{
    KAVREL_ENFORCE(n > 0, Exceptions::InvalidValue, "value > 0", "Value needs to be greater than 0.");
    impl_->data_.editUnitsPerPackage_ = n;
}

// The three paddTo functions exclude each other: each sets the padding type and overwrites all six
// sizes, so the last call before the commit decides.
void Mux::paddToElement()
{
    ContainerData& d = impl_->data_;
    impl_->paddingType_ = 0;
    d.editUnitSize_ = d.systemItemSize_ = d.compoundItemSize_ = d.pictureItemSize_ = d.soundItemSize_ =
        d.dataItemSize_ = -1;
}

// A positive value fixes the size of that item and is rounded up to the KAG by commit(); 0 or a
// negative one leaves the item without a fixed size.
void Mux::paddToItem(int system, int compound, int picture, int sound, int data)
{
    ContainerData& d = impl_->data_;
    impl_->paddingType_ = 1;
    d.systemItemSize_ = system;
    d.compoundItemSize_ = compound;
    d.pictureItemSize_ = picture;
    d.soundItemSize_ = sound;
    d.dataItemSize_ = data;
    d.editUnitSize_ = -1;
}

void Mux::paddToEditUnit(std::uint32_t size)
{
    // The size is stored signed because -1 means none, which leaves 31 bits.
    KAVREL_ENFORCE(size <= 0x7FFFFFFFu, Exceptions::InvalidValue, "size <= 0x7FFFFFFF",
                   "The edit unit size does not fit 31 bits.");
    ContainerData& d = impl_->data_;
    impl_->paddingType_ = 2;
    d.systemItemSize_ = d.compoundItemSize_ = d.pictureItemSize_ = d.soundItemSize_ = d.dataItemSize_ = -1;
    d.editUnitSize_ = static_cast<std::int32_t>(size);
}

std::uint32_t Mux::paddingType() const
{
    return impl_->paddingType_;
}

void Mux::indexFillPackets(bool on)
{
    impl_->data_.indexFillPackets_ = on;
}

void Mux::multiplexAllEssence(bool on)
{
    impl_->data_.multiplexAllEssence_ = on;
}

void Mux::useAnalyzerInputOrderToSortContainer(bool on)
{
    impl_->useInputOrder_ = on;
}

bool Mux::useAnalyzerInputOrderToSortContainer() const
{
    return impl_->useInputOrder_;
}

void Mux::defaultStartTimecode(bool force, std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds,
                               std::uint8_t frames)
{
    TimecodeInfo& info = impl_->data_.timecodeInfo_;
    info.forceDefaultStart = force;
    info.hours = hours;
    info.minutes = minutes;
    info.seconds = seconds;
    info.frames = frames;
    // Tells a requested start of 00:00:00:00 from one that was not given.
    info.defaultStartSet = true;
}

void Mux::suppressTimecodeDiscontinuities(bool on)
{
    impl_->data_.timecodeInfo_.suppressDiscontinuities = on;
}

// After an analyzer is added this is the ID it received, not a free one, until the base is set
// anew; reserveTrackID() takes the step to the next.
std::uint32_t Mux::nextBaseTrackID() const
{
    return impl_->nextBaseTrackID_;
}

// An ID in use is refused and the base stays as it was. An accepted one goes to the next analyzer,
// and later ones step on from there.
bool Mux::nextBaseTrackID(std::uint32_t id)
{
    if (impl_->usedTrackIDs_.count(id) != 0)
        return false;
    impl_->nextBaseTrackID_ = id;
    return true;
}

void Mux::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, bool padToBoundedSize,
                      Templates::Rational<long long> const& temporalOffset, std::uint8_t elementNumber)
{
    // INVALID_ELEMENT_NUMBER is the internal mark for automatic numbering, so a caller may pass
    // neither it nor anything above it.
    KAVREL_ASSERT(elementNumber < INVALID_ELEMENT_NUMBER, "elementNumber < INVALID_ELEMENT_NUMBER");
    impl_->addAnalyzer(analyzer, padToBoundedSize, temporalOffset, elementNumber);
}

void Mux::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, bool padToBoundedSize,
                      Templates::Rational<long long> const& temporalOffset)
{
    impl_->addAnalyzer(analyzer, padToBoundedSize, temporalOffset, INVALID_ELEMENT_NUMBER);
}

std::unique_ptr<Source> Mux::commit()
{
    return impl_->commit();
}

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel
