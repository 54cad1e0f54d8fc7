#ifndef KAVREL_TESTS_STREAMING_GROWINGFILE_H
#define KAVREL_TESTS_STREAMING_GROWINGFILE_H

// A file that is still being written, held in memory: a random-access
// source that a writer (another thread, or the test step by step) appends
// to, and that readers see grow. It is a growing source to the library: a
// short read is "not yet", its wait hook gives up after a time limit or
// when cancelled, and it may know its final size.
//
//     GrowingFile file;                    // empty, open
//     ChunkedWriter writer(file, bytes, cuts, std::chrono::milliseconds(1));
//     writer.start();                      // appends chunk after chunk, then closes
//     ... read through a Reader2 over file ...
//     writer.join();

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Growing
{

typedef std::vector<unsigned char> Bytes;

class GrowingFile : public Kavrel::DataIO::RandomAccessDataSource, public Kavrel::DataIO::StreamingDataSource
{
public:
    explicit GrowingFile(Bytes initial = Bytes()) : bytes_(std::move(initial)) {}

    // ---- the writer's side

    void append(unsigned char const* data, std::size_t size)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_.insert(bytes_.end(), data, data + size);
        ++appends_;
        grown_.notify_all();
    }
    void append(Bytes const& more) { append(more.data(), more.size()); }
    /// The writer has finished: reads at the end are the end.
    void close()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        grown_.notify_all();
    }
    /// The file is rewritten shorter (its bytes from size on are gone).
    void truncate(std::size_t size)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_.resize(std::min(size, bytes_.size()));
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_.size();
    }
    unsigned long long appends() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return appends_;
    }

    // ---- the wait hook's settings

    /// A wait of one read gives up after this many milliseconds, unless a
    /// writer that has not stopped is at work (see writing).
    void waitLimit(unsigned long long milliseconds) { waitLimit_ = milliseconds; }
    /// A writer thread is at work on the file (true) or has stopped for good
    /// (false): while it works, waits last as long as it takes, so that a
    /// reader gives up only once the writer is gone, however slowly a busy
    /// machine runs the writer.
    void writing(bool atWork) { writing_ = atWork; }
    void cancel() { cancelled_ = true; }
    void knowFinalSize(unsigned long long size)
    {
        finalSize_ = size;
        knowsFinalSize_ = true;
    }
    /// How often the library asked whether to wait on (each ask is one
    /// 10 ms sleep, or the end of a wait).
    unsigned long long waitAsks() const { return asks_; }

    bool finalSize(unsigned long long& size) override
    {
        if (!knowsFinalSize_)
            return false;
        size = finalSize_;
        return true;
    }
    bool keepWaiting(unsigned long long waited) override
    {
        ++asks_;
        if (feed_ != nullptr && fed_ < feed_->size())
        {
            // The step-driven writer: every wait of the reader lets the
            // next chunk arrive.
            std::size_t const end = nextCut_ < feedCuts_.size() ? feedCuts_[nextCut_++] : feed_->size();
            if (end > fed_)
            {
                append(feed_->data() + fed_, end - fed_);
                fed_ = end;
            }
            if (fed_ == feed_->size())
                close();
            return true;
        }
        return !cancelled_ && (writing_ || waited < waitLimit_);
    }
    /// Step-driven writing: the file grows from its current size towards
    /// all of bytes by one chunk (ending at the next cut) each time the
    /// reader would wait, and is closed when it holds them all.
    void feedOnWait(Bytes const& bytes, std::vector<std::size_t> cuts)
    {
        feed_ = &bytes;
        fed_ = size();
        feedCuts_.clear();
        for (std::size_t c : cuts)
            if (c > fed_)
                feedCuts_.push_back(c);
        nextCut_ = 0;
    }

    // ---- the source

    unsigned long long absoluteOffset() const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return position_;
    }
    bool endOfStream() const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_ && position_ >= bytes_.size();
    }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unsigned long long const n = std::min<unsigned long long>(size, restLocked());
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unsigned long long const n = std::min<unsigned long long>(size, restLocked());
        position_ += n;
        return n;
    }
    unsigned long long remaining() const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return restLocked();
    }
    unsigned long long discard() override { return skip(remaining()); }
    /// Clamped to the bytes there are now, as the library's file sources do.
    unsigned long long seek(unsigned long long position) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        position_ = std::min<unsigned long long>(position, bytes_.size());
        return position_;
    }

