/*
 * Checks that a partition pack can be parsed from bytes, built from values, changed through
 * setters and copied, and that bad keys, lengths and batches are refused. Expected bytes are
 * spelled out in hex, so reading and writing are both held against literal data and not only
 * against each other. The helpers at the top build keys, labels, batches and packs. Most
 * comparisons go through serialized(), which also checks the announced size, while refusals call
 * serialize() directly to show that the sink stays empty.
 */
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using Packs::PartitionPack;
using PacksTest::Bytes;
using PacksTest::hex;
using PacksTest::join;

namespace
{

// Thirteen of the sixteen key bytes. Kind, status and a last byte follow at offsets 13, 14 and 15,
// which is why a test can patch the status through wire[14].
char const* const PREFIX = "060e2b34 02050101 0d010201 01";
char const* const OP1A = "060e2b34 04010101 0d010201 01010900";
char const* const MPEG_ES = "060e2b34 04010102 0d010301 02046001";

/// A closed complete header partition of a file with one essence container,
/// written out field by field.
Bytes headerPartition()
{
    // The value is 80 fixed bytes, 8 bytes of batch count and item size, and one 16-byte label:
    // 104, or 0x68. With a 16-byte key and a 4-byte length, the value starts at offset 20, which
    // the slicing tests rely on.
    return hex(std::string(PREFIX) + "02 04 00" // key: header, closed complete
               "83 000068"                      // 104 value bytes
               "0001 0003"                      // version 1.3
               "00000200"                       // KAG 512
               "0000000000000000"               // this partition
               "0000000000000000"               // previous partition
               "00000000000a3f00"               // footer partition
               "0000000000001f2c"               // header byte count
               "0000000000000000"               // index byte count
               "00000000"                       // index SID
               "0000000000000000"               // body offset
               "00000001"                       // body SID
               + OP1A + "00000001 00000010" + MPEG_ES);
}

Types::UniversalLabel label(char const* text)
{
    // Only a pointer is handed on, without a size, so the text must spell out all sixteen bytes of
    // a label.
    Bytes const bytes = hex(text);
    return Types::UniversalLabel(bytes.data());
}

KLV::Key keyOf(Bytes const& bytes)
{
    return KLV::Key(bytes.data());
}

KLV::Key partitionKey(unsigned char kind, unsigned char status, unsigned char last = 0)
{
    Bytes bytes = hex(PREFIX);
    bytes.push_back(kind);
    bytes.push_back(status);
    bytes.push_back(last);
    return keyOf(bytes);
}

std::unique_ptr<Types::Batch> labels(int count)
{
    // The item size is given up front, so even a batch with no labels is written with 16
    // (00000010) after its zero count.
    std::unique_ptr<Types::Batch> batch(new Types::Batch(16));
    for (int i = 0; i < count; ++i)
        batch->append(std::unique_ptr<Types::SimpleDataType>(new Types::UniversalLabel(label(MPEG_ES))));
    return batch;
}

PartitionPack newPack(std::unique_ptr<Types::Batch> batch)
{
    // Open and incomplete gives status 1. The 1000 ends up in the this-partition field (0x3e8) and
    // the 2000 in the body offset (0x7d0), as the expected bytes of the version test show.
    return PartitionPack(Packs::buildPartitionPackKey(PartitionPack::BODY_PARTITION, true, false), 512, 1000,
                         2000, label(OP1A), std::move(batch));
}

Bytes serialized(PartitionPack const& pack)
{
    PacksTest::ByteSink sink;
    pack.serialize(sink);
    // The whole pack must reach the sink in a single write, and serializedSize() must agree with
    // what was really written. Each test that uses this helper checks both.
    EXPECT_EQ(sink.writes(), 1);
    EXPECT_EQ(sink.bytes().size(), pack.serializedSize());
    return sink.bytes();
}

} // namespace

