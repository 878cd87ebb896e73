#pragma once
// A gettext message catalogue (.mo, as msgfmt writes it), read by the game itself: glibc's
// libintl is not there in a browser or on a phone, and one small reader behaves the same on
// every platform. Cost: one file read when a language is chosen and one hash entry per message;
// a lookup is one hash of the message.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class MoCatalog {
 public:
  // The catalogue in `bytes` (either byte order), or nothing with `error` saying why (too
  // short, not a catalogue, a table or string past the end).
  [[nodiscard]] static std::optional<MoCatalog> Parse(std::string bytes, std::string& error);
  // The file at `path` read and parsed; nothing when it is missing or unreadable (`error` says).
  [[nodiscard]] static std::optional<MoCatalog> Load(const std::filesystem::path& path, std::string& error);

  // The translation of `msgid` (a message with a context is looked up as context, '\x04',
  // msgid, as gettext stores it), or nothing when the catalogue has none or an empty one.
  [[nodiscard]] std::optional<std::string_view> Find(std::string_view msgid) const;
  [[nodiscard]] std::size_t Size() const { return messages_.size(); }
  // Every message and its translation, in no order (for checks over a whole catalogue).
  [[nodiscard]] const std::unordered_map<std::string_view, std::string_view>& Messages() const { return messages_; }

  MoCatalog(MoCatalog&&) noexcept = default;
  MoCatalog& operator=(MoCatalog&&) noexcept = default;
  MoCatalog(const MoCatalog&) = delete;
  MoCatalog& operator=(const MoCatalog&) = delete;

 private:
  MoCatalog() = default;
  // The whole file, held where a move of the catalogue leaves it: the map's views point into it.
  std::unique_ptr<const std::string> bytes_;
  std::unordered_map<std::string_view, std::string_view> messages_;
};

}  // namespace engine
