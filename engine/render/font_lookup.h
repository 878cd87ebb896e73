#pragma once
// Finds an installed font file by family through fontconfig, so the game never depends on where
// a distribution puts its fonts. Cost: the first call loads fontconfig's configuration and cache
// (milliseconds), kept for the process; every call then matches a pattern: keep the answer.
#include <filesystem>
#include <string_view>

namespace engine {

// The file of `family` in its regular or bold face; empty when fontconfig has no font of that
// family (its nearest substitute, some other family, is not taken: the layout is drawn for
// this one).
[[nodiscard]] std::filesystem::path FindFontFile(std::string_view family, bool bold);

}  // namespace engine
