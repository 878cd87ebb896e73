#pragma once
// Writing a whole file so that it is either all there or untouched: the bytes go to a new
// temporary file in the target's own folder, are flushed to disk, and the temporary file is
// then renamed over the target. No folder is ever created, and only a regular file is ever
// replaced (never a device, a pipe or a folder). Cost: one write, one fsync, one rename.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False, with a plain reason in `error`, when the file cannot be written; nothing is left
// behind then (the temporary file is removed).
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine
