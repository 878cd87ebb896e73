#pragma once
// Game resources by path without extension under Assets/Resources/ ("Prefabs/Guest/Guest_1",
// "Sound/EffectSound/bell"): texts, templates, pictures and sounds. Several folders can serve as
// the resource root (the shipped one and the build's generated one); the first that has the file
// wins. A path that would leave the root (absolute, "..", backslashes) is refused.
// Cost: the first lookup of a path touches the file system; later ones are a hash-map hit.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class ResourceKind { Template, Picture, Sound };

class Resources {
 public:
  explicit Resources(std::vector<std::filesystem::path> roots);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // True for a relative path of plain name segments separated by "/".
  [[nodiscard]] static bool IsSafePath(std::string_view path);

  // The file for `path` of that kind, or nothing (unknown, or refused as unsafe). A sound that is
  // not there is logged once, naming it: the game would otherwise go quiet without a word.
  [[nodiscard]] std::optional<std::filesystem::path> Resolve(std::string_view path, ResourceKind kind) const;
  // The same, as the one copy this object keeps (nullptr for nothing): for holders by the
  // thousand, where a path of their own each would cost most of a kilobyte.
  [[nodiscard]] std::shared_ptr<const std::filesystem::path> ResolveShared(std::string_view path,
                                                                           ResourceKind kind) const;

  // A parsed template or data document (.json); nullptr when missing or not valid JSON, with the
  // reason in `error` when given.
  [[nodiscard]] const nlohmann::json* LoadJson(std::string_view path, std::string* error = nullptr);
  // True for a document LoadJson gave out: it stays as it is for this object's life, so what is
  // worked out from it can be kept. Cost: a hash-set find.
  [[nodiscard]] bool Holds(const nlohmann::json* document) const { return held_.contains(document); }

  [[nodiscard]] const std::vector<std::filesystem::path>& Roots() const { return roots_; }

 private:
  std::vector<std::filesystem::path> roots_;
  mutable std::unordered_map<std::string, std::shared_ptr<const std::filesystem::path>> resolved_;
  std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> documents_;
  std::unordered_set<const nlohmann::json*> held_;  // the documents above
};

}  // namespace engine
