// The header metadata of MXF files written by other tools, loaded set by set
// into partition metadata with the standard dictionary (the header
// partition pack, the primer pack and every set up to HeaderByteCount read
// with the KLV reader), and compared with an independent reading of the same
// bytes (the corpus manifest).

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "CorpusHeader.h"
#include "CorpusWalk.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;

namespace
{

/// What each file is expected to show beyond the manifest: the sets whose
/// key the standard dictionary lacks (kept as dark parsed groups), and the
/// primer entries below 80.00 that give a static tag another label than the
/// dictionary does.
struct Expected
{
    char const* file;
    unsigned int darkParsedGroups;
    std::set<unsigned int> foreignStaticTags;
};

std::vector<Expected> const EXPECTED = {
    // The standard dictionary knows every other class the writers use: the
    // IAB descriptors (7b, 7c), the multichannel audio label sub-descriptors
    // (6b, 6c, 6d) and the DMS-1 sets read as sets of their classes.
    {"asdcp_iab_clip_vbe_2eu.mxf", 0, {}},
    // Two sets of the registered class-14 range (0e.09.06.03, 0e.09.06.06,
    // immersive audio data sub-descriptors); the writer labels
    // DataEssenceCoding with registry version 05.
    {"asdcp_opatom_private_essence.mxf", 0, {0x3e01}},
    {"asdcp_pcm_clip_cbe_48000eu.mxf", 0, {}},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", 0, {}},
    {"bmx_open_incomplete_header_avc.mxf", 0, {}},
    {"bmx_pcm_null_terminated_strings.mxf", 0, {}},
    {"bmx_utf8_text_no_essence.mxf", 0, {}},
    {"ffmpeg_d10_aes3_2eu.mxf", 0, {}},
    {"ffmpeg_d10_s331m_8ch_3eu.mxf", 0, {}},
    {"ffmpeg_op1a_2997_intra_pcm.mxf", 0, {}},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", 0, {}},
    {"ffmpeg_opatom_dnxhd_1frame.mxf", 0, {}},
    {"ffmpeg_opatom_pcm16.mxf", 0, {}},
};

Expected const* expectedFor(std::string const& file)
{
    for (Expected const& e : EXPECTED)
        if (file == e.file)
            return &e;
    return nullptr;
}

std::string dotted(KLV::Key const& key)
{
    return CorpusWalk::dotted(key.rawBuffer());
}

std::string dotted(Types::UniversalLabel const& label)
{
    return CorpusWalk::dotted(label.rawBuffer());
}

unsigned int tagNumber(Types::LocalTag const& tag)
{
    return unsigned(tag.rawBuffer()[0]) << 8 | tag.rawBuffer()[1];
}

/// Every strong reference of a set's valid elements.
class StrongReferences : public Md::Visitors::NullElementVisitor
{
public:
    using Md::Visitors::NullElementVisitor::visit;
    void visit(Md::ReferenceElement const& element) override
    {
        if (element.value() != nullptr)
            add(*element.value());
    }
    void visit(Md::ArrayReferenceElement const& element) override { addItems(element.value()); }
    void visit(Md::BatchReferenceElement const& element) override { addItems(element.value()); }

    std::vector<Types::UUID> targets;

private:
    void addItems(Types::Collection const* items)
    {
        for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
            add(items->at(i));
    }
    void add(Types::SimpleDataType const& value)
    {
        Types::Visitors::GetVisitor<Types::StrongReference const> strong;
        value.accept(strong);
        if (strong.get() != nullptr)
            targets.push_back(strong.get()->uuid());
    }
};

} // namespace

