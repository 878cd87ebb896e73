/*
 * Turns JSON node documents into detached Node trees and writes trees back as JSON. Building from
 * a document goes through a Builder, which measures nesting first and then recurses over nodes,
 * bringing in templates, components and children. When the caller wants a plan, each value applied
 * is also recorded in a NodePlan, and the second BuildNode replays that record without JSON or
 * lookups. The two building paths must therefore make the same calls in the same order, so a
 * change to one needs its counterpart in the other.
 */
#include "engine/scene/scene_file.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_value.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"

namespace engine {

using Json = nlohmann::json;

namespace {

float ReadFloat(const Json& j) { return ReadFieldValue<float>(j); }

// A single number fills both axes, so 3 gives {3, 3}, and array entries past the second are
// ignored. An object may name just one axis: {"x": 2} with fallback {1, 1} gives {2, 1}. Every
// other shape yields the fallback.
Vec2 ReadVec2(const Json& j, Vec2 fallback) {
  if (j.is_number()) return {ReadFloat(j), ReadFloat(j)};
  if (j.is_array() && j.size() >= 2) return {ReadFloat(j[0]), ReadFloat(j[1])};
  if (j.is_object()) {
    const auto x = j.find("x"), y = j.find("y");
    return {x != j.end() ? ReadFloat(*x) : fallback.x, y != j.end() ? ReadFloat(*y) : fallback.y};
  }
  return fallback;
}

// How deep a document's arrays and objects may nest (a node takes two: itself and its list of
// children). Walks over documents and node trees recurse, here and in the rest of the engine,
// so a deeper file would run out of stack rather than load.
constexpr std::size_t kMaxDocumentDepth = 512;

// The deepest nesting of arrays and objects in `doc`, counted without recursion; stops counting
// once past `limit`.
std::size_t DocumentDepth(const Json& doc, std::size_t limit) {
  // Pairs a value with its depth, the document itself being 1. In {"children": [{}]} the outer
  // object is 1, the array 2 and the inner object 3.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&doc, 1}};
  std::size_t deepest = 0;
  while (!pending.empty()) {
    const auto [at, depth] = pending.back();
    pending.pop_back();
    // Plain values are not a level of their own: [1] has depth 1.
    if (!at->is_structured()) continue;
    deepest = std::max(deepest, depth);
    // After this early return the result only tells that the limit was passed, not the true depth.
    if (deepest > limit) return deepest;
    for (const Json& inner : *at) pending.emplace_back(&inner, depth + 1);
  }
  return deepest;
}

// Lives for one BuildNode call and refers to the caller's arguments, so it must not outlive them.
// The two counters are shared by the whole recursion; a throw leaves them raised, which does no
// harm because the builder goes with it.
struct Builder {
  const TypeRegistry& registry;
  const TemplateLookup& templates;
  const std::string& file;
  int templateDepth = 0;
  std::size_t nodeDepth = 0;  // nodes above the one being built, templates' nodes included

  // The message puts `what` before the quoted word, so callers phrase `what` to lead into it:
  // nodes nest deeper than the limit of "256".
  [[noreturn]] void Fail(const std::string& object, const std::string& word, const std::string& what) const {
    throw SceneFileError(file, object, word, what);
  }

  // With `plan`, what was done is written down there too.
  void ReadComponent(Node& node, const Json& doc, const std::string& object, NodePlan* plan) const {
    // A document that is not an object ends up at end() as well, so one check covers both
    // mistakes.
    const auto type = doc.is_object() ? doc.find("type") : doc.end();
    if (type == doc.end() || !type->is_string()) Fail(object, doc.dump(), "component without a \"type\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = registry.Find(typeName);
    if (!info) Fail(object, typeName, "unknown component");
    std::unique_ptr<Component> component = info->create();
    component->Bind(&node, info);
    // The pointer stays valid because this plan's component list does not grow again until the
    // next component is read.
    NodePlan::ComponentPlan* recorded = plan ? &plan->components.emplace_back() : nullptr;
    if (recorded) recorded->type = info;
    // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order, not as
    // typed in the file, and "enabled" takes its turn among them.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string_view key = it.key();
      if (key == "type") continue;
      if (key == "enabled") {
        if (!it.value().is_boolean()) Fail(object, it.key(), "true or false expected for the field of " + typeName);
        const bool enabled = it.value().get<bool>();
        component->SetEnabled(enabled);
        // Captures the flag by value, so the plan holds nothing that points into the document.
        if (recorded) recorded->steps.emplace_back([enabled](Component& c) { c.SetEnabled(enabled); });
        continue;
      }
      const FieldInfo* field = info->Field(it.key());
      if (!field) Fail(object, it.key(), "unknown field of " + typeName);
      try {
        // When recording, the value is converted once and the resulting setter is both run here
        // and kept, so this build and later replays set it the same way.
        if (recorded) {
          std::function<void(Component&)> set = field->prepare(it.value());
          set(*component);
          recorded->steps.push_back(std::move(set));
        } else {
          field->read(*component, it.value());
        }
      } catch (const Json::exception& e) {
        Fail(object, it.key(), std::string("bad value for field of ") + typeName + " (" + e.what() + ")");
      } catch (const FieldRangeError& e) {
        Fail(object, it.key(), std::string("number out of range (") + e.what() + ") for field of " + typeName);
      }
    }
    // Collected once the fields are set. Replays skip this check, since a plan is handed out only
    // after the build that wrote it has passed.
    std::vector<std::string> ops;
    component->CollectOperations(ops);
    for (const std::string& op : ops)
      if (!registry.FindOperation(op)) Fail(object, op, "unknown operation");
    // The node takes ownership only now; a failure above frees the half-read component.
    node.AttachComponent(std::move(component), info->type);
  }

