/*
 * Finds a word by exact, case-sensitive comparison in table order; the fallback index 0 makes a
 * table's first entry its default.
 */
#include "engine/ui/named_choice.h"

#include "engine/core/log.h"

namespace engine {

int ChoiceIndex(const std::string& word, std::span<const char* const> words, std::string_view what,
                std::string_view instead) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (word == words[i]) return static_cast<int>(i);
  Log::Warning(std::string(what) + " \"" + word + "\" is unknown; " + std::string(instead));
  return 0;
}

}  // namespace engine
