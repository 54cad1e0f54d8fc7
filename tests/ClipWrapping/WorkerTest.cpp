// The clip worker: each element as one KLV with an 8-byte BER length,
// checked against bytes written by hand from the clip-wrapped generic
// container's layout (element key, 87h and a 7-byte length, the value, a
// fill item of the fill key with an 8-byte length up to the KAG), the
// length patch its updaters carry, a length known in advance, and the
// value taken from a buffer fed by a demultiplexer source.

#include "ClipSupport.h"

#include <gtest/gtest.h>

using namespace ClipWrapping;

namespace
{

// The last four bytes vary between elements: 15 is the item, 01 the count of elements of that
// kind, 05 the type and 00 the element number. The sound key further down differs from this one in
// just these places.
Bytes const pictureKey = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00");
// 24 bytes: the 16 of the key, 87h announcing seven length bytes, and seven zeros that stand until
// the updater supplies the real length. That 24 is the constant in the KAG sums below.
Bytes const placeholder = pictureKey + hex("87 00 00 00 00 00 00 00");

// The defaults choose the plainest mode: a KAG of 1 needs no fill, a clip length of 0 means the
// length is unknown and gets patched, and a null buffer means the value comes from the analyzer.
// The KAG is set before commit, which builds the source.
std::unique_ptr<GC::Source> single(K::Templates::SharedPtr<ClipPicture> const& a, unsigned int kag = 1,
                                   unsigned long long clipLength = 0, BufferPtr buffer = BufferPtr())
{
    auto w = wrapper(buffer, clipLength);
    w->kagSize(kag);
    w->addAnalyzer(a);
    return w->commit();
}

Bytes essenceOf(ClipPicture const& a, unsigned int i)
{
    return a.essence[i]->bytes();
}

TEST(ClipWorker, PatchModeWritesAPlaceholderAndPatchesTheLength)
{
    auto a = make<ClipPicture>(std::vector<unsigned long long>{100, 200, 50}, 7);
    std::unique_ptr<GC::Source> source = single(a);

    Call c1 = call(*source);
    EXPECT_TRUE(c1.more);
    EXPECT_FALSE(c1.complete);
    EXPECT_EQ(c1.bytes, placeholder + essenceOf(*a, 0));
    EXPECT_EQ(c1.duration, RL(1, 25));
    ASSERT_NE(c1.updater.get(), nullptr);
    // The length is unknown while the element is open, so the updater exists from the first call
    // but has nothing to write until the close.
    EXPECT_FALSE(c1.updater->ready());

    Call c2 = call(*source);
    EXPECT_TRUE(c2.more);
    EXPECT_FALSE(c2.complete);
    EXPECT_EQ(c2.bytes, essenceOf(*a, 1));
    EXPECT_EQ(c2.updater.get(), nullptr);

    Call c3 = call(*source);
    // The element is complete here, yet more is still true: without a buffer the source reports
    // its end one call later, with an empty result.
    EXPECT_TRUE(c3.more);
    EXPECT_TRUE(c3.complete);
    EXPECT_EQ(c3.bytes, essenceOf(*a, 2));
    EXPECT_EQ(c3.updater.get(), nullptr);
    ASSERT_TRUE(c1.updater->ready());

    unsigned long long position = 0;
    // 100 + 200 + 50 = 350 = 015eh. The length counts the value alone, without the 24 bytes of key
    // and length. The patch rewrites the key too and lands at the position given when it is
    // called.
    EXPECT_EQ(patch(*c1.updater, 4096, &position), pictureKey + hex("87 00 00 00 00 00 01 5e"));
    EXPECT_EQ(position, 4096u);
    // A patch is handed out once: taking it clears ready(), and a second request yields no bytes.
    EXPECT_FALSE(c1.updater->ready());
    EXPECT_TRUE(patch(*c1.updater, 0).empty());

    Call c4 = call(*source);
    EXPECT_FALSE(c4.more);
    EXPECT_TRUE(c4.bytes.empty());
    EXPECT_TRUE(source->done());
    EXPECT_EQ(a->finalized, 1u);
    source->finalize();
    // Once when its element closed, once at the end of writing.
    EXPECT_EQ(a->finalized, 2u);
}

struct FillCase
{
    std::vector<unsigned long long> sizes;
    // Size of the whole fill item, its own 24 bytes of key and length included; 0 means no fill
    // item is expected.
    unsigned long long fill;
};

TEST(ClipWorker, KagFillFollowsTheElement)
{
    // 24 + 350 = 374 leaves 138 to 512. 24 + 480 = 504 leaves 8, too few for a fill item of at
    // least 24 bytes, so a further 512 is added: 520. 24 + 488 = 512 needs none. An empty clip
    // still writes its 24 bytes and is filled with 488.
    std::vector<FillCase> const cases = {{{100, 200, 50}, 138}, {{480}, 520}, {{488}, 0}, {{}, 488}};
    for (FillCase const& f : cases)
    {
        unsigned long long total = 0;
        for (unsigned long long s : f.sizes)
            total += s;
        SCOPED_TRACE(total);
        auto a = make<ClipPicture>(f.sizes);
        std::unique_ptr<GC::Source> source = single(a, 512);
        Bytes all;
        Call first = call(*source);
        all = first.bytes;
        // Starting from the first call lets an element that closes at once skip the loop; a
        // further call there would read past its end.
        Call last = first;
        while (!last.complete)
        {
            last = call(*source);
            all = all + last.bytes;
        }
        // The updater travels with the call that wrote the placeholder, so the first call has to
        // be kept apart from the last.
        ASSERT_NE(first.updater.get(), nullptr);
        Bytes expected = placeholder;
        for (unsigned int i = 0; i < f.sizes.size(); ++i)
            expected = expected + essenceOf(*a, i);
        if (f.fill != 0)
            expected = expected + fill8(f.fill);
        EXPECT_EQ(all, expected);
        EXPECT_EQ((24 + total + f.fill) % 512, 0u);
        // The fill is a KLV item of its own, so the patched length stays at the value's bytes
        // however much fill follows.
        EXPECT_EQ(patch(*first.updater, 0), pictureKey + ber8(total));
        EXPECT_FALSE(call(*source).more);
    }
}

TEST(ClipWorker, SmallKagsNeedAWholeGridStepMore)
{
    // 24 + 6 = 30: pad 2 is too small for a fill item, 2 + 2 * 16 = 34.
    auto a = make<ClipPicture>(std::vector<unsigned long long>{6});
    std::unique_ptr<GC::Source> source = single(a, 16);
    Call c = call(*source);
    ASSERT_TRUE(c.complete);
    // One grid step of 16 would give 2 + 16 = 18, still below the 24 bytes a fill item takes,
    // hence two steps. The result, 24 + 6 + 34 = 64, is a multiple of 16.
    EXPECT_EQ(c.bytes, placeholder + essenceOf(*a, 0) + fill8(34));
}

TEST(ClipWorker, TwoAnalyzersMakeTwoElementsWithTheirOwnUpdaters)
{
    auto w = wrapper();
    auto p = make<ClipPicture>(std::vector<unsigned long long>{10, 20});
    auto s = make<ClipSound>(std::vector<unsigned long long>{5}, 3);
    // These two values show up in the expected sound key as its 13th byte (16) and its 15th byte
    // (01).
    s->item = 0x16;
    s->type = 0x01;
    // The sound is added first on purpose: the picture is still written first, so the order of
    // elements follows the kind and not the order of adding.
    w->addAnalyzer(s);
    w->addAnalyzer(p);
    std::unique_ptr<GC::Source> source = w->commit();

    Call c1 = call(*source);
    Call c2 = call(*source);
    EXPECT_EQ(c1.bytes, placeholder + essenceOf(*p, 0));
    EXPECT_EQ(c2.bytes, essenceOf(*p, 1));
    EXPECT_TRUE(c2.complete);
    Call c3 = call(*source);
    Bytes const soundKey = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 00");
    EXPECT_EQ(c3.bytes, soundKey + hex("87 00 00 00 00 00 00 00") + s->essence[0]->bytes());
    EXPECT_TRUE(c3.complete);
    ASSERT_NE(c3.updater.get(), nullptr);
    // Both elements are patched separately: 10 + 20 = 30 for the picture and 5 for the sound. A
    // shared updater would lose one of the two lengths.
    EXPECT_NE(c3.updater.get(), c1.updater.get());
    EXPECT_EQ(patch(*c1.updater, 0), pictureKey + ber8(30));
    EXPECT_EQ(patch(*c3.updater, 0), soundKey + ber8(5));
    EXPECT_FALSE(call(*source).more);
}

TEST(ClipWorker, KnownLengthWritesTheLengthOnceWithoutUpdaterOrFill)
{
    // 370 is the sum over both analyzers, 350 of picture and 20 of sound, because with a known
    // length the whole clip becomes one KLV.
    auto w = wrapper(BufferPtr(), 370);
    w->kagSize(512);
    auto p = make<ClipPicture>(std::vector<unsigned long long>{100, 200, 50});
    auto s = make<ClipSound>(std::vector<unsigned long long>{20});
    w->addAnalyzer(p);
    w->addAnalyzer(s);
    std::unique_ptr<GC::Source> source = w->commit();
    std::vector<Call> calls;
    // The call that reports the end is recorded as well, which gives five: three picture units,
    // one sound unit and the empty last one.
    do
        calls.push_back(call(*source));
    while (calls.back().more);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].bytes, pictureKey + ber8(370) + essenceOf(*p, 0));
    EXPECT_EQ(calls[1].bytes, essenceOf(*p, 1));
    EXPECT_EQ(calls[2].bytes, essenceOf(*p, 2));
    EXPECT_TRUE(calls[2].complete);
    // The sound follows without a key or length of its own, since the 370 bytes announced at the
    // start already cover it. No fill comes either, although 24 + 370 = 394 is off the 512 grid.
    EXPECT_EQ(calls[3].bytes, s->essence[0]->bytes());
    EXPECT_TRUE(calls[3].complete);
    EXPECT_TRUE(calls[4].bytes.empty());
    for (Call const& c : calls)
        EXPECT_EQ(c.updater.get(), nullptr);
}

