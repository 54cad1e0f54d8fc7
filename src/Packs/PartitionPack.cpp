/*
 * Reads, holds and writes partition packs. A pack comes from a KLV packet or from separate values,
 * and in both cases its key is checked before the pack exists. Partition kind and status have no
 * fields of their own but are read from bytes 13 and 14 of the key, so replacing the key changes
 * them too. serialize() writes the fields in the same order in which the packet constructor reads
 * them, and the free functions at the end build and recognise matching keys.
 */
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>

#include "Exceptions/Raise.h"
#include "Packs/PackBytes.h"

#include <cstring>

namespace Kavrel
{
namespace Packs
{

namespace
{

// Covers bytes 0 to 12 of the key, the part that is the same for all partition packs; kind and
// status follow it.
unsigned char const PARTITION_PACK_PREFIX[13] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                                 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01};

/// The fixed part of the value: everything before the batch.
unsigned long long const FIXED_VALUE_LENGTH = 80;
/// The wire form of an empty batch of 16-byte labels.
unsigned char const EMPTY_LABEL_BATCH[8] = {0, 0, 0, 0, 0, 0, 0, 16};

bool validKind(unsigned char kind)
{
    return kind == PartitionPack::HEADER_PARTITION || kind == PartitionPack::BODY_PARTITION ||
           kind == PartitionPack::FOOTER_PARTITION;
}

// Returns its argument so that it can stand inside an initialiser. The prefix is tested first,
// because bytes 13 and 14 mean kind and status only under it, and each failure has its own
// exception. Byte 15 is not examined.
KLV::Key const& checkedKey(KLV::Key const& key)
{
    if (std::memcmp(key.rawBuffer(), PARTITION_PACK_PREFIX, sizeof PARTITION_PACK_PREFIX) != 0)
        KAVREL_THROW(Exceptions::InvalidKey, "The key is not a PartitionPack key");
    unsigned char const kind = key[13];
    if (!validKind(kind))
        KAVREL_THROW(Exceptions::InvalidPartitionKind, "The key defines an invalid partition kind");
    unsigned char const status = key[14];
    // The open and closed statuses form one range and go with each kind, while the generic stream
    // status is accepted for a body partition alone.
    bool const statusValid = (status >= PartitionPack::PARTITION_OPEN_INCOMPLETE &&
                              status <= PartitionPack::PARTITION_CLOSED_COMPLETE) ||
                             (status == PartitionPack::PARTITION_GENERIC_STREAM &&
                              kind == PartitionPack::BODY_PARTITION);
    if (!statusValid)
        KAVREL_THROW(Exceptions::InvalidPartitionStatus, "The key defines an invalid partition status");
    return key;
}

} // namespace

class PartitionPack::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Members are initialised in declaration order, which is the order of
    /// the fields in the value.
    explicit Impl(KLV::Packet& packet)
        : berLength_(packet.berLength()), majorVersion_(packet.value()), minorVersion_(packet.value()),
          kagSize_(packet.value()), thisPartition_(packet.value()), previousPartition_(packet.value()),
          footerPartition_(packet.value()), headerByteCount_(packet.value()), indexByteCount_(packet.value()),
          indexSID_(packet.value()), bodyOffset_(packet.value()), bodySID_(packet.value()),
          operationalPattern_(packet.value()),
          essenceContainers_(new Types::Batch(packet.value(), Types::Identifiers::UL)), key_(packet.key())
    {
    }

    // Starts a pack as version 1.2 with a 4-byte length field. Previous and footer partition, byte
    // counts and stream IDs begin at 0 and are filled in through the setters. The batch may be
    // null, which is written as an empty one.
    Impl(KLV::Key const& key, unsigned int kagSize, unsigned long long thisPartition,
         unsigned long long bodyOffset, Types::UniversalLabel const& operationalPattern,
         std::unique_ptr<Types::Batch> essenceContainers)
        : berLength_(4), majorVersion_(1), minorVersion_(2), kagSize_(kagSize), thisPartition_(thisPartition),
          previousPartition_(0ULL), footerPartition_(0ULL), headerByteCount_(0ULL), indexByteCount_(0ULL),
          indexSID_(0U), bodyOffset_(bodyOffset), bodySID_(0U), operationalPattern_(operationalPattern),
          essenceContainers_(std::move(essenceContainers)), key_(key)
    {
    }