  // The values of a node's known keys, found in one walk over its members; a template is built
  // for every piece, so lookups by name add up.
  struct NodeKeys {
    // Null means the key is absent. A key written as JSON null is present, so its conversion is
    // still attempted. The pointers lead into the document, which must outlive them.
    const Json* name = nullptr;
    const Json* active = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* templ = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    std::optional<std::string> unknown;  // the first key that is none of these
  };

  // Expects an object. An unknown key is noted rather than reported, because the caller knows the
  // object's path for the message.
  static NodeKeys KeysOf(const Json& doc) {
    NodeKeys keys;
    const std::pair<std::string_view, const Json * NodeKeys::*> kKnown[] = {
        {"name", &NodeKeys::name},        {"active", &NodeKeys::active},     {"tag", &NodeKeys::tag},
        {"layer", &NodeKeys::layer},      {"position", &NodeKeys::position}, {"rotation", &NodeKeys::rotation},
        {"scale", &NodeKeys::scale},      {"template", &NodeKeys::templ},    {"components", &NodeKeys::components},
        {"children", &NodeKeys::children}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string_view key = it.key();
      bool known = false;
      for (const auto& [k, slot] : kKnown)
        if (key == k) {
          keys.*slot = &it.value();
          known = true;
          break;
        }
      if (!known && !keys.unknown) keys.unknown = it.key();
    }
    return keys;
  }

  // A document as it comes (a scene's root node or a template): checked for its depth before
  // anything walks it, then built.
  std::unique_ptr<Node> BuildDocument(const Json& doc, const std::string& parentPath, NodePlan* plan) {
    // Runs for each template too, as each is a document of its own with a fresh count.
    if (DocumentDepth(doc, kMaxDocumentDepth) > kMaxDocumentDepth)
      Fail(parentPath.empty() ? std::string("(root)") : parentPath, std::to_string(kMaxDocumentDepth),
           "arrays and objects nest deeper than the limit of");
    return Build(doc, parentPath, plan);
  }