TEST(HeaderMetadataCorpus, EveryFileLoadsWholeWithEveryReferenceResolved)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    ASSERT_EQ(EXPECTED.size(), corpus.manifest().size()) << "the table lists every corpus file";
    Templates::SharedPtr<MM::Dictionary> const& dictionary = Kavrel::MetaMetadata::standardDictionary();

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        Expected const* expected = expectedFor(file);
        ASSERT_NE(nullptr, expected) << "a corpus file the table lacks";

        CorpusHeader::Header const header = CorpusHeader::read(corpus.path(entry));
        Md::PartitionMetadata const& metadata = *header.metadata;
        Packs::PrimerPack const& primer = metadata.partitionDictionary().primer();

        // Sets per key, dark sets counted, as the manifest has them; none
        // dropped.
        std::map<std::string, unsigned long long> perKey;
        unsigned int groups = 0;
        for (Md::PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
        {
            ++perKey[dotted(it->first)];
            if (dynamic_cast<Md::DarkParsedGroup const*>(it->second) != nullptr)
                ++groups;
        }
        for (Md::PartitionMetadata::dark_const_iterator it = metadata.darkBegin(); it != metadata.darkEnd(); ++it)
            ++perKey[dotted((*it)->key())];
        std::map<std::string, unsigned long long> manifestPerKey;
        MiniJson::Value const& headerSets = entry["headerSets"];
        for (std::pair<std::string, MiniJson::Value> const& member : headerSets.members())
            manifestPerKey[member.first] = member.second.asUInt();
        EXPECT_EQ(manifestPerKey, perKey);
        EXPECT_EQ(header.setsRead, metadata.size() + std::distance(metadata.darkBegin(), metadata.darkEnd()));
        EXPECT_EQ(expected->darkParsedGroups, groups);
        EXPECT_EQ(metadata.darkBegin(), metadata.darkEnd()) << "every set has 2-byte tags";

        // Primer entries below 80.00 agree with the dictionary's static tags.
        std::set<unsigned int> foreign;
        for (unsigned int i = 0; i < primer.count(); ++i)
        {
            Packs::PrimerPack::Entry const e = primer.at(i);
            if (tagNumber(e.first) >= 0x8000)
                continue;
            Types::UniversalLabel const* staticLabel = dictionary->find(e.first);
            Types::LocalTag const* staticTag = dictionary->find(e.second);
            if ((staticLabel != nullptr && !(*staticLabel == e.second)) ||
                (staticTag != nullptr && !(*staticTag == e.first)))
                foreign.insert(tagNumber(e.first));
        }
        EXPECT_EQ(expected->foreignStaticTags, foreign);

        for (Md::PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
        {
            Md::MetadataSet const& set = *it->second;
            SCOPED_TRACE("set " + dotted(set.key()));

            // No invalid element in a known class for a label the class has.
            MM::MetaMetadataSet const* setClass = set.metaMetadataSet();
            for (Md::MetadataSet::ConstInvalidElementIterator e = set.invalidBegin();
                 setClass != nullptr && e != set.invalidEnd(); ++e)
            {
                MM::AbstractMetaAttribute const* attribute = (*e)->metaAttribute().get();
                Types::UniversalLabel const* label = nullptr;
                std::string why;
                if (MM::MisplacedAttribute const* misplaced = dynamic_cast<MM::MisplacedAttribute const*>(attribute))
                {
                    label = &misplaced->metaElement().universalLabel();
                    why = "misplaced";
                }
                else if (MM::UnknownAttribute const* unknown = dynamic_cast<MM::UnknownAttribute const*>(attribute))
                {
                    label = primer.find(unknown->localTag());
                    why = "unknown, reason " + std::to_string(unknown->reason());
                }
                if (label != nullptr)
                {
                    EXPECT_EQ(nullptr, setClass->findMetaAttribute(*label).get())
                        << dotted(*label) << " kept as an invalid element (" << why << ")";
                }
            }

            // Every strong reference names a loaded set.
            StrongReferences references;
            for (Md::MetadataSet::ConstElementIterator e = set.begin(); e != set.end(); ++e)
                e->second->accept(references);
            for (Types::UUID const& target : references.targets)
            {
                std::vector<Md::MetadataSet*> const found = metadata.find(Md::MetadataULs::instanceUID(), target);
                ASSERT_FALSE(found.empty()) << "unresolved " << CorpusWalk::dotted(target.rawBuffer());
                bool loaded = false;
                for (Md::PartitionMetadata::const_iterator s = metadata.begin(); s != metadata.end(); ++s)
                    loaded = loaded || s->second == found.front();
                EXPECT_TRUE(loaded);
            }
        }
    }
}