TEST(ClipWorker, NoAnalyzerGivesNothing)
{
    for (bool buffered : {false, true})
    {
        // With a buffer or without one, no analyzer means no element is opened, so neither a
        // placeholder nor an updater may appear.
        auto w = wrapper(buffered ? BufferPtr(new K::DataIO::BufferSliceSource()) : BufferPtr());
        std::unique_ptr<GC::Source> source = w->commit();
        Call c = call(*source);
        EXPECT_FALSE(c.more);
        EXPECT_TRUE(c.bytes.empty());
        EXPECT_EQ(c.updater.get(), nullptr);
        EXPECT_TRUE(source->done());
    }
}

TEST(ClipWorker, FinalizeWhileOpenPatchesTheBytesWrittenSoFar)
{
    auto a = make<ClipPicture>(std::vector<unsigned long long>{100, 200, 50});
    std::unique_ptr<GC::Source> source = single(a, 512);
    Call c1 = call(*source);
    Call c2 = call(*source);
    EXPECT_FALSE(c1.updater->ready());
    // The third edit unit is still unread. Finalizing closes the length at 100 + 200 = 300, the
    // bytes handed out so far, not the 350 the analyzer could have given.
    source->finalize();
    ASSERT_TRUE(c1.updater->ready());
    EXPECT_EQ(patch(*c1.updater, 0), pictureKey + ber8(300));
}

