#pragma once
// The loaded scenes and the frame that drives them. Owns the scene graph, the clock, the
// sequence scheduler and the frame order of lifecycle.h; reaches the engine's services (input,
// physics, resources, audio, settings, drawing) through plain pointers set by whoever builds it.
// Cost of a frame: one walk over a cached list of components per phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/per_root_cache.h"
#include "engine/scene/type_registry.h"
#include "engine/sequence/sequence_scheduler.h"

namespace engine {

class Input;
class Resources;
class AudioDevice;
class SettingsStore;
class PhysicsWorld;
class Drawing;
class DrawSurface;
struct NodePlan;

// Parts of the engine that take part in the frame at fixed points (physics, ui, drawing).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void PhysicsStep(float /*seconds*/) {}
  virtual void UiEvents() {}
  virtual void Draw() {}
  // A scene is about to be torn down (release per-scene caches).
  virtual void SceneUnloading() {}
};

// The state of one asynchronous scene load, polled once per frame by whoever asked for it.
struct SceneLoad {
  std::string name;
  bool done = false;
  bool failed = false;
  std::string error;
};

// Where scene files come from: name -> parsed document plus the file name used in messages.
struct SceneSource {
  std::function<bool(std::string_view name, nlohmann::json& document, std::string& fileForMessages, std::string& error)>
      read;
  // True when a scene's file stays as it is for the whole run (the game's own data): its first
  // load writes down a build plan and later loads replay it, parsing nothing again.
  bool lasting = false;
};

struct Services {
  Input* input = nullptr;
  Resources* resources = nullptr;
  AudioDevice* audio = nullptr;
  SettingsStore* settings = nullptr;
  PhysicsWorld* physics = nullptr;
  Drawing* drawing = nullptr;
  // The same drawing system, as the parts it draws see it (engine/draw/draw_surface.h): the
  // drawing system sets it when it is made.
  DrawSurface* surface = nullptr;
};

