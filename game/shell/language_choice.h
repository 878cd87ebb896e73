#pragma once
// The languages the options panel offers, in the order its button steps through them, and the
// player's choice kept in the settings store under "LANGUAGE" (empty: the system's language,
// from LANGUAGE/LANG). A save from before the choice existed has no key and so follows the
// system, as the game always did. Cost: one store read at start, one write per change.
#include <span>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}  // namespace engine

namespace game {

namespace keys {
inline constexpr std::string_view kLanguage = "LANGUAGE";
}  // namespace keys

struct LanguageOption {
  std::string_view code;  // a catalogue name ("de", "pt_BR"); empty for the system's language
  std::string_view name;  // the language's own name for itself, never translated
};

// System default, English, Deutsch, Français, Español, Português (Brasil).
[[nodiscard]] std::span<const LanguageOption> LanguageOptions();
// The option after `code` in the list (the first after the last); an unknown code gives the first.
[[nodiscard]] const LanguageOption& NextLanguage(std::string_view code);
// What the options button shows for `code`: the language's name, or "System default" translated.
[[nodiscard]] std::string LanguageButtonText(std::string_view code);

// The kept choice ("" when none or not one of the options).
[[nodiscard]] std::string KeptLanguage(const engine::SettingsStore& store);
// Keeps `code` and makes it the language in use; false when the store refused the write (the
// language changes all the same).
bool ChooseKeptLanguage(engine::SettingsStore* store, std::string_view code);

}  // namespace game
