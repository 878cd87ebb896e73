// The lookup every player-visible text goes through: the .mo reader, the choice of language from
// the environment in gettext's order, the fall-back to English, placeholders, and a scene text
// that follows a language change at once.
#include "engine/i18n/translations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/i18n/language_choice.h"
#include "engine/i18n/mo_catalog.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A catalogue as msgfmt lays it out: header, the two tables of (length, offset), the strings.
std::string MoBytes(const std::map<std::string, std::string>& messages, bool bigEndian = false) {
  // Layout for n messages: seven 32-bit header words (28 bytes), n pairs for the originals, n
  // pairs for the translations, then the string bytes. The five entries of kGerman put the tables
  // at 28 and 68 and the strings at 108.
  std::string out;
  // Appends one 32-bit word byte by byte, so the result does not depend on the machine's own byte
  // order. 0x950412de goes out as de 12 04 95, or as 95 04 12 de when bigEndian is set.
  const auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out.push_back(static_cast<char>((v >> shift) & 0xFFu));
    }
  };
  const auto n = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originals = 28, translations = 28 + 8 * n;
  std::uint32_t strings = 28 + 16 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string pool;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, texts;
  // Offsets count from the start of the file, so the pool's size so far is added to where the
  // strings begin. Lengths leave out the closing NUL, though it is written. The map hands out ids
  // in byte order, the sorted order the .mo format asks of its originals table.
  for (const auto& [id, text] : messages) {
    ids.emplace_back(static_cast<std::uint32_t>(id.size()), strings + static_cast<std::uint32_t>(pool.size()));
    pool += id + '\0';
  }
  // The same walk over the map a second time, so entry i of this table belongs to entry i of the
  // first; the two are matched by position alone.
  for (const auto& [id, text] : messages) {
    texts.emplace_back(static_cast<std::uint32_t>(text.size()), strings + static_cast<std::uint32_t>(pool.size()));
    pool += text + '\0';
  }
  for (const auto& [length, offset] : ids) word(length), word(offset);
  for (const auto& [length, offset] : texts) word(length), word(offset);
  return out + pool;
}

// Holds the special entries beside plain ones: the header under the empty id, a context joined to
// its id by \x04, and an empty translation. A hex escape takes in every hex digit that follows;
// the Q after \x04 is none, so it ends there.
const std::map<std::string, std::string> kGerman = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Options", "Optionen"},
    {"Clear stage {stage} first", "Schaffe zuerst Level {stage}"},
    {std::string("menu\x04Quit"), "Beenden"},
    {"Untranslated", ""},
};

