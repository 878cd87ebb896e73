// The man page and --help list the same flags with the same value names, so neither can gain or
// lose a flag without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/options.h"

namespace {

using Flags = std::map<std::string, std::string>;  // flag -> its value's name ("" for none)

// "  --frames N          stop after N frames" and "  -h,--help ..." lines of --help.
Flags HelpFlags(const std::string& help) {
  Flags flags;
  const std::regex line(R"(^  (-\w,)?(--[a-z-]+)( [A-Z][A-Z-]*)?\s)");
  std::istringstream in(help);
  std::string text;
  while (std::getline(in, text)) {
    std::smatch m;
    if (!std::regex_search(text, m, line)) continue;
    if (m[1].matched) flags[m[1].str().substr(0, 2)] = "";
    flags[m[2]] = m[3].matched ? m[3].str().substr(1) : "";
  }
  return flags;
}

// The item lines under .TP in the OPTIONS section: ".B \-\-headless", ".BI \-\-frames " N"",
// ".BR \-h ", " \-\-help".
Flags ManualFlags(const std::string& page) {
  Flags flags;
  std::istringstream in(page);
  std::string text;
  bool inOptions = false, item = false;
  const std::regex flag(R"(\\-(\\-[a-z\\-]+|[a-z]\b))");
  const std::regex value(R"re(^\.BI \S+ " ([A-Z][A-Z-]*)")re");
  while (std::getline(in, text)) {
    if (text.rfind(".SH", 0) == 0) inOptions = text == ".SH OPTIONS";
    if (!inOptions) continue;
    if (text == ".TP") {
      item = true;
      continue;
    }
    if (!item) continue;
    item = false;
    std::smatch v;
    const std::string valueName = std::regex_search(text, v, value) ? v[1].str() : "";
    for (std::sregex_iterator it(text.begin(), text.end(), flag), end; it != end; ++it) {
      std::string name = "-" + (*it)[1].str();
      for (std::size_t at; (at = name.find("\\-")) != std::string::npos;) name.replace(at, 2, "-");
      flags[name] = valueName;
    }
  }
  return flags;
}

TEST(ManualTest, ListsExactlyTheFlagsOfHelp) {
  std::ifstream file(BUNSTACK_MANUAL_PAGE);
  ASSERT_TRUE(file) << BUNSTACK_MANUAL_PAGE;
  std::stringstream page;
  page << file.rdbuf();

  const Flags help = HelpFlags(app::Usage());
  ASSERT_GT(help.size(), 10u) << app::Usage();
  EXPECT_EQ(help.count("-h"), 1u);
  EXPECT_EQ(help.at("--frames"), "N");
  EXPECT_EQ(ManualFlags(page.str()), help);
}

TEST(ManualTest, CoversTheConsoleAndTheAutoplay) {
  std::ifstream file(BUNSTACK_MANUAL_PAGE);
  std::stringstream page;
  page << file.rdbuf();
  for (const char* section : {".SH CONSOLE", ".SH AUTOPLAY", ".SH EXIT STATUS", ".SH COPYRIGHT"})
    EXPECT_NE(page.str().find(section), std::string::npos) << section;
  EXPECT_NE(page.str().find(std::string("\"bunstack ") + BUNSTACK_VERSION + "\""), std::string::npos)
      << "the page names the program's version";
}

}  // namespace