TEST(ClipWorker, FinalizeAfterTheCloseLeavesTheUpdater)
{
    auto a = make<ClipPicture>(std::vector<unsigned long long>{100});
    std::unique_ptr<GC::Source> source = single(a);
    Call c1 = call(*source);
    ASSERT_TRUE(c1.complete);
    // The length was already set by the close; finalizing must neither clear the pending patch nor
    // alter it.
    source->finalize();
    EXPECT_EQ(patch(*c1.updater, 0), pictureKey + ber8(100));
}

/// A track of a demultiplexer: each read pushes the next of its chunks into
/// the buffer the wrapper drains, and returns its own (unwanted) bytes.
class Feeder : public K::DataIO::SliceSource
{
public:
    // The buffer must be the one the wrapper was given, otherwise the chunks never reach the
    // source. The size, cut to a byte, also serves as the second argument of Essence.
    Feeder(BufferPtr buffer, std::vector<unsigned long long> chunks) : buffer_(buffer)
    {
        for (unsigned long long c : chunks)
            chunks_.emplace_back(new Essence(c, static_cast<unsigned char>(c)));
    }
    std::unique_ptr<K::DataIO::Slice> read(unsigned long long size) override
    {
        // Logged even when no chunk is left, so a test can count the reads and see the size
        // requested.
        sizes.push_back(size);
        if (next_ < chunks_.size())
            buffer_->write(chunks_[next_++]->slice());
        // This is chunk 0 on later reads too, so a wrapper that used the returned slice instead of
        // the buffer would show the wrong bytes from the second read on. Without chunks it is
        // null.
        return chunks_.empty() ? nullptr : chunks_[0]->slice();
    }
    unsigned long long absoluteOffset() const override { return 0; }
    // True as soon as the last chunk has been pushed, not one read later, and true from the start
    // for an empty list.
    bool endOfStream() const override { return next_ >= chunks_.size(); }
    unsigned long long skip(unsigned long long) override { return 0; }

