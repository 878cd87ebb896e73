#pragma once
// Scene files and templates: JSON documents of nodes.
//
//   {"name": "Panel", "active": true, "tag": "", "layer": 0,
//    "position": [0, 1.5], "rotation": 0, "scale": [1, 1],
//    "template": "Prefabs/Thing",            (optional: start from a template, then apply the rest)
//    "components": [{"type": "SpriteRenderer", "enabled": true, "image": "Images/x", ...}],
//    "children": [ ...nodes... ]}
//
// A scene file is {"nodes": [ ...root nodes... ]}. Component keys besides "type" and "enabled"
// are the type's registered fields. An unknown type, field or operation fails the whole load
// with a message naming the file, the object and the word; so does a document whose arrays and
// objects nest more than 512 deep, or whose nodes (templates' included) nest more than 256 deep.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

class Component;
class Node;
class TypeRegistry;
struct TypeInfo;

class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(const std::string& file, const std::string& object, const std::string& word, const std::string& what)
      : std::runtime_error(file + ": object \"" + object + "\": " + what + " \"" + word + "\""),
        file_(file),
        object_(object),
        word_(word) {}
  [[nodiscard]] const std::string& File() const { return file_; }
  [[nodiscard]] const std::string& Object() const { return object_; }
  [[nodiscard]] const std::string& Word() const { return word_; }

 private:
  std::string file_, object_, word_;
};

// Finds a template document by resource path (nullptr when there is none).
using TemplateLookup = std::function<const nlohmann::json*(std::string_view path)>;

// What building a node document did, written down so the same tree can be built again without
// the document: names, transforms, components with their type found and their field values
// already converted, templates expanded. A template is built for every falling piece and guest,
// and walking its JSON each time (key lookups, number checks, conversions) cost more than
// making the nodes.
struct NodePlan {
  struct ComponentPlan {
    const TypeInfo* type = nullptr;
    // In the document's key order: field values and the "enabled" flag.
    std::vector<std::function<void(Component&)>> steps;
  };
  std::unique_ptr<NodePlan> base;  // the template this node starts from, if any
  std::string name;
  bool named = false;  // the document gave a name (over the template's)
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<Vec2> position;
  std::optional<float> rotation;
  std::optional<Vec2> scale;
  std::vector<ComponentPlan> components;
  std::vector<NodePlan> children;
};

// Builds a detached node tree from a node document. No lifecycle callback runs; the caller
// adopts the tree into the world and activates it. Throws SceneFileError. With `plan`, also
// writes down how (left untouched when the build fails).
[[nodiscard]] std::unique_ptr<Node> BuildNode(const nlohmann::json& document, const TypeRegistry& registry,
                                              const TemplateLookup& templates, const std::string& file,
                                              std::unique_ptr<NodePlan>* plan = nullptr);
// Builds the same tree again from what a successful BuildNode wrote down: the same nodes and
// components, made in the same order, with the same values. Cannot fail.
[[nodiscard]] std::unique_ptr<Node> BuildNode(const NodePlan& plan);

// Writes a node tree back as a node document (components with their current field values).
[[nodiscard]] nlohmann::json WriteNode(const Node& node);

}  // namespace engine
