/*
 * Turns locale settings into an ordered list of catalogue names that ends with the source
 * language. CatalogueNamesFor expands one locale, and LanguagesFromEnvironment feeds it the
 * entries of LANGUAGE and then one further variable, collecting the results through AddOnce.
 * Position is preference, so a repeated name keeps its earliest place.
 */
#include "engine/i18n/language_choice.h"

#include <algorithm>

namespace engine {

namespace {

void AddOnce(std::vector<std::string>& names, std::string name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> CatalogueNamesFor(std::string_view locale) {
  // language[_territory][.codeset][@modifier]: the codeset and modifier name no catalogue here.
  const std::string_view plain = locale.substr(0, locale.find_first_of(".@"));
  if (plain.empty() || plain == "C" || plain == "POSIX") return {std::string(kSourceLanguage)};
  std::vector<std::string> names{std::string(plain)};
  // Requiring bar > 0 keeps a name such as "_DE" from yielding an empty language.
  if (const std::size_t bar = plain.find('_'); bar != std::string_view::npos && bar > 0)
    names.emplace_back(plain.substr(0, bar));
  return names;
}

std::vector<std::string> LanguagesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  std::vector<std::string> names;
  const auto add = [&](std::string_view locale) {
    for (std::string& name : CatalogueNamesFor(locale)) AddOnce(names, std::move(name));
  };
  if (const char* list = getenv("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Empty entries are skipped, so "de::fr" reads as de, fr.
      if (const std::string_view one = rest.substr(0, colon); !one.empty()) add(one);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = getenv(variable); value != nullptr && *value != '\0') {
      add(value);
      break;
    }
  }
  // Whatever was asked, the source language is the last resort; nothing after it is tried.
  AddOnce(names, std::string(kSourceLanguage));
  const auto source = std::find(names.begin(), names.end(), kSourceLanguage);
  // AddOnce has just made sure the source language is present, so source + 1 is valid. "de:en:fr"
  // ends as de, en.
  names.erase(source + 1, names.end());
  return names;
}

}  // namespace engine
