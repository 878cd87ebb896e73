#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/per_root_cache.h"
#include "engine/scene/scene_file.h"

namespace engine {

using Json = nlohmann::json;

struct World::Scene {
  std::string name;
  std::unique_ptr<Node> root;
  explicit Scene(std::string sceneName) : name(std::move(sceneName)), root(std::make_unique<Node>(name)) {
    root->MakeSceneRoot(&name);
  }
};

World::World(TypeRegistry& registry) : registry_(registry), sequences_(clock_) {
  survivors_ = std::make_unique<Scene>("DontDestroyOnLoad");
  survivors_->root->BindWorld(this, &survivors_->name);
  survivors_->root->MakeSceneRoot(&survivors_->name);
}

World::~World() {
  sequences_.StopAll();
  for (auto& s : scenes_) TearDown(*s->root);
  TearDown(*survivors_->root);
  scenes_.clear();
  survivors_.reset();
}

std::size_t World::NextGlobalSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void World::RemoveSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// --- scenes ------------------------------------------------------------------------------

std::shared_ptr<const SceneLoad> World::LoadScene(std::string name) {
  auto load = std::make_shared<SceneLoad>();
  load->name = std::move(name);
  pendingLoads_.push_back(load);
  return load;
}

bool World::LoadSceneNow(const std::string& name, std::string* error) {
  SceneLoad load;
  load.name = name;
  PerformLoad(load);
  if (load.failed && error) *error = load.error;
  return !load.failed;
}

bool World::LoadSceneFromJson(const std::string& name, const Json& document, const std::string& file,
                              std::string* error) {
  std::unique_ptr<Scene> scene;
  std::string message;
  if (!BuildScene(name, document, file, scene, message)) {
    Log::Error(message);
    if (error) *error = message;
    return false;
  }
  InstallScene(std::move(scene));
  return true;
}

void World::PerformLoad(SceneLoad& load) {
  load.done = true;
  ForgetPlansOfOtherResources();
  if (const auto kept = scenePlans_.find(load.name); kept != scenePlans_.end()) {
    auto scene = std::make_unique<Scene>(load.name);
    for (const auto& node : kept->second.nodes) scene->root->AdoptChild(BuildNode(*node));
    InstallScene(std::move(scene));
    return;
  }
  Json document;
  std::string file = load.name;
  std::string message;
  if (!sceneSource_.read || !sceneSource_.read(load.name, document, file, message)) {
    load.failed = true;
    load.error = message.empty() ? "no scene named \"" + load.name + "\"" : message;
    Log::Error(load.error);
    return;
  }
  std::unique_ptr<Scene> scene;
  ScenePlan plan;
  if (!BuildScene(load.name, document, file, scene, message, sceneSource_.lasting ? &plan : nullptr)) {
    load.failed = true;
    load.error = message;
    Log::Error(message);
    return;
  }
  if (sceneSource_.lasting) scenePlans_.insert_or_assign(load.name, std::move(plan));
  InstallScene(std::move(scene));
}

bool World::BuildScene(const std::string& name, const Json& document, const std::string& file,
                       std::unique_ptr<Scene>& out, std::string& error, ScenePlan* plan) {
  auto scene = std::make_unique<Scene>(name);
  ScenePlan written;
  // Built detached from the world so a failure leaves the loaded scenes untouched.
  try {
    if (!document.is_object() || !document.contains("nodes") || !document["nodes"].is_array())
      throw SceneFileError(file, name, "nodes", "a scene file needs a list of");
    TemplateLookup templates = [this](std::string_view path) -> const Json* {
      return services_.resources ? services_.resources->LoadJson(path) : nullptr;
    };
    for (const Json& n : document["nodes"]) {
      std::unique_ptr<NodePlan>* nodePlan = plan != nullptr ? &written.nodes.emplace_back() : nullptr;
      scene->root->AdoptChild(BuildNode(n, registry_, templates, file, nodePlan));
    }
  } catch (const SceneFileError& e) {
    error = e.what();
    return false;
  } catch (const Json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  if (plan != nullptr) *plan = std::move(written);
  out = std::move(scene);
  return true;
}

void World::SetSceneSource(SceneSource source) {
  sceneSource_ = std::move(source);
  scenePlans_.clear();
}

void World::ForgetPlansOfOtherResources() {
  if (services_.resources == plansFrom_) return;
  plans_.clear();
  scenePlans_.clear();
  plansFrom_ = services_.resources;
}

void World::InstallScene(std::unique_ptr<Scene> scene) {
  for (WorldSystem* s : systems_) s->SceneUnloading();
  // Old scenes go first, so their objects' OnDisable runs before the new ones' OnCreate.
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [this](Node* n) { return n->SceneName() != survivors_->name; }),
                        pendingDestroy_.end());
  auto old = std::move(scenes_);
  scenes_.clear();
  for (auto& s : old) TearDown(*s->root);
  old.clear();
#if defined(__GLIBC__)
  // The scene left behind freed thousands of small objects; give their pages back now, or the
  // next scene's pictures come on top of them in the peak memory.
  malloc_trim(0);
#endif
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  ref.root->BindWorld(this, &ref.name);
  MarkTreeDirty();
  // From a copy: a root that asks to survive loads leaves this list while it is being walked.
  std::vector<NodeRef> roots;
  for (std::size_t i = 0; i < ref.root->ChildCount(); ++i) roots.push_back(ref.root->Child(i)->Ref());
  for (const NodeRef& r : roots)
    if (Node* n = r.Get()) n->PropagateActivation(true);
}

