#pragma once
// A scratch folder named after the running test and this process, so that two runs of the suite
// at once (a release and a sanitizer build, two checkouts) never share or remove each other's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

inline std::filesystem::path TestTempDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         (prefix + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
}

}  // namespace test_support