TEST(MoCatalog, ReadsBothByteOrdersAndRefusesBrokenFiles) {
  for (const bool bigEndian : {false, true}) {
    std::string error;
    const auto catalog = engine::MoCatalog::Parse(MoBytes(kGerman, bigEndian), error);
    ASSERT_TRUE(catalog) << error;
    EXPECT_EQ(catalog->Find("Options"), "Optionen");
    EXPECT_EQ(catalog->Find("Clear stage {stage} first"), "Schaffe zuerst Level {stage}");
    EXPECT_EQ(catalog->Find(std::string("menu\x04Quit")), "Beenden");
    // The header and an empty translation are no translations.
    EXPECT_FALSE(catalog->Find(""));
    EXPECT_FALSE(catalog->Find("Untranslated"));
    // The context is part of the key: the text stored under "menu" is not found by its bare id.
    EXPECT_FALSE(catalog->Find("Quit"));
    // Five entries went in; the header and the empty translation are not counted.
    EXPECT_EQ(catalog->Size(), 3u);
  }
  // Each broken file is cut or patched from a good one, so one thing is wrong at a time. The 40
  // x's are longer than the 28-byte header, so length alone does not refuse them. Dropping 12
  // bytes takes "Beenden" and its NUL (8), the empty text's NUL (1) and the last 3 bytes of
  // "Optionen" with its NUL, while both tables stay whole. The count sits at bytes 8 to 11.
  const std::string good = MoBytes(kGerman);
  struct Case {
    const char* what;
    std::string bytes;
  } broken[] = {
      {"empty", ""},
      {"a header cut short", good.substr(0, 12)},
      {"not a catalogue", std::string(40, 'x')},
      {"strings cut off", good.substr(0, good.size() - 12)},
      // A message count of four billion in a small file: refused, nothing reserved for it.
      {"a count past the end", good.substr(0, 8) + std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(12)},
  };
  for (const Case& c : broken) {
    // Fresh for each case, so a message left by the previous one cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(engine::MoCatalog::Parse(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(engine::MoCatalog::Load("/nonexistent/bunstack.mo", error));
  EXPECT_NE(error.find("/nonexistent/bunstack.mo"), std::string::npos) << error;
}

TEST(LanguageChoice, FollowsGettextsOrderOfVariables) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    // Expected in order of preference, a region before its plain language and English last. An
    // empty item in a list is skipped, and what follows English is dropped: "en_GB:de" never
    // reaches de.
    std::vector<std::string> languages;
  } cases[] = {
      {{}, {"en"}},
      {{{"LANG", "C"}}, {"en"}},
      {{{"LANG", "POSIX"}}, {"en"}},
      {{{"LANG", "C.UTF-8"}}, {"en"}},
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de", "en"}},
      {{{"LANG", "pt_BR.UTF-8"}}, {"pt_BR", "pt", "en"}},
      {{{"LANG", "de_AT@euro"}}, {"de_AT", "de", "en"}},
      // The first set of LC_ALL, LC_MESSAGES, LANG counts; LANGUAGE's list comes before it.
      {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"fr_FR", "fr", "en"}},
      {{{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"es_ES", "es", "en"}},
      {{{"LANGUAGE", "de:fr"}, {"LANG", "es_ES.UTF-8"}}, {"de", "fr", "es_ES", "es", "en"}},
      {{{"LANGUAGE", "pt_BR::de"}}, {"pt_BR", "pt", "de", "en"}},
      // LANGUAGE holds even when the locale is C; "C" in the list ends the search at English.
      {{{"LANGUAGE", "de"}, {"LANG", "C"}}, {"de", "en"}},
      {{{"LANGUAGE", "C:de"}, {"LANG", "fr_FR"}}, {"en"}},
      {{{"LANGUAGE", ""}, {"LANG", "de_DE"}}, {"de_DE", "de", "en"}},
      {{{"LANGUAGE", "en_GB:de"}}, {"en_GB", "en"}},
  };
  for (const Case& c : cases) {
    // Stands in for the process's environment, so the cases do not touch the real one. Null means
    // unset, while LANGUAGE set to "" comes back as an empty string; both must let LANG decide.
    const auto getenv = [&](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(engine::LanguagesFromEnvironment(getenv), c.languages) << described;
  }
}

TEST(Translations, FillsNamedPlaceholdersAndKeepsBrokenOnesVisible) {
  using engine::Fill;
  EXPECT_EQ(Fill("Clear stage {stage} first", {{"stage", "3"}}), "Clear stage 3 first");
  // Values go by name, not by position, and a name may be used more than once.
  EXPECT_EQ(Fill("{b} before {a}, {a} again", {{"a", "A"}, {"b", "B"}}), "B before A, A again");
  EXPECT_EQ(Fill("no placeholder", {{"a", "A"}}), "no placeholder");
  EXPECT_EQ(Fill("{unknown} stays", {{"a", "A"}}), "{unknown} stays");
  EXPECT_EQ(Fill("open {a", {{"a", "A"}}), "open {a");
  // A filled-in value is not scanned again: the braces it brings stay as text.
  EXPECT_EQ(Fill("{a}{a}", {{"a", "{a}"}}), "{a}{a}");
  EXPECT_EQ(Fill("", {}), "");
}

