/*
 * Finds an SVG's size by scanning the attribute text of its root tag, with no XML parser and no
 * drawing. Both public functions first cut out that tag and then look attributes up in it by name,
 * all as views into the caller's text. ReadSvgSize turns them into a size in pixels and gives
 * nothing when it can't, while SvgSizeFault reads the same attributes more strictly, in double,
 * and words the reason for a refusal. SvgSizeFault ends by calling ReadSvgSize, so it also judges
 * sides that come from the viewBox.
 */
#include "engine/render/svg_size.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "engine/core/real_chars.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The root tag's attribute text: from after "<svg" to its closing '>'.
std::optional<std::string_view> RootTag(std::string_view svg) {
  for (std::size_t at = svg.find("<svg"); at != std::string_view::npos; at = svg.find("<svg", at + 1)) {
    const std::size_t after = at + 4;
    // The character after the match must end the name, so a longer tag name that starts with "svg"
    // is passed over and the search goes on.
    if (after < svg.size() && (IsSpace(svg[after]) || svg[after] == '>' || svg[after] == '/')) {
      const std::size_t end = svg.find('>', after);
      if (end == std::string_view::npos) return std::nullopt;
      return svg.substr(after, end - after);
    }
  }
  return std::nullopt;
}

// The value of the first attribute called exactly `name`, without its quotes. Whole name and value
// pairs are stepped over, so "width" is not found inside "stroke-width" or inside another
// attribute's value.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  std::size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i])) ++i;
    const std::string_view found = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    // A word with no '=' after it is dropped and the scan goes on: in `/ width="5"` the '/' is
    // read as such a word.
    if (i >= tag.size() || tag[i] != '=') {
      if (i == nameStart) ++i;  // stray character such as '/'
      continue;
    }
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    // Without an opening quote there is no telling where the value ends, so the whole search
    // stops.
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    const std::size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    if (found == name) return tag.substr(i, end - i);
    i = end + 1;
  }
  return std::nullopt;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A length in pixels; nullopt for units that depend on context (%, em, ex).
