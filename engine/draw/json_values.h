#pragma once
// How plain values read and write in scene files: a Vec2 is [x, y], a Color is "#RRGGBB" or
// "#RRGGBBAA". Found by nlohmann-json through argument-dependent lookup, so a component field of
// either type just works once this header is included where the type is registered.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace engine {

void to_json(nlohmann::json& j, const Vec2& v);
// Throws a JSON type error for anything but two numbers.
void from_json(const nlohmann::json& j, Vec2& v);

void to_json(nlohmann::json& j, const Color& c);
// Throws a JSON type error for anything but a "#RRGGBB[AA]" string.
void from_json(const nlohmann::json& j, Color& c);

// Throws a JSON type error with this message (what a field reader throws on a bad value).
[[noreturn]] void ThrowJsonTypeError(const std::string& what);

}  // namespace engine