// A folder of catalogues for the test, with the process's language put back afterwards.
class ChosenLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptied first, so only the catalogues written below can be found.
    root = test_support::TestTempDir("bunstack-locale-");
    fs::remove_all(root);
    Write("de", MoBytes(kGerman));
    // The literal is split because "e" is a hex digit and would be read as part of \xB5.
    Write("pt_BR", MoBytes({{"Options",
                             "Op\xC3\xA7\xC3\xB5"
                             "es"}}));
    Write("fr", "not a catalogue at all");
    // The first root is never created, so each catalogue found here shows that the search goes on
    // to the next root. "test" must match the file name in Write.
    engine::SetCatalogueRoots({root / "empty", root}, "test");
    engine::Log::SetEchoToStderr(false);
  }
  void TearDown() override {
    // Roots and language are shared by the whole process, so later tests would otherwise inherit
    // this folder and the last language chosen.
    engine::SetCatalogueRoots({}, "bunstack");
    engine::ChooseLanguage("C");
    engine::Log::SetEchoToStderr(true);
    fs::remove_all(root);
  }
  void Write(const std::string& language, const std::string& bytes) {
    fs::create_directories(root / language / "LC_MESSAGES");
    // Binary keeps the bytes as built. The temporary stream closes at the end of the statement, so
    // the file is complete before a test loads it.
    std::ofstream(root / language / "LC_MESSAGES" / "test.mo", std::ios::binary) << bytes;
  }
  fs::path root;
};

TEST_F(ChosenLanguage, FallsBackToEnglishForAnUnknownLanguageOrAMissingCatalogue) {
  struct Case {
    const char* choice;
    const char* language;
    const char* options;
  } cases[] = {
      {"de", "de", "Optionen"},
      {"de_AT.UTF-8", "de", "Optionen"},
      {"pt_BR", "pt_BR",
       "Op\xC3\xA7\xC3\xB5"
       "es"},
      {"pt", "en", "Options"},  // no plain Portuguese catalogue
      {"xx", "en", "Options"},  // unknown language
      {"es", "en", "Options"},  // known, but no catalogue here
      {"fr", "en", "Options"},  // a damaged catalogue counts as missing
      {"C", "en", "Options"},
      {"en", "en", "Options"},
  };
  // The cases run in one process, so each choice must also replace the one before: "pt" right
  // after "pt_BR" has to give English, not the Brazilian text still loaded.
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ChooseLanguage(c.choice), c.language) << c.choice;
    EXPECT_EQ(engine::CurrentLanguage(), c.language) << c.choice;
    EXPECT_EQ(engine::Tr("Options"), c.options) << c.choice;
    EXPECT_EQ(engine::Tr("Never translated"), "Never translated") << c.choice;
  }
  engine::SetCatalogueRoots({root / "nowhere"}, "test");
  // The catalogue that served "de" above is out of reach under the new roots, so the same choice
  // now ends at English.
  EXPECT_EQ(engine::ChooseLanguage("de"), "en");
  EXPECT_EQ(engine::Tr("Options"), "Options");
}

TEST_F(ChosenLanguage, ASceneTextFollowsTheLanguageAndACodeTextStaysAsSet) {
  engine::TypeRegistry registry;
  engine::RegisterUiTypes(registry);
  const engine::FieldInfo* field = registry.Find("Text")->Field("text");
  ASSERT_NE(field, nullptr);
  engine::Text fromScene, fromCode;
  // Read through the registered field, as a scene's value is, the text counts as a source to
  // translate; SetText takes the same word literally. Neither is set again before the language
  // changes below.
  field->read(fromScene, engine::Json("Options"));
  fromCode.SetText("Options");

  engine::ChooseLanguage("de");
  EXPECT_EQ(fromScene.GetText(), "Optionen");
  EXPECT_EQ(fromCode.GetText(), "Options");
  engine::ChooseLanguage("pt_BR");
  EXPECT_EQ(fromScene.GetText(),
            "Op\xC3\xA7\xC3\xB5"
            "es");
  // Getting English back shows that the node keeps its source text: "Options" could not be looked
  // up from the Portuguese it last showed.
  engine::ChooseLanguage("C");
  EXPECT_EQ(fromScene.GetText(), "Options");
  // A copy of a node writes the scene's English, so the copy translates it too.
  EXPECT_EQ(field->write(fromScene), engine::Json("Options"));
  // SetText also ends the link to the scene's text: "12" is what gets written, and choosing German
  // afterwards does not bring "Optionen" back.
  fromScene.SetText("12");
  EXPECT_EQ(field->write(fromScene), engine::Json("12"));
  engine::ChooseLanguage("de");
  EXPECT_EQ(fromScene.GetText(), "12");
}

}  // namespace
