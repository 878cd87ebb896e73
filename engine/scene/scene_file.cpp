#include "engine/scene/scene_file.h"

#include "engine/scene/component.h"
#include "engine/scene/field_value.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"

namespace engine {

using Json = nlohmann::json;

namespace {

float ReadFloat(const Json& j) { return ReadFieldValue<float>(j); }

Vec2 ReadVec2(const Json& j, Vec2 fallback) {
  if (j.is_number()) return {ReadFloat(j), ReadFloat(j)};
  if (j.is_array() && j.size() >= 2) return {ReadFloat(j[0]), ReadFloat(j[1])};
  if (j.is_object()) {
    const auto x = j.find("x"), y = j.find("y");
    return {x != j.end() ? ReadFloat(*x) : fallback.x, y != j.end() ? ReadFloat(*y) : fallback.y};
  }
  return fallback;
}

struct Builder {
  const TypeRegistry& registry;
  const TemplateLookup& templates;
  const std::string& file;
  int templateDepth = 0;

  [[noreturn]] void Fail(const std::string& object, const std::string& word, const std::string& what) const {
    throw SceneFileError(file, object, word, what);
  }

  void ReadComponent(Node& node, const Json& doc, const std::string& object) const {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
      Fail(object, doc.dump(), "component without a \"type\"");
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* info = registry.Find(typeName);
    if (!info) Fail(object, typeName, "unknown component");
    std::unique_ptr<Component> component = info->create();
    component->Bind(&node, info);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) Fail(object, it.key(), "true or false expected for the field of " + typeName);
        component->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* field = info->Field(it.key());
      if (!field) Fail(object, it.key(), "unknown field of " + typeName);
      try {
        field->read(*component, it.value());
      } catch (const Json::exception& e) {
        Fail(object, it.key(), std::string("bad value for field of ") + typeName + " (" + e.what() + ")");
      } catch (const FieldRangeError& e) {
        Fail(object, it.key(), std::string("number out of range (") + e.what() + ") for field of " + typeName);
      }
    }
    std::vector<std::string> ops;
    component->CollectOperations(ops);
    for (const std::string& op : ops)
      if (!registry.FindOperation(op)) Fail(object, op, "unknown operation");
    node.AttachComponent(std::move(component), info->type);
  }

  std::unique_ptr<Node> Build(const Json& doc, const std::string& parentPath) {
    if (!doc.is_object()) Fail(parentPath, doc.dump().substr(0, 40), "a node must be an object, not");
    std::unique_ptr<Node> node;
    const std::string name = doc.value("name", std::string("Node"));
    const std::string object = parentPath.empty() ? name : parentPath + "/" + name;
    if (auto t = doc.find("template"); t != doc.end()) {
      const std::string path = t->get<std::string>();
      const Json* templ = templates ? templates(path) : nullptr;
      if (!templ) Fail(object, path, "unknown template");
      if (++templateDepth > 16) Fail(object, path, "templates nest too deep at");
      node = Build(*templ, parentPath);
      --templateDepth;
      if (doc.contains("name")) node->name = name;
    } else {
      node = std::make_unique<Node>(name);
    }
    try {
      if (auto a = doc.find("active"); a != doc.end()) node->SetActiveSelfSilently(a->get<bool>());
      if (auto a = doc.find("tag"); a != doc.end()) node->tag = a->get<std::string>();
      if (auto a = doc.find("layer"); a != doc.end()) node->layer = ReadFieldValue<int>(*a);
      if (auto a = doc.find("position"); a != doc.end()) node->SetLocalPosition(ReadVec2(*a, {}));
      if (auto a = doc.find("rotation"); a != doc.end()) node->SetLocalRotation(ReadFloat(*a));
      if (auto a = doc.find("scale"); a != doc.end()) node->SetLocalScale(ReadVec2(*a, {1, 1}));
    } catch (const Json::exception& e) {
      Fail(object, "transform", std::string("bad value (") + e.what() + ") in");
    } catch (const FieldRangeError& e) {
      Fail(object, "transform", std::string("number out of range (") + e.what() + ") in");
    }
    // Views, so most mismatches end at the length.
    static constexpr std::string_view kKnown[] = {"name",     "active", "tag",      "layer",      "position",
                                                  "rotation", "scale",  "template", "components", "children"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string_view key = it.key();
      bool known = false;
      for (const std::string_view k : kKnown) known = known || key == k;
      if (!known) Fail(object, it.key(), "unknown key");
    }
    if (auto comps = doc.find("components"); comps != doc.end())
      for (const Json& c : *comps) ReadComponent(*node, c, object);
    if (auto kids = doc.find("children"); kids != doc.end())
      for (const Json& k : *kids) node->AdoptChild(Build(k, object));
    return node;
  }
};

}  // namespace

std::unique_ptr<Node> BuildNode(const Json& document, const TypeRegistry& registry, const TemplateLookup& templates,
                                const std::string& file) {
  Builder builder{registry, templates, file};
  return builder.Build(document, "");
}

Json WriteNode(const Node& node) {
  Json doc;
  doc["name"] = node.name;
  if (!node.ActiveSelf()) doc["active"] = false;
  if (!node.tag.empty()) doc["tag"] = node.tag;
  if (node.layer != 0) doc["layer"] = node.layer;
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
    for (const FieldInfo& f : info->fields) cj[f.name] = f.write(*c);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) doc["components"] = std::move(comps);
  if (node.ChildCount() > 0) {
    Json kids = Json::array();
    for (const auto& k : node.Children()) kids.push_back(WriteNode(*k));
    doc["children"] = std::move(kids);
  }
  return doc;
}

}  // namespace engine
