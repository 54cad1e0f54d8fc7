#ifndef TOVRIN_FRAMEWORK_LOGGER_H
#define TOVRIN_FRAMEWORK_LOGGER_H

#include <functional>
#include <memory>
#include <string>

namespace Tovrin
{
namespace Framework
{
namespace GenericLogger
{

typedef int LoggingLevel;

/// Informational lines ("Created." and the like).
LoggingLevel const LEVEL_INFO = 20;
/// Errors that could not be thrown, such as a failed close in a destructor.
LoggingLevel const LEVEL_ERROR = 40;

/// Where log lines go: the logger's name, the level and the text.
typedef std::function<void(std::string const& name, LoggingLevel level, std::wstring const& text)> Sink;

/// The sink in place until one is set: it writes every line of LEVEL_ERROR
/// or above to stderr as "<name>: <text>" and discards the others, so that
/// an error nobody could be told of by an exception is not lost.
Sink defaultSink();

/// Replaces the process-wide sink; an empty sink discards every line.
/// Returns the sink it replaced.
Sink setSink(Sink sink);

/// A logger by name: each call of log writes one line at a level.
class Logger
{
public:
    /// A new logger of that name.
    static std::shared_ptr<Logger> logger(std::string const& name);
    /// The logger of that name, created on first use and owned by the
    /// framework (never destroyed, so it may be used during static
    /// destruction).
    static Logger* getLogger(char const* name);

    explicit Logger(std::string name);
    std::string const& name() const { return name_; }
    void log(LoggingLevel level, std::wstring const& text) const;
    /// Narrow text, read as multibyte text of the current C locale.
    void do_log(LoggingLevel level, char const* text) const;

private:
    std::string name_;
};

} // namespace GenericLogger
} // namespace Framework
} // namespace Tovrin

#endif