std::optional<float> Length(std::string_view text) {
  text = Trim(text);
  float value = 0.0f;
  const auto [end, error] = RealFromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  const std::string_view unit = Trim(text.substr(static_cast<std::size_t>(end - text.data())));
  struct Unit {
    std::string_view name;
    float pixels;
  };
  // The empty name stands for a bare number. Names must match exactly, so "72pt" gives 96 pixels
  // and "72PT" nothing.
  constexpr std::array<Unit, 7> kUnits = {{{"", 1.0f},
                                           {"px", 1.0f},
                                           {"pt", 96.0f / 72.0f},
                                           {"pc", 16.0f},
                                           {"mm", 96.0f / 25.4f},
                                           {"cm", 96.0f / 2.54f},
                                           {"in", 96.0f}}};
  for (const Unit& u : kUnits) {
    // Zero and negative lengths count as missing here, which lets ReadSvgSize turn to the viewBox.
    if (unit == u.name) return value > 0.0f ? std::optional<float>(value * u.pixels) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<SvgSize> ViewBoxSize(std::string_view text) {
  std::array<float, 4> numbers{};
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  // All four numbers must parse though only the last two are used: "0,0 24 16" gives 24 x 16.
  for (float& n : numbers) {
    while (at < end && (IsSpace(*at) || *at == ',')) ++at;
    const auto result = RealFromChars(at, end, n);
    if (result.ec != std::errc()) return std::nullopt;
    at = result.ptr;
  }
  if (numbers[2] <= 0.0f || numbers[3] <= 0.0f) return std::nullopt;
  return SvgSize{numbers[2], numbers[3]};
}

// A number at the start of `text` as nanosvg would scale it to pixels, and the fault when it
// is no size at all. Units that depend on context (%, em, ex) have no fault here.
std::optional<std::string> LengthFault(std::string_view name, std::string_view text) {
  text = Trim(text);
  double value = 0.0;
  const auto [end, error] = RealFromChars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::string(name) + " is not a finite number";
  if (error != std::errc()) return std::nullopt;  // nanosvg reads no number here either: no size
  const std::string_view unit = Trim(text.substr(static_cast<std::size_t>(end - text.data())));
  // Stays 1 for bare numbers and px, and also for an unknown unit on a value that is not positive:
  // "50%" returns without a fault below, "-5%" goes on and is reported as not positive.
  double pixels = 1.0;
  if (unit == "pt")
    pixels = 96.0 / 72.0;
  else if (unit == "pc")
    pixels = 16.0;
  else if (unit == "mm")
    pixels = 96.0 / 25.4;
  else if (unit == "cm")
    pixels = 96.0 / 2.54;
  else if (unit == "in")
    pixels = 96.0;
  else if (!unit.empty() && unit != "px" && std::isfinite(value) && value > 0.0)
    return std::nullopt;
  const double size = value * pixels;
  // Tested after scaling, since a finite value can overflow in the product, and before the
  // comparisons, which a NaN would pass. For the limit, 700in is 67200 pixels and refused; exactly
  // 65536 is accepted.
  if (!std::isfinite(size)) return std::string(name) + " is not a finite number";
  if (size <= 0.0) return std::string(name) + " is not positive";
  if (size > kMaxSvgSide)
    return std::string(name) + " is larger than " + std::to_string(static_cast<int>(kMaxSvgSide)) + " pixels";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SvgSizeFault(std::string_view svg) {
  const std::optional<std::string_view> tag = RootTag(svg);
  if (!tag) return std::nullopt;
  for (const std::string_view name : {"width", "height"}) {
    if (const auto text = Attribute(*tag, name)) {
      if (auto fault = LengthFault(name, *text)) return "the SVG's " + *fault;
    }
  }
  // Checked even when width and height are both good, a case where ReadSvgSize never looks at the
  // viewBox.
  if (const auto box = Attribute(*tag, "viewBox")) {
    std::array<double, 4> numbers{};
    const char* at = box->data();
    const char* const end = box->data() + box->size();
    for (double& n : numbers) {
      while (at < end && (IsSpace(*at) || *at == ',')) ++at;
      const auto result = RealFromChars(at, end, n);
      if (result.ec == std::errc::result_out_of_range) return std::string("the SVG's viewBox is not finite");
      if (result.ec != std::errc()) return std::nullopt;
      at = result.ptr;
    }
    for (const double n : numbers)
      if (!std::isfinite(n)) return std::string("the SVG's viewBox is not finite");
    if (numbers[2] <= 0.0 || numbers[3] <= 0.0) return std::string("the SVG's viewBox size is not positive");
  }
  // Width and height have passed by now, so this catches a side taken from the viewBox: "0 0 70000
  // 10" is refused without a width but accepted with width and height of 100.
  if (const auto size = ReadSvgSize(svg); size && std::max(size->width, size->height) > kMaxSvgSide)
    return "the SVG is larger than " + std::to_string(static_cast<int>(kMaxSvgSide)) + " pixels";
  return std::nullopt;
}

std::optional<SvgSize> ReadSvgSize(std::string_view svg) {
  const std::optional<std::string_view> tag = RootTag(svg);
  if (!tag) return std::nullopt;
  const auto length = [&](std::string_view name) -> std::optional<float> {
    const auto text = Attribute(*tag, name);
    return text ? Length(*text) : std::nullopt;
  };
  const std::optional<float> width = length("width");
  const std::optional<float> height = length("height");
  if (width && height) return SvgSize{*width, *height};
  const auto boxText = Attribute(*tag, "viewBox");
  const std::optional<SvgSize> box = boxText ? ViewBoxSize(*boxText) : std::nullopt;
  if (!box) return std::nullopt;
  // The missing side is taken as it stands, not scaled in proportion: width 48 with viewBox "0 0
  // 24 16" gives 48 x 16.
  return SvgSize{width.value_or(box->width), height.value_or(box->height)};
}

}  // namespace engine
