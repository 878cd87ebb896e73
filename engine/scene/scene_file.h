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
// with a message naming the file, the object and the word.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Node;
class TypeRegistry;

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

// Builds a detached node tree from a node document. No lifecycle callback runs; the caller
// adopts the tree into the world and activates it. Throws SceneFileError.
[[nodiscard]] std::unique_ptr<Node> BuildNode(const nlohmann::json& document, const TypeRegistry& registry,
                                              const TemplateLookup& templates, const std::string& file);

// Writes a node tree back as a node document (components with their current field values).
[[nodiscard]] nlohmann::json WriteNode(const Node& node);

}  // namespace engine
