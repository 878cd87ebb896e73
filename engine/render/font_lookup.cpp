/*
 * Asks fontconfig for its best match to a family and weight, and hands back the file only if the
 * match carries that very family name. The configuration is loaded by the first call and shared by
 * later ones, while the patterns live for a single call.
 */
#include "engine/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace engine {

namespace {
struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// One font may list several family names, so they are tried in turn. The comparison is exact:
// "dejavu sans" does not match "DejaVu Sans".
bool HasFamily(const FcPattern* pattern, std::string_view family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (family == reinterpret_cast<const char*>(value)) return true;
  return false;
}

// Loading fontconfig's configuration reads its cache and every config file: tens of millions
// of instructions, so it is done once per process and kept until the process ends.
struct ConfigFree {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

FcConfig* LoadedConfig() {
  // A failed load is kept as well: later calls get null again and FindFontFile returns an empty
  // path.
  static const std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
  return config.get();
}
}  // namespace

std::filesystem::path FindFontFile(std::string_view family, bool bold) {
  FcConfig* config = LoadedConfig();
  if (config == nullptr) return {};
  std::filesystem::path file;
  {
    // A string_view need not end in a zero byte, which fontconfig's C strings must.
    const std::string name(family);
    Pattern want(FcPatternCreate());
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(want.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, want.get(), &result));
    FcChar8* path = nullptr;
    if (match && HasFamily(match.get(), family) &&
        FcPatternGetString(match.get(), FC_FILE, 0, &path) == FcResultMatch) {
      // The path belongs to the match pattern, so it is copied before the block frees that
      // pattern.
      file = reinterpret_cast<const char*>(path);
    }
  }
  std::error_code ec;
  if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) file.clear();
  return file;
}

}  // namespace engine
