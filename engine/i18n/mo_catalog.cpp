/*
 * Parses a binary gettext catalogue into a map and looks translations up in it. Load reads the
 * file whole and hands it to Parse, which takes over the bytes and checks the header, then both
 * tables, then each string before using it. The first word settles the byte order, so it must be
 * read before the others. Failure gives nullopt, with the reason in error.
 */
#include "engine/i18n/mo_catalog.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

std::uint32_t Swap(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

}  // namespace

std::optional<MoCatalog> MoCatalog::Parse(std::string bytes, std::string& error) {
  MoCatalog catalog;
  // Held on the heap so the views cut from it below still point at the same characters after
  // catalog is moved.
  catalog.bytes_ = std::make_unique<const std::string>(std::move(bytes));
  const std::string& b = *catalog.bytes_;
  bool swapped = false;
  const auto word = [&](std::size_t at) -> std::optional<std::uint32_t> {
    // Subtracting after the first test avoids the wrap-around that at + 4 could suffer.
    if (at > b.size() || b.size() - at < 4) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return swapped ? Swap(v) : v;
  };
  const std::optional<std::uint32_t> magic = word(0);
  // Twenty bytes cover the header words up to the one at 16, which are dereferenced unchecked
  // below.
  if (!magic || b.size() < 20) {
    error = "too short for a message catalogue";
    return std::nullopt;
  }
  if (*magic == kSwappedMagic) {
    swapped = true;
  } else if (*magic != kMagic) {
    error = "not a message catalogue (no .mo magic number)";
    return std::nullopt;
  }
  const std::uint32_t count = *word(8);
  const std::uint32_t originals = *word(12);
  const std::uint32_t translations = *word(16);
  // Each table entry is a length and an offset; a string must lie wholly inside the file.
  const auto text = [&](std::uint32_t table, std::uint32_t i) -> std::optional<std::string_view> {
    const std::size_t entry = static_cast<std::size_t>(table) + std::size_t{8} * i;
    const auto length = word(entry);
    const auto offset = word(entry + 4);
    if (!length || !offset || *offset > b.size() || b.size() - *offset < *length) return std::nullopt;
    return std::string_view(b).substr(*offset, *length);
  };
  // Both tables must fit in the file before anything is reserved for them.
  const auto fits = [&](std::uint32_t table) { return table <= b.size() && (b.size() - table) / 8 >= count; };
  // A 100-byte file with a table at 28 has room for (100 - 28) / 8 = 9 entries; dividing avoids
  // overflowing count * 8.
  if (!fits(originals) || !fits(translations)) {
    error = "its tables of " + std::to_string(count) + " messages lie past the end of the file";
    return std::nullopt;
  }
  catalog.messages_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto id = text(originals, i);
    const auto translated = text(translations, i);
    if (!id || !translated) {
      error = "message " + std::to_string(i) + " lies past the end of the file";
      return std::nullopt;
    }
    // The empty msgid holds the header; a plural form's msgid carries "\0plural", and only its
    // singular is looked up here (the game's texts take numbers through placeholders).
    if (id->empty() || translated->empty()) continue;
    const std::string_view singular = id->substr(0, id->find('\0'));
    // Of several plural translations only the first is kept; without a NUL, find gives npos and
    // the whole text stays.
    catalog.messages_.emplace(singular, translated->substr(0, translated->find('\0')));
  }
  return catalog;
}

std::optional<MoCatalog> MoCatalog::Load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::ostringstream bytes;
  // An empty file leaves bytes empty, which Parse reports as too short.
  bytes << in.rdbuf();
  std::optional<MoCatalog> catalog = Parse(std::move(bytes).str(), error);
  if (!catalog) error = path.string() + ": " + error;
  return catalog;
}

// A message whose translation is empty was not stored, so it gives nullopt like an unknown one.
std::optional<std::string_view> MoCatalog::Find(std::string_view msgid) const {
  const auto found = messages_.find(msgid);
  if (found == messages_.end()) return std::nullopt;
  return found->second;
}

}  // namespace engine
