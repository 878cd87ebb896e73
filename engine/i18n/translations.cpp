/*
 * Holds one process-wide language state and answers text lookups from it. SetCatalogueRoots only
 * stores where to search, so it must run before ChooseLanguage, which loads a catalogue and swaps
 * it in. Tr reads that catalogue, and Fill then puts values into the text without touching the
 * state.
 */
#include "engine/i18n/translations.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/i18n/language_choice.h"
#include "engine/i18n/mo_catalog.h"

namespace engine {

namespace {

struct State {
  std::vector<std::filesystem::path> roots;
  std::string domain = "messages";
  std::string language{kSourceLanguage};
  std::optional<MoCatalog> catalog;
  int epoch = 0;
};

// Built on the first call, so static initialisers elsewhere can already use it.
State& Current() {
  static State state;
  return state;
}

}  // namespace

std::string Tr(std::string_view msgid) {
  const State& state = Current();
  // The found view points into the catalogue, which the next ChooseLanguage frees, hence the copy.
  if (state.catalog)
    if (const auto found = state.catalog->Find(msgid)) return std::string(*found);
  return std::string(msgid);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(pattern.substr(at, open - at));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const std::pair<std::string_view, std::string>* value = nullptr;
    // No early exit: when a name is given twice, the last value wins.
    for (const auto& v : values)
      if (v.first == name) value = &v;
    if (value != nullptr)
      out.append(value->second);
    else
      out.append(pattern.substr(open, close - open + 1));
    // Resumes in the pattern, so braces inside an inserted value are never expanded.
    at = close + 1;
  }
  // With n = 3, "{n} of {m" gives "3 of {m".
  out.append(pattern.substr(at));
  return out;
}

void SetCatalogueRoots(std::vector<std::filesystem::path> roots, std::string domain) {
  State& state = Current();
  state.roots = std::move(roots);
  state.domain = std::move(domain);
}

std::string ChooseLanguage(std::string_view choice) {
  State& state = Current();
  const std::vector<std::string> names =
      choice.empty() ? LanguagesFromEnvironment([](const char* name) { return std::getenv(name); })
                     : CatalogueNamesFor(choice);
  std::optional<MoCatalog> catalog;
  std::string language{kSourceLanguage};
  for (const std::string& name : names) {
    // The source text needs no catalogue, so names after it are not tried.
    if (name == kSourceLanguage) break;
    for (const std::filesystem::path& root : state.roots) {
      const std::filesystem::path file = root / name / "LC_MESSAGES" / (state.domain + ".mo");
      // With an error code, a failed check skips this root instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      std::string error;
      catalog = MoCatalog::Load(file, error);
      if (catalog) break;
      Log::Warning("Language: " + error + "; trying the next catalogue");
    }
    if (catalog) {
      language = name;
      break;
    }
  }
  // Rises even when the same language is chosen again.
  ++state.epoch;
  state.language = std::move(language);
  state.catalog = std::move(catalog);
  return state.language;
}

const std::string& CurrentLanguage() { return Current().language; }

int LanguageEpoch() { return Current().epoch; }

}  // namespace engine
