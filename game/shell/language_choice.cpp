/*
 * Steps through a fixed table of languages and keeps the pick in the settings store. NextLanguage
 * finds the current code and returns its neighbour; ChooseKeptLanguage applies the pick and stores
 * it, and KeptLanguage reads it back, accepting only codes in the table.
 */
#include "game/shell/language_choice.h"

#include <array>

#include "engine/i18n/translations.h"
#include "engine/settings/settings_store.h"

namespace game {

namespace {

constexpr std::array<LanguageOption, 6> kOptions = {{
    {"", ""},
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Fran\u00E7ais"},
    {"es", "Espa\u00F1ol"},
    {"pt_BR", "Portugu\u00EAs (Brasil)"},
}};

}  // namespace

std::span<const LanguageOption> LanguageOptions() { return kOptions; }

const LanguageOption& NextLanguage(std::string_view code) {
  // The remainder wraps the list: pt_BR at index 5 gives (5 + 1) % 6 = 0, the first option.
  for (std::size_t i = 0; i < kOptions.size(); ++i)
    if (kOptions[i].code == code) return kOptions[(i + 1) % kOptions.size()];
  return kOptions[0];
}

std::string LanguageButtonText(std::string_view code) {
  for (const LanguageOption& option : kOptions)
    if (option.code == code && !code.empty()) return std::string(option.name);
  // TRANSLATORS: the options panel's language button when the game follows the system's
  // language (bold, 400 units wide; shrinks to fit).
  return engine::Tr("System default");
}

std::string KeptLanguage(const engine::SettingsStore& store) {
  std::string code = store.GetString(keys::kLanguage, "");
  for (const LanguageOption& option : kOptions)
    if (option.code == code) return code;
  return {};
}

bool ChooseKeptLanguage(engine::SettingsStore* store, std::string_view code) {
  engine::ChooseLanguage(code);
  // Without a store the language still changes for this run, and that counts as success.
  if (!store) return true;
  store->SetString(keys::kLanguage, code);
  return store->LastWrite().ok;
}

}  // namespace game