TEST(PartitionPackReading, ReadsEveryFieldAndWritesTheSameBytes)
{
    Bytes const wire = headerPartition();
    PacksTest::PacketOver klv(wire);
    PartitionPack const pack(klv.packet());
    EXPECT_EQ(pack.majorVersion(), 1);
    EXPECT_EQ(pack.minorVersion(), 3);
    EXPECT_EQ(pack.kagSize(), 512u);
    EXPECT_EQ(pack.thisPartition(), 0u);
    EXPECT_EQ(pack.previousPartition(), 0u);
    EXPECT_EQ(pack.footerPartition(), 0xa3f00u);
    EXPECT_EQ(pack.headerByteCount(), 0x1f2cu);
    EXPECT_EQ(pack.indexByteCount(), 0u);
    EXPECT_EQ(pack.indexSID(), 0u);
    EXPECT_EQ(pack.bodyOffset(), 0u);
    EXPECT_EQ(pack.bodySID(), 1u);
    EXPECT_EQ(pack.operationalPattern(), label(OP1A));
    // The width counts the leading 83 as well as the three length bytes after it.
    EXPECT_EQ(pack.berLength(), 4);
    EXPECT_EQ(pack.partitionKind(), PartitionPack::HEADER_PARTITION);
    EXPECT_FALSE(pack.isOpen());
    EXPECT_TRUE(pack.isComplete());
    EXPECT_FALSE(pack.isGenericStreamsPartition());
    // Fatal on purpose: at(0) below needs an element, just as the later null check guards the
    // dereference.
    ASSERT_EQ(pack.essenceContainers().size(), 1u);
    Types::Visitors::GetVisitor<Types::UniversalLabel> get;
    pack.essenceContainers().at(0).accept(get);
    ASSERT_NE(get.get(), nullptr);
    EXPECT_EQ(*get.get(), label(MPEG_ES));
    EXPECT_EQ(serialized(pack), wire);
}

TEST(PartitionPackReading, KeepsTheLengthWidthAndIgnoresBytesAfterTheBatch)
{
    Bytes wire = headerPartition();
    // One-byte length (0x68), and four bytes beyond the batch announced too.
    Bytes shortForm(wire.begin(), wire.begin() + 16);
    // 0x6c is 108: the 104 bytes of the real value plus the four extra ones. The copy below
    // resumes at offset 20 to skip the old key and four-byte length.
    shortForm.push_back(0x6c);
    shortForm.insert(shortForm.end(), wire.begin() + 20, wire.end());
    Bytes const withExtra = join(shortForm, hex("deadbeef"));
    PacksTest::PacketOver klv(withExtra);
    PartitionPack const pack(klv.packet());
    EXPECT_EQ(pack.berLength(), 1);
    Bytes expected = shortForm;
    // The written length covers only what the pack holds, so it drops from 108 back to 104 while
    // staying one byte wide.
    expected[16] = 0x68;
    EXPECT_EQ(serialized(pack), expected);
}

TEST(PartitionPackReading, AShortValueBuildsNothing)
{
    Bytes const wire = headerPartition();
    // The cuts fall inside the major version, inside the operational pattern (value bytes 64 to
    // 79), between the batch's count and item size, and one byte before the end of the last label.
    for (std::size_t cut : {std::size_t(20 + 1), std::size_t(20 + 70), std::size_t(20 + 84), wire.size() - 1})
    {
        Bytes truncated(wire.begin(), wire.begin() + cut);
        // The value length announces what is no longer there.
        PacksTest::PacketOver klv(truncated);
        EXPECT_THROW(PartitionPack pack(klv.packet()), Exceptions::InvalidLength) << cut;
    }
}

struct KeyCase
{
    unsigned char kind;
    unsigned char status;
    unsigned char last;
    int expected; // 0 accepted, 1 kind refused, 2 status refused
};

TEST(PartitionPackKeys, KindIsCheckedBeforeStatus)
{
    // Kinds 2, 3 and 4 pass with status 1 to 4, and 0x11 passes with kind 3 alone. {5, 9} is wrong
    // in both bytes and must report the kind, which fixes the order of the checks. {4, 4, 0x7f}
    // shows that the last byte is not checked.
    KeyCase const cases[] = {
        {3, 0x11, 0, 0}, {2, 0x11, 0, 2}, {4, 0x11, 0, 2}, {5, 9, 0, 1}, {1, 1, 0, 1},  {3, 0, 0, 2},
        {3, 0x80, 0, 2}, {2, 5, 0, 2},    {4, 4, 0x7f, 0}, {2, 1, 0, 0}, {3, 3, 0, 0}, {4, 0xff, 0, 2},
    };
    for (KeyCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.kind) << "/" << int(c.status));
        KLV::Key const key = partitionKey(c.kind, c.status, c.last);
        switch (c.expected)
        {
        case 0:
            EXPECT_NO_THROW(PartitionPack(key, 1, 0, 0, label(OP1A), labels(0)));
            break;
        case 1:
            PACKS_EXPECT_THROW_MESSAGE(PartitionPack(key, 1, 0, 0, label(OP1A), labels(0)),
                                       Exceptions::InvalidPartitionKind, "The key defines an invalid partition kind");
            break;
        default:
            PACKS_EXPECT_THROW_MESSAGE(PartitionPack(key, 1, 0, 0, label(OP1A), labels(0)),
                                       Exceptions::InvalidPartitionStatus,
                                       "The key defines an invalid partition status");
        }
        // isPartitionPack() looks at the kind but not the status: {2, 5} is still a partition pack
        // key although the constructor refuses it.
        EXPECT_EQ(Packs::isPartitionPack(key), c.expected != 1);
    }

    // Kind and status are valid here, so the changed byte at offset 4 is the only reason for
    // refusal, and it has its own exception type.
    Bytes other = hex(std::string(PREFIX) + "020400");
    other[4] = 0x01;
    PACKS_EXPECT_THROW_MESSAGE(PartitionPack(keyOf(other), 1, 0, 0, label(OP1A), labels(0)), Exceptions::InvalidKey,
                               "The key is not a PartitionPack key");
    EXPECT_FALSE(Packs::isPartitionPack(keyOf(other)));
}

