// Every translation in po/ has every text of the template, with the same placeholders: a .po that
// misses a text (or holds it fuzzy or empty, which msgfmt leaves out), or drops, renames or adds
// a "{name}", fails here. Reads the catalogues the build compiled from po/*.po and the template.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/mo_catalog.h"

namespace {

namespace fs = std::filesystem;

// The "{name}" placeholders of `text`, sorted (a translation may reorder them).
std::vector<std::string> Placeholders(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(open, close - open + 1));
  }
  std::sort(names.begin(), names.end());
  return names;
}

engine::MoCatalog Load(const fs::path& file) {
  std::string error;
  std::optional<engine::MoCatalog> catalog = engine::MoCatalog::Load(file, error);
  if (!catalog) throw std::runtime_error(error + " (is the build up to date?)");
  return std::move(*catalog);
}

TEST(TranslationsComplete, EveryPoFileHasEveryTextWithItsPlaceholders) {
  const engine::MoCatalog source = Load(BUNSTACK_SOURCE_CATALOGUE);
  ASSERT_GT(source.Size(), 100u) << "the template lists too few texts";
  std::vector<fs::path> poFiles;
  for (const auto& entry : fs::directory_iterator(BUNSTACK_PO_DIR))
    if (entry.path().extension() == ".po") poFiles.push_back(entry.path());
  ASSERT_FALSE(poFiles.empty()) << "no translations in " << BUNSTACK_PO_DIR;
  for (const fs::path& po : poFiles) {
    const std::string language = po.stem().string();
    SCOPED_TRACE(po.filename().string());
    const fs::path mo = fs::path(BUNSTACK_LOCALE_DIR) / language / "LC_MESSAGES" / "bunstack.mo";
    ASSERT_TRUE(fs::exists(mo)) << mo << " was not built: configure again so the build sees " << po;
    const engine::MoCatalog translation = Load(mo);
    std::vector<std::string> missing;
    for (const auto& [id, unused] : source.Messages()) {
      const auto text = translation.Find(id);
      if (!text) {
        missing.emplace_back(id);
        continue;
      }
      EXPECT_EQ(Placeholders(*text), Placeholders(id)) << "msgid \"" << id << "\"\nmsgstr \"" << *text << "\"";
    }
    std::sort(missing.begin(), missing.end());
    std::string listed;
    for (const std::string& id : missing) listed += "\n  \"" + id + "\"";
    EXPECT_TRUE(missing.empty()) << missing.size() << " text(s) untranslated, fuzzy or missing:" << listed;
    // A text the template no longer has is only dead weight, but a sign the .po was not merged.
    for (const auto& [id, unused] : translation.Messages())
      EXPECT_TRUE(source.Find(id)) << "\"" << id << "\" is not in po/bunstack.pot: run scripts/update-po.sh";
  }
}

}  // namespace
