// Scene graph, scene files, templates, survivors and scene loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/draw/json_values.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/per_root_cache.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/world.h"

namespace {

using engine::Node;
using engine::Vec2;
using Json = nlohmann::json;

// Carries an int and a string field, one operation without an argument and one with, so most
// loading, copying and calling tests can use it.
class Counter : public engine::Component {
 public:
  int _count = 0;
  std::string _label = "none";
  void Bump() { ++_count; }
  void Add(int n) { _count += n; }
};

class Caller : public engine::Component {
 public:
  // The name of an operation as the registry spells it, for example "Counter.Bump".
  std::string _calls;
  // Hands the loader the operation names this component refers to, which lets a scene with an
  // unknown one be refused at load time. An empty name means nothing is called and is left out.
  void CollectOperations(std::vector<std::string>& out) const override {
    if (!_calls.empty()) out.push_back(_calls);
  }
};

// The one-byte underlying type makes the range small: 300 fits an int but not this enum, and must
// be refused before any cast.
enum class Shade : std::int8_t { Light = 0, Dark = 1 };

// One field of each kind a number can reach.
class Numbers : public engine::Component {
 public:
  float _scale = 1.0f;
  std::vector<int> _list;
  Vec2 _at{};
  Shade _shade = Shade::Light;
  unsigned _hits = 0;
  int _burst = 0;  // bounded: 0 to 100
  // Stores what it is given, without the 0 to 100 bounds. Those belong to the field's
  // registration, so a call is checked only against the range of int.
  void Take(int n) { _burst = n; }
};

// State a component holds as a plain base, with a table, as the game's managers hold theirs.
struct HeldState {
  int _inherited = 0;
  // The fixture registers only the second entry as a field, through an accessor, since a member
  // pointer cannot name an array element.
  std::array<int, 2> _table{};
};
// Here &Holder::_inherited has the type of a pointer to a member of HeldState, not of Holder.
// Registration has to accept that and still find the member, which lies past the Component part of
// the object.
class Holder : public engine::Component, public HeldState {};

class SceneGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts are the names scene files use, for types, fields and operations alike. An
    // operation is later looked up under both, as in "Counter.Bump".
    registry.Register<Counter>("Counter")
        .Field("_count", &Counter::_count)
        .Field("_label", &Counter::_label)
        .Operation("Bump", &Counter::Bump)
        .Operation("Add", &Counter::Add);
    registry.Register<Caller>("Caller").Field("_calls", &Caller::_calls);
    registry.Register<Numbers>("Numbers")
        .Field("_scale", &Numbers::_scale)
        .Field("_list", &Numbers::_list)
        .Field("_at", &Numbers::_at)
        .Field("_shade", &Numbers::_shade)
        .Field("_hits", &Numbers::_hits)
        .Field("_burst", &Numbers::_burst, engine::FieldBounds<int>{0, 100})
        .Operation("Take", &Numbers::Take);
    registry.Register<Holder>("Holder")
        .Field("_inherited", &Holder::_inherited, engine::FieldBounds<int>{0, 10})
        .FieldAt(
            "_second", [](auto& holder) -> auto& { return holder._table[1]; });
    // Panel is inactive with an active Button below it, and Label comes second with explicit field
    // values. Manager leaves its Counter at the defaults.
    scenes["Title"] = Json::parse(R"({"nodes": [
      {"name": "Canvas", "children": [
        {"name": "Panel", "active": false, "children": [{"name": "Button", "position": [1, 2]}]},
        {"name": "Label", "components": [{"type": "Counter", "_count": 3, "_label": "hi"}]}]},
      {"name": "Manager", "components": [{"type": "Counter"}]}]})");
    scenes["Map"] = Json::parse(R"({"nodes": [{"name": "Map"}]})");
    // Returning false means there is no such scene. The captured this reads the map at each call,
    // so a test may add or change scenes after setup.
    world.SetSceneSource({[this](std::string_view name, Json& doc, std::string& file, std::string&) {
      auto it = scenes.find(std::string(name));
      if (it == scenes.end()) return false;
      // Hands over a copy, so nothing done during a load can alter the stored scene.
      doc = it->second;
      // Errors name the scene by this file name, which is why tests look for "Bad.json".
      file = std::string(name) + ".json";
      return true;
    }});
  }
  // Declared ahead of the world that is constructed from it, and so also destroyed after it.
  engine::TypeRegistry registry;
  engine::World world{registry};
  std::map<std::string, Json> scenes;
};

