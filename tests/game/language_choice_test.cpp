// The options panel's language choice: the order its button steps through, what it shows, and
// how the kept choice reads back, including from a save made before there was one.
#include "game/shell/language_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/i18n/translations.h"
#include "engine/settings/settings_store.h"
#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each label is read before the code advances, so the first entry belongs to the empty code and
// the sixth press is the wrap from the last language back to it.
TEST(LanguageChoice, TheButtonStepsThroughEveryLanguageAndBackToTheSystems) {
  std::vector<std::string> shown;
  std::string code;
  for (int press = 0; press < 6; ++press) {
    shown.push_back(game::LanguageButtonText(code));
    code = std::string(game::NextLanguage(code).code);
  }
  EXPECT_EQ(code, "") << "six presses come back to the system's language";
  EXPECT_EQ(shown, (std::vector<std::string>{"System default", "English", "Deutsch", "Fran\u00E7ais", "Espa\u00F1ol",
                                             "Portugu\u00EAs (Brasil)"}));
  EXPECT_EQ(game::NextLanguage("tlh").code, "") << "an unknown code starts again at the first";
}

TEST(LanguageChoice, KeptInTheStoreAndAnOldOrForeignValueMeansTheSystems) {
  const fs::path dir = test_support::TestTempDir("bunstack-language-");
  // A settings.db left in this folder would already hold a language, and the first check needs a
  // store without one.
  fs::remove_all(dir);
  {
    const auto store = engine::SettingsStore::Open(dir / "settings.db");
    EXPECT_EQ(game::KeptLanguage(*store), "") << "a save from before the choice";
    EXPECT_TRUE(game::ChooseKeptLanguage(store.get(), "de"));
    EXPECT_EQ(store->GetString(game::keys::kLanguage), "de");
    // Written straight to the store, past ChooseKeptLanguage, so it is KeptLanguage that has to
    // turn the value down.
    store->SetString(game::keys::kLanguage, "tlh");
    EXPECT_EQ(game::KeptLanguage(*store), "") << "not one of the options";
    store->SetInt(game::keys::kLanguage, 3);
    EXPECT_EQ(game::KeptLanguage(*store), "") << "a number where a code belongs";
    EXPECT_TRUE(game::ChooseKeptLanguage(store.get(), "pt_BR"));
  }
  // The first store is destroyed at the end of the block above, so the value read here has to come
  // from the file.
  const auto reopened = engine::SettingsStore::Open(dir / "settings.db");
  EXPECT_EQ(game::KeptLanguage(*reopened), "pt_BR");
  // Takes no store: the language it sets belongs to the running program, which later tests share.
  engine::ChooseLanguage("C");
  fs::remove_all(dir);
}

}  // namespace
