/*
 * Converts vectors and colours to and from JSON, checking a value's whole shape before assigning
 * it, so a rejected one leaves the caller's field as it was. Both readers report through the one
 * throwing helper.
 */
#include "engine/draw/json_values.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

using Json = nlohmann::json;

void ThrowJsonTypeError(const std::string& what) {
#if NLOHMANN_JSON_VERSION_MAJOR > 3 || (NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR >= 11)
  throw Json::type_error::create(302, what, nullptr);
#else
  throw Json::type_error::create(302, what);
#endif
}

void to_json(Json& j, const Vec2& v) { j = Json::array({v.x, v.y}); }

void from_json(const Json& j, Vec2& v) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    ThrowJsonTypeError("a 2D vector is written [x, y], not " + j.dump());
  v = {j[0].get<float>(), j[1].get<float>()};
}

void to_json(Json& j, const Color& c) {
  // Nine characters for the longest form, "#RRGGBBAA", plus the terminator. An opaque colour drops
  // the alpha pair, so {255, 0, 0, 255} is written "#FF0000".
  char text[10];
  if (c.a == 255)
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  else
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  j = text;
}

void from_json(const Json& j, Color& c) {
  const auto parsed = j.is_string() ? Color::Parse(j.get_ref<const std::string&>()) : std::nullopt;
  if (!parsed) ThrowJsonTypeError("a colour is written \"#RRGGBB\" or \"#RRGGBBAA\", not " + j.dump());
  c = *parsed;
}

}  // namespace engine
