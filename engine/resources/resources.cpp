/*
 * Turns extensionless resource paths into files under the roots and parses JSON documents,
 * remembering both. LoadJson goes through Resolve, which copies the result of ResolveShared; that
 * one checks the path, consults the cache and only then searches the roots. ResolveShared is const
 * but fills a mutable cache without a lock, so calls on one object must not overlap across
 * threads.
 */
#include "engine/resources/resources.h"

#include <fstream>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
const std::vector<std::string>& Extensions(ResourceKind kind) {
  static const std::vector<std::string> templ{".json"};
  static const std::vector<std::string> picture{".svg", ".png"};
  static const std::vector<std::string> sound{".wav", ".ogg"};
  switch (kind) {
    case ResourceKind::Template:
      return templ;
    case ResourceKind::Picture:
      return picture;
    case ResourceKind::Sound:
      return sound;
  }
  return templ;
}
}  // namespace

Resources::Resources(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  // Checks one segment per turn: "a//b" fails on its empty second part, "a/../b" on "..".
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char ch : part)
      if (ch == '\\' || ch == ':' || ch == '\0') return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, ResourceKind kind) const {
  if (const auto file = ResolveShared(path, kind)) return *file;
  return std::nullopt;
}

std::shared_ptr<const fs::path> Resources::ResolveShared(std::string_view path, ResourceKind kind) const {
  if (!IsSafePath(path)) return nullptr;
  // The kind is part of the key, since one path can name both a picture and a sound: "1:bell" and
  // "2:bell".
  std::string key = std::to_string(static_cast<int>(kind)) + ":" + std::string(path);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  std::optional<fs::path> found;
  // Root order outranks extension order: a .png in the first root beats an .svg in the second.
  for (const fs::path& root : roots_) {
    for (const std::string& ext : Extensions(kind)) {
      fs::path candidate = root / (std::string(path) + ext);
      std::error_code ec;
      if (!fs::is_regular_file(candidate, ec)) continue;
      // A link inside the folder that points outside it is refused too.
      const fs::path real = fs::weakly_canonical(candidate, ec);
      const fs::path realRoot = fs::weakly_canonical(root, ec);
      const auto rel = real.lexically_relative(realRoot);
      // With the root /d/Resources, a link to /d/other/x.png gives "../other/x.png" and is
      // skipped; the search goes on.
      if (ec || rel.empty() || *rel.begin() == "..") continue;
      found = candidate;
      break;
    }
    if (found) break;
  }
  if (!found && kind == ResourceKind::Sound) {
    std::string places;
    for (const fs::path& root : roots_) places += (places.empty() ? "" : ", ") + root.string();
    Log::Warning("Sound \"" + std::string(path) + "\" is missing from the game's data (looked in " + places +
                 "); it stays silent");
  }
  // operator[] leaves a null entry when nothing was found, so a miss is remembered too: the
  // warning above is not repeated, and a file added later goes unnoticed.
  auto& shared = resolved_[key];
  if (found) shared = std::make_shared<const fs::path>(std::move(*found));
  return shared;
}

const nlohmann::json* Resources::LoadJson(std::string_view path, std::string* error) {
  const std::string key(path);
  if (auto it = documents_.find(key); it != documents_.end()) return it->second.get();
  const auto file = Resolve(path, ResourceKind::Template);
  if (!file) {
    if (error) *error = "no resource \"" + key + "\"";
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  // With exceptions off, a parse failure comes back as a discarded value. It is not cached, so the
  // next call reads the file again.
  auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(in, nullptr, false));
  if (doc->is_discarded()) {
    if (error) *error = file->string() + " is not valid JSON";
    return nullptr;
  }
  auto& slot = documents_[key];
  slot = std::move(doc);
  // The document sits behind a unique_ptr, so its address survives a rehash of `documents_` and
  // can be kept here.
  held_.insert(slot.get());
  return slot.get();
}

}  // namespace engine
