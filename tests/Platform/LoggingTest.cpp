/*
 * Checks that log lines reach a sink installed by the client, and that errors reported without
 * being thrown take the same route. The sink is shared by the whole process, so each test keeps
 * the one that setLogSink returns and puts it back before it ends.
 */
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Exceptions/IOError.h>
#include <Kavrel/Platform/Logging.h>

#include <Tovrin/Framework/Logger.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;

TEST(PlatformLogging, AClientSinkReceivesTheLinesAndCanBeRemovedAgain)
{
    struct Line
    {
        std::string name;
        int level;
        std::wstring text;
    };
    std::vector<Line> lines;
    // The sink holds a reference to the local vector, so it must be taken out before lines goes
    // out of scope.
    Platform::LogSink previous = Platform::setLogSink(
        [&lines](std::string const& name, int level, std::wstring const& text) { lines.push_back({name, level, text}); });

    Tovrin::Framework::GenericLogger::Logger::getLogger("kavrel.test")->log(20, L"one line");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("kavrel.test", lines[0].name);
    EXPECT_EQ(20, lines[0].level);
    EXPECT_EQ(L"one line", lines[0].text);

    // Restoring the previous sink takes the client's out again.
    Platform::LogSink mine = Platform::setLogSink(previous);
    // setLogSink hands back the sink it replaces, here the lambda installed above.
    EXPECT_TRUE(static_cast<bool>(mine));
    Tovrin::Framework::GenericLogger::Logger::getLogger("kavrel.test")->log(10, L"dropped");
    EXPECT_EQ(1u, lines.size());
}

TEST(PlatformLogging, AnUnthrownErrorReachesStderrAtTheErrorLevel)
{
    struct Line
    {
        int level;
        std::wstring text;
    };
    std::vector<Line> lines;
    Platform::LogSink previous = Platform::setLogSink(
        [&lines](std::string const&, int level, std::wstring const& text) { lines.push_back({level, text}); });
    Exceptions::reportUnthrown(Exceptions::IOError("close failed", "here", 1));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Platform::LOG_LEVEL_ERROR, lines[0].level);
    EXPECT_LT(Platform::LOG_LEVEL_INFO, Platform::LOG_LEVEL_ERROR);

    // Without a sink of the client's, the default shows it on stderr.
    Platform::setLogSink(Tovrin::Framework::GenericLogger::defaultSink());
    ::testing::internal::CaptureStderr();
    Exceptions::reportUnthrown(Exceptions::IOError("close failed", "here", 1));
    std::string const shown = ::testing::internal::GetCapturedStderr();
    // Position 0 means that nothing precedes the prefix. The newline in the next check shows that
    // the default sink ends the line itself.
    EXPECT_EQ(0u, shown.find("kavrel: Exception '")) << shown;
    EXPECT_NE(std::string::npos, shown.find("close failed\n")) << shown;
    // Without this, later tests in the same process would log to stderr.
    Platform::setLogSink(previous);
}