  // With `plan`, what was done is written down there too (templates included), to be replayed.
  std::unique_ptr<Node> Build(const Json& doc, const std::string& parentPath, NodePlan* plan) {
    if (!doc.is_object()) Fail(parentPath, doc.dump().substr(0, 40), "a node must be an object, not");
    // Templates can stack trees the document depth does not see.
    if (nodeDepth >= kMaxDocumentDepth / 2)
      Fail(parentPath, std::to_string(kMaxDocumentDepth / 2), "nodes nest deeper than the limit of");
    const NodeKeys keys = KeysOf(doc);
    std::unique_ptr<Node> node;
    const std::string name = keys.name ? keys.name->get<std::string>() : std::string("Node");
    // Used in messages, such as Panel/Button. A node without a name key shows as "Node" here even
    // if its template names it.
    const std::string object = parentPath.empty() ? name : parentPath + "/" + name;
    if (plan) {
      plan->name = name;
      plan->named = keys.name != nullptr;
    }
    if (keys.templ) {
      const std::string path = keys.templ->get<std::string>();
      const Json* templ = templates ? templates(path) : nullptr;
      if (!templ) Fail(object, path, "unknown template");
      // Sixteen templates may be open inside one another and the seventeenth fails, which also
      // ends the expansion of a template that names itself.
      if (++templateDepth > 16) Fail(object, path, "templates nest too deep at");
      if (plan) plan->base = std::make_unique<NodePlan>();
      // Gets the parent's path, not this node's, because the template's root becomes this very
      // node rather than a child of it.
      node = BuildDocument(*templ, parentPath, plan ? plan->base.get() : nullptr);
      --templateDepth;
      if (keys.name) node->name = name;
    } else {
      node = std::make_unique<Node>(name);
    }
    // Each value is read, then set, then written down: the same calls a plan replays.
    const auto keep = [plan](auto NodePlan::*slot, const auto& value) {
      // Stores a copy in the plan and passes the value on, so the node and the plan receive the
      // same converted result.
      if (plan) plan->*slot = value;
      return value;
    };
    // Keys that are present override what the template set; absent ones leave it alone. Errors
    // from all six share the word "transform".
    try {
      if (keys.active) node->SetActiveSelfSilently(keep(&NodePlan::active, keys.active->get<bool>()));
      if (keys.tag) node->tag = keep(&NodePlan::tag, keys.tag->get<std::string>());
      if (keys.layer) node->layer = keep(&NodePlan::layer, ReadFieldValue<int>(*keys.layer));
      if (keys.position) node->SetLocalPosition(keep(&NodePlan::position, ReadVec2(*keys.position, {})));
      if (keys.rotation) node->SetLocalRotation(keep(&NodePlan::rotation, ReadFloat(*keys.rotation)));
      if (keys.scale) node->SetLocalScale(keep(&NodePlan::scale, ReadVec2(*keys.scale, {1, 1})));
    } catch (const Json::exception& e) {
      Fail(object, "transform", std::string("bad value (") + e.what() + ") in");
    } catch (const FieldRangeError& e) {
      Fail(object, "transform", std::string("number out of range (") + e.what() + ") in");
    }
    // Comes after the template and the values, so a mistake in those is reported first.
    if (keys.unknown) Fail(object, *keys.unknown, "unknown key");
    // Components, and children below, are added to those the template brought, not put in their
    // place.
    if (keys.components)
      for (const Json& c : *keys.components) ReadComponent(*node, c, object, plan);
    if (keys.children) {
      // The top node has 0 above it, so a chain of 256 nodes passes and the 257th fails. Siblings
      // share a depth, hence the single raise around the loop.
      ++nodeDepth;
      for (const Json& k : *keys.children)
        node->AdoptChild(Build(k, object, plan ? &plan->children.emplace_back() : nullptr));
      --nodeDepth;
    }
    return node;
  }
};

}  // namespace

std::unique_ptr<Node> BuildNode(const Json& document, const TypeRegistry& registry, const TemplateLookup& templates,
                                const std::string& file, std::unique_ptr<NodePlan>* plan) {
  Builder builder{registry, templates, file};
  if (!plan) return builder.BuildDocument(document, "", nullptr);
  // Recorded into a local and handed over only on success, so a throw leaves the caller's plan as
  // it was.
  auto written = std::make_unique<NodePlan>();
  std::unique_ptr<Node> node = builder.BuildDocument(document, "", written.get());
  *plan = std::move(written);
  return node;
}

// Type pointers in the plan come from the registry used when recording, so that registry must
// outlive the plan. Recursion needs no depth check, as the recorded build already kept within the
// limits.
std::unique_ptr<Node> BuildNode(const NodePlan& plan) {
  // The calls Builder::Build makes, in its order, with the values it read.
  std::unique_ptr<Node> node = plan.base ? BuildNode(*plan.base) : std::make_unique<Node>(plan.name);
  // Without a template the constructor has already given the name.
  if (plan.base && plan.named) node->name = plan.name;
  if (plan.active) node->SetActiveSelfSilently(*plan.active);
  if (plan.tag) node->tag = *plan.tag;
  if (plan.layer) node->layer = *plan.layer;
  if (plan.position) node->SetLocalPosition(*plan.position);
  if (plan.rotation) node->SetLocalRotation(*plan.rotation);
  if (plan.scale) node->SetLocalScale(*plan.scale);
  for (const NodePlan::ComponentPlan& c : plan.components) {
    std::unique_ptr<Component> component = c.type->create();
    component->Bind(node.get(), c.type);
    // Steps hold their own converted values and take the component as an argument, so one plan can
    // serve many builds.
    for (const auto& step : c.steps) step(*component);
    node->AttachComponent(std::move(component), c.type->type);
  }
  for (const NodePlan& child : plan.children) node->AdoptChild(BuildNode(child));
  return node;
}

// The result never has a "template" key: what a template brought is written out as ordinary
// components and children. Tag, layer, rotation and scale are left out at their plain values,
// while name and position are always written.
Json WriteNode(const Node& node) {
  Json doc;
  doc["name"] = node.name;
  if (!node.ActiveSelf()) doc["active"] = false;
  if (!node.tag.empty()) doc["tag"] = node.tag;
  if (node.layer != 0) doc["layer"] = node.layer;
  // Two numbers in braces become a JSON array, the form ReadVec2 takes by index.
  doc["position"] = {node.LocalPosition().x, node.LocalPosition().y};
  if (node.LocalRotation() != 0.0f) doc["rotation"] = node.LocalRotation();
  if (node.LocalScale() != Vec2{1, 1}) doc["scale"] = {node.LocalScale().x, node.LocalScale().y};
  Json comps = Json::array();
  for (const auto& c : node.Components()) {
    const TypeInfo* info = c->Type();
    if (!info) continue;  // not registered: cannot be copied
    Json cj;
    cj["type"] = info->name;
    if (!c->Enabled()) cj["enabled"] = false;
    // Uses the registered field names, the same ones ReadComponent looks up, so renaming a field
    // affects both directions.
    for (const FieldInfo& f : info->fields) cj[f.name] = f.write(*c);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) doc["components"] = std::move(comps);
  if (node.ChildCount() > 0) {
    Json kids = Json::array();
    // Children keep their order, and each level of the tree costs one level of recursion.
    for (const auto& k : node.Children()) kids.push_back(WriteNode(*k));
    doc["children"] = std::move(kids);
  }
  return doc;
}

}  // namespace engine
