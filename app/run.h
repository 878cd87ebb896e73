#pragma once
// The program from its command line to its exit status, kept apart from main() so tests can
// run it in-process.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit statuses: 0 fine, 1 the game could not start (message printed), 2 bad command line.
int Run(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::istream& in,
        std::ostream& out, std::ostream& err);

}  // namespace app
