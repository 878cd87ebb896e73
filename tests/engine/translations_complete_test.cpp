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
#include "engine/render/render_target.h"
#include "engine/render/sdl_context.h"
#include "engine/render/text_cache.h"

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

// The game's face has a glyph for every character of every translation, in both weights, and
// sets them: a missing one would show as a box. The letters the five languages need are
// checked even before a translation uses them.
TEST(TranslationsComplete, TheFontHasEveryLetterTheTranslationsUse) {
  engine::SdlContext sdl(engine::SdlContext::Video::Off);
  const auto target = engine::RenderTarget::CreateOffscreen(64, 64);
  engine::TextCache texts(*target);
  std::vector<std::string> lines = {
      "\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF "
      "\u00E9\u00E8\u00EA\u00E0\u00E2\u00E7\u00EB\u00EE\u00EF\u00F4\u00F9\u00FB\u0153",
      "\u00F1\u00E1\u00ED\u00F3\u00FA\u00BF\u00A1 \u00E3\u00F5\u00E2\u00EA\u00F4 \u00AB\u00BB \u201E\u201C \u2026 "
      "\u00D7 \u00B7 \u2212 \u2605\u2606"};
  for (const auto& entry : fs::directory_iterator(BUNSTACK_LOCALE_DIR)) {
    const engine::MoCatalog catalog = Load(entry.path() / "LC_MESSAGES" / "bunstack.mo");
    for (const auto& [id, text] : catalog.Messages()) lines.emplace_back(text);
  }
  for (const fs::path& font : {engine::TextCache::DefaultFont(), engine::TextCache::BoldFont()}) {
    ASSERT_FALSE(font.empty()) << "DejaVu Sans is not installed";
    for (const std::string& line : lines) {
      const std::optional<char32_t> missing = texts.MissingGlyph(line, font);
      EXPECT_FALSE(missing) << font << " has no glyph for U+" << std::hex << static_cast<std::uint32_t>(*missing)
                            << " in \"" << line << "\"";
    }
    EXPECT_GT(texts.Measure(lines[0], font, 20).width, 0) << font;
    EXPECT_GT(texts.Measure(lines[1], font, 20).width, 0) << font;
  }
  // The check sees a missing glyph: DejaVu Sans has none for a CJK ideograph.
  EXPECT_EQ(texts.MissingGlyph("ok \u6F22", engine::TextCache::DefaultFont()), char32_t{0x6F22});
}

}  // namespace