    Bytes bytes(unsigned int i) const { return chunks_[i]->bytes(); }
    std::vector<unsigned long long> sizes;

private:
    BufferPtr buffer_;
    std::vector<std::unique_ptr<Essence>> chunks_;
    unsigned int next_ = 0;
};

TEST(ClipWorker, BufferModeWritesWhatTheBufferReceives)
{
    BufferPtr buffer(new K::DataIO::BufferSliceSource());
    K::Templates::SharedPtr<Feeder> feeder(new Feeder(buffer, {30, 40}));
    auto w = wrapper(buffer);
    w->kagSize(512);
    // Two units of 1000 bytes cannot be confused with the buffer's small chunks. Here the analyzer
    // contributes the number of edit units, not the value.
    auto a = make<ClipPicture>(std::vector<unsigned long long>{1000, 1000});
    w->addAnalyzer(a);
    w->demultiplexerSource(feeder, 777);
    std::unique_ptr<GC::Source> source = w->commit();
    // Byte 13 is 17 here, where the same analyzer without a buffer gets 15.
    Bytes const key = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 01 05 00");

    Essence e1(10, 1), e2(20, 2);
    buffer->write(e1.slice());
    buffer->write(e2.slice());
    Call c1 = call(*source);
    EXPECT_TRUE(c1.more);
    EXPECT_FALSE(c1.complete);
    // Whatever the analyzer delivered, the value is the buffer's bytes.
    EXPECT_EQ(c1.bytes, key + hex("87 00 00 00 00 00 00 00") + e1.bytes() + e2.bytes());
    ASSERT_NE(c1.updater.get(), nullptr);

    // The analyzer delivers its last edit unit: the demultiplexer is read
    // on in the same call.
    Call c2 = call(*source);
    EXPECT_EQ(c2.bytes, feeder->bytes(0));
    EXPECT_TRUE(c2.more);
    EXPECT_FALSE(c2.complete);
    EXPECT_FALSE(source->done());

    // The last read reaches the demultiplexer's end: the element closes in
    // the same call, behind its last bytes. 24 + 100 bytes leave 388 to the
    // KAG of 512: the fill key, 87h, the 7-byte length 388 - 24 = 364
    // (00 00 00 00 00 01 6c) and 364 zero bytes.
    Call c3 = call(*source);
    Bytes fill = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00 87 00 00 00 00 00 01 6c");
    fill.resize(388, 0);
    EXPECT_EQ(c3.bytes, feeder->bytes(1) + fill);
    EXPECT_FALSE(c3.more);
    EXPECT_TRUE(c3.complete);
    // Two reads, both for the configured 777 bytes whatever the chunks hold; the first call needed
    // none.
    EXPECT_EQ(feeder->sizes, (std::vector<unsigned long long>{777, 777}));
    EXPECT_TRUE(source->done());
    ASSERT_TRUE(c1.updater->ready());

    // The source is finished; the end of writing leaves the length as the
    // close set it: every byte the buffer gave.
    EXPECT_FALSE(call(*source).more);
    source->finalize();
    ASSERT_TRUE(c1.updater->ready());
    // The 388 bytes of fill are not counted, nor the 1000-byte units of the analyzer.
    EXPECT_EQ(patch(*c1.updater, 0), key + ber8(10 + 20 + 30 + 40));
}

