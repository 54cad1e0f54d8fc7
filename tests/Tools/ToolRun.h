#ifndef KAVREL_TESTS_TOOLS_TOOLRUN_H
#define KAVREL_TESTS_TOOLS_TOOLRUN_H

// The command-line tools run as built (KAVREL_TOOLS_DIR), without a shell.

#include "ExternalTools.h"

#include <string>
#include <vector>

inline ExternalTools::Ran runTool(std::string const& tool, std::vector<std::string> const& arguments)
{
    std::vector<std::string> argv{std::string(KAVREL_TOOLS_DIR) + "/" + tool};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ExternalTools::run(argv);
}

#endif
