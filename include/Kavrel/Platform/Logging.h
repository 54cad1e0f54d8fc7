#ifndef KAVREL_PLATFORM_LOGGING_H
#define KAVREL_PLATFORM_LOGGING_H

#include <Kavrel/Export.h>

#include <functional>
#include <string>

namespace Kavrel
{
namespace Platform
{

/// Receives every line the library logs: the logger's name (such as
/// "kavrel.essencereader_0x..."), the level and the text.
typedef std::function<void(std::string const& loggerName, int level, std::wstring const& text)> LogSink;

/// Replaces where the library's log lines go and returns the sink it
/// replaced. An empty sink discards every line, which is the default: the
/// library prints nothing unless a client asks for it.
KAVREL_API LogSink setLogSink(LogSink sink);

} // namespace Platform
} // namespace Kavrel

#endif