private:
    unsigned long long restLocked() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

    mutable std::mutex mutex_;
    std::condition_variable grown_;
    Bytes bytes_;
    unsigned long long position_ = 0;
    bool closed_ = false;
    unsigned long long appends_ = 0;
    std::atomic<unsigned long long> waitLimit_{~0ull};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> writing_{false};
    std::atomic<bool> knowsFinalSize_{false};
    std::atomic<unsigned long long> finalSize_{0};
    std::atomic<unsigned long long> asks_{0};
    Bytes const* feed_ = nullptr;
    std::size_t fed_ = 0;
    std::vector<std::size_t> feedCuts_;
    std::size_t nextCut_ = 0;
};

/// Appends the rest of a file (after what the growing file holds) in chunks ending at the cut
/// points given (sorted, within the file), pausing between chunks, from a
/// thread of its own; closes it at the end, unless it stops at stopAt bytes
/// (a writer that dies half way: the file stays open and never grows again).
/// While the thread writes, the file's waits do not time out.
class ChunkedWriter
{
public:
    ChunkedWriter(GrowingFile& file, Bytes const& bytes, std::vector<std::size_t> cuts,
                  std::chrono::microseconds pause, std::size_t stopAt = ~std::size_t(0))
        : file_(file), bytes_(bytes), cuts_(std::move(cuts)), pause_(pause), stopAt_(stopAt)
    {
    }
    ~ChunkedWriter() { join(); }

    void start()
    {
        file_.writing(true);
        thread_ = std::thread([this] { run(); });
    }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    /// Runs the writer on the calling thread.
    void run()
    {
        // What the file holds already is not written again.
        std::size_t written = file_.size();
        std::vector<std::size_t> ends = cuts_;
        ends.push_back(bytes_.size());
        for (std::size_t end : ends)
        {
            end = std::min(end, std::min(stopAt_, bytes_.size()));
            if (end <= written)
                continue;
            file_.append(bytes_.data() + written, end - written);
            written = end;
            if (pause_.count() != 0)
                std::this_thread::sleep_for(pause_);
        }
        if (written == bytes_.size())
            file_.close();
        file_.writing(false);
    }

private:
    GrowingFile& file_;
    Bytes const& bytes_;
    std::vector<std::size_t> cuts_;
    std::chrono::microseconds pause_;
    std::size_t stopAt_;
    std::thread thread_;
};

/// Cut points of a file: at every partition pack, inside each pack, inside
/// the header metadata after each pack, inside the first element of every
/// essence key (in its key, its length and its value), inside the footer,
/// and every step bytes besides; sorted, each once.
inline std::vector<std::size_t> cutsOf(std::vector<std::size_t> const& packOffsets,
                                       std::vector<std::size_t> const& firstElements, std::size_t size,
                                       std::size_t step)
{
    std::set<std::size_t> cuts;
    for (std::size_t p : packOffsets)
        for (std::size_t d : {std::size_t(0), std::size_t(7), std::size_t(17), std::size_t(60), std::size_t(140),
                              std::size_t(300)})
            cuts.insert(p + d);
    for (std::size_t e : firstElements)
        for (std::size_t d : {std::size_t(3), std::size_t(16), std::size_t(18), std::size_t(40)})
            cuts.insert(e + d);
    for (std::size_t at = step; at < size; at += step)
        cuts.insert(at);
    std::vector<std::size_t> sorted;
    for (std::size_t c : cuts)
        if (c > 0 && c < size)
            sorted.push_back(c);
    return sorted;
}

} // namespace Growing

#endif