    // A unique_ptr cannot be copied, so the batch is duplicated. Each Impl then owns its own
    // batch, and a null batch stays null.
    Impl(Impl const& other)
        : berLength_(other.berLength_), majorVersion_(other.majorVersion_), minorVersion_(other.minorVersion_),
          kagSize_(other.kagSize_), thisPartition_(other.thisPartition_),
          previousPartition_(other.previousPartition_), footerPartition_(other.footerPartition_),
          headerByteCount_(other.headerByteCount_), indexByteCount_(other.indexByteCount_),
          indexSID_(other.indexSID_), bodyOffset_(other.bodyOffset_), bodySID_(other.bodySID_),
          operationalPattern_(other.operationalPattern_),
          essenceContainers_(other.essenceContainers_ ? new Types::Batch(*other.essenceContainers_) : nullptr),
          key_(other.key_)
    {
    }

    Impl& operator=(Impl const&) = delete;

    // Taken from the key on each call, so there is no second copy that could disagree with it.
    unsigned char kind() const { return key_[13]; }
    unsigned char status() const { return key_[14]; }

    // Neither this member nor key_ is part of the value. Those between them are, and moving one
    // would make the packet constructor read the wrong bytes for it.
    unsigned char berLength_;
    Types::UInt16 majorVersion_;
    Types::UInt16 minorVersion_;
    Types::UInt32 kagSize_;
    Types::UInt64 thisPartition_;
    Types::UInt64 previousPartition_;
    Types::UInt64 footerPartition_;
    Types::UInt64 headerByteCount_;
    Types::UInt64 indexByteCount_;
    Types::UInt32 indexSID_;
    Types::UInt64 bodyOffset_;
    Types::UInt32 bodySID_;
    Types::UniversalLabel operationalPattern_;
    // May be null. serializedSize() and serialize() then use the empty batch, while the
    // essenceContainers() getter asserts.
    std::unique_ptr<Types::Batch> essenceContainers_;
    KLV::Key key_;
};

// The comma operator makes the key check run first, so a packet of another type is refused before
// a field is read or an Impl is allocated.
PartitionPack::PartitionPack(KLV::Packet& packet) : impl_((checkedKey(packet.key()), new Impl(packet))) {}

PartitionPack::PartitionPack(KLV::Key const& key, unsigned int const& kagSize,
                             unsigned long long const& thisPartition, unsigned long long const& bodyOffset,
                             Types::UniversalLabel const& operationalPattern,
                             std::unique_ptr<Types::Batch> essenceContainers)
    : impl_(new Impl(checkedKey(key), kagSize, thisPartition, bodyOffset, operationalPattern,
                     std::move(essenceContainers)))
{
}

PartitionPack::PartitionPack(PartitionPack const& other) : impl_((checkedKey(other.key()), other.impl_)) {}

// The check comes before the assignment, so a throw leaves this pack unchanged.
PartitionPack& PartitionPack::operator=(PartitionPack const& other)
{
    if (this != &other)
    {
        checkedKey(other.key());
        impl_ = other.impl_;
    }
    return *this;
}

PartitionPack::~PartitionPack() = default;

// The accessors from here to bodySID() convert between plain integers and the types that are
// written. The setters do not compare fields with each other: a caller that changes offsets or
// byte counts has to keep them consistent.
unsigned short PartitionPack::majorVersion() const
{
    return impl_->majorVersion_.value();
}

void PartitionPack::majorVersion(unsigned short v)
{
    impl_->majorVersion_ = Types::UInt16(v);
}

unsigned short PartitionPack::minorVersion() const
{
    return impl_->minorVersion_.value();
}

void PartitionPack::minorVersion(unsigned short v)
{
    impl_->minorVersion_ = Types::UInt16(v);
}

unsigned int PartitionPack::kagSize() const
{
    return impl_->kagSize_.value();
}

void PartitionPack::kagSize(unsigned int v)
{
    impl_->kagSize_ = Types::UInt32(v);
}

unsigned long long PartitionPack::thisPartition() const
{
    return impl_->thisPartition_.value();
}

void PartitionPack::thisPartition(unsigned long long v)
{
    impl_->thisPartition_ = Types::UInt64(v);
}

unsigned long long PartitionPack::previousPartition() const
{
    return impl_->previousPartition_.value();
}

void PartitionPack::previousPartition(unsigned long long v)
{
    impl_->previousPartition_ = Types::UInt64(v);
}

unsigned long long PartitionPack::footerPartition() const
{
    return impl_->footerPartition_.value();
}

void PartitionPack::footerPartition(unsigned long long v)
{
    impl_->footerPartition_ = Types::UInt64(v);
}

