// Every essence-container label that the partition packs of the corpus files
// list, classified by the label table. The expected kind and wrapping of
// each were worked out by hand from the label's registration in SMPTE RP 224
// (and the mapping standard it names), not taken from the library.

#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Kavrel;
using GenericContainer::IndexSegmentInfo;
typedef GenericContainer::RP224UniversalLabels Labels;

namespace
{

// One row of the table. The label is the lookup key, the kind and wrapping are what the classifier
// must return, and the reason is only printed when a check fails.
struct Expected
{
    // Matched as text against the manifest, so it has to be spelled exactly as there: lower-case
    // hex pairs joined by dots. An upper-case digit would make the row unfindable.
    char const* label;
    Labels::EssenceContainerKind kind;
    // Checked apart from the kind, because OTHER does not imply an unknown mapping: the AVC row
    // pairs a known kind with OTHER.
    IndexSegmentInfo::ContentWrapKind wrap;
    char const* why;
};

// The byte numbers in the reasons count from 0. In the first row, 06 is byte 0 and 02 is byte 12,
// so byte 13 is 01, byte 14 is 05 and byte 15 is 01.
Expected const EXPECTED[] = {
    {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.01", Labels::ESSENCE_CONTAINER_D10,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME,
     "D-10 mapping (byte 13 = 01), 625x50I 30 Mb/s (byte 14 = 05), defined template (byte 15 = 01): frame"},
    {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00", Labels::ESSENCE_CONTAINER_BWF,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, "AES/BWF mapping (byte 13 = 06), byte 14 = 01: BWF frame-wrapped"},
    {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00", Labels::ESSENCE_CONTAINER_BWF,
     IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, "AES/BWF mapping, byte 14 = 02: BWF clip-wrapped"},
    {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.03.00", Labels::ESSENCE_CONTAINER_AES3,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, "AES/BWF mapping, byte 14 = 03: AES3 frame-wrapped"},
    {"06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.60.01", Labels::ESSENCE_CONTAINER_MPEG_ES,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME,
     "MPEG elementary stream mapping (byte 13 = 04), video stream 0 (byte 14 = 60), byte 15 = 01: frame"},
    {"06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00", Labels::ESSENCE_CONTAINER_UNKNOWN,
     IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER,
     "generic container, multiple mappings (byte 13 = 7F): no mapping of the table, so unknown and other"},
    {"06.0e.2b.34.04.01.01.05.0e.09.06.05.00.00.00.00", Labels::ESSENCE_CONTAINER_UNKNOWN,
     IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER,
     "an organisationally registered (0E) private label, no generic-container mapping: unknown and other"},
    {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.01", Labels::ESSENCE_CONTAINER_AVC_BYTE,
     IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER,
     "AVC byte-stream mapping (byte 13 = 10), video stream 0, byte 15 = 01; RP 224 calls it frame-wrapped, the "
     "table gives an AVC mapping's byte 15 = 01 other (only 02, clip, is taken as such)"},
    {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.01.00", Labels::ESSENCE_CONTAINER_VC3,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME,
     "VC-3 (DNxHD) mapping (byte 13 = 11), byte 14 = 01: frame-wrapped (02 would be clip-wrapped)"},
    {"06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.0c.06.00", Labels::ESSENCE_CONTAINER_JPEG2000,
     IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME,
     "JPEG 2000 mapping (byte 13 = 0C), byte 14 = 06: progressive frame-wrapped (P1)"},
    {"06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.1d.01.01", Labels::ESSENCE_CONTAINER_UNKNOWN,
     IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER,
     "immersive audio mapping (byte 13 = 1D), clip-wrapped, registered after the table: unknown and other"},
};

} // namespace

// Checks both directions: a corpus label without a row fails inside the walk, and a row whose
// label the walk never met fails in the closing loop. Adding or removing a corpus file can
// therefore require a change to the table.
TEST(EssenceContainerLabelCorpus, EveryLabelOfEveryPartitionPackIsClassified)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();

    // Holds pointers into the table, which has static storage and so outlives the map. Labels must
    // be unique, since a repeated one would keep only its later row.
    std::map<std::string, Expected const*> expected;
    for (Expected const& e : EXPECTED)
        expected[e.label] = &e;

    // Gathers labels over all files, since a row needs to occur in only one of them.
    std::set<std::string> seen;
    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        MiniJson::Value const& partitions = entry["partitions"];
        for (std::size_t p = 0; p < partitions.size(); ++p)
        {
            MiniJson::Value const& labels = partitions[p]["essenceContainers"];
            for (std::size_t l = 0; l < labels.size(); ++l)
            {
                std::string const& text = labels[l].asString();
                // Recorded before the lookup, so the closing loop depends only on what the corpus
                // holds, not on how the classification went.
                seen.insert(text);
                auto const it = expected.find(text);
                // A missing row is reported without ending the test, and the rest of the loop body
                // is skipped because there is no row to dereference.
                if (it == expected.end())
                {
                    ADD_FAILURE() << entry["file"].asString() << ": label " << text << " has no row here";
                    continue;
                }
                // Widening character by character is enough here, as dotted hex is plain ASCII.
                std::wstring const wide(text.begin(), text.end());
                Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(
                    Types::UniversalLabel(wide.c_str(), Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
                // Non-fatal, so a wrong kind still lets the wrapping and the remaining labels be
                // checked. For the label ending 06.02.00, the row demands BWF here and clip below.
                EXPECT_EQ(it->second->kind, info.kind) << entry["file"].asString() << " " << it->second->why;
                EXPECT_EQ(it->second->wrap, info.wrapKind) << entry["file"].asString() << " " << it->second->why;
            }
        }
    }
    // The table lists no label that the corpus does not hold.
    for (Expected const& e : EXPECTED)
        EXPECT_EQ(1u, seen.count(e.label)) << e.label;
}
