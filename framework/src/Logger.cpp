#include <Tovrin/Framework/Logger.h>

#include <mutex>

namespace Tovrin
{
namespace Framework
{
namespace GenericLogger
{

namespace
{
std::mutex& sinkLock()
{
    static std::mutex lock;
    return lock;
}
Sink& currentSink()
{
    static Sink* sink = new Sink;
    return *sink;
}
} // namespace

Sink setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(sinkLock());
    Sink old = currentSink();
    currentSink() = std::move(sink);
    return old;
}

std::shared_ptr<Logger> Logger::logger(std::string const& name)
{
    return std::make_shared<Logger>(name);
}

Logger::Logger(std::string name) : name_(std::move(name)) {}

void Logger::log(int level, std::wstring const& text) const
{
    Sink sink;
    {
        std::lock_guard<std::mutex> guard(sinkLock());
        sink = currentSink();
    }
    if (sink)
        sink(name_, level, text);
}

} // namespace GenericLogger
} // namespace Framework
} // namespace Tovrin
