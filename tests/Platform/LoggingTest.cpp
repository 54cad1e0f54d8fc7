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
    Platform::LogSink previous = Platform::setLogSink(
        [&lines](std::string const& name, int level, std::wstring const& text) { lines.push_back({name, level, text}); });

    Tovrin::Framework::GenericLogger::Logger::getLogger("kavrel.test")->log(20, L"one line");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("kavrel.test", lines[0].name);
    EXPECT_EQ(20, lines[0].level);
    EXPECT_EQ(L"one line", lines[0].text);

    // Restoring the empty default discards lines again.
    Platform::LogSink mine = Platform::setLogSink(previous);
    EXPECT_TRUE(static_cast<bool>(mine));
    Tovrin::Framework::GenericLogger::Logger::getLogger("kavrel.test")->log(10, L"dropped");
    EXPECT_EQ(1u, lines.size());
}
