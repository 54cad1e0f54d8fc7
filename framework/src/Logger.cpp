/*
 * Routes named log lines to one process-wide sink and keeps a registry of loggers by name. Narrow
 * text is widened first and then takes the same path as wide text: the current sink is copied
 * under a lock and called with the logger's name. The default sink turns the text back into
 * multibyte form for stderr. Both conversions follow the current C locale and substitute what it
 * cannot convert instead of failing.
 */
#include <Tovrin/Framework/Logger.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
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
    static std::mutex* lock = new std::mutex;
    return *lock;
}
Sink& currentSink()
{
    // Callers hold sinkLock() while they use the returned reference, because a std::function must
    // not be copied while another thread assigns it.
    static Sink* sink = new Sink(defaultSink());
    return *sink;
}

/// text as multibyte text of the current C locale; a character it cannot
/// show becomes '?'.
std::string narrow(std::wstring const& text)
{
    std::string result;
    result.reserve(text.size());
    std::mbstate_t state = std::mbstate_t();
    char bytes[MB_LEN_MAX];
    for (wchar_t c : text)
    {
        std::size_t const used = std::wcrtomb(bytes, c, &state);
        if (used == static_cast<std::size_t>(-1))
        {
            result.push_back('?');
            // After a failed conversion the shift state is unspecified, so the next character
            // starts from a fresh one.
            state = std::mbstate_t();
            continue;
        }
        result.append(bytes, used);
    }
    return result;
}

std::wstring widen(char const* text)
{
    std::wstring result;
    if (text == nullptr)
        return result;
    std::mbstate_t state = std::mbstate_t();
    std::size_t left = std::strlen(text);
    while (left > 0)
    {
        wchar_t c = 0;
        std::size_t used = std::mbrtowc(&c, text, left, &state);
        if (used == 0)
            break;
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2))
        {
            // An invalid or cut-off sequence yields its first byte as a character and moves on by
            // one, so the loop still advances: in a UTF-8 locale the bytes C3 28 become U+00C3 and
            // '('.
            c = static_cast<wchar_t>(static_cast<unsigned char>(*text));
            used = 1;
            state = std::mbstate_t();
        }
        result.push_back(c);
        text += used;
        left -= used;
    }
    return result;
}
} // namespace

Sink defaultSink()
{
    return [](std::string const& name, LoggingLevel level, std::wstring const& text) {
        if (level < LEVEL_ERROR)
            return;
        // One write per line, so that lines of several threads do not mix.
        std::string const line = name + ": " + narrow(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    };
}

Sink setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(sinkLock());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

std::shared_ptr<Logger> Logger::logger(std::string const& name)
{
    // Not entered in the registry: two calls with one name give two loggers.
    return std::make_shared<Logger>(name);
}

Logger* Logger::getLogger(char const* name)
{
    static std::mutex* lock = new std::mutex;
    static std::map<std::string, Logger*>* registry = new std::map<std::string, Logger*>;
    // A null name shares the logger of the empty name.
    std::string key(name ? name : "");
    std::lock_guard<std::mutex> guard(*lock);
    Logger*& found = (*registry)[key];
    if (found == nullptr)
        found = new Logger(key);
    return found;
}

Logger::Logger(std::string name) : name_(std::move(name)) {}

void Logger::log(LoggingLevel level, std::wstring const& text) const
{
    // The sink is called outside the lock, so that it may log or replace
    // the sink itself.
    Sink sink;
    {
        std::lock_guard<std::mutex> guard(sinkLock());
        sink = currentSink();
    }
    if (sink)
        sink(name_, level, text);
}

void Logger::do_log(LoggingLevel level, char const* text) const
{
    log(level, widen(text));
}

} // namespace GenericLogger
} // namespace Framework
} // namespace Tovrin