unsigned long long PartitionPack::headerByteCount() const
{
    return impl_->headerByteCount_.value();
}

void PartitionPack::headerByteCount(unsigned long long v)
{
    impl_->headerByteCount_ = Types::UInt64(v);
}

unsigned long long PartitionPack::indexByteCount() const
{
    return impl_->indexByteCount_.value();
}

void PartitionPack::indexByteCount(unsigned long long v)
{
    impl_->indexByteCount_ = Types::UInt64(v);
}

unsigned int PartitionPack::indexSID() const
{
    return impl_->indexSID_.value();
}

void PartitionPack::indexSID(unsigned int v)
{
    impl_->indexSID_ = Types::UInt32(v);
}

unsigned long long PartitionPack::bodyOffset() const
{
    return impl_->bodyOffset_.value();
}

void PartitionPack::bodyOffset(unsigned long long v)
{
    impl_->bodyOffset_ = Types::UInt64(v);
}

unsigned int PartitionPack::bodySID() const
{
    return impl_->bodySID_.value();
}

void PartitionPack::bodySID(unsigned int v)
{
    impl_->bodySID_ = Types::UInt32(v);
}

// The reference points into the pack, so a later call of the setter changes what it shows.
Types::UniversalLabel const& PartitionPack::operationalPattern() const
{
    return impl_->operationalPattern_;
}

void PartitionPack::operationalPattern(Types::UniversalLabel const& v)
{
    impl_->operationalPattern_ = v;
}

unsigned char PartitionPack::berLength() const
{
    return impl_->berLength_;
}

// This is the number of bytes the length field takes. serializedSize() and serialize() both count
// it, so a change moves whatever is written after the pack.
void PartitionPack::berLength(unsigned char v)
{
    impl_->berLength_ = v;
}

KLV::Key const& PartitionPack::key() const
{
    return impl_->key_;
}

// The old key stays if the new one is refused. A valid one also changes the results of
// partitionKind(), isOpen() and isComplete().
void PartitionPack::key(KLV::Key const& k)
{
    impl_->key_ = checkedKey(k);
}

// A pack created without a batch can be written but not asked for its batch.
Types::Batch const& PartitionPack::essenceContainers() const
{
    KAVREL_ASSERT(impl_->essenceContainers_.get() != nullptr, "impl_ -> essenceContainers_.get () != 0");
    return *impl_->essenceContainers_;
}

// Takes ownership and deletes the batch held so far, so references obtained from the getter end
// here. Passing null drops the batch, and the pack is then written with an empty one.
void PartitionPack::essenceContainers(std::unique_ptr<Types::Batch> b)
{
    if (b.get() == impl_->essenceContainers_.get())
    {
        // The very batch already held: keep it, and do not let b delete it.
        b.release();
        return;
    }
    impl_->essenceContainers_ = std::move(b);
}

// The constructors and the key setter let just the valid kinds in, so the assertion guards the
// cast against a broken invariant, not against bad input.
PartitionPack::PartitionKind PartitionPack::partitionKind() const
{
    unsigned char const kind = impl_->kind();
    KAVREL_ASSERT(validKind(kind), "Invalid value for partitionKind");
    return static_cast<PartitionKind>(kind);
}

// A generic stream partition counts as closed here and as complete in isComplete().
bool PartitionPack::isOpen() const
{
    switch (impl_->status())
    {
    case PARTITION_OPEN_INCOMPLETE:
    case PARTITION_OPEN_COMPLETE:
        return true;
    case PARTITION_CLOSED_INCOMPLETE:
    case PARTITION_CLOSED_COMPLETE:
    case PARTITION_GENERIC_STREAM:
        return false;
    default:
        KAVREL_ASSERT(false, "Invalid value for partition status");
        // The key check rules this case out; the return gives the function a value should the
        // assertion not stop it.
        return false;
    }
}

bool PartitionPack::isComplete() const
{
    switch (impl_->status())
    {
    case PARTITION_OPEN_COMPLETE:
    case PARTITION_CLOSED_COMPLETE:
    case PARTITION_GENERIC_STREAM:
        return true;
    case PARTITION_OPEN_INCOMPLETE:
    case PARTITION_CLOSED_INCOMPLETE:
        return false;
    default:
        KAVREL_ASSERT(false, "Invalid value for partition status");
        return false;
    }
}

bool PartitionPack::isGenericStreamsPartition() const
{
    return partitionKind() == BODY_PARTITION && impl_->status() == PARTITION_GENERIC_STREAM;
}

