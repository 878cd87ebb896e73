#pragma once
// The one lookup every text the player sees goes through: the source (English) text in, the
// chosen language's text out, from gettext catalogues (<root>/<lang>/LC_MESSAGES/<domain>.mo).
// Process-wide, as gettext's is: a language applies to every screen at once, and code of any
// layer may ask. A text without a translation, an unknown language or a missing catalogue all
// give the English text.
//
// Extraction: xgettext reads the calls by their names (scripts/update-po.sh), so the message
// must be a string literal: Tr("Clear stage {stage} first"), never Tr(variable), except for
// texts marked elsewhere with TrNoop.
//
// Placeholders are named, in braces: "{stage}", filled by Fill(). A translation may move them
// but must keep every one (po/ is tested for it).
//
// Cost: Tr is one hash lookup and a string copy; choosing a language reads one file.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The chosen language's text for `msgid`, or `msgid` itself.
[[nodiscard]] std::string Tr(std::string_view msgid);
// Marks a literal for extraction where it is translated later (tables of texts): no lookup.
constexpr const char* TrNoop(const char* msgid) { return msgid; }

// `pattern` with each "{name}" replaced by its value; an unknown or unclosed brace is kept as
// written, so a broken translation shows, and never crashes.
[[nodiscard]] std::string Fill(std::string_view pattern,
                               std::initializer_list<std::pair<std::string_view, std::string>> values);

// Where catalogues are looked for, in order, and the catalogue's file name without ".mo".
void SetCatalogueRoots(std::vector<std::filesystem::path> roots, std::string domain);

// Chooses the language: `choice` names one ("de", "pt_BR"); empty means the environment's
// (LanguagesFromEnvironment). The first name with a readable catalogue wins, else English.
// Returns the language now in use ("en" for the source). A damaged catalogue is logged.
std::string ChooseLanguage(std::string_view choice);

// The language in use ("en", "de", "pt_BR", ...).
[[nodiscard]] const std::string& CurrentLanguage();
// Changes each time the language changes: a text that caches its translation compares it.
[[nodiscard]] int LanguageEpoch();

}  // namespace engine
