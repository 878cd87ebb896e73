// A field a scene file sets is scene data: nothing may overwrite it while the scene comes up. For
// every shipped scene, each field its file gives a component must read back the file's value once
// the scene is created and its first-frame pass has run. A value the code fixes at creation
// belongs in the code, not in the registry where a scene seems to set it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/demo/demo_pile.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "tests/support/scene_json.h"
#include "tests/support/shipped_scene_test.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs a check once, in the first frame's ui step: after every first-frame call and before any
// component's per-frame work.
class AfterFirstFrame : public engine::WorldSystem {
 public:
  explicit AfterFirstFrame(std::function<void()> check) : check_(std::move(check)) {}
  void UiEvents() override {
    if (check_) std::exchange(check_, nullptr)();
  }

 private:
  std::function<void()> check_;
};

// The `occurrence`-th of `candidates` whose name is `name` (siblings may share a name; nodes the
// scene makes while it comes up are added after the file's own).
template <class List, class NameOf>
auto* NthNamed(const List& candidates, const std::string& name, int occurrence, NameOf nameOf) {
  for (const auto& c : candidates)
    if (nameOf(c) == name && occurrence-- == 0) return &*c;
  return static_cast<decltype(&*candidates.front())>(nullptr);
}

class SceneFieldsTest : public test_support::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    app::RegisterDemoTypes(registry);
  }

  // The file's value as the field holds it (1 for a float reads back as 1.0).
  json AsHeld(const engine::TypeInfo& type, const engine::FieldInfo& field, const json& value) const {
    std::unique_ptr<engine::Component> fresh = type.create();
    field.read(*fresh, value);
    return field.write(*fresh);
  }

  // The components this node's file entry gives it, in file order, after any its template gives.
  int TemplateComponentsOfType(const json& doc, const std::string& type) const {
    if (!doc.contains("template")) return 0;
    const json* templ = resources->LoadJson(doc["template"].get<std::string>());
    int count = 0;
    if (templ && templ->contains("components"))
      for (const json& c : (*templ)["components"]) count += c.value("type", "") == type ? 1 : 0;
    return count;
  }

  void CheckNode(const json& doc, const engine::Node& node, const std::string& path) {
    if (node.IsDestroyed()) return;
    std::map<std::string, int> seen;
    for (const json& componentDoc : doc.value("components", json::array())) {
      const std::string type = componentDoc.at("type").get<std::string>();
      const int occurrence = TemplateComponentsOfType(doc, type) + seen[type]++;
      const engine::Component* live = NthNamed(node.Components(), type, occurrence, [](const auto& c) {
        return c->Type() ? c->Type()->name : std::string();
      });
      ASSERT_NE(live, nullptr) << path << ": no live " << type << " #" << occurrence;
      const engine::TypeInfo& info = *live->Type();
      for (const auto& [key, value] : componentDoc.items()) {
        const engine::FieldInfo* field = info.Field(key);
        if (field == nullptr) continue;  // "type", "enabled"
        ++checked;
        EXPECT_EQ(field->write(*live), AsHeld(info, *field, value))
            << path << " " << type << "." << key << " is overwritten while the scene comes up";
      }
    }
    std::map<std::string, int> seenChildren;
    for (const json& childDoc : doc.value("children", json::array())) {
      const std::string name = childDoc.value("name", std::string("Node"));
      const engine::Node* child =
          NthNamed(node.Children(), name, seenChildren[name]++, [](const auto& n) { return n->name; });
      ASSERT_NE(child, nullptr) << path << "/" << name << " is missing after creation";
      CheckNode(childDoc, *child, path + "/" + name);
    }
  }

  void CheckScene(const fs::path& file) {
    const json doc = test_support::ReadJson(file);
    const std::string scene = file.stem().string();
    AfterFirstFrame check([&] {
      const std::vector<engine::Node*> roots = world->Roots();
      std::map<std::string, int> seen;
      for (const json& rootDoc : doc.at("nodes")) {
        const std::string name = rootDoc.value("name", std::string("Node"));
        const engine::Node* root = NthNamed(roots, name, seen[name]++, [](const engine::Node* n) { return n->name; });
        ASSERT_NE(root, nullptr) << scene << ": root " << name << " is missing after creation";
        CheckNode(rootDoc, *root, scene + ":" + name);
      }
    });
    world->AddSystem(&check);
    std::string error;
    ASSERT_TRUE(world->LoadSceneFromJson(scene, doc, file.string(), &error)) << error;
    world->RunFrame(0.0);
    world->RemoveSystem(&check);
  }

  int checked = 0;
};

TEST_F(SceneFieldsTest, EveryFieldAShippedSceneSetsSurvivesCreation) {
  std::vector<fs::path> scenes;
  for (const auto& entry : fs::directory_iterator(fs::path(BUNSTACK_SOURCE_ASSETS) / "Scenes"))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  ASSERT_FALSE(scenes.empty());
  for (const fs::path& file : scenes) {
    SCOPED_TRACE(file.filename().string());
    NewWorld();
    const int before = checked;
    CheckScene(file);
    EXPECT_GT(checked, before) << "the check read no field of " << file.filename();
  }
}

}  // namespace
