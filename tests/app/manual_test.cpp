// The man page and --help list the same flags with the same value names, so neither can gain or
// lose a flag without the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using Flags = std::map<std::string, std::string>;  // flag -> its value's name ("" for none)

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A lower-case letter is enough to fail, so in "--headless  run without a window" the word "run"
// is taken as description and the flag gets no value.
bool IsValueName(const std::string& word) {
  return !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos;
}

// "  --frames N          stop after N frames" and "  -h,--help ..." lines of --help.
Flags HelpFlags(const std::string& help) {
  Flags flags;
  std::istringstream in(help);
  for (std::string text; std::getline(in, text);) {
    // Exactly two spaces and a dash start a flag's line; wrapped description lines are indented
    // deeper and drop out here. The dash also ensures that words[0] exists below.
    if (text.rfind("  -", 0) != 0) continue;
    const std::vector<std::string> words = Words(text);
    const std::string value = words.size() > 1 && IsValueName(words[1]) ? words[1] : "";
    std::istringstream names(words[0]);
    // "-h,--help" splits into two keys. A short name is stored with "" even when its long partner
    // takes a value, and ManualFlags does the same, so the maps can be compared.
    for (std::string name; std::getline(names, name, ',');) flags[name] = name.rfind("--", 0) == 0 ? value : "";
  }
  return flags;
}

// The item lines under .TP in the OPTIONS section: ".B \-\-headless", ".BI \-\-frames " N"",
// ".BR \-h ", " \-\-help".
Flags ManualFlags(const std::string& page) {
  Flags flags;
  std::istringstream in(page);
  bool inOptions = false, item = false;
  for (std::string text; std::getline(in, text);) {
    // Any other section heading switches reading off again.
    if (text.rfind(".SH", 0) == 0) inOptions = text == ".SH OPTIONS";
    if (!inOptions) continue;
    if (text == ".TP") {
      item = true;
      continue;
    }
    if (!item) continue;
    // Only the line right after .TP is read, so a flag mentioned in a description is not counted
    // as listed.
    item = false;
    // roff writes a literal minus as "\-"; each replacement shortens the text, so the loop ends.
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
    std::string value;
    if (text.rfind(".BI ", 0) == 0) {
      const std::size_t open = text.find('"'), close = text.find('"', open + 1);
      if (open != std::string::npos && close != std::string::npos)
        value = Words(text.substr(open + 1, close - open - 1)).at(0);
    }
    for (std::string word : Words(text)) {
      // In ".BR \-h ", " \-\-help" the separator leaves words of only quotes and commas, which
      // become empty and fail the dash test.
      word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
      word.erase(std::remove(word.begin(), word.end(), ','), word.end());
      if (word.rfind('-', 0) == 0) flags[word] = word.rfind("--", 0) == 0 ? value : "";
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
  // Guards against a parser that finds nothing: two empty maps would compare equal below.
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
  // The closing quote is part of the search, so a longer version that merely begins with this one
  // does not match.
  EXPECT_NE(page.str().find(std::string("\"bunstack ") + BUNSTACK_VERSION + "\""), std::string::npos)
      << "the page names the program's version";
}

}  // namespace
