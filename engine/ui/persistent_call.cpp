/*
 * Reads and writes the calls that scene files attach to components, and runs them. Invoke resolves
 * a call in steps: the operation and its component type from the registry, then the target node,
 * then that type's component on the node. A step that fails logs a warning with the owner's path
 * and gives up, while an owner outside a world returns silently.
 */
#include "engine/ui/persistent_call.h"

#include "engine/core/log.h"
#include "engine/draw/json_values.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

using Json = nlohmann::json;

void to_json(Json& j, const PersistentCall& call) {
  j = Json{{"target", call.target}, {"call", call.call}};
  // A null argument is left out; from_json turns the absent key back into null.
  if (!call.arg.is_null()) j["arg"] = call.arg;
}

void from_json(const Json& j, PersistentCall& call) {
  if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
    ThrowJsonTypeError("a call is written {\"target\": ..., \"call\": \"Type.Operation\"}, not " + j.dump());
  // Unknown keys are refused so that a misspelt "target" or "arg" is reported instead of silently
  // taking its default.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
      ThrowJsonTypeError("a call has no key \"" + it.key() + "\"");
  call.call = j["call"].get<std::string>();
  call.target = j.value("target", std::string());
  call.arg = j.value("arg", Json());
}

void Invoke(Component& owner, const PersistentCall& call, const Json& value) {
  Node& self = owner.GetNode();
  World* world = self.GetWorld();
  if (world == nullptr) return;
  const TypeInfo* type = nullptr;
  const OperationInfo* operation = world->Registry().FindOperation(call.call, &type);
  if (operation == nullptr || type == nullptr) {
    Log::Warning(self.Path() + ": no operation \"" + call.call + "\"");
    return;
  }
  Node* target = &self;
  if (!call.target.empty()) {
    // The path is tried first; the name search runs only when no path matches.
    target = world->FindPath(call.target);
    if (target == nullptr) target = world->Find(call.target);
  }
  if (target == nullptr) {
    Log::Warning(self.Path() + ": cannot call " + call.call + ", no object \"" + call.target + "\"");
    return;
  }
  Component* component = target->GetComponentByName(type->name);
  if (component == nullptr) {
    Log::Warning(self.Path() + ": cannot call " + call.call + ", " + target->Path() + " has no " + type->name);
    return;
  }
  // Any std::exception from the operation ends here as a warning, so a bad argument does not
  // unwind into the code that fired the call.
  try {
    operation->call(*component, value.is_null() ? call.arg : value);
  } catch (const std::exception& e) {
    // A wrong kind of value (Json::exception) or a number the argument cannot hold (FieldRangeError).
    Log::Warning(self.Path() + ": " + call.call + " cannot take " + (value.is_null() ? call.arg : value).dump() + " (" +
                 e.what() + ")");
  }
}

void CollectCalls(const std::vector<PersistentCall>& calls, std::vector<std::string>& out) {
  for (const PersistentCall& c : calls) out.push_back(c.call);
}

}  // namespace engine