TEST_F(SceneGraphTest, LoadsNamesOrderFieldsAndActivity) {
  ASSERT_TRUE(world.LoadSceneNow("Title"));
  EXPECT_EQ(world.ActiveSceneName(), "Title");
  Node* canvas = world.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Child(0)->name, "Panel");
  EXPECT_EQ(canvas->Child(1)->name, "Label");
  // Asking for a child past the last one gives null, so callers can walk until it ends.
  EXPECT_EQ(canvas->Child(2), nullptr);
  Node* button = world.FindPath("Canvas/Panel/Button");
  ASSERT_NE(button, nullptr);
  // Button itself is active but its parent Panel is not: the first question takes the ancestors
  // into account, the second does not.
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_EQ(world.Find("Button"), button) << "inactive objects are found when no active one has the name";
  auto* counter = world.FindPath("Canvas/Label")->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->_count, 3);
  EXPECT_EQ(counter->_label, "hi");
  EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
}

// A lasting source's scene file is read once: later loads build the same tree, with the same
// field values, from the first load's plan. Any other source is read at every load.
TEST_F(SceneGraphTest, ALastingSceneIsReadOnceAndRebuiltTheSame) {
  // The same steps with both kinds of source; only the expected count and number of reads differ.
  for (const bool lasting : {true, false}) {
    int reads = 0;
    world.SetSceneSource({.read =
                              [&](std::string_view name, Json& doc, std::string& file, std::string&) {
                                // Counts real reads, the direct evidence of whether a load went
                                // back to the source.
                                ++reads;
                                doc = scenes.at(std::string(name));
                                file = std::string(name) + ".json";
                                return true;
                              },
                          .lasting = lasting});
    // Kept to undo the edit made further down, so the second round starts from the same scene.
    const Json title = scenes["Title"];
    ASSERT_TRUE(world.LoadSceneNow("Title"));
    world.FindPath("Canvas/Label")->GetComponent<Counter>()->_count = 5;  // the plan is not the tree built
    // Written after the count was set to 5. The rebuilt tree is compared with this text, so its
    // count has to be set to 5 as well before the comparison.
    const Json first = engine::WriteNode(*world.RootsView().front());
    // Loading another scene in between discards the first tree, so the next Title really is built
    // again.
    ASSERT_TRUE(world.LoadSceneNow("Map"));
    // Changes the source behind the world's back. A lasting source must still give 3, while the
    // other kind shows the new 4.
    scenes["Title"]["nodes"][0]["children"][1]["components"][0]["_count"] = 4;
    ASSERT_TRUE(world.LoadSceneNow("Title"));
    Counter& count = *world.FindPath("Canvas/Label")->GetComponent<Counter>();
    EXPECT_EQ(count._count, lasting ? 3 : 4) << "a lasting file is not read again";
    count._count = 5;
    // With the count equal again, any other difference in names, order, activity or field values
    // under Canvas shows up here.
    EXPECT_EQ(engine::WriteNode(*world.RootsView().front()), first) << lasting;
    EXPECT_FALSE(world.FindPath("Canvas/Panel/Button")->ActiveInHierarchy()) << lasting;
    // Title and Map make two reads; a source that is not lasting is read a third time for the
    // second Title.
    EXPECT_EQ(reads, lasting ? 2 : 3);
    scenes["Title"] = title;
  }
}

TEST_F(SceneGraphTest, BadScenesNameFileObjectAndWord) {
  struct Case {
    const char* document;
    const char* word;
  };
  // One fault to a row: an unknown component type, field, operation or operation owner, a value of
  // the wrong kind, and an unknown key on a node. The word is what the message must quote.
  const Case cases[] = {
      {R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})", "Nope"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "_missing": 1}]}]})", "_missing"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "_calls": "Counter.Fly"}]}]})", "Counter.Fly"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "_calls": "Ghost.Bump"}]}]})", "Ghost.Bump"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "_count": "three"}]}]})", "_count"},
      {R"({"nodes": [{"name": "A", "colour": "red"}]})", "colour"},
  };
  // Gives the world a scene to lose, so that the last check in the loop means something.
  ASSERT_TRUE(world.LoadSceneNow("Map"));
  for (const Case& c : cases) {
    scenes["Bad"] = Json::parse(c.document);
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow("Bad", &error)) << c.document;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    // Only the opening quote is matched, so this accepts both "A" and the longer path "A/B" that
    // the first row leads to.
    EXPECT_NE(error.find("\"A"), std::string::npos) << error;
    EXPECT_NE(error.find(c.word), std::string::npos) << error;
    EXPECT_EQ(world.ActiveSceneName(), "Map") << "a failed load leaves the loaded scene alone";
  }
}

