#pragma once
// Which languages the player asked for, read from the environment in gettext's order: the
// LANGUAGE list (colon-separated, the first one with a catalogue wins), then LC_ALL,
// LC_MESSAGES and LANG, of which the first set one counts. "C" and "POSIX" mean the source
// language, English. Unlike glibc, LANGUAGE is heeded even when the locale is "C", so
// `LANGUAGE=de bunstack` speaks German on a machine without a German locale.
// Cost: a few getenv calls and string splits, once per choice.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game's own code calls the source language: no catalogue is read for it.
inline constexpr std::string_view kSourceLanguage = "en";

// The catalogue names to try for one locale name, most specific first: "pt_BR.UTF-8" gives
// {"pt_BR", "pt"}, "de_AT@euro" {"de_AT", "de"}, "de" {"de"}. "C", "POSIX" (with or without a
// codeset) and "" give {"en"}.
[[nodiscard]] std::vector<std::string> CatalogueNamesFor(std::string_view locale);

// Every catalogue name the environment asks for, in order, ending at the source language when
// a "C"/"POSIX" locale or the end of the list is reached. `getenv` is the lookup (std::getenv
// outside tests).
[[nodiscard]] std::vector<std::string> LanguagesFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace engine
