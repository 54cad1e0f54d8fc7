#ifndef KAVREL_PLATFORM_LOGGING_H
#define KAVREL_PLATFORM_LOGGING_H

#include <Kavrel/Export.h>

#include <functional>
#include <string>

namespace Kavrel
{
namespace Platform
{

/// The level of the readers' informational lines ("Created." and the like).
int const LOG_LEVEL_INFO = 20;
/// The level of errors that could not be thrown (Exceptions::reportUnthrown:
/// a failed close in a destructor, a creator destroyed before its file was
/// finished).
int const LOG_LEVEL_ERROR = 40;

/// Receives every line the library logs: the logger's name (such as
/// "kavrel.essencereader_0x..."), the level and the text.
typedef std::function<void(std::string const& loggerName, int level, std::wstring const& text)> LogSink;

/// Replaces where the library's log lines go and returns the sink it
/// replaced. Until a client sets one, lines of LOG_LEVEL_ERROR and above go
/// to stderr as "<logger name>: <text>" and the others are discarded; an
/// empty sink discards every line.
KAVREL_API LogSink setLogSink(LogSink sink);

} // namespace Platform
} // namespace Kavrel

#endif
