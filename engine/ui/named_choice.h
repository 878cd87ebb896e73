#pragma once
// A choice a scene file spells as a word ("horizontal", "leftToRight"), read once into its
// index among the words the component knows.
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The index of `word` among `words`; 0, with one warning ("<what> "<word>" is unknown;
// <instead>"), when it is none of them. Cost: a string comparison per known word.
[[nodiscard]] int ChoiceIndex(const std::string& word, std::span<const char* const> words, std::string_view what,
                              std::string_view instead);

}  // namespace engine