const std::string& World::ActiveSceneName() const {
  static const std::string none;
  return scenes_.empty() ? none : scenes_.back()->name;
}

Node& World::CreateEmptyScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  Node& root = *scene->root;
  InstallScene(std::move(scene));
  return root;
}

Node& World::ActiveSceneRoot() {
  if (scenes_.empty()) CreateEmptyScene("Untitled");
  return *scenes_.back()->root;
}

// --- nodes -------------------------------------------------------------------------------

Node& World::CreateNode(std::string name, Node* parent) {
  Node& holder = parent ? *parent : ActiveSceneRoot();
  Node& node = holder.AdoptChild(std::make_unique<Node>(std::move(name)));
  node.PropagateActivation(holder.ActiveInHierarchy());
  return node;
}

std::unique_ptr<Node> World::BuildTemplate(const Json& document, const std::string& source) {
  Resources* resources = services_.resources;
  ForgetPlansOfOtherResources();
  if (const auto it = plans_.find(&document); it != plans_.end()) return BuildNode(*it->second);
  TemplateLookup templates = [this](std::string_view path) -> const Json* {
    return services_.resources ? services_.resources->LoadJson(path) : nullptr;
  };
  // A document of someone else's may change or go, and another take its address.
  if (resources == nullptr || !resources->Holds(&document)) return BuildNode(document, registry_, templates, source);
  std::unique_ptr<NodePlan> plan;
  std::unique_ptr<Node> built = BuildNode(document, registry_, templates, source, &plan);
  plans_.emplace(&document, std::move(plan));
  return built;
}

Node& World::Instantiate(const Json& nodeTemplate, Node* parent, const std::string& source) {
  std::unique_ptr<Node> built = BuildTemplate(nodeTemplate, source);
  Node& holder = parent ? *parent : ActiveSceneRoot();
  Node& node = holder.AdoptChild(std::move(built));
  node.PropagateActivation(holder.ActiveInHierarchy());
  return node;
}

Node& World::Clone(const Node& original, Node* parent) {
  return Instantiate(WriteNode(original), parent, "copy of " + original.Path());
}

void World::KeepAcrossLoads(Node& node) {
  Node* root = &node;
  while (root->Parent()) root = root->Parent();
  if (root->SceneName() == survivors_->name) return;
  Node* holder = root->RawParent();
  if (!holder) return;
  std::unique_ptr<Node> owned = holder->DetachChild(*root);
  survivors_->root->AdoptChild(std::move(owned));
}

namespace {
// Depth first, parents before children, in child order; `visit` returns true to stop.
template <class Visit>
bool WalkTree(Node& node, Visit& visit) {
  if (visit(node)) return true;
  // By index: a visit may add children to the node it is shown.
  const auto& children = node.Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (WalkTree(*children[i], visit)) return true;
  return false;
}
}  // namespace

void World::ForEachNode(const std::function<void(Node&)>& visit) const {
  auto each = [&visit](Node& n) {
    visit(n);
    return false;
  };
  for (Node* r : Roots()) WalkTree(*r, each);
}

std::vector<Node*> World::Roots() const { return RootsView(); }

const std::vector<Node*>& World::RootsView() const {
  if (!rootsChanged_) return roots_;
  roots_.clear();
  auto add = [this](const Scene& s) {
    for (std::size_t i = 0; i < s.root->ChildCount(); ++i) roots_.push_back(s.root->Child(i));
  };
  for (const auto& s : scenes_) add(*s);
  add(*survivors_);
  rootsChanged_ = false;
  return roots_;
}

Node* World::Find(std::string_view name) const {
  // The managers and canvases games look up are roots: a cheap pass over them first.
  const std::vector<Node*>& roots = RootsView();
  for (Node* r : roots)
    if (r->name == name && !r->IsDestroyed() && r->ActiveInHierarchy()) return r;
  Node* inactive = nullptr;
  Node* found = nullptr;
  auto match = [&](Node& n) {
    if (n.name != name || n.IsDestroyed()) return false;
    if (n.ActiveInHierarchy()) {
      found = &n;
      return true;
    }
    if (!inactive) inactive = &n;
    return false;
  };
  for (Node* r : roots)
    if (WalkTree(*r, match)) break;
  return found ? found : inactive;
}

std::vector<Node*> World::FindAll(std::string_view name) const {
  std::vector<Node*> all;
  auto match = [&](Node& n) {
    if (n.name == name && !n.IsDestroyed()) all.push_back(&n);
    return false;
  };
  for (Node* r : RootsView()) WalkTree(*r, match);
  return all;
}

Node* World::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Node* r : RootsView()) {
    if (r->name != first || r->IsDestroyed()) continue;
    if (slash == std::string_view::npos) return r;
    if (Node* n = r->FindPath(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

NodeRef World::RefOf(Node& node) const { return node.Ref(); }

void World::TearDown(Node& node) {
  // The whole subtree leaves together: each component gets its own OnDisable and OnDestroy.
  for (std::size_t i = 0; i < node.ChildCount(); ++i) TearDown(*node.Child(i));
  for (const auto& c : node.Components()) {
    auto& st = c->Lifecycle();
    if (st.destroyed) continue;
    sequences_.StopOwnedBy(c.get());
    if (st.enabledCalled) {
      st.enabledCalled = false;
      c->OnDisable();
    }
    st.destroyed = true;
    if (st.created) c->OnDestroy();
  }
  MarkTreeDirty(node);
}

void World::FlushDestroyed() {
  if (pendingDestroy_.empty()) return;
  auto pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (Node* n : pending) {
    // A node under another destroyed node goes with it.
    bool underDestroyed = false;
    for (Node* p = n->RawParent(); p; p = p->RawParent()) underDestroyed = underDestroyed || p->IsDestroyed();
    if (underDestroyed) continue;
    TearDown(*n);
    if (Node* holder = n->RawParent()) holder->DetachChild(*n);  // frees the subtree
  }
}

// --- frame -------------------------------------------------------------------------------

void World::MarkTreeDirty(Node& at) {
  treeDirty_ = true;
  // A change of the roots themselves (one came, went or moved) or on a scene's holder.
  if (at.IsSceneRoot() || (at.RawParent() != nullptr && at.RawParent()->IsSceneRoot())) rootsChanged_ = true;
  const std::uint64_t version = ++changeCounter_;
  for (Node* n = &at; n != nullptr && !n->IsSceneRoot(); n = n->RawParent()) n->SetSubtreeVersion(version);
}

void World::RefreshOrder() {
  if (!treeDirty_) return;
  // Only active subtrees: nothing inactive runs, and an activity change marks the tree dirty,
  // so a subtree that comes back is walked again then. Left guests, hidden stacks and other
  // parked objects cost nothing per frame however many pile up.
  const auto collect = [](const auto& self, Node& n, RootLists& out) -> void {
    if (!n.ActiveInHierarchy() || n.IsDestroyed()) return;
    for (const auto& owned : n.Components()) {
      Component* c = owned.get();
      if (c->Lifecycle().destroyed) continue;
      if (!c->Lifecycle().started) out.unstarted.push_back(c);
      const std::uint8_t calls = c->Callbacks();
      if (calls & Component::kCallsFixedStep) out.fixedStep.items.push_back(c);
      if (calls & Component::kCallsFrame) out.frame.items.push_back(c);
      if (calls & Component::kCallsLateFrame) out.lateFrame.items.push_back(c);
    }
    n.ForEachActiveChild([&](Node& child) { self(self, child, out); });
  };
  const PerRootRefresh refresh = RefreshPerRoot(
      rootLists_, spareRootLists_, RootsView(), allDirty_,
      [](RootLists& kept) {
        // Those started since leave the list.
        std::erase_if(kept.unstarted, [](Component* c) { return c->Lifecycle().started || c->Lifecycle().destroyed; });
      },
      [&collect](Node& root, RootLists& fresh) { collect(collect, root, fresh); });
  // Only the stretches of the roots walked again change; the lists of components not started
  // yet are short and trimmed as they start, so they are laid out anew.
  LayOut(fixedStep_, rootLists_, &RootLists::fixedStep, refresh);
  LayOut(frame_, rootLists_, &RootLists::frame, refresh);
  LayOut(lateFrame_, rootLists_, &RootLists::lateFrame, refresh);
  unstarted_.clear();
  for (const RootLists& lists : rootLists_)
    if (!lists.unstarted.empty()) unstarted_.insert(unstarted_.end(), lists.unstarted.begin(), lists.unstarted.end());
  treeDirty_ = false;
  allDirty_ = false;
  ++treeVersion_;
}

template <class F>
void World::ForEachLive(const std::vector<Component*>& list, F&& call) {
  // Walk a snapshot; tree changes made by the callbacks take effect for the next walk.
  RefreshOrder();
  snapshot_ = list;
  for (Component* c : snapshot_) {
    const Component::State& st = c->Lifecycle();
    // IsActiveAndEnabled, written out: every listed component has a node.
    if (st.destroyed || !st.started || !c->Enabled() || !c->GetNode().ActiveInHierarchy()) continue;
    call(*c);
  }
}

void World::RunFrame(double unscaledSeconds, bool draw) {
  insideFrame_ = true;
  drawsThisFrame_ = drawingEnabled_ && draw;
  // 2. clock
  clock_.BeginFrame(unscaledSeconds);

  // 3. scene load asked for on an earlier frame
  if (!pendingLoads_.empty()) {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
      PerformLoad(*load);
      if (load->failed && failedSceneLoad_.empty()) failedSceneLoad_ = load->error;
    }
  }

  // 4. first frame
  RefreshOrder();
  snapshot_ = unstarted_;
  for (Component* c : snapshot_) {
    auto& st = c->Lifecycle();
    if (st.started || st.destroyed || !c->IsActiveAndEnabled()) continue;
    st.started = true;
    c->OnFirstFrame();
  }
  // Those started now leave the list (unless a tree change rebuilt it meanwhile).
  if (!treeDirty_)
    std::erase_if(unstarted_, [](Component* c) { return c->Lifecycle().started || c->Lifecycle().destroyed; });

  // 5. fixed steps
  while (clock_.ConsumeFixedStep()) {
    ForEachLive(fixedStep_, [](Component& c) { c.OnFixedStep(); });
    for (WorldSystem* s : systems_) s->PhysicsStep(clock_.FixedDeltaTime());
  }

  // 6. ui events
  for (WorldSystem* s : systems_) s->UiEvents();

  // 7. per frame
  ForEachLive(frame_, [](Component& c) { c.OnFrame(); });

  // 8. sequences
  sequences_.ResumeDue();

  // 9. late frame
  ForEachLive(lateFrame_, [](Component& c) { c.OnLateFrame(); });

  // 10. tree change
  FlushDestroyed();

  // 11. drawing
  if (drawsThisFrame_)
    for (WorldSystem* s : systems_) s->Draw();
  insideFrame_ = false;
}

}  // namespace engine