// Nesting as deep as a file can make it is refused with the file's name; a deep tree within
// reason loads.
TEST_F(SceneGraphTest, ScenesNestedTooDeepAreRefusedNamingTheFile) {
  // Opens depth objects, each inside the children list of the one before, then closes them. Each
  // "]}" ends one list and its object, so the text stays balanced at any depth.
  const auto chain = [](int depth) {
    std::string text = R"({"nodes": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
  };
  // The nesting sits in a value here, not in the tree of nodes, so a limit on node depth alone
  // would not catch it.
  const auto deepValue = [](int depth) {
    // A component that is no object: its refusal quotes it, and quoting walks it.
    return R"({"nodes": [{"name": "A", "components": [)" + std::string(depth, '[') + std::string(depth, ']') + "]}]}";
  };
  std::map<std::string, std::string> texts = {
      {"Tall", chain(200)}, {"Deep", chain(20000)}, {"DeepValue", deepValue(100000)}};
  // Parsed where it is read: a copy of a deep document would itself recurse.
  world.SetSceneSource({[&texts](std::string_view name, Json& doc, std::string& file, std::string&) {
    doc = Json::parse(texts.at(std::string(name)));
    file = std::string(name) + ".json";
    return true;
  }});
  ASSERT_TRUE(world.LoadSceneNow("Tall"));
  // With all nodes named N, the path leads to the third level, and asking that node for its path
  // gives the same text back.
  EXPECT_EQ(world.FindPath("N/N/N")->Path(), "N/N/N");
  for (const char* name : {"Deep", "DeepValue"}) {
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow(name, &error)) << name;
    EXPECT_NE(error.find(std::string(name) + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
    // The refusal comes before the loaded scene is touched, so the 200-deep one is still in place.
    EXPECT_EQ(world.ActiveSceneName(), "Tall");
  }
}

TEST_F(SceneGraphTest, AsyncLoadCompletesOnALaterFrameAndKeepsSurvivors) {
  ASSERT_TRUE(world.LoadSceneNow("Title"));
  Node* manager = world.Find("Manager");
  // Marks the object to be carried over; loading another scene would otherwise remove it with the
  // rest of Title.
  world.KeepAcrossLoads(*manager);
  // A reference that can tell when its node is gone. A plain pointer could not be tested after the
  // load.
  engine::NodeRef canvas = world.Find("Canvas")->Ref();
  // Only starts the request and returns a handle to watch. The old scene stays active until a
  // frame runs, so code in the middle of a frame keeps its objects.
  auto load = world.LoadScene("Map");
  EXPECT_FALSE(load->done);
  EXPECT_EQ(world.ActiveSceneName(), "Title");
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(load->done);
  EXPECT_FALSE(load->failed);
  EXPECT_EQ(world.ActiveSceneName(), "Map");
  // The same pointer, not an equal copy: the survivor keeps its identity and with it whatever its
  // components have gathered.
  EXPECT_EQ(world.Find("Manager"), manager);
  EXPECT_FALSE(canvas) << "the old scene's objects are gone";
  EXPECT_EQ(world.Find("Canvas"), nullptr);

  // The source does not know this name. The failure shows on the handle after a frame, and the
  // current scene stays.
  auto missing = world.LoadScene("Nowhere");
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(missing->failed);
  EXPECT_EQ(world.ActiveSceneName(), "Map");
}

TEST_F(SceneGraphTest, TransformsAndReparenting) {
  world.CreateEmptyScene("T");
  Node& parent = world.CreateNode("Parent");
  parent.SetLocalPosition({10, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2});
  Node& child = world.CreateNode("Child", &parent);
  child.SetLocalPosition({1, 0});
  // The parent's scale, rotation and position apply in that order: (1, 0) doubles to (2, 0), turns
  // by 90 degrees to (0, 2) and shifts to (10, 2).
  EXPECT_NEAR(child.WorldPosition().x, 10, 1e-4);
  EXPECT_NEAR(child.WorldPosition().y, 2, 1e-4);
  EXPECT_NEAR(child.WorldRotation(), 90, 1e-4);

  Node& other = world.CreateNode("Other");
  // True keeps the world placement. The new parent has no transform of its own, so the child's
  // local values become its world ones: position (10, 2), rotation 90, scale 2.
  child.SetParent(&other, true);
  EXPECT_NEAR(child.WorldPosition().x, 10, 1e-4);
  EXPECT_NEAR(child.WorldPosition().y, 2, 1e-4);
  EXPECT_NEAR(child.WorldScale().x, 2, 1e-4);
  // False keeps those local values, and the old parent's transform applies to them again: (10, 2)
  // doubles to (20, 4), turns to (-4, 20) and lands on (6, 20).
  child.SetParent(&parent, false);
  EXPECT_NEAR(child.LocalPosition().x, 10, 1e-4) << "local placement kept, so the world one moves";
  EXPECT_EQ(parent.Child(0), &child);

  // A world position has to be taken back through the parent. From (0, 0), removing the shift
  // gives (-10, 0), turning back gives (0, 10) and halving gives a local (0, 5).
  child.SetWorldPosition({0, 0});
  EXPECT_NEAR(child.WorldPosition().x, 0, 1e-4);
  EXPECT_NEAR(child.WorldPosition().y, 0, 1e-4);
}

TEST_F(SceneGraphTest, InstantiateAndCloneCopyComponentsAndFieldValues) {
  world.CreateEmptyScene("T");
  Node& made = world.Instantiate(Json::parse(
      R"({"name": "Guest", "active": false, "components": [{"type": "Counter", "_count": 7}],
          "children": [{"name": "Face"}]})"));
  EXPECT_FALSE(made.ActiveSelf());
  // Changed after the build, so the 9 found in the copy must come from the live component and not
  // from the document's 7.
  made.GetComponent<Counter>()->_count = 9;
  Node& copy = world.Clone(made);
  ASSERT_NE(copy.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Counter>()->_count, 9);
  // Values are copied but the components are separate, so changing one guest leaves the other
  // alone.
  EXPECT_NE(copy.GetComponent<Counter>(), made.GetComponent<Counter>());
  EXPECT_EQ(copy.Child(0)->name, "Face");
  // Finds inactive objects too: the original was made inactive and is still counted.
  EXPECT_EQ(world.FindAll("Guest").size(), 2u);

  copy.Destroy();
  // The count is taken after a frame has run, by which time the destroyed copy must have left the
  // lists.
  world.RunFrame(0.001);
  EXPECT_EQ(world.FindAll("Guest").size(), 1u);
}

// A field the type inherits, and one kept in a table entry, are read, written, copied and held
// to their bounds as the type's own fields are.
TEST_F(SceneGraphTest, InheritedAndTableFieldsActAsPlainFields) {
  world.CreateEmptyScene("T");
  Node& made = world.Instantiate(
      Json::parse(R"({"name": "H", "components": [{"type": "Holder", "_inherited": 4, "_second": 7}]})"));
  auto* holder = made.GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->_inherited, 4);
  // The first entry stays 0, so the accessor reached the second one and did not write over its
  // neighbour.
  EXPECT_EQ(holder->_table[0], 0);
  EXPECT_EQ(holder->_table[1], 7);
  const engine::TypeInfo* type = holder->Type();
  ASSERT_NE(type, nullptr);
  // The directions are named from the file's side: write turns the component's value into JSON,
  // and read takes JSON into the component.
  EXPECT_EQ(type->Field("_second")->write(*holder), Json(7));
  type->Field("_second")->read(*holder, Json(9));
  EXPECT_EQ(holder->_table[1], 9);

  // Differs from the file's 4, so the copy below has to take the value from the component.
  holder->_inherited = 6;
  auto* copy = world.Clone(made).GetComponent<Holder>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_inherited, 6);
  EXPECT_EQ(copy->_table[1], 9);

  // The field was registered with 0 to 10. The refusal comes before the assignment, so the earlier
  // 6 is still there.
  EXPECT_THROW(type->Field("_inherited")->read(*holder, Json(11)), std::exception) << "out of its bounds";
  EXPECT_EQ(holder->_inherited, 6);
}

