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

/// Where log lines go: the logger's name, the level and the text.
typedef std::function<void(std::string const& name, int level, std::wstring const& text)> Sink;

/// Replaces the process-wide sink; an empty sink discards every line, which
/// is the default. Returns the sink it replaced.
Sink setSink(Sink sink);

/// A logger by name: each call of log writes one line at a level.
class Logger
{
public:
    static std::shared_ptr<Logger> logger(std::string const& name);

    explicit Logger(std::string name);
    std::string const& name() const { return name_; }
    void log(int level, std::wstring const& text) const;

private:
    std::string name_;
};

} // namespace GenericLogger
} // namespace Framework
} // namespace Tovrin

#endif
