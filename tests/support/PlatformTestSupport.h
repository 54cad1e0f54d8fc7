#ifndef KAVREL_TESTS_PLATFORMTESTSUPPORT_H
#define KAVREL_TESTS_PLATFORMTESTSUPPORT_H

// Helpers for the platform, template and framework tests: environment
// variables restored on scope exit, and a capture of framework log lines.

#include <Tovrin/Framework/Logger.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace PlatformTestSupport
{

/// Sets (or, with a null value, removes) a variable for the life of a scope.
class ScopedEnv
{
public:
    ScopedEnv(char const* name, char const* value) : name_(name)
    {
        char const* old = std::getenv(name);
        hadValue_ = old != nullptr;
        if (hadValue_)
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadValue_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(ScopedEnv const&) = delete;
    ScopedEnv& operator=(ScopedEnv const&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string old_;
};

struct LogLine
{
    std::string name;
    int level;
    std::wstring text;
};

/// Collects every framework log line while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        previous_ = Tovrin::Framework::GenericLogger::setSink(
            [this](std::string const& name, int level, std::wstring const& text) {
                lines.push_back(LogLine{name, level, text});
            });
    }
    ~LogCapture() { Tovrin::Framework::GenericLogger::setSink(previous_); }
    LogCapture(LogCapture const&) = delete;
    LogCapture& operator=(LogCapture const&) = delete;

    std::vector<LogLine> lines;

private:
    Tovrin::Framework::GenericLogger::Sink previous_;
};

} // namespace PlatformTestSupport

#endif