// Key, length field, fixed fields and batch together. With a 4-byte length field and no labels
// that is 16 + 4 + 80 + 8 = 108 bytes; two labels add 32 and make 140.
unsigned long long PartitionPack::serializedSize() const
{
    unsigned long long const batch =
        impl_->essenceContainers_ ? impl_->essenceContainers_->serializedSize() : sizeof EMPTY_LABEL_BATCH;
    return 16 + impl_->berLength_ + FIXED_VALUE_LENGTH + batch;
}

// Collects the whole pack in memory and passes it on with a single write, so an exception while a
// field is being serialized leaves the sink untouched.
void PartitionPack::serialize(DataIO::DataSink& sink) const
{
    Impl const& p = *impl_;
    // The batch's 16-bit serialized size refuses more than 4,095 labels, so
    // a pack is never written with a value length that disagrees with it.
    unsigned long long const batchSize =
        p.essenceContainers_ ? p.essenceContainers_->serializedSize() : sizeof EMPTY_LABEL_BATCH;
    // The fixed 80 bytes are two versions of 2 bytes, three fields of 4, six of 8 and a label of
    // 16: 4 + 12 + 48 + 16. The value length covers neither the key nor the length field.
    unsigned long long const valueLength = FIXED_VALUE_LENGTH + batchSize;

    Detail::ByteVector bytes;
    bytes.reserve(16 + p.berLength_ + valueLength);
    Detail::appendKeyAndLength(bytes, p.key_, valueLength, p.berLength_);
    Detail::VectorSink collect(bytes);
    // From here the order has to match the member order in Impl, or a written pack could not be
    // read back.
    p.majorVersion_.serialize(collect);
    p.minorVersion_.serialize(collect);
    p.kagSize_.serialize(collect);
    p.thisPartition_.serialize(collect);
    p.previousPartition_.serialize(collect);
    p.footerPartition_.serialize(collect);
    p.headerByteCount_.serialize(collect);
    p.indexByteCount_.serialize(collect);
    p.indexSID_.serialize(collect);
    p.bodyOffset_.serialize(collect);
    p.bodySID_.serialize(collect);
    p.operationalPattern_.serialize(collect);
    if (p.essenceContainers_)
        p.essenceContainers_->serialize(collect);
    else
        collect.write(EMPTY_LABEL_BATCH, sizeof EMPTY_LABEL_BATCH);
    // Compares the bytes produced with the length already written in front of them. A field added
    // without raising FIXED_VALUE_LENGTH would be caught here.
    KAVREL_ASSERT(bytes.size() == 16 + p.berLength_ + valueLength,
                  "bytes.size () == 16 + berLength () + valueLength");
    sink.write(bytes.data(), bytes.size());
}

// Does not test whether kind and status go together: a header with the generic stream status
// yields a key that the PartitionPack constructors then refuse.
KLV::Key buildPartitionPackKey(PartitionPack::PartitionKind kind, PartitionPack::PartitionStatus status)
{
    unsigned char bytes[16];
    std::memcpy(bytes, PARTITION_PACK_PREFIX, sizeof PARTITION_PACK_PREFIX);
    bytes[13] = static_cast<unsigned char>(kind);
    bytes[14] = static_cast<unsigned char>(status);
    // The array is not initialised, so the last byte has to be set as well.
    bytes[15] = 0;
    return KLV::Key(bytes);
}

// Covers the four open and closed statuses: not open but complete gives PARTITION_CLOSED_COMPLETE.
// The generic stream status needs the other overload.
KLV::Key buildPartitionPackKey(PartitionPack::PartitionKind kind, bool open, bool complete)
{
    PartitionPack::PartitionStatus status;
    if (open)
        status = complete ? PartitionPack::PARTITION_OPEN_COMPLETE : PartitionPack::PARTITION_OPEN_INCOMPLETE;
    else
        status = complete ? PartitionPack::PARTITION_CLOSED_COMPLETE : PartitionPack::PARTITION_CLOSED_INCOMPLETE;
    return buildPartitionPackKey(kind, status);
}

// Looser than the check in the constructors, since the status byte is not examined. A key accepted
// here can still raise InvalidPartitionStatus when a pack is made from it.
bool isPartitionPack(KLV::Key const& key)
{
    return std::memcmp(key.rawBuffer(), PARTITION_PACK_PREFIX, sizeof PARTITION_PACK_PREFIX) == 0 &&
           validKind(key[13]);
}

} // namespace Packs
} // namespace Kavrel
