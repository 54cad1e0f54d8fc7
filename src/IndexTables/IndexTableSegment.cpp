/*
 * Reads, edits and writes an index table segment, a keyed set of items that each consist of a
 * 2-byte tag, a 2-byte length and a value. On reading, readItems() cuts the set into windows and
 * readItem() sends each to an array, to a scalar member found through MetaItemLocator, or to the
 * list of unknown items. On writing, valueLength() and serialize() must agree item by item, since
 * the length goes out first. The entry size of the index entry array depends on SliceCount and
 * PosTableCount, so these two are settled before the array exists and are guarded while it does.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/IndexTables/IndexTableLocalTag.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Templates/SafeCast.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

#include "Exceptions/Raise.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Assigns the visited value to a member of the same class; a value of
// another class leaves the member as it is.
template <class T>
class ValueToSetVisitor : public Kavrel::Types::Visitors::NullVisitor
{
public:
    // Keeps a reference, so the member must outlive the visitor.
    explicit ValueToSetVisitor(T& member) : member_(member) {}
    using Kavrel::Types::Visitors::NullVisitor::visit;
    // Overrides the visit for class T alone; the using-declaration keeps the inherited overloads
    // visible, and those leave the member untouched.
    void visit(T const& value) override { member_ = value; }

private:
    T& member_;
};

// Accepted by a member, it lets the source value set that member.
class SetterVisitor : public Kavrel::Types::Visitors::NonConstNullVisitor
{
public:
    // The source is held by reference and must live until accept() has returned.
    explicit SetterVisitor(Kavrel::Types::SimpleDataType const& source) : source_(source) {}
    using Kavrel::Types::Visitors::NonConstNullVisitor::visit;
    // One override is needed for each class a segment member can have. A member of a class not
    // listed here would keep its old value without an error.
    void visit(Kavrel::Types::Boolean& member) override { set(member); }
    void visit(Kavrel::Types::UInt8& member) override { set(member); }
    void visit(Kavrel::Types::UInt32& member) override { set(member); }
    void visit(Kavrel::Types::Length& member) override { set(member); }
    void visit(Kavrel::Types::Position& member) override { set(member); }
    void visit(Kavrel::Types::Rational& member) override { set(member); }
    void visit(Kavrel::Types::UUID& member) override { set(member); }

private:
    template <class T>
    void set(T& member)
    {
        // The second half of a double dispatch: the member's class has chosen T, and now the
        // source's class decides whether the visitor for T assigns.
        ValueToSetVisitor<T> visitor(member);
        source_.accept(visitor);
    }

    // Seen only through its base class, which is why a second visitor has to find out its real
    // class.
    Kavrel::Types::SimpleDataType const& source_;
};

} // namespace

namespace Kavrel
{
namespace IndexTables
{

namespace
{

// The key that serialize() writes. A segment read under OLDER_KEY is therefore written back under
// this one.
unsigned char const CURRENT_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                       0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00};
// Accepted when reading, never written. It differs from CURRENT_KEY in the fifteenth byte only.
unsigned char const OLDER_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                     0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x00, 0x00};

// Tag and length of an item.
std::size_t const ITEM_HEADER = 4;
// The largest value an item's 2-byte length can announce.
unsigned long long const MAXIMUM_ITEM_LENGTH = 0xFFFF;

// Used for the two InvalidLength errors that readItems() rebuilds with the bytes of the broken
// item.
char const SEGMENT_LENGTH_MESSAGE[] = "Invalid data size in Value in the IndexTable Segment";

// The most items of unknown tags a segment keeps. A genuine set names each of
// its tags once and knows few beyond the fourteen; a length that runs over
// the bytes after the set (essence, fill, zeros) reads as an endless stream
// of unknown items, each of which would be kept as its own object.
std::size_t const MAXIMUM_UNKNOWN_ITEMS = 1024;

typedef std::vector<unsigned char> Bytes;

void append(Bytes& bytes, unsigned char const* data, std::size_t size)
{
    // With nothing to add, data is not touched, so an empty source may come with any pointer.
    if (size != 0)
        bytes.insert(bytes.end(), data, data + size);
}

// Writes the low 16 bits, high byte first: 300 becomes 01 2C. Higher bits are lost, so callers
// must keep length at or below MAXIMUM_ITEM_LENGTH; serialize() checks the arrays for this
// beforehand.
void appendLength(Bytes& bytes, unsigned long long length)
{
    bytes.push_back(static_cast<unsigned char>(length >> 8));
    bytes.push_back(static_cast<unsigned char>(length));
}

// Writes tag, length and value of a scalar item. The total is ITEM_HEADER plus the value's size,
// the sum valueLength() counts on.
void appendItem(Bytes& bytes, Types::LocalTag const& tag, Types::SimpleDataType const& value)
{
    append(bytes, tag.rawBuffer(), tag.serializedSize());
    unsigned short const size = value.serializedSize();
    appendLength(bytes, size);
    append(bytes, value.rawBuffer(), size);
}

// The item's remaining bytes, as far as they exist.
Bytes readLeftover(KLV::Value& window)
{
    Bytes leftover;
    unsigned char buffer[4096];
    // Reads in pieces of up to 4096 bytes, since an item can leave as much as 65535 bytes.
    while (window.remaining() > 0)
    {
        unsigned long long const got = window.read(buffer, sizeof buffer);
        // remaining() follows the announced length, which the data may fall short of. Without this
        // exit the loop would never end on such input.
        if (got == 0)
            break;
        append(leftover, buffer, static_cast<std::size_t>(got));
    }
    return leftover;
}

// Where an item with a known tag is decoded to.
struct LocatedItem
{
    // Needed for a default-constructed element; the pointers stay null until point() is called.
    LocatedItem() : type(Types::Identifiers::UNKNOWN), member(nullptr), present(nullptr) {}
    explicit LocatedItem(Types::Identifiers::Identifier t) : type(t), member(nullptr), present(nullptr) {}

    // Tells the type factory how to decode the bytes; it must fit the class of the object that
    // member points to.
    Types::Identifiers::Identifier type;
    // Points into the Impl that owns the locator and is not owned here.
    Types::SimpleDataType* member;
    /// The presence flag of an optional item; null for the always-present
    /// ones, which are the segment's required items.
    bool* present;
};

} // namespace

/// Local tag to the value type and the member of each scalar item.
class MetaItemLocator
{
public:
    // Enters the twelve scalar tags with their types only, as the members are not known yet. The
    // two array tags are left out because readItem() handles them before it looks here. A type
    // that does not fit the member later given to point() would decode a value that Impl::assign()
    // then ignores.
    MetaItemLocator()
    {
        using namespace Types::Identifiers;
        enter(IndexTableLocalTag::instanceID(), UUID);
        enter(IndexTableLocalTag::indexEditRate(), RATIONAL);
        enter(IndexTableLocalTag::indexStartPosition(), POSITION);
        enter(IndexTableLocalTag::indexDuration(), LENGTH);
        enter(IndexTableLocalTag::editUnitByteCount(), UINT32);
        enter(IndexTableLocalTag::indexSID(), UINT32);
        enter(IndexTableLocalTag::bodySID(), UINT32);
        enter(IndexTableLocalTag::sliceCount(), UINT8);
        enter(IndexTableLocalTag::posTableCount(), UINT8);
        enter(IndexTableLocalTag::singleIndexLocation(), BOOLEAN);
        enter(IndexTableLocalTag::singleEssenceLocation(), BOOLEAN);
        enter(IndexTableLocalTag::forwardIndexDirection(), BOOLEAN);
    }

    // Connects an entered tag to its member and, for an optional item, to its presence flag.
    void point(Types::LocalTag const& tag, Types::SimpleDataType& member, bool* present)
    {
        // at() throws for a tag that the constructor did not enter, so a forgotten entry shows up
        // as soon as a segment is made.
        LocatedItem& item = items_.at(tag);
        item.member = &member;
        item.present = present;
    }

    // Returns null for an unknown tag. The pointer stays valid because no entries are added after
    // construction.
    LocatedItem const* find(Types::LocalTag const& tag) const
    {
        std::map<Types::LocalTag, LocatedItem>::const_iterator const it = items_.find(tag);
        return it == items_.end() ? nullptr : &it->second;
    }

private:
    // insert() keeps the first entry if a tag is given twice.
    void enter(Types::LocalTag const& tag, Types::Identifiers::Identifier type)
    {
        items_.insert(std::make_pair(tag, LocatedItem(type)));
    }

    std::map<Types::LocalTag, LocatedItem> items_;
};

class IndexTableSegment::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Builds a segment of defaults: a fresh instance UID, zero values and no optional items. An
    // edit rate of 0/1 avoids a zero denominator. The zero counts matter even while their flags
    // are false, because entries are read and added according to them.
    explicit Impl(unsigned char berLength)
        : berLength_(berLength),
          instanceUID_(Types::Factories::UID::generateUUID(Types::Factories::UID::TIME_SNAP_VERSION_1)),
          indexEditRate_(0, 1),
          indexStartPosition_(0),
          indexDuration_(0),
          editUnitByteCount_(0u),
          hasEditUnitByteCount_(false),
          indexSID_(0u),
          hasIndexSID_(false),
          bodySID_(0u),
          sliceCount_(static_cast<unsigned char>(0)),
          hasSliceCount_(false),
          posTableCount_(static_cast<unsigned char>(0)),
          hasPosTableCount_(false),
          listener_(nullptr),
          singleIndexLocation_(false),
          hasSingleIndexLocation_(false),
          singleEssenceLocation_(false),
          hasSingleEssenceLocation_(false),
          forwardIndexDirection_(false),
          hasForwardIndexDirection_(false)
    {
        // Runs in the body, when the members whose addresses it takes have been built.
        pointLocator();
    }

    // Copies the values one by one, the instance UID included, so the copy has the same identity
    // as the source. Absent arrays stay absent. The locator is deliberately not in the list,
    // because its pointers lead into the other object.
    Impl(Impl const& other)
        : berLength_(other.berLength_),
          instanceUID_(other.instanceUID_),
          indexEditRate_(other.indexEditRate_),
          indexStartPosition_(other.indexStartPosition_),
          indexDuration_(other.indexDuration_),
          editUnitByteCount_(other.editUnitByteCount_),
          hasEditUnitByteCount_(other.hasEditUnitByteCount_),
          indexSID_(other.indexSID_),
          hasIndexSID_(other.hasIndexSID_),
          bodySID_(other.bodySID_),
          sliceCount_(other.sliceCount_),
          hasSliceCount_(other.hasSliceCount_),
          posTableCount_(other.posTableCount_),
          hasPosTableCount_(other.hasPosTableCount_),
          deltaEntryArray_(other.deltaEntryArray_ ? new DeltaEntryArray(*other.deltaEntryArray_) : nullptr),
          indexEntryArray_(other.indexEntryArray_ ? new IndexEntryArray(*other.indexEntryArray_) : nullptr),
          unknownElements_(other.unknownElements_),
          listener_(other.listener_),
          singleIndexLocation_(other.singleIndexLocation_),
          hasSingleIndexLocation_(other.hasSingleIndexLocation_),
          singleEssenceLocation_(other.singleEssenceLocation_),
          hasSingleEssenceLocation_(other.hasSingleEssenceLocation_),
          forwardIndexDirection_(other.forwardIndexDirection_),
          hasForwardIndexDirection_(other.hasForwardIndexDirection_)
    {
        // Aims the new locator at this object's own members; items located through it must never
        // land in the source of the copy.
        pointLocator();
    }

    // A memberwise assignment would also carry over the other object's locator pointers.
    Impl& operator=(Impl const&) = delete;

    // Every assignment of an item's value goes through the member's own
    // visitor dispatch, so that only a value of the member's class sets it.
    static void assign(Types::SimpleDataType& member, Types::SimpleDataType const& value)
    {
        // The member accepts the setter, which learns its class, and the value then accepts a
        // visitor for that class. If the classes differ, nothing is assigned.
        SetterVisitor setter(value);
        member.accept(setter);
    }

    // Reads the set to its end and throws InvalidIndexSegment or InvalidLength when it is
    // malformed.
    void readItems(KLV::Value& value);
    /// True when the item is one of the required ones.
    bool readItem(Types::LocalTag const& tag, KLV::Value& window);

    // The entries of an index entry array were read with the SliceCount and
    // PosTableCount met before it; a later item that changed either would
    // leave a set that, written back, no reader could take apart.
    void checkFrozenCount(Types::SimpleDataType const& member, Types::SimpleDataType const& decoded) const
    {
        // Compares addresses, not values, to see whether the item is one of the two counts; the
        // others may still change after the array.
        if (&member != &sliceCount_ && &member != &posTableCount_)
            return;
        // The decoded value is known only by its base class, so assign() copies it to a local
        // UInt8 that can be read.
        Types::UInt8 after(static_cast<unsigned char>(0));
        assign(after, decoded);
        // The same value again is accepted. A count that was absent before the array counts as 0,
        // so a SliceCount of 2 met after it is refused: the entries were read with 0.
        if (&member == &sliceCount_)
            KAVREL_ENFORCE(after.value() == sliceCount_.value(), Exceptions::InvalidIndexSegment,
                           "sliceCount_ == indexEntryArray_'s NSL",
                           "A SliceCount item after the IndexEntryArray differs from the one its entries were read "
                           "with.");
        else
            KAVREL_ENFORCE(after.value() == posTableCount_.value(), Exceptions::InvalidIndexSegment,
                           "posTableCount_ == indexEntryArray_'s NPE",
                           "A PosTableCount item after the IndexEntryArray differs from the one its entries were "
                           "read with.");
    }

    // An array read from a file may be empty with an ElementLength of its
    // own; entries of that size would not match SliceCount and PosTableCount
    // and would make the set unreadable once written.
    void checkArrayMatchesCounts() const
    {
        // Two slice offsets and one pos-table value give 11 + 8 + 8 = 27 bytes. The caller makes
        // sure that the array exists.
        unsigned long long const expected = 11ULL + 4ULL * sliceCount_.value() + 8ULL * posTableCount_.value();
        if (indexEntryArray_->elementSize() != expected)
        {
            std::ostringstream message;
            // The counts are cast because a stream would print an unsigned char as a character.
            message << "The IndexEntryArray's element length " << indexEntryArray_->elementSize()
                    << " does not match SliceCount " << static_cast<unsigned int>(sliceCount_.value())
                    << " and PosTableCount " << static_cast<unsigned int>(posTableCount_.value())
                    << "; reset the IndexEntryArray before adding entries";
            throw Exceptions::InvalidIndexSegment(message.str().c_str(), __FILE__, __LINE__);
        }
    }

    // The number of bytes serialize() writes after the BER length. An item added there has to be
    // counted here too, or the announced length would be wrong. Unknown elements are neither
    // counted nor written.
    unsigned long long valueLength() const
    {
        // The five always-written items: InstanceUID, IndexEditRate,
        // IndexStartPosition, IndexDuration and BodySID.
        unsigned long long length = 64;
        // Headers included, the 64 bytes are 20 for the UID, 12 each for rate, start and duration,
        // and 8 for BodySID. A 32-bit item adds 4 + 4 and a one-byte item 4 + 1.
        if (hasEditUnitByteCount_)
            length += 8;
        if (hasIndexSID_)
            length += 8;
        if (hasSliceCount_)
            length += 5;
        if (hasPosTableCount_)
            length += 5;
        // An array that exists but has no entries is still written and counted.
        if (deltaEntryArray_)
            length += ITEM_HEADER + deltaEntryArray_->serializedSize();
        if (indexEntryArray_)
            length += ITEM_HEADER + indexEntryArray_->serializedSize();
        if (hasSingleIndexLocation_)
            length += 5;
        if (hasSingleEssenceLocation_)
            length += 5;
        if (hasForwardIndexDirection_)
            length += 5;
        return length;
    }

    // The number of bytes the BER length takes when written; it is taken over from the packet when
    // the segment is read.
    unsigned char berLength_;
    Types::UUID instanceUID_;
    Types::Rational indexEditRate_;
    Types::Position indexStartPosition_;
    Types::Length indexDuration_;
    Types::UInt32 editUnitByteCount_;
    // False means the item is absent: the getter returns null and serialize() skips it, whatever
    // value the member holds. The other presence flags work the same way.
    bool hasEditUnitByteCount_;
    Types::UInt32 indexSID_;
    bool hasIndexSID_;
    Types::UInt32 bodySID_;
    // Also consulted without its flag: reading and adding index entries use the value, which is 0
    // by default.
    Types::UInt8 sliceCount_;
    bool hasSliceCount_;
    Types::UInt8 posTableCount_;
    bool hasPosTableCount_;
    // Null while the item is absent, which differs from an array that is present with no entries.
    std::unique_ptr<DeltaEntryArray> deltaEntryArray_;
    std::unique_ptr<IndexEntryArray> indexEntryArray_;
    // Holds addresses of the members around it, so each Impl needs one of its own.
    MetaItemLocator metaItemLocator_;
    std::vector<UnknownElement> unknownElements_;
    // Not owned, and may be null for no notification. It must stay alive while the segment is
    // read.
    IndexTableSegmentListener* listener_;
    Types::Boolean singleIndexLocation_;
    bool hasSingleIndexLocation_;
    Types::Boolean singleEssenceLocation_;
    bool hasSingleEssenceLocation_;
    Types::Boolean forwardIndexDirection_;
    bool hasForwardIndexDirection_;

private:
    // Has to cover every tag the locator's constructor enters, since readItem() uses the member
    // pointer without testing it for null. A null flag marks the five required items.
    void pointLocator()
    {
        metaItemLocator_.point(IndexTableLocalTag::instanceID(), instanceUID_, nullptr);
        metaItemLocator_.point(IndexTableLocalTag::indexEditRate(), indexEditRate_, nullptr);
        metaItemLocator_.point(IndexTableLocalTag::indexStartPosition(), indexStartPosition_, nullptr);
        metaItemLocator_.point(IndexTableLocalTag::indexDuration(), indexDuration_, nullptr);
        metaItemLocator_.point(IndexTableLocalTag::editUnitByteCount(), editUnitByteCount_, &hasEditUnitByteCount_);
        metaItemLocator_.point(IndexTableLocalTag::indexSID(), indexSID_, &hasIndexSID_);
        metaItemLocator_.point(IndexTableLocalTag::bodySID(), bodySID_, nullptr);
        metaItemLocator_.point(IndexTableLocalTag::sliceCount(), sliceCount_, &hasSliceCount_);
        metaItemLocator_.point(IndexTableLocalTag::posTableCount(), posTableCount_, &hasPosTableCount_);
        metaItemLocator_.point(IndexTableLocalTag::singleIndexLocation(), singleIndexLocation_,
                               &hasSingleIndexLocation_);
        metaItemLocator_.point(IndexTableLocalTag::singleEssenceLocation(), singleEssenceLocation_,
                               &hasSingleEssenceLocation_);
        metaItemLocator_.point(IndexTableLocalTag::forwardIndexDirection(), forwardIndexDirection_,
                               &hasForwardIndexDirection_);
    }
};

// Takes one item per turn until the value is used up: tag, length, then a window of exactly that
// length. Errors that concern a cut-off item are thrown again with the bytes read so far, so that
// the caller gets the item from its tag onwards.
void IndexTableSegment::Impl::readItems(KLV::Value& value)
{
    // Kept apart from required, because a set without items is accepted while one with only
    // optional or unknown items is not.
    bool items = false;
    bool required = false;
    while (value.remaining() > 0)
    {
        items = true;
        // A value that ends inside a tag reports its own InvalidLength.
        Types::LocalTag const tag(value);

        unsigned char lengthBytes[2];
        try
        {
            value.readValue(lengthBytes, sizeof lengthBytes);
        }
        catch (Exceptions::InvalidLength const& e)
        {
            // Puts the tag back in front of the partial length. If the data ends after 3F 0B 00,
            // the new error carries these three bytes.
            Bytes raw(tag.rawBuffer(), tag.rawBuffer() + 2);
            append(raw, e.readData(), static_cast<std::size_t>(e.readDataLength()));
            throw Exceptions::InvalidLength(raw.data(), raw.size(), SEGMENT_LENGTH_MESSAGE, __FILE__, __LINE__);
        }
        // The high byte comes first, so 00 10 announces 16 bytes.
        unsigned int const length = (static_cast<unsigned int>(lengthBytes[0]) << 8) | lengthBytes[1];

        // Confines the decoder to this item, so a wrong decoding cannot run into the next tag.
        KLV::Value window(value, length);
        // The listener hears of the item before it is decoded, even if decoding then fails.
        if (listener_ != nullptr)
            listener_->foundItem(tag, window);
        try
        {
            if (readItem(tag, window))
                required = true;
        }
        catch (Exceptions::InvalidLength const& e)
        {
            // The error from the decoder knows only the value's bytes, so tag and length are put
            // in front of them.
            Bytes raw(tag.rawBuffer(), tag.rawBuffer() + 2);
            append(raw, lengthBytes, sizeof lengthBytes);
            append(raw, e.readData(), static_cast<std::size_t>(e.readDataLength()));
            throw Exceptions::InvalidLength(raw.data(), raw.size(), SEGMENT_LENGTH_MESSAGE, __FILE__, __LINE__);
        }
        // The decoder used fewer bytes than announced. Going on would read the rest of this value
        // as the next tag, so the segment is refused.
        if (window.remaining() > 0)
        {
            Bytes const leftover = readLeftover(window);
            throw Exceptions::InvalidLength(leftover.data(), leftover.size(),
                                            "Invalid data size in Local Value. Value still contains data to be read.",
                                            __FILE__, __LINE__);
        }
    }
    // Items that are all unknown, arrays or optional ones are the bytes of
    // something else read as a set; an empty set is a segment of defaults.
    KAVREL_ENFORCE(!items || required, Exceptions::InvalidIndexSegment, "a required item is present",
                   "The index table segment holds none of InstanceUID, IndexEditRate, IndexStartPosition, "
                   "IndexDuration and BodySID.");
}

// Decodes a single item in the order arrays, known scalars, unknown tags. The result is true only
// for the five required items, which lets readItems() tell a real segment from foreign bytes.
bool IndexTableSegment::Impl::readItem(Types::LocalTag const& tag, KLV::Value& window)
{
    if (tag == IndexTableLocalTag::deltaEntryArray())
    {
        // A file that repeats an array is bad input, not a fault of ours.
        KAVREL_ENFORCE(!deltaEntryArray_, Exceptions::InvalidIndexSegment, "deltaEntryArray_ == 0",
                       "An index table segment holds at most one DeltaEntryArray item.");
        // If the array's constructor throws, reset() is not reached and the member stays null.
        deltaEntryArray_.reset(new DeltaEntryArray(window));
        return false;
    }
    if (tag == IndexTableLocalTag::indexEntryArray())
    {
        KAVREL_ENFORCE(!indexEntryArray_, Exceptions::InvalidIndexSegment, "indexEntryArray_ == 0",
                       "An index table segment holds at most one IndexEntryArray item.");
        // Uses the counts as they stand now, 0 for one not met yet. In the set, SliceCount and
        // PosTableCount therefore have to come before this item whenever they are not 0.
        indexEntryArray_.reset(new IndexEntryArray(window, sliceCount_.value(), posTableCount_.value()));
        return false;
    }
    LocatedItem const* item = metaItemLocator_.find(tag);
    if (item != nullptr)
    {
        // The factory picks the class from the type in the table; the unique_ptr frees the object
        // after its value has been copied.
        std::unique_ptr<Types::SimpleDataType> const decoded =
            Types::Factories::BaseTypeFactory::instance().create(window, item->type);
        // Must run before assign(), which would overwrite the count to compare with.
        if (indexEntryArray_)
            checkFrozenCount(*item->member, *decoded);
        // A scalar item that appears twice is not an error; the later value wins, apart from the
        // counts guarded above.
        assign(*item->member, *decoded);
        if (item->present == nullptr)
            return true;
        *item->present = true;
        return false;
    }
    // 1024 unknown items are kept and the next one throws, before its value is read.
    if (unknownElements_.size() == MAXIMUM_UNKNOWN_ITEMS)
    {
        std::ostringstream message;
        message << "unknownElements_.size () < " << MAXIMUM_UNKNOWN_ITEMS
                << ": The index table segment holds more items of unknown tags than a segment can; its length "
                   "runs over bytes that are no items of it.";
        throw Exceptions::InvalidIndexSegment(message.str().c_str(), __FILE__, __LINE__);
    }
    UnknownElement element;
    element.localTag = tag;
    // The object has to take the whole window, because readItems() refuses an item with bytes left
    // over.
    element.value = Templates::SharedPtr<Types::Unknown>(new Types::Unknown(window));
    unknownElements_.push_back(element);
    return false;
}

// A segment with default values, ready to be filled through the setters. berLength is the width of
// the length field and has to be above 0 when serialize() runs.
IndexTableSegment::IndexTableSegment(unsigned char berLength) : impl_(new Impl(berLength)) {}

// The Impl begins with defaults, so an item missing from the packet keeps its default; without an
// InstanceUID item the freshly generated one stays.
IndexTableSegment::IndexTableSegment(KLV::Packet& packet, IndexTableSegmentListener* listener)
    : impl_(new Impl(0))
{
    // Set before readItems(), which reports each item to it.
    impl_->listener_ = listener;
    KLV::Key const older(OLDER_KEY);
    // Checked before any item is read, so a packet of another kind is refused with its value
    // unread.
    if (!(packet.key() == key()) && !(packet.key() == older))
        KAVREL_THROW(Exceptions::InvalidIndexSegment, "Trying to load a Index Segment with an invalid key");
    impl_->berLength_ = packet.berLength();
    impl_->readItems(packet.value());
}

IndexTableSegment::IndexTableSegment(IndexTableSegment const& other) : impl_(other.impl_) {}

IndexTableSegment& IndexTableSegment::operator=(IndexTableSegment const& other)
{
    impl_ = other.impl_;
    return *this;
}

IndexTableSegment::~IndexTableSegment() = default;

KLV::Key const& IndexTableSegment::key()
{
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static KLV::Key const current(CURRENT_KEY);
    return current;
}

// The 16 bytes are the key. A segment with the five fixed items only and a 4-byte length takes 16
// + 4 + 64 = 84 bytes.
unsigned long long IndexTableSegment::serializedSize() const
{
    return 16 + impl_->berLength_ + impl_->valueLength();
}

// Writes key, BER length and items. Scalar items are gathered in a buffer, while the arrays write
// themselves straight to the sink, so the buffer has to be emptied before each array to keep the
// order. PosTableCount and SliceCount go out ahead of the index entries, as readItem() needs them
// first.
void IndexTableSegment::serialize(DataIO::DataSink& sink) const
{
    Impl const& impl = *impl_;

    // An array item longer than its 2-byte length can say would be written
    // with a wrapped length and make the rest of the set unreadable.
    if (impl.deltaEntryArray_ && impl.deltaEntryArray_->serializedSize() > MAXIMUM_ITEM_LENGTH)
    {
        std::ostringstream message;
        message << "The DeltaEntryArray of " << impl.deltaEntryArray_->size() << " entries takes "
                << impl.deltaEntryArray_->serializedSize()
                << " bytes, more than the 65535 an item length can hold; split the entries over several segments";
        throw Exceptions::InvalidIndexSegment(message.str().c_str(), __FILE__, __LINE__);
    }
    if (impl.indexEntryArray_ && impl.indexEntryArray_->serializedSize() > MAXIMUM_ITEM_LENGTH)
    {
        std::ostringstream message;
        message << "The IndexEntryArray of " << impl.indexEntryArray_->size() << " entries takes "
                << impl.indexEntryArray_->serializedSize()
                << " bytes, more than the 65535 an item length can hold; split the entries over several segments";
        throw Exceptions::InvalidIndexSegment(message.str().c_str(), __FILE__, __LINE__);
    }

    // Comes after both size checks, so a segment refused for its arrays has not put a single byte
    // into the sink.
    sink.write(key().rawBuffer(), 16);

    // With each array limited to 65535 bytes the sum stays far below the 32-bit limit; the cast
    // would throw rather than wrap.
    unsigned int const length =
        Templates::safeCastThrow<unsigned int, Exceptions::InvalidIndexSegment>(impl.valueLength());
    KAVREL_ASSERT(impl.berLength_ > 0, "berLength_ > 0");
    // berLength_ is an unsigned char, so its largest value, 255, fits.
    unsigned char ber[256];
    ByteCoders::codeBER(length, impl.berLength_, ber);

    Bytes bytes;
    // The scalar items take at most 90 bytes before the first array and its header adds 4, so 128
    // beyond the BER length avoids growing the buffer.
    bytes.reserve(impl.berLength_ + 128);
    append(bytes, ber, impl.berLength_);
    appendItem(bytes, IndexTableLocalTag::instanceID(), impl.instanceUID_);
    appendItem(bytes, IndexTableLocalTag::indexEditRate(), impl.indexEditRate_);
    appendItem(bytes, IndexTableLocalTag::indexStartPosition(), impl.indexStartPosition_);
    appendItem(bytes, IndexTableLocalTag::indexDuration(), impl.indexDuration_);
    if (impl.hasEditUnitByteCount_)
        appendItem(bytes, IndexTableLocalTag::editUnitByteCount(), impl.editUnitByteCount_);
    if (impl.hasIndexSID_)
        appendItem(bytes, IndexTableLocalTag::indexSID(), impl.indexSID_);
    appendItem(bytes, IndexTableLocalTag::bodySID(), impl.bodySID_);
    if (impl.hasSliceCount_)
        appendItem(bytes, IndexTableLocalTag::sliceCount(), impl.sliceCount_);
    if (impl.hasPosTableCount_)
        appendItem(bytes, IndexTableLocalTag::posTableCount(), impl.posTableCount_);

    // The header goes into the buffer behind the scalar items, and the two leave in one write
    // before the array's own bytes.
    if (impl.deltaEntryArray_)
    {
        append(bytes, IndexTableLocalTag::deltaEntryArray().rawBuffer(), 2);
        appendLength(bytes, impl.deltaEntryArray_->serializedSize());
        sink.write(bytes.data(), bytes.size());
        // Without this the bytes already written would go out again with the next write.
        bytes.clear();
        impl.deltaEntryArray_->serialize(sink);
    }
    // If a delta entry array came first, the buffer now holds this header alone; otherwise the
    // scalar items are still in it.
    if (impl.indexEntryArray_)
    {
        append(bytes, IndexTableLocalTag::indexEntryArray().rawBuffer(), 2);
        appendLength(bytes, impl.indexEntryArray_->serializedSize());
        sink.write(bytes.data(), bytes.size());
        bytes.clear();
        impl.indexEntryArray_->serialize(sink);
    }

    if (impl.hasSingleIndexLocation_)
        appendItem(bytes, IndexTableLocalTag::singleIndexLocation(), impl.singleIndexLocation_);
    if (impl.hasSingleEssenceLocation_)
        appendItem(bytes, IndexTableLocalTag::singleEssenceLocation(), impl.singleEssenceLocation_);
    if (impl.hasForwardIndexDirection_)
        appendItem(bytes, IndexTableLocalTag::forwardIndexDirection(), impl.forwardIndexDirection_);
    // Empty when an array was written last and none of the three location and direction items is
    // present.
    if (!bytes.empty())
        sink.write(bytes.data(), bytes.size());
}

unsigned char IndexTableSegment::berLength() const
{
    return impl_->berLength_;
}

Types::UUID const& IndexTableSegment::instanceUID() const
{
    return impl_->instanceUID_;
}

Types::Rational const& IndexTableSegment::indexEditRate() const
{
    return impl_->indexEditRate_;
}

// Goes through assign() like a value read from a packet. The required items have no presence flag,
// as they are written in any case.
void IndexTableSegment::indexEditRate(Types::Rational const& value)
{
    Impl::assign(impl_->indexEditRate_, value);
}

Types::Position const& IndexTableSegment::indexStartPosition() const
{
    return impl_->indexStartPosition_;
}

void IndexTableSegment::indexStartPosition(Types::Position const& value)
{
    Impl::assign(impl_->indexStartPosition_, value);
}

Types::Length const& IndexTableSegment::indexDuration() const
{
    return impl_->indexDuration_;
}

void IndexTableSegment::indexDuration(Types::Length const& value)
{
    Impl::assign(impl_->indexDuration_, value);
}

Types::UInt32 const& IndexTableSegment::bodySID() const
{
    return impl_->bodySID_;
}

void IndexTableSegment::bodySID(Types::UInt32 const& value)
{
    Impl::assign(impl_->bodySID_, value);
}

// Null when the item is absent. Otherwise the pointer leads to the segment's own member, so it
// shows later changes and must not outlive the segment.
Types::UInt32 const* IndexTableSegment::editUnitByteCount() const
{
    return impl_->hasEditUnitByteCount_ ? &impl_->editUnitByteCount_ : nullptr;
}

void IndexTableSegment::editUnitByteCount(Types::UInt32 const& value)
{
    Impl::assign(impl_->editUnitByteCount_, value);
    impl_->hasEditUnitByteCount_ = true;
}

// Clears the flag alone; the old number stays in the member but is neither returned nor written.
void IndexTableSegment::resetEditUnitByteCount()
{
    impl_->hasEditUnitByteCount_ = false;
}

Types::UInt32 const* IndexTableSegment::indexSID() const
{
    return impl_->hasIndexSID_ ? &impl_->indexSID_ : nullptr;
}

void IndexTableSegment::indexSID(Types::UInt32 const& value)
{
    Impl::assign(impl_->indexSID_, value);
    impl_->hasIndexSID_ = true;
}

void IndexTableSegment::resetIndexSID()
{
    impl_->hasIndexSID_ = false;
}

Types::UInt8 const* IndexTableSegment::sliceCount() const
{
    return impl_->hasSliceCount_ ? &impl_->sliceCount_ : nullptr;
}

// Refused while an index entry array exists, since the size of its entries rests on this count.
// The test is for the array, not for its entries: after the last entry has been removed,
// resetIndexEntryArray() is still needed.
void IndexTableSegment::sliceCount(Types::UInt8 const& value)
{
    if (impl_->indexEntryArray_)
        KAVREL_THROW(Exceptions::InvalidIndexSegment,
                     "IndexEntryArray still contains value. Please empty IndexEntryArray before setting sliceCount");
    Impl::assign(impl_->sliceCount_, value);
    impl_->hasSliceCount_ = true;
}

Types::UInt8 const* IndexTableSegment::posTableCount() const
{
    return impl_->hasPosTableCount_ ? &impl_->posTableCount_ : nullptr;
}

// Guarded like sliceCount(): with an array made for 1 value, a change to 2 would make the reader
// expect 8 bytes more per entry than were written.
void IndexTableSegment::posTableCount(Types::UInt8 const& value)
{
    if (impl_->indexEntryArray_)
        KAVREL_THROW(
            Exceptions::InvalidIndexSegment,
            "IndexEntryArray still contains value. Please empty IndexEntryArray before setting posTableCount");
    Impl::assign(impl_->posTableCount_, value);
    impl_->hasPosTableCount_ = true;
}

Types::Boolean const* IndexTableSegment::singleIndexLocation() const
{
    return impl_->hasSingleIndexLocation_ ? &impl_->singleIndexLocation_ : nullptr;
}

// Storing false also makes the item present, so it is written; absent and false are different
// states.
void IndexTableSegment::singleIndexLocation(Types::Boolean const& value)
{
    Impl::assign(impl_->singleIndexLocation_, value);
    impl_->hasSingleIndexLocation_ = true;
}

Types::Boolean const* IndexTableSegment::singleEssenceLocation() const
{
    return impl_->hasSingleEssenceLocation_ ? &impl_->singleEssenceLocation_ : nullptr;
}

void IndexTableSegment::singleEssenceLocation(Types::Boolean const& value)
{
    Impl::assign(impl_->singleEssenceLocation_, value);
    impl_->hasSingleEssenceLocation_ = true;
}

Types::Boolean const* IndexTableSegment::forwardIndexDirection() const
{
    return impl_->hasForwardIndexDirection_ ? &impl_->forwardIndexDirection_ : nullptr;
}

void IndexTableSegment::forwardIndexDirection(Types::Boolean const& value)
{
    Impl::assign(impl_->forwardIndexDirection_, value);
    impl_->hasForwardIndexDirection_ = true;
}

// Null while there is no array. The segment keeps ownership, and resetDeltaEntryArray() makes the
// pointer invalid.
DeltaEntryArray const* IndexTableSegment::deltaEntryArray() const
{
    return impl_->deltaEntryArray_.get();
}

IndexEntryArray const* IndexTableSegment::indexEntryArray() const
{
    return impl_->indexEntryArray_.get();
}

// An absent array counts as 0 entries, so callers need no null test.
unsigned int IndexTableSegment::deltaEntryCount() const
{
    return impl_->deltaEntryArray_ ? impl_->deltaEntryArray_->size() : 0;
}

unsigned int IndexTableSegment::indexEntryCount() const
{
    return impl_->indexEntryArray_ ? impl_->indexEntryArray_->size() : 0;
}

DeltaEntry const& IndexTableSegment::deltaEntry(unsigned int i) const
{
    // Covers the absent array as well: the count is then 0, every index fails, and the pointer
    // below is not used.
    if (i >= deltaEntryCount())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "IndexTableSegment::deltaEntry IndexOutOfBounds");
    DeltaEntryArray const& array = *impl_->deltaEntryArray_;
    return array.at(i);
}

IndexEntry const& IndexTableSegment::indexEntry(unsigned int i) const
{
    if (i >= indexEntryCount())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "IndexTableSegment::indexEntry IndexOutOfBounds");
    // The const reference selects the const at() of the array.
    IndexEntryArray const& array = *impl_->indexEntryArray_;
    return array.at(i);
}

// Gives access to the stored entry for changes in place. The count checks of addIndexEntry() do
// not run here, so the caller must leave the number of slice offsets and pos-table values as it
// is.
IndexEntry& IndexTableSegment::indexEntry(unsigned int i)
{
    if (i >= indexEntryCount())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "IndexTableSegment::indexEntry IndexOutOfBounds");
    return impl_->indexEntryArray_->at(i);
}

// Creates the array with the first entry. As the new array is empty, only position 0 is then
// accepted.
void IndexTableSegment::addDeltaEntry(unsigned int position, DeltaEntry const& entry)
{
    if (impl_->deltaEntryArray_)
    {
        impl_->deltaEntryArray_->insertAt(position, entry);
        return;
    }
    // The array is kept only once the entry is in.
    std::unique_ptr<DeltaEntryArray> array(new DeltaEntryArray);
    array->insertAt(position, entry);
    // If insertAt() threw, this line is not reached and the segment still has no array, so no
    // empty item would be written.
    impl_->deltaEntryArray_ = std::move(array);
}

// The first entry is checked against the segment's counts and creates the array; later ones are
// checked by size, after the array itself has been compared with the counts.
void IndexTableSegment::addIndexEntry(unsigned int position, IndexEntry const& entry)
{
    if (impl_->indexEntryArray_)
    {
        // An entry of another size is the array's to refuse, with its own
        // error; only one that it would take is checked against the counts.
        if (entry.serializedSize() == impl_->indexEntryArray_->elementSize())
            impl_->checkArrayMatchesCounts();
        impl_->indexEntryArray_->insertAt(position, entry);
        return;
    }
    unsigned char const nsl = impl_->sliceCount_.value();
    unsigned char const npe = impl_->posTableCount_.value();
    // Compares the counts and not the sizes, since 2 slice offsets take the same 8 bytes as 1
    // pos-table value.
    if (entry.sliceOffsetCount() != nsl || entry.posTableCount() != npe)
    {
        std::ostringstream message;
        message << "Error: NSL in segment has value: " << static_cast<unsigned int>(nsl)
                << " while IndexEntry has NSL: " << static_cast<unsigned int>(entry.sliceOffsetCount()) << "\n"
                << "Error: NPE in segment has value: " << static_cast<unsigned int>(npe)
                << " while IndexEntry has NPE: " << static_cast<unsigned int>(entry.posTableCount());
        throw Exceptions::InvalidElement(message.str().c_str(), __FILE__, __LINE__);
    }
    // Made with the segment's counts, and from here on the setters for them are blocked.
    std::unique_ptr<IndexEntryArray> array(new IndexEntryArray(nsl, npe));
    array->insertAt(position, entry);
    impl_->indexEntryArray_ = std::move(array);
}

// Removing the last entry leaves an empty array in place, which is still written;
// resetDeltaEntryArray() drops the item altogether.
void IndexTableSegment::removeDeltaEntry(unsigned int position)
{
    if (!impl_->deltaEntryArray_)
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to remove element from empty deltaEntryArray.");
    impl_->deltaEntryArray_->remove(position);
}

void IndexTableSegment::removeIndexEntry(unsigned int position)
{
    if (!impl_->indexEntryArray_)
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to remove element from empty indexEntryArray.");
    // The array checks the position itself, so one that is too large throws IndexOutOfBounds from
    // there.
    impl_->indexEntryArray_->remove(position);
}

void IndexTableSegment::resetDeltaEntryArray()
{
    impl_->deltaEntryArray_.reset();
}

void IndexTableSegment::resetIndexEntryArray()
{
    // With the array gone, the setters for the two counts accept values again.
    impl_->indexEntryArray_.reset();
    impl_->hasSliceCount_ = false;
    impl_->hasPosTableCount_ = false;
}

// The items whose tags readItem() did not know, in the order they were met. They are for
// inspection only, because serialize() does not write them.
std::vector<IndexTableSegment::UnknownElement> const& IndexTableSegment::unknownElements() const
{
    return impl_->unknownElements_;
}

void IndexTableSegment::listener(IndexTableSegmentListener* listener)
{
    impl_->listener_ = listener;
}

} // namespace IndexTables
} // namespace Kavrel