class World {
 public:
  explicit World(TypeRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  TypeRegistry& Registry() { return registry_; }
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  SequenceScheduler& Sequences() { return sequences_; }
  // The game's draws, all from the run's seed.
  Random& GetRandom() { return random_; }
  // Seeds the game's draws and the side generators handed out after it (the engine does, once).
  void SeedRandom(std::uint64_t seed) {
    seed_ = seed;
    random_.Seed(seed, RandomStream::kGame);
  }
  // A generator of its own for draws that must not move the game's (a particle burst's
  // scatter: adding an effect must not change the guests): the run's seed on the next unused
  // stream. Cost: 16 bytes, no draw.
  [[nodiscard]] Random SideRandom() { return Random(seed_, nextSideStream_++); }
  Services& GetServices() { return services_; }
  const Services& GetServices() const { return services_; }
  void AddSystem(WorldSystem* system) { systems_.push_back(system); }
  void RemoveSystem(WorldSystem* system);
  // Where scene files come from. From a lasting source a scene file is read and parsed on its
  // first load only: later loads replay the build plan it wrote down (as templates do), so
  // returning to a scene costs building its nodes, not parsing its file again.
  void SetSceneSource(SceneSource source);

  // --- scenes ----------------------------------------------------------------------------
  // Starts loading `name` in place of every loaded scene except survivors; completes at the
  // scene-load point of a later frame.
  std::shared_ptr<const SceneLoad> LoadScene(std::string name);
  // Loads a scene at once (start-up and tests). Returns false and fills `error` on failure.
  [[nodiscard]] bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  // Builds a scene from a document already in memory (tests, tools).
  [[nodiscard]] bool LoadSceneFromJson(const std::string& name, const nlohmann::json& document,
                                       const std::string& fileForMessages, std::string* error = nullptr);
  [[nodiscard]] const std::string& ActiveSceneName() const;
  // The error of the first scene change that failed (a missing or invalid scene file), empty
  // while none has: the game is left with nothing to show, so the program ends the run on it.
  [[nodiscard]] const std::string& FailedSceneLoad() const { return failedSceneLoad_; }
  // A template found damaged while a frame ran (Instantiate throws SceneFileError): the frame
  // is given up where it stood and the error is kept as FailedSceneLoad, so the run ends on it
  // the way it does on a damaged scene, instead of the exception taking the program down.
  void AbandonFrame(std::string why) {
    insideFrame_ = false;
    if (failedSceneLoad_.empty()) failedSceneLoad_ = std::move(why);
  }
  // An empty scene to put nodes into by code.
  Node& CreateEmptyScene(const std::string& name);

  // --- nodes -----------------------------------------------------------------------------
  // A new node at the root of the active scene (or under `parent`); active unless told otherwise.
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // Builds a template (a node document) under `parent` (nullptr: root of the active scene).
  // Throws SceneFileError when the template names unknown types, fields or operations.
  // Cost: the first build of a document the resources hold walks its JSON and writes down a
  // plan; later builds replay the plan (nodes and components made, values copied). Any other
  // document is walked each time.
  Node& Instantiate(const nlohmann::json& nodeTemplate, Node* parent = nullptr, const std::string& source = "template");
  // A deep copy of `original` with its components and their field values.
  Node& Clone(const Node& original, Node* parent = nullptr);
  // Keeps a root node (the node's root if it is not one) alive across scene loads.
  void KeepAcrossLoads(Node& node);

  // First node with this name in the loaded scenes: active ones win over inactive ones, and an
  // active root wins over any deeper node. Cost: a look at the roots, then (unless one of them
  // is the answer) a walk of the tree until an active match.
  [[nodiscard]] Node* Find(std::string_view name) const;
  // Every node with this name.
  [[nodiscard]] std::vector<Node*> FindAll(std::string_view name) const;
  // "Root/Child/..." where Root is a root object of a loaded scene.
  [[nodiscard]] Node* FindPath(std::string_view path) const;
  // Roots of every loaded scene, survivors last.
  [[nodiscard]] std::vector<Node*> Roots() const;
  // The same without a copy: valid until the next change of the roots, so not for a walk
  // whose visits may add or remove roots. Cost: nothing unless the roots changed.
  [[nodiscard]] const std::vector<Node*>& RootsView() const;
  // Every live node in tree order (drawing, hit testing, tools).
  void ForEachNode(const std::function<void(Node&)>& visit) const;
  [[nodiscard]] NodeRef RefOf(Node& node) const;

  // --- frame -----------------------------------------------------------------------------
  // Runs one frame that lasted `unscaledSeconds` (see lifecycle.h for the order); `draw` false
  // skips this frame's drawing (a paced window catching up).
  void RunFrame(double unscaledSeconds, bool draw = true);
  // True while RunFrame is running (callbacks, systems), false between frames.
  [[nodiscard]] bool InsideFrame() const { return insideFrame_; }
  void SetDrawingEnabled(bool on) { drawingEnabled_ = on; }
  [[nodiscard]] bool DrawingEnabled() const { return drawingEnabled_; }
  // True while the frame being run will be drawn (drawing on and the frame not skipped), so a
  // component whose work only shows in the picture can leave it for a frame that is drawn.
  [[nodiscard]] bool DrawsThisFrame() const { return drawsThisFrame_; }
  // The application asked to quit (the game's quit operation).
  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

  // State that lives once per run, keyed by type (what a classic engine keeps in statics: the
  // game's singletons and instance counters). Made on first use, freed with the World, so each
  // test's World starts fresh. Cost: an index into a vector (each type gets its slot number
  // on first use, once per program).
  template <class T>
  T& Global() {
    static const std::size_t index = NextGlobalSlot();
    if (index >= globals_.size()) globals_.resize(index + 1);
    std::shared_ptr<void>& slot = globals_[index];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // --- engine internals ------------------------------------------------------------------
  // Everything changed (scene loads): every list is rebuilt before its next use.
  void MarkTreeDirty() {
    treeDirty_ = true;
    allDirty_ = true;
    rootsChanged_ = true;
    ++changeCounter_;
  }
  // Something in `at`'s subtree changed: the lists of its root are rebuilt before their next
  // use. Cost: a walk up to the root.
  void MarkTreeDirty(Node& at);
  void ScheduleDestroy(Node& node) { pendingDestroy_.push_back(&node); }
  [[nodiscard]] std::uint64_t TreeVersion() const { return treeVersion_; }
  // Counts every tree change as it is marked (before the lists catch up), for systems that
  // keep lists of their own.
  [[nodiscard]] std::uint64_t ChangeCount() const { return changeCounter_; }
  // The scene new roots go to: the active scene.
  Node& ActiveSceneRoot();

 private:
  struct Scene;
  // A new slot number for Global<T>, shared by every World of the program.
  static std::size_t NextGlobalSlot();
  void PerformLoad(SceneLoad& load);
  // The build plan of a scene file's top nodes, written down by its first load.
  struct ScenePlan {
    std::vector<std::unique_ptr<NodePlan>> nodes;
  };
  // With `plan`, also writes down how, for later loads (left untouched when the build fails).
  bool BuildScene(const std::string& name, const nlohmann::json& document, const std::string& file,
                  std::unique_ptr<Scene>& out, std::string& error, ScenePlan* plan = nullptr);
  // Plans hold templates expanded from the resources: a new set of resources drops them.
  void ForgetPlansOfOtherResources();
  void InstallScene(std::unique_ptr<Scene> scene);
  // Instantiate's detached tree, from the document's plan when there is one.
  std::unique_ptr<Node> BuildTemplate(const nlohmann::json& document, const std::string& source);
  void TearDown(Node& node);
  void FlushDestroyed();
  // Brings the component lists up to date after a tree change: the roots whose subtree changed
  // are walked again, the others keep their part of the lists.
  void RefreshOrder();
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, F&& call);

  TypeRegistry& registry_;
  Clock clock_;
  SequenceScheduler sequences_;
  std::uint64_t seed_ = 1;
  Random random_{seed_, RandomStream::kGame};
  std::uint64_t nextSideStream_ = RandomStream::kSideFirst;
  Services services_;
  SceneSource sceneSource_;
  std::vector<WorldSystem*> systems_;
  std::vector<std::shared_ptr<void>> globals_;  // by Global<T>'s slot number
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
  // Build plans of the templates plansFrom_ holds, by document; they stay valid while it lives.
  std::unordered_map<const nlohmann::json*, std::unique_ptr<NodePlan>> plans_;
  const Resources* plansFrom_ = nullptr;
  // Build plans of the scene files loaded through sceneSource_, by scene name.
  std::unordered_map<std::string, ScenePlan> scenePlans_;
  std::unique_ptr<Scene> survivors_;
  std::vector<std::shared_ptr<SceneLoad>> pendingLoads_;
  std::string failedSceneLoad_;
  std::vector<Node*> pendingDestroy_;
  // Components in tree order: those not started yet, and those with work in each step.
  std::vector<Component*> unstarted_;
  std::vector<Component*> fixedStep_;
  std::vector<Component*> frame_;
  std::vector<Component*> lateFrame_;
  std::vector<Component*> snapshot_;
  // The lists above, per root, as they were when that root's subtree version was `version`.
  struct RootLists {
    NodeRef root;
    std::uint64_t version = 0;
    bool refilled = false;
    std::vector<Component*> unstarted;
    Stretch<Component*> fixedStep, frame, lateFrame;
    void Clear() {
      unstarted.clear();
      fixedStep.items.clear();
      frame.items.clear();
      lateFrame.items.clear();
    }
  };
  std::vector<RootLists> rootLists_;  // in root order
  std::vector<RootLists> spareRootLists_;
  std::uint64_t treeVersion_ = 0;
  std::uint64_t changeCounter_ = 0;  // source of subtree versions
  bool treeDirty_ = true;
  bool allDirty_ = true;
  mutable bool rootsChanged_ = true;
  mutable std::vector<Node*> roots_;  // RootsView's answer
  bool drawingEnabled_ = true;
  bool drawsThisFrame_ = true;
  bool insideFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
