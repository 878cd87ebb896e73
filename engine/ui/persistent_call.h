#pragma once
// An operation a scene file wires to a button or scroll bar: {"target": node, "call":
// "Type.Operation", "arg": value}. The target is "" (the component's own node), a path from a
// scene root ("Canvas/Panel"), or else a node name; it is looked up when the call runs, so a
// target made or replaced later still receives it. A missing target or component logs a warning.
// Cost: a name lookup and a tree search per call, which happen on clicks, not per frame.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Component;

// The implicit move is nlohmann::json's, declared noexcept; the check follows it into json's
// value constructors, whose throws a move never reaches.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct PersistentCall {
  std::string target;
  std::string call;
  nlohmann::json arg;  // null: the operation gets no argument (or the scroll bar's value)
};

void to_json(nlohmann::json& j, const PersistentCall& call);
// Throws a JSON type error unless it is an object with a "call" string.
void from_json(const nlohmann::json& j, PersistentCall& call);

// Runs `call` on behalf of `owner`; `value` (when not null) replaces the call's own argument.
void Invoke(Component& owner, const PersistentCall& call, const nlohmann::json& value = nullptr);
// Adds every call's "Type.Operation" to `out` (for Component::CollectOperations).
void CollectCalls(const std::vector<PersistentCall>& calls, std::vector<std::string>& out);

}  // namespace engine
