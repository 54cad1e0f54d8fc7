#ifndef KAVREL_TESTS_PULLCREATOR_PULLCREATORTESTSUPPORT_H
#define KAVREL_TESTS_PULLCREATOR_PULLCREATORTESTSUPPORT_H

// What the file writer tests share: a creator over the fixture header, fake
// essence containers and generic streams that log what is done to them, and
// SID generators that record the ordinals they are asked for.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/MXFIO/Writing/AbstractSIDGenerator.h>
#include <Kavrel/MXFIO/Writing/PullCreator.h>

#include <PartitionWritingFixtures.h>

#include <memory>
#include <string>
#include <vector>

namespace PullCreatorTestSupport
{

using namespace PartitionWritingFixtures;
using K::MXFIO::PullCreator;

/// Answers bodySID(n) and indexSID(n) from two lists by ordinal (1-based),
/// falling back to the default numbering, and records each question.
struct RecordingGenerator : K::MXFIO::AbstractSIDGenerator
{
    std::vector<std::string>* log;
    std::vector<unsigned> bodies;
    std::vector<unsigned> indexes;
    int* destroyed = nullptr;

    explicit RecordingGenerator(std::vector<std::string>* l) : log(l) {}
    ~RecordingGenerator() override
    {
        if (destroyed)
            ++*destroyed;
    }

    unsigned int bodySID(unsigned int n) override
    {
        log->push_back("bodySID(" + std::to_string(n) + ")");
        return n - 1 < bodies.size() ? bodies[n - 1] : 2 * n - 1;
    }
    unsigned int indexSID(unsigned int n) override
    {
        log->push_back("indexSID(" + std::to_string(n) + ")");
        return n - 1 < indexes.size() ? indexes[n - 1] : 2 * n;
    }
};

/// A fixture header and a creator over it.
struct Creator
{
    /// First, so that the sources that log into it are destroyed before it.
    std::vector<std::string> log;
    Header header;
    K::Metadata::PartitionMetadata* metadata = header.metadata.get();
    std::unique_ptr<PullCreator> creator;

    explicit Creator(bool indexesAfterEssence = false, unsigned long long spare = 0, unsigned long long maximum = 0,
                     unsigned long long runIn = 0, K::OPBuilders::WrappingContext context = K::OPBuilders::WrappingContext())
    {
        creator.reset(new PullCreator(indexesAfterEssence, PullCreator::PartitionMetadataPtr(header.metadata.release()),
                                      spare, maximum, runIn, context));
    }

    /// A container source over steps, logging into log with a tag.
    StubEssence* essence(std::vector<Step> const& steps = {}, bool withGenerator = true)
    {
        StubEssence* s = new StubEssence(&log, withGenerator);
        s->steps.assign(steps.begin(), steps.end());
        s->package = header.filePackage;
        return s;
    }

    unsigned add(StubEssence* s, bool withoutEssence = false,
                 K::MXFIO::IndexTableGeneration first = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                 K::MXFIO::IndexTableGeneration second = K::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS)
    {
        return creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(s), first, second,
                                            withoutEssence, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    }

    unsigned substitute(unsigned sid, StubEssence* s, bool withoutEssence = false)
    {
        return creator->substituteEssenceContainer(sid, std::unique_ptr<K::GenericContainer::Source>(s),
                                                   K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                                   K::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, withoutEssence,
                                                   K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    }

    unsigned stream(std::vector<Step> const& steps = {}, unsigned kag = 1)
    {
        StubStream* s = new StubStream();
        s->steps.assign(steps.begin(), steps.end());
        return creator->addGenericStream(std::unique_ptr<K::GenericStream::Source>(s), kag);
    }

    /// Units until the file is complete (at most limit); the bytes in out.
    unsigned run(K::DataIO::Chain& out, bool closed = true, unsigned limit = 100000)
    {
        unsigned units = 0;
        while (creator->status() != 4 && units < limit)
        {
            creator->nextUnit(closed, out);
            ++units;
        }
        return units;
    }
};

/// Log entries starting with prefix, in order.
inline std::vector<std::string> entries(std::vector<std::string> const& log, std::string const& prefix)
{
    std::vector<std::string> out;
    for (std::string const& e : log)
        if (e.compare(0, prefix.size(), prefix) == 0)
            out.push_back(e);
    return out;
}

} // namespace PullCreatorTestSupport

#endif
