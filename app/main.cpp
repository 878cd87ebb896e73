// bunstack: the game's program. See app/options.cpp for the command line.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path program = argc > 0 ? std::filesystem::path(argv[0]) : std::filesystem::path();
  std::error_code ec;
  // argv[0] may be a bare name found through PATH, with no folder in it. On Linux this link names
  // the real binary; where it cannot be read, argv[0] stays.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) program = exe;
  return app::Run(args, program.parent_path(), std::cin, std::cout, std::cerr);
}