// After its first build, a template the resources hold is built from what that build wrote
// down: every later build must give the same tree, a damaged one must fail with the same words
// every time, and a document of the caller's own is read afresh each time.
TEST_F(SceneGraphTest, TemplatesBuildTheSameTreeEveryTime) {
  namespace fs = std::filesystem;
  // The process id keeps parallel test runs from writing into each other's folder.
  const fs::path root = fs::temp_directory_path() / ("bunstack_templates_" + std::to_string(::getpid()));
  fs::create_directories(root / "Prefabs");
  // The base gives its users a tag, a layer, one component and one child. Each of the streams here
  // closes at the end of its statement, so the files are complete when they are loaded.
  std::ofstream(root / "Prefabs/Base.json") << R"({"name": "Base", "tag": "t", "layer": 1,
      "components": [{"type": "Counter", "_count": 2}], "children": [{"name": "Inner"}]})";
  // Overrides the base's name and layer, leaves its tag alone and adds components and children. It
  // uses most kinds of value a node can carry, and one child is itself built from the base.
  std::ofstream(root / "Prefabs/Piece.json") << R"({"template": "Prefabs/Base", "name": "Piece", "active": false,
      "layer": 3, "position": {"x": 1}, "rotation": 45, "scale": 2,
      "components": [{"type": "Numbers", "enabled": false, "_at": [1, 2], "_list": [4, 5], "_shade": 1, "_burst": 9},
                     {"type": "Counter", "_label": "top"}],
      "children": [{"name": "Face", "position": [0, 1], "components": [{"type": "Caller", "_calls": "Counter.Bump"}]},
                   {"template": "Prefabs/Base"}]})";
  std::ofstream(root / "Prefabs/Broken.json")
      << R"({"name": "Broken", "children": [{"name": "Part", "components": [{"type": "Counter", "_count": "three"}]}]})";
  engine::Resources resources({root});
  // The world finds nested templates through this pointer. It points at a local object, so it is
  // cleared again before the test ends.
  world.GetServices().resources = &resources;
  world.CreateEmptyScene("T");

  const Json* piece = resources.LoadJson("Prefabs/Piece");
  ASSERT_NE(piece, nullptr);
  // The first build, written out as JSON to give later builds something to be compared with. The
  // last argument names the source, which errors quote.
  const Json first = engine::WriteNode(world.Instantiate(*piece, nullptr, "Prefabs/Piece"));
  EXPECT_EQ(first["name"], "Piece");
  EXPECT_EQ(first["tag"], "t");
  EXPECT_EQ(first["layer"], 3);
  // The base's Counter comes first, then the piece's Numbers and its own Counter. Components of
  // the same type are not merged, and index 1 is the disabled Numbers.
  EXPECT_EQ(first["components"].size(), 3u);
  EXPECT_EQ(first["components"][1]["enabled"], false);
  // Inner from the base, then Face and the nested base.
  EXPECT_EQ(first["children"].size(), 3u);
  // These builds may use the record the first one left. A value the record lost or rounded would
  // show as a difference in the text.
  for (int i = 0; i < 3; ++i) {
    Node& again = world.Instantiate(*piece, nullptr, "Prefabs/Piece");
    EXPECT_EQ(engine::WriteNode(again), first);
    EXPECT_FALSE(again.ActiveSelf());
  }

  const Json* broken = resources.LoadJson("Prefabs/Broken");
  ASSERT_NE(broken, nullptr);
  // Turns the outcome into a string so that two attempts can be compared. "built" stands for no
  // error and matches none of the texts expected below.
  const auto failure = [&](const std::string& source) {
    try {
      world.Instantiate(*broken, nullptr, source);
    } catch (const engine::SceneFileError& e) {
      return std::string(e.what());
    }
    return std::string("built");
  };
  const std::string said = failure("Prefabs/Broken");
  EXPECT_NE(said.find("Prefabs/Broken: object \"Broken/Part\""), std::string::npos) << said;
  EXPECT_NE(said.find("_count"), std::string::npos) << said;
  // The second attempt must fail with exactly the same words, so a failed build may not leave a
  // half-made record that passes or reports differently.
  EXPECT_EQ(failure("Prefabs/Broken"), said);
  // The same document under another source name: the message has to follow the name given with the
  // call and not one remembered earlier.
  EXPECT_NE(failure("Other").find("Other: object"), std::string::npos);

  Json own = Json::parse(R"({"name": "Own", "components": [{"type": "Counter", "_count": 1}]})");
  EXPECT_EQ(world.Instantiate(own).GetComponent<Counter>()->_count, 1);
  // Edited in place, so the document keeps its address. Anything remembered by address alone would
  // give the old 1 again.
  own["components"][0]["_count"] = 5;
  EXPECT_EQ(world.Instantiate(own).GetComponent<Counter>()->_count, 5);

  // Done before the local resources are destroyed, as the world is a fixture member and outlives
  // them.
  world.GetServices().resources = nullptr;
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// A number its field cannot hold is a load error naming the file, the object and the field,
// never a conversion C++ leaves undefined; the largest and smallest that fit still load.
TEST_F(SceneGraphTest, OutOfRangeNumbersAreLoadErrorsNamingTheField) {
  // Stops in the middle of node B. Each case supplies the remaining keys with B's closing brace,
  // and the loop adds the brackets that close the rest.
  const std::string prefix = R"({"nodes": [{"name": "A", "children": [{"name": "B", )";
  struct Case {
    std::string node;  // the rest of node B
    const char* word;  // what the error names; nullptr: loads
  };
  // Pairs on both sides of a limit: 2147483647 fits an int and 2147483648.0 does not, while
  // 18446744073709551615 would wrap to -1 if taken as signed. A float ends near 3.4028e38, so
  // -3.4e38 fits and 1e39 does not. 101 fits an int but exceeds the field's own bound. Node keys
  // such as layer are reported under "transform".
  const Case cases[] = {
      {R"("components": [{"type": "Counter", "_count": 1.7e308}]})", "_count"},
      {R"("components": [{"type": "Counter", "_count": -2147483649}]})", "_count"},
      {R"("components": [{"type": "Counter", "_count": 2147483648.0}]})", "_count"},
      {R"("components": [{"type": "Counter", "_count": 18446744073709551615}]})", "_count"},
      {R"("components": [{"type": "Counter", "_count": 2147483647}]})", nullptr},
      {R"("components": [{"type": "Counter", "_count": -2147483648.0}]})", nullptr},
      {R"("components": [{"type": "Numbers", "_scale": 1e39}]})", "_scale"},
      {R"("components": [{"type": "Numbers", "_scale": -3.4e38}]})", nullptr},
      {R"("components": [{"type": "Numbers", "_list": [1, 2, 1e10]}]})", "_list"},
      {R"("components": [{"type": "Numbers", "_at": [0, 1e300]}]})", "_at"},
      {R"("components": [{"type": "Numbers", "_shade": 1e300}]})", "_shade"},
      {R"("components": [{"type": "Numbers", "_shade": 300}]})", "_shade"},
      {R"("components": [{"type": "Numbers", "_hits": -1}]})", "_hits"},
      {R"("components": [{"type": "Numbers", "_burst": 1e9}]})", "_burst"},
      {R"("components": [{"type": "Numbers", "_burst": 101}]})", "_burst"},
      {R"("components": [{"type": "Numbers", "_burst": -1}]})", "_burst"},
      {R"("components": [{"type": "Numbers", "_burst": 100}]})", nullptr},
      {R"("layer": 1e20})", "transform"},
      {R"("rotation": 1e39})", "transform"},
      {R"("position": [1e39, 0]})", "transform"},
      {R"("scale": {"x": 1e300}})", "transform"},
  };
  ASSERT_TRUE(world.LoadSceneNow("Map"));
  for (const Case& c : cases) {
    scenes["Bad"] = Json::parse(prefix + c.node + "]}]}");
    std::string error;
    const bool loaded = world.LoadSceneNow("Bad", &error);
    // One comparison for both kinds of row: loading must succeed exactly where no word is given.
    EXPECT_EQ(loaded, c.word == nullptr) << c.node << ": " << error;
    // Rows that load leave no message to look into.
    if (loaded) continue;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    // Both quotes are matched here, so the message must give the full path of the inner node and
    // not just its parent.
    EXPECT_NE(error.find("\"A/B\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.word), std::string::npos) << error;
  }

  // A button's argument goes through the same check when the operation is called.
  world.CreateEmptyScene("T");
  auto& numbers = world.CreateNode("X").AddComponent<Numbers>();
  const engine::OperationInfo* take = registry.FindOperation("Numbers.Take");
  ASSERT_NE(take, nullptr);
  // The number is refused while it is converted to the operation's int, so the exception is thrown
  // instead of Take running with a made-up value.
  EXPECT_THROW(take->call(numbers, Json::parse("1.7e308")), engine::FieldRangeError);
  take->call(numbers, 7);
  EXPECT_EQ(numbers._burst, 7);
}

// A node's keys and its components' types are checked in a fixed order, so a file with two
// faults always names the same one.
TEST_F(SceneGraphTest, MisshapenNodesAreLoadErrorsNamingTheFirstFault) {
  // The same half-open document as in the range test: a case finishes node B and the loop closes
  // the rest.
  const std::string prefix = R"({"nodes": [{"name": "A", "children": [{"name": "B", )";
  struct Case {
    std::string node;  // the rest of node B
    const char* word;  // what the error names
  };
  // The rows with two faults fix the order: transform values first, then unknown keys, then
  // components. Among unknown keys the alphabetical first is named, so "colour" wins over "zeta"
  // although it comes later in the text; the JSON library keeps object keys sorted.
  const Case cases[] = {
      {R"("colour": 1})", "colour"},
      {R"("zeta": 1, "colour": 1})", "colour"},
      {R"("colour": 1, "rotation": 1e39})", "transform"},
      {R"("colour": 1, "components": [{"_count": 1}]})", "colour"},
      {R"("components": [{"_count": 1}]})", "component without a \"type\""},
      {R"("components": [{"type": 3}]})", "component without a \"type\""},
      {R"("components": [7]})", "component without a \"type\""},
      {R"("components": [{"type": "Nope"}]})", "Nope"},
      {R"("components": [{"type": "Counter", "enabled": 1}]})", "enabled"},
      {R"("components": [{"type": "Counter", "_nope": 1}]})", "_nope"},
  };
  for (const Case& c : cases) {
    scenes["Bad"] = Json::parse(prefix + c.node + "]}]}");
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow("Bad", &error)) << c.node;
    // Whatever the fault, the message must place it at the inner node.
    EXPECT_NE(error.find("\"A/B\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.word), std::string::npos) << c.node << ": " << error;
  }
}

TEST_F(SceneGraphTest, OperationsAreCalledByName) {
  world.CreateEmptyScene("T");
  auto& c = world.CreateNode("X").AddComponent<Counter>();
  const engine::OperationInfo* bump = registry.FindOperation("Counter.Bump");
  const engine::OperationInfo* add = registry.FindOperation("Counter.Add");
  // Checked together before use, since an unknown name gives null.
  ASSERT_TRUE(bump && add);
  // An operation without parameters still takes a JSON argument, and null stands for none. This
  // adds 1 and the next call 5, which makes 6.
  bump->call(c, nullptr);
  add->call(c, 5);
  EXPECT_EQ(c._count, 6);
  EXPECT_EQ(registry.FindOperation("Counter.Nope"), nullptr);
}

}  // namespace

namespace {

// Not registered with the fixture: finding components by C++ type has to work without a registered
// name.
class BigCounter : public Counter {};
// A side interface, not a component: such casts go through dynamic_cast every time.
class Tally {
 public:
  // Gives the class a virtual function and so run-time type information of its own, although it
  // has nothing to do with Component.
  virtual ~Tally() = default;
};
// The Tally part lies at another address than the Component part, so a correct cast has to move
// the pointer and not merely relabel it.
class TalliedCaller : public Caller, public Tally {};

TEST_F(SceneGraphTest, ComponentLookupsAnswerAsDynamicCastDoes) {
  world.CreateEmptyScene("T");
  Node& node = world.CreateNode("X");
  node.AddComponent<Caller>();
  node.AddComponent<TalliedCaller>();
  // Added ahead of the plain Counter, so a search for Counter meets the derived object first.
  auto& big = node.AddComponent<BigCounter>();
  node.AddComponent<Counter>();
  // Twice: the second round is answered from what the first remembered.
  for (int round = 0; round < 2; ++round) {
    for (const auto& owned : node.Components()) {
      engine::Component* c = owned.get();
      // The language's own cast is the reference for every pairing, including the ones that must
      // give null.
      EXPECT_EQ(engine::ComponentCast<Counter>(c), dynamic_cast<Counter*>(c)) << round;
      EXPECT_EQ(engine::ComponentCast<BigCounter>(c), dynamic_cast<BigCounter*>(c)) << round;
      EXPECT_EQ(engine::ComponentCast<Caller>(c), dynamic_cast<Caller*>(c)) << round;
      EXPECT_EQ(engine::ComponentCast<TalliedCaller>(c), dynamic_cast<TalliedCaller*>(c)) << round;
      // A sideways cast from Component to an unrelated base. It succeeds only for TalliedCaller,
      // and the adjusted address has to match.
      EXPECT_EQ(engine::ComponentCast<Tally>(c), dynamic_cast<Tally*>(c)) << round;
    }
    EXPECT_EQ(node.GetComponent<Counter>(), &big) << "the first that is one, a derived class included";
    EXPECT_EQ(node.GetComponent<BigCounter>(), &big);
    EXPECT_EQ(node.GetComponent<Numbers>(), nullptr);
  }
  // A null pointer goes in and comes out, with no look at the object.
  EXPECT_EQ(engine::ComponentCast<Counter>(nullptr), nullptr);
}

}  // namespace

namespace {

// The walk over a holder's active children (kept as an index past a few children) must visit
// exactly the live ones, in order, whatever mix of parking, waking, adding and moving came
// before: a long seeded run of such changes, checked after each one.
TEST_F(SceneGraphTest, ActiveChildWalkSeesExactlyTheLiveChildrenThroughAnyChanges) {
  world.CreateEmptyScene("T");
  Node& holder = world.CreateNode("H");
  Node& other = world.CreateNode("O");
  // Starts well past a few children, so the index is in use from the beginning.
  for (int i = 0; i < 40; ++i) world.CreateNode("k" + std::to_string(i), &holder);
  // A fixed seed makes each run repeat the same changes, so a failing step number can be
  // reproduced.
  std::mt19937 random(7);
  // Draws one child of the given node among those that fit, or null if none does. Candidates are
  // listed in child order, so the same seed picks the same child.
  const auto pick = [&](const Node& from, auto&& fits) -> Node* {
    std::vector<Node*> some;
    for (const auto& c : from.Children())
      if (fits(*c)) some.push_back(c.get());
    return some.empty() ? nullptr : some[random() % some.size()];
  };
  const auto any = [](const Node&) { return true; };
  // Mostly what a holder of parked pieces sees: pieces added and parked, a few woken or moved.
  for (int step = 0; step < 5000; ++step) {
    // One draw in a hundred sets the odds: 50 park an active child, 45 add one, 2 wake a parked
    // one, and reordering, moving out and moving back get 1 each.
    const unsigned what = random() % 100;
    Node* kid = nullptr;
    if (what < 50) {
      if ((kid = pick(holder, [](const Node& c) { return c.ActiveSelf(); }))) kid->SetActive(false);
    } else if (what < 95) {
      // A new child normally stays active; the single value 94 parks it at once, before it has
      // been seen by any walk.
      world.CreateNode("n" + std::to_string(step), &holder).SetActive(what != 94);
    } else if (what < 97) {
      if ((kid = pick(holder, [](const Node& c) { return !c.ActiveSelf(); }))) kid->SetActive(true);
    } else if (what == 97) {
      // Changes only the order. An index that tracked which children are live but not where they
      // stand would fail here.
      pick(holder, any)->SetSiblingIndex(random() % holder.ChildCount());
    } else if (what == 98) {
      // The child leaves with its active state, parked or not, and may come back later through the
      // last branch.
      pick(holder, any)->SetParent(&other);
    } else if ((kid = pick(other, any))) {
      kid->SetParent(&holder);
    }
    std::vector<const Node*> visited, live;
    holder.ForEachActiveChild([&](Node& c) { visited.push_back(&c); });
    // The reference answer: a plain pass over all children asking each whether it is active, with
    // no index involved.
    for (const auto& c : holder.Children())
      if (c->ActiveInHierarchy()) live.push_back(c.get());
    // Stops at the first difference, because later steps would only repeat it. The vectors are
    // compared in order, so a right set in the wrong order fails as well.
    ASSERT_EQ(visited, live) << "after step " << step << " (change " << what << ")";
  }
}

}  // namespace

namespace {

// Lists kept per root and laid end to end: after any seeded run of changes, patching only the
// changed roots' stretches (from the front or from the back) gives what laying them all out anew
// would.
TEST_F(SceneGraphTest, PatchedPerRootListsEqualListsLaidOutAnew) {
  // What is kept for one root. The flat lists are assembled from these stretches, and LayOut is
  // told which one to use by member pointer.
  struct Entry {
    engine::NodeRef root;
    std::uint64_t version = 0;
    bool refilled = false;
    engine::Stretch<const Node*> nodes, placedNodes;  // one stretch per flat list
    // The refill below appends to its list, so old items have to be emptied first or they would
    // show up twice.
    void Clear() {
      nodes.items.clear();
      placedNodes.items.clear();
    }
  };
  // Lists a node before its children and skips everything below an inactive one. A lambda cannot
  // call itself by name, so it receives itself as the first argument.
  const auto walk = [](const auto& self, const Node& n, std::vector<const Node*>& out) -> void {
    if (!n.ActiveInHierarchy()) return;
    out.push_back(&n);
    n.ForEachActiveChild([&](Node& c) { self(self, c, out); });
  };
  world.CreateEmptyScene("T");
  std::vector<Node*> all;
  for (int r = 0; r < 12; ++r) {
    all.push_back(&world.CreateNode("r" + std::to_string(r)));
    // all.back() is the node made just before, so the three form a chain below their root.
    // Switching one off therefore hides those beneath it.
    for (int c = 0; c < 3; ++c) all.push_back(&world.CreateNode("c", all.back()));
  }
  std::vector<Entry> entries, spare;
  std::vector<const Node*> flat;
  std::vector<std::pair<std::size_t, const Node*>> placed;  // with the entry each came from
  std::mt19937 random(11);
  for (int step = 0; step < 1500; ++step) {
    // Half the draws toggle a node below a root. A root drawn there falls through to the next
    // branch and gains a child instead, so roots are never switched off. An 8 moves a root, and a
    // 9 adds one, but only on every fiftieth step.
    const unsigned what = random() % 10;
    // Nothing is destroyed in this test, so the pointers gathered in this list stay valid
    // throughout.
    Node* at = all[random() % all.size()];
    if (what < 5 && at->Parent() != nullptr)
      at->SetActive(!at->ActiveSelf());
    else if (what < 8)
      all.push_back(&world.CreateNode("n", at));
    else if (what == 8 && at->Parent() == nullptr)
      at->SetSiblingIndex(random() % 12);
    else if (what == 9 && step % 50 == 0)
      all.push_back(&world.CreateNode("root"));
    // Brings the entries in line with the current roots once per step. The result describes what
    // changed, and both layouts below work from that same description.
    const engine::PerRootRefresh refresh = engine::RefreshPerRoot(
        entries, spare, world.RootsView(), step == 0, [](Entry&) {},
        [&](Node& root, Entry& e) {
          // Refills one root's lists with the same walk that builds the expected result, so a
          // difference can only come from how the stretches are kept and joined.
          walk(walk, root, e.nodes.items);
          e.placedNodes.items = e.nodes.items;
        });
    engine::LayOut(flat, entries, &Entry::nodes, refresh);
    // Each item is stored with the position of its root. When a root moves, that number changes
    // for entries whose nodes did not, so this list can need rewriting where the plain one does
    // not.
    engine::LayOut(placed, entries, &Entry::placedNodes, refresh, [](const Node* n, std::size_t k) {
      return std::pair<std::size_t, const Node*>{k, n};
    });
    std::vector<const Node*> expected;
    std::vector<std::pair<std::size_t, const Node*>> expectedPlaced;
    // The reference answer, laid out from nothing at every step: roots in their current order,
    // each walked afresh.
    for (std::size_t k = 0; k < world.RootsView().size(); ++k) {
      std::vector<const Node*> one;
      walk(walk, *world.RootsView()[k], one);
      for (const Node* n : one) expectedPlaced.emplace_back(k, n);
      expected.insert(expected.end(), one.begin(), one.end());
    }
    // The plain list is checked first; if it is right and the placed one is not, the error lies in
    // the root positions.
    ASSERT_EQ(flat, expected) << "after step " << step << " (change " << what << ")";
    ASSERT_EQ(placed, expectedPlaced) << "after step " << step;
  }
}

}  // namespace