TEST(PartitionPackKeys, ReadingAndTheKeySetterCheckTheKeyToo)
{
    Bytes wire = headerPartition();
    // Offset 14 is the status. 0x11 is refused here because the kind is still 2, a header.
    wire[14] = 0x11;
    PacksTest::PacketOver klv(wire);
    EXPECT_THROW(PartitionPack pack(klv.packet()), Exceptions::InvalidPartitionStatus);

    PartitionPack pack = newPack(labels(1));
    EXPECT_THROW(pack.key(partitionKey(7, 1)), Exceptions::InvalidPartitionKind);
    // A refused key leaves the previous one in place.
    EXPECT_EQ(pack.key(), Packs::buildPartitionPackKey(PartitionPack::BODY_PARTITION, true, false));
    // Status 0x11 counts as closed and complete, so both flags flip from the open, incomplete key
    // that newPack() gave.
    pack.key(partitionKey(3, 0x11));
    EXPECT_TRUE(pack.isGenericStreamsPartition());
    EXPECT_FALSE(pack.isOpen());
    EXPECT_TRUE(pack.isComplete());
}

TEST(PartitionPackKeys, BuiltKeysCarryKindAndStatus)
{
    struct
    {
        bool open;
        bool complete;
        unsigned char status;
    } const cases[] = {{true, false, 1}, {false, false, 2}, {true, true, 3}, {false, true, 4}};
    // Status starts at 1, plus 1 when closed and plus 2 when complete: closed and complete gives
    // 4.
    for (auto const& c : cases)
    {
        KLV::Key const key = Packs::buildPartitionPackKey(PartitionPack::FOOTER_PARTITION, c.open, c.complete);
        EXPECT_EQ(key, partitionKey(4, c.status));
        PartitionPack const pack(key, 1, 0, 0, label(OP1A), labels(0));
        EXPECT_EQ(pack.isOpen(), c.open);
        EXPECT_EQ(pack.isComplete(), c.complete);
        EXPECT_EQ(pack.partitionKind(), PartitionPack::FOOTER_PARTITION);
    }
    // This overload takes the status itself, as no pair of open and complete flags yields 0x11.
    EXPECT_EQ(Packs::buildPartitionPackKey(PartitionPack::BODY_PARTITION, PartitionPack::PARTITION_GENERIC_STREAM),
              partitionKey(3, 0x11));
}

TEST(PartitionPackWriting, ANewPackHasVersionOneTwoAndZeroedFields)
{
    PartitionPack const pack = newPack(labels(0));
    // 0x58 is 88: the 80 fixed bytes and an empty batch's 8. A new pack writes its length four
    // bytes wide.
    Bytes const expected = hex(std::string(PREFIX) + "03 01 00 83 000058 0001 0002 00000200"
                                                     "00000000000003e8 0000000000000000 0000000000000000"
                                                     "0000000000000000 0000000000000000 00000000"
                                                     "00000000000007d0 00000000" +
                               OP1A + "00000000 00000010");
    // Checks the hand-written literal itself, 16 + 4 + 88, before anything is compared with it.
    ASSERT_EQ(expected.size(), 108u);
    EXPECT_EQ(pack.serializedSize(), 108u);
    EXPECT_EQ(serialized(pack), expected);
}

