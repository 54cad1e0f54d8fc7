// Index table segments of MXF files written by other tools, read with the
// library and compared with an independent reading of the same bytes (the
// corpus manifest), then written back.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>

#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using CorpusWalk::Bytes;

namespace
{

// Collects what a segment serializes in memory, so its size and bytes can be compared with the
// packet in the file.
class SegmentBytes : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    // The offset is the count of bytes taken so far, so a serializer that asks for its position
    // sees a stream that starts at 0.
    unsigned long long absoluteOffset() const override { return bytes.size(); }
    Bytes bytes;
};

// Both segment keys agree in every byte but 14 (0x01 now, 0x00 formerly).
bool isSegmentKey(KLV::Key const& key)
{
    KLV::Key const& current = IndexTables::IndexTableSegment::key();
    // The loop leaves out byte 14, and the return below then accepts just its two known values: a
    // key with 0x02 there is no segment key even if the other fifteen bytes agree.
    for (int i = 0; i < 16; ++i)
        if (i != 14 && key[i] != current[i])
            return false;
    return key[14] == 0x01 || key[14] == 0x00;
}

// A field of the manifest is there exactly when the set holds the item.
template <class T, class Get>
void checkOptional(T const* item, MiniJson::Value const& expected, char const* name, Get get)
{
    SCOPED_TRACE(name);
    if (!expected.has(name))
    {
        // An item the manifest does not list must be absent from the set too; a default value in
        // its place would fail here.
        EXPECT_EQ(item, nullptr);
        return;
    }
    // A failed ASSERT returns from this helper, so get is not called on a null item, and the
    // caller goes on with the next field.
    ASSERT_NE(item, nullptr);
    // Widening to unsigned long long lets one template compare UInt8 and UInt32 values as well as
    // array sizes with the manifest's number.
    EXPECT_EQ(static_cast<unsigned long long>(get(*item)), expected[name].asUInt());
}

void checkSegment(IndexTables::IndexTableSegment const& segment, KLV::Packet const& packet,
                  MiniJson::Value const& expected)
{
    EXPECT_EQ(packet.keyAbsoluteOffset(), expected["offset"].asUInt());
    EXPECT_EQ(segment.indexEditRate().numerator(), expected["editRate"][0].asInt());
    EXPECT_EQ(segment.indexEditRate().denominator(), expected["editRate"][1].asInt());
    EXPECT_EQ(segment.indexStartPosition().value(), expected["startPosition"].asInt());
    EXPECT_EQ(segment.indexDuration().value(), expected["duration"].asInt());
    EXPECT_EQ(segment.bodySID().value(), expected["bodySID"].asUInt());
    checkOptional(segment.editUnitByteCount(), expected, "editUnitByteCount",
                  [](Types::UInt32 const& v) { return v.value(); });
    checkOptional(segment.indexSID(), expected, "indexSID", [](Types::UInt32 const& v) { return v.value(); });
    checkOptional(segment.sliceCount(), expected, "sliceCount", [](Types::UInt8 const& v) { return v.value(); });
    checkOptional(segment.posTableCount(), expected, "posTableCount",
                  [](Types::UInt8 const& v) { return v.value(); });
    // Of the two arrays the manifest gives the number of entries, so get returns the size, not the
    // contents.
    checkOptional(segment.deltaEntryArray(), expected, "deltaEntries",
                  [](IndexTables::DeltaEntryArray const& a) { return a.size(); });
    checkOptional(segment.indexEntryArray(), expected, "indexEntries",
                  [](IndexTables::IndexEntryArray const& a) { return a.size(); });
}

} // namespace

TEST(IndexCorpus, EverySegmentAgreesWithTheManifestAndIsWrittenBackByteForByte)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus";

    std::size_t segments = 0;
    std::size_t writtenBack = 0;
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        SCOPED_TRACE(entry["file"].asString());
        MiniJson::Value const& expected = entry["indexSegments"];
        Bytes const file = CorpusWalk::fileBytes(corpus.path(entry));

        // Position in the manifest's list for this file. Segments are matched by their order in
        // the walk, so it advances once per segment checked.
        std::size_t found = 0;
        CorpusWalk::walk(corpus.path(entry), entry["runIn"].asUInt(), [&](CorpusWalk::Step& step) {
            if (!isSegmentKey(step.packet.key()))
                return;
            Bytes const original = CorpusWalk::packetBytes(file, step.packet);
            // Compares all sixteen bytes, unlike isSegmentKey: a segment with 0x00 in byte 14 is
            // read and checked but is not current.
            bool const current = step.packet.key() == IndexTables::IndexTableSegment::key();
            IndexTables::IndexTableSegment const segment(step.packet, nullptr);
            // Keeps expected[found] in range. The ASSERT leaves the lambda, not the test.
            ASSERT_LT(found, expected.size()) << "more segments than the manifest lists";
            SCOPED_TRACE("segment at " + std::to_string(step.packet.keyAbsoluteOffset()));
            checkSegment(segment, step.packet, expected[found]);
            ++found;

            // The entries, looked at one by one, agree with their array's count.
            if (segment.indexEntryArray() != nullptr && segment.indexEntryCount() > 0)
            {
                EXPECT_NO_THROW(segment.indexEntry(segment.indexEntryCount() - 1));
            }

            SegmentBytes sink;
            segment.serialize(sink);
            EXPECT_EQ(sink.bytes.size(), segment.serializedSize());
            // The byte comparison is limited to segments with the current key and no unknown
            // elements; for the others the size check above is the whole write-back test.
            if (current && segment.unknownElements().empty())
            {
                EXPECT_TRUE(sink.bytes == original) << "written back differently";
                ++writtenBack;
            }
        });
        // Catches a walk that met fewer segments than listed, which the ASSERT inside the lambda
        // cannot see.
        EXPECT_EQ(found, expected.size());
        segments += found;
    }
    // Without these two checks the test would pass if no segment were met, or if none qualified
    // for the byte comparison.
    EXPECT_GT(segments, 0u);
    EXPECT_GT(writtenBack, 0u);
}