TEST(ClipWorker, BufferModeClosesWithAFillOnceEverythingHasEnded)
{
    BufferPtr buffer(new K::DataIO::BufferSliceSource());
    // A feeder without chunks is at its end from the start, so the wrapper has no reason to read
    // it.
    K::Templates::SharedPtr<Feeder> feeder(new Feeder(buffer, {}));
    auto w = wrapper(buffer);
    w->kagSize(512);
    auto a = make<ClipPicture>(std::vector<unsigned long long>{1000, 1000});
    w->addAnalyzer(a);
    w->demultiplexerSource(feeder, 777);
    std::unique_ptr<GC::Source> source = w->commit();
    Bytes const key = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 01 05 00");

    Essence e1(100, 1);
    buffer->write(e1.slice());
    Call c1 = call(*source);
    EXPECT_EQ(c1.bytes, key + hex("87 00 00 00 00 00 00 00") + e1.bytes());
    EXPECT_TRUE(c1.more);
    EXPECT_FALSE(c1.complete);
    Call c2 = call(*source);
    EXPECT_TRUE(c2.complete);
    EXPECT_FALSE(c2.more);
    // The buffer is empty by now, so this closing call carries no value, just the 388 bytes of
    // fill.
    EXPECT_EQ(c2.bytes, fill8(512 - 24 - 100));
    EXPECT_TRUE(feeder->sizes.empty());
    ASSERT_TRUE(c1.updater->ready());
    EXPECT_EQ(patch(*c1.updater, 0), key + ber8(100));
    // Closed for good: no second placeholder, no second updater.
    Call c3 = call(*source);
    EXPECT_FALSE(c3.more);
    EXPECT_TRUE(c3.bytes.empty());
    EXPECT_EQ(c3.updater.get(), nullptr);
}

TEST(ClipWorker, DoneWaitsForTheDemultiplexerSource)
{
    BufferPtr buffer(new K::DataIO::BufferSliceSource());
    K::Templates::SharedPtr<Feeder> feeder(new Feeder(buffer, {8}));
    auto w = wrapper(buffer);
    // An analyzer without edit units leaves the demultiplexer source as the one thing done() can
    // wait for.
    auto a = make<ClipPicture>(std::vector<unsigned long long>{});
    w->addAnalyzer(a);
    w->demultiplexerSource(feeder, 4096);
    std::unique_ptr<GC::Source> source = w->commit();
    EXPECT_FALSE(source->done());
    // Read directly, not through the source: this pushes the single chunk and brings the feeder to
    // its end, which is what turns done() true.
    feeder->read(1);
    EXPECT_TRUE(source->done());
}

TEST(ClipWorker, AnElementIsOneIndexEntryPerEditUnit)
{
    auto a = make<ClipPicture>(std::vector<unsigned long long>{100, 200, 50});
    std::unique_ptr<GC::Source> source = single(a);
    while (call(*source).more)
    {
    }
    // One KLV was written but three edit units were counted, so the index follows the units. The
    // cast to a reference throws if the source is not such a worker.
    EXPECT_EQ(dynamic_cast<GC::BaseWorkerImpl&>(*source).packageCount(), 3u);
}

} // namespace