TEST(PartitionPackWriting, SettersChangeWhatIsWritten)
{
    PartitionPack pack = newPack(labels(1));
    pack.majorVersion(1);
    pack.minorVersion(3);
    pack.kagSize(1);
    // Eight different bytes reveal the byte order, and the different small numbers below reveal
    // two fields being swapped.
    pack.thisPartition(0x0102030405060708ULL);
    pack.previousPartition(2);
    pack.footerPartition(3);
    pack.headerByteCount(4);
    pack.indexByteCount(5);
    pack.indexSID(6);
    pack.bodyOffset(7);
    pack.bodySID(8);
    pack.operationalPattern(label(MPEG_ES));
    // Two bytes are the marker 81 and the length 68.
    pack.berLength(2);
    Bytes const expected = hex(std::string(PREFIX) + "03 01 00 81 68 0001 0003 00000001"
                                                     "0102030405060708 0000000000000002 0000000000000003"
                                                     "0000000000000004 0000000000000005 00000006"
                                                     "0000000000000007 00000008" +
                               MPEG_ES + "00000001 00000010" + MPEG_ES);
    EXPECT_EQ(serialized(pack), expected);
    EXPECT_EQ(pack.thisPartition(), 0x0102030405060708ULL);
    EXPECT_EQ(pack.operationalPattern(), label(MPEG_ES));

    // 136 value bytes do not fit a one-byte length.
    pack.essenceContainers(labels(3));
    // 80 + 8 + 3 * 16 is 136, while a one-byte length ends at 127. The failure must come before
    // the first write, so the sink stays empty.
    pack.berLength(1);
    PacksTest::ByteSink sink;
    EXPECT_THROW(pack.serialize(sink), Exceptions::InvalidFormat);
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(PartitionPackWriting, MoreLabelsThanTheBatchSizeCanTellAreRefused)
{
    // 4095 labels take 65520 bytes and are accepted; 4096 take 65536, one more than 16 bits can
    // hold, and are refused by both serializedSize() and serialize().
    PartitionPack pack = newPack(labels(4095));
    EXPECT_EQ(pack.serializedSize(), 16u + 4 + 80 + 8 + 16 * 4095);
    EXPECT_EQ(serialized(pack).size(), 16u + 4 + 80 + 8 + 16 * 4095);

    pack.essenceContainers(labels(4096));
    EXPECT_THROW(pack.serializedSize(), Exceptions::InvalidLength);
    PacksTest::ByteSink sink;
    EXPECT_THROW(pack.serialize(sink), Exceptions::InvalidLength);
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(PartitionPackBatch, APackWithoutBatchReportsItAndIsWrittenWithAnEmptyOne)
{
    PartitionPack pack = newPack(nullptr);
    PACKS_EXPECT_THROW_MESSAGE(pack.essenceContainers(), Exceptions::Assertion,
                               "impl_ -> essenceContainers_.get () != 0");
    // Only the getter insists on a batch. Writing treats a missing one as a count of zero with
    // item size 16.
    EXPECT_EQ(serialized(pack), serialized(newPack(labels(0))));

    // Copying must cope with the missing batch and leave the copy without one too.
    PartitionPack copy(pack);
    EXPECT_THROW(copy.essenceContainers(), Exceptions::Assertion);
}

TEST(PartitionPackBatch, CopiesOwnTheirBatch)
{
    PartitionPack original = newPack(labels(2));
    PartitionPack copy(original);
    PartitionPack assigned = newPack(labels(0));
    assigned = original;
    // Self-assignment must not lose the batch; the comparison of assigned with before would show
    // it.
    assigned = assigned;
    // Taken before the original changes, so it is the state both copies have to keep.
    Bytes const before = serialized(original);

    original.essenceContainers(labels(3));
    original.bodySID(9);
    EXPECT_EQ(copy.essenceContainers().size(), 2u);
    EXPECT_EQ(serialized(copy), before);
    EXPECT_EQ(serialized(assigned), before);
    EXPECT_NE(&copy.essenceContainers(), &assigned.essenceContainers());
    {
        // Destroying a copy must leave the batch of its source alive, which the next serialization
        // reads.
        PartitionPack scoped(copy);
    }
    EXPECT_EQ(serialized(copy), before);
}

TEST(PartitionPackBatch, HandingInTheHeldBatchKeepsIt)
{
    PartitionPack pack = newPack(labels(2));
    // From here until the setter takes it, both the pack and the local pointer own this batch.
    // Nothing that can throw or return belongs in between, or it would be deleted twice.
    Types::Batch* held = const_cast<Types::Batch*>(&pack.essenceContainers());
    // The same object again: nothing is replaced or destroyed.
    std::unique_ptr<Types::Batch> same(held);
    pack.essenceContainers(std::move(same));
    EXPECT_EQ(&pack.essenceContainers(), held);
    EXPECT_EQ(pack.essenceContainers().size(), 2u);
    // Null does replace the held batch, and the getter then reports it as missing.
    pack.essenceContainers(nullptr);
    EXPECT_THROW(pack.essenceContainers(), Exceptions::Assertion);
}
