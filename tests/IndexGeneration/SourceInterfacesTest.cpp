// The writer-side source interfaces as a file writer uses them: a source
// owned through its base, its generator owned by the source and replaced
// through the setter, an updater shared between the source and the writer.

#include "GenerationSupport.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/GenericStream/Source.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/MXFIO/Writing/KLVSource.h>
#include <Kavrel/Types/UniversalLabel.h>

using namespace Generation;

namespace
{

// Patch and Container both count their destructor runs here, so the sum shows how many of the two
// are gone. The test sets it to 0 before creating either.
int destroyed = 0;

unsigned char const LABEL[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x02,
                                 0x0d, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01};

// An updater the test makes ready by hand through complete. It puts nothing into the chain and
// reports only a new position.
struct Patch : Kavrel::MXFIO::FutureUpdater
{
    ~Patch() override { ++destroyed; }
    void update(unsigned long long offset, unsigned long long& position, Kavrel::DataIO::Chain&) override
    {
        // Worked out from offset alone, so the position passed in is overwritten: offset 1000
        // gives 1016.
        position = offset + 16;
    }
    bool ready() const override { return complete; }
    bool complete = false;
};

// A source that hands out three units without essence bytes. The calls counter drives both next
// and done, so the two agree on where the source ends.
struct Container : GC::Source
{
    Container() : generator_(new GC::DefaultIndexTableGenerator), rate_(25, 1), label_(LABEL) {}
    ~Container() override { ++destroyed; }

    // The return value says whether more follows, not whether this call delivered: the calls
    // return true, true, false, and the third still sets its 1/25 duration and the updater. The
    // chain is left as it came.
    bool next(Kavrel::DataIO::Chain&, bool& complete, FutureUpdaterPtr& updater,
              Kavrel::Templates::Rational<long long>& duration) override
    {
        complete = true;
        updater = patch;
        duration = Kavrel::Templates::Rational<long long>(1, 25);
        return ++calls < 3;
    }
    bool done() const override { return calls >= 3; }
    unsigned int kagSize() const override { return 1; }
    void finalize() override {}
    Kavrel::Metadata::Structural::SourcePackage* sourcePackage() override { return nullptr; }
    Kavrel::Types::UniversalLabel const& essenceContainerUL() const override { return label_; }
    Kavrel::Templates::Rational<int> const& packageRate() const override { return rate_; }
    bool isCBE() const override { return false; }
    // The move destroys the generator held before, so a raw pointer obtained earlier from the
    // getter is dead after this call.
    void indexTableGenerator(std::unique_ptr<MX::IndexTableGenerator> generator) override
    {
        generator_ = std::move(generator);
    }
    MX::IndexTableGenerator* indexTableGenerator() override { return generator_.get(); }

    // Built in the constructor, so the getter has a generator to lend before the setter is first
    // called.
    std::unique_ptr<MX::IndexTableGenerator> generator_;
    Kavrel::Templates::Rational<int> rate_;
    Kavrel::Types::UniversalLabel label_;
    FutureUpdaterPtr patch;
    int calls = 0;
};

// An ended source: done is true from the start and next returns false without touching its
// outputs.
struct Stream : Kavrel::GenericStream::Source
{
    bool next(Kavrel::DataIO::Chain&, bool&, FutureUpdaterPtr&, Kavrel::Templates::Rational<long long>&) override
    {
        return false;
    }
    bool done() const override { return true; }
    unsigned int kagSize() const override { return 0; }
};

} // namespace

TEST(SourceInterfaces, AWriterDrivesAContainerSourceThroughItsBase)
{
    destroyed = 0;
    {
        // The raw pointers stay valid for direct member access, while ownership passes to the
        // updater pointer and to the unique_ptr below.
        Container* container = new Container;
        Patch* patch = new Patch;
        container->patch = Kavrel::MXFIO::KLVSource::FutureUpdaterPtr(patch);
        std::unique_ptr<GC::Source> source(container);

        // The writer gives the source's generator the stream's SIDs and
        // strategies; the generator stays the source's.
        ASSERT_NE(source->indexTableGenerator(), nullptr);
        // The getter returns the general interface; setupIndexSegments is called on the generic
        // container type, hence the cast.
        auto* own = dynamic_cast<GC::GenericContainerIndexTableGenerator*>(source->indexTableGenerator());
        ASSERT_NE(own, nullptr);
        own->setupIndexSegments(layoutOf({variableElement()}).info());
        source->indexTableGenerator()->indexStrategies(MX::INDEX_TABLE_GENERATION_NONE,
                                                       MX::INDEX_TABLE_GENERATION_ALL_SEGMENTS,
                                                       MX::INDEX_TABLE_SEGMENT_TYPE_AUTO);
        // True through the ALL_SEGMENTS strategy just set. The replacement has had no strategies
        // set and answers false, which proves that the setter took effect; own must not be used
        // after it.
        EXPECT_TRUE(source->indexTableGenerator()->indexesAfterEndOfEssence());
        source->indexTableGenerator(std::unique_ptr<MX::IndexTableGenerator>(new GC::DefaultIndexTableGenerator));
        EXPECT_FALSE(source->indexTableGenerator()->indexesAfterEndOfEssence());

        Kavrel::Templates::Rational<long long> position(0);
        Kavrel::MXFIO::KLVSource::FutureUpdaterPtr recorded;
        // The loop relies on done, not on the result of next, so the third unit is counted as
        // well: 3 x 1/25 = 3/25.
        while (!source->done())
        {
            Kavrel::DataIO::Chain chain;
            bool complete = false;
            Kavrel::MXFIO::KLVSource::FutureUpdaterPtr updater;
            Kavrel::Templates::Rational<long long> duration(0);
            source->next(chain, complete, updater, duration);
            position += duration;
            EXPECT_TRUE(complete);
            recorded = updater;
        }
        EXPECT_EQ(position, Kavrel::Templates::Rational<long long>(3, 25));
        source->finalize();

        // The source's patch, shared with the writer, is applied once ready.
        EXPECT_FALSE(recorded->ready());
        // Set through the raw pointer and seen through recorded, because both lead to the same
        // object.
        patch->complete = true;
        ASSERT_TRUE(recorded->ready());
        unsigned long long at = 0;
        Kavrel::DataIO::Chain out;
        recorded->update(1000, at, out);
        EXPECT_EQ(at, 1016u);
        // Only the container goes here. The patch loses the container's reference but lives on
        // through recorded until the scope closes, which brings the count to 2.
        source.reset();
        EXPECT_EQ(destroyed, 1);
    }
    // The writer's reference was the last.
    EXPECT_EQ(destroyed, 2);

    std::unique_ptr<Kavrel::MXFIO::KLVSource> stream(new Stream);
    EXPECT_TRUE(stream->done());
}
