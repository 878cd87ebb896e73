/*
 * Keeps a tree of owned nodes together with the state derived from it: which nodes are active,
 * where they sit in the world, and which children are worth visiting. Activity flows downward:
 * SetActive and SetParent end in PropagateActivation, which runs component callbacks on a node
 * before its children. Transform setters mark the subtree dirty, and matrices are rebuilt at the
 * next query. Changes of structure go through TreeChanged, so the world knows which lists to
 * rebuild. AdoptChild and DetachChild run no callbacks, so an adopted subtree stays asleep until
 * PropagateActivation reaches it.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
// Lets SceneName return a reference even when the node has no scene.
const std::string kNoScene;
}

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

// The explicit clears matter: members are destroyed in reverse order of declaration, which would
// free the components before the children.
Node::~Node() {
  // Children first, then own components, so a component's OnDestroy never sees freed children
  // of a parent that outlived it.
  children_.clear();
  components_.clear();
}

const std::string& Node::SceneName() const { return sceneName_ ? *sceneName_ : kNoScene; }

Node* Node::Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

Node* Node::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

// Takes one name per turn: "Panel/Button" looks for "Panel" here, then "Button" below it. An empty
// path gives this node, and a missing step ends the loop with nullptr.
Node* Node::FindPath(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return i;
  return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  const std::size_t from = SiblingIndex();
  // The index is the final place, counted after removal: moving B to 2 in A B C gives A C B.
  // Larger values are clamped to the last place.
  index = std::min(index, sib.size() - 1);
  if (from == index) return;
  auto owned = std::move(sib[from]);
  sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(from));
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  parent_->activeChildrenStale_ = true;
  TreeChanged();
}

std::string Node::Path() const {
  std::string path = name;
  for (const Node* p = Parent(); p; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

// A scene root has no parent to activate it, so its flag is set directly and becomes the starting
// point for its subtree. The name is kept by pointer and must outlive the nodes sharing it.
void Node::MakeSceneRoot(const std::string* sceneNameRef) {
  sceneRoot_ = true;
  sceneName_ = sceneNameRef;
  activeInHierarchy_ = true;
}

Node& Node::AdoptChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  IndexNewChild(ref);
  ref.BindWorld(world_, sceneName_);
  ref.MarkTransformDirty();
  TreeChanged();
  return ref;
}

std::unique_ptr<Node> Node::DetachChild(Node& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      std::unique_ptr<Node> owned = std::move(*it);
      children_.erase(it);
      // The index holds raw pointers, so it must not be used again once a child has left.
      activeChildrenStale_ = true;
      owned->parent_ = nullptr;
      TreeChanged();
      return owned;
    }
  }
  return nullptr;
}

void Node::BindWorld(World* w, const std::string* scene) {
  world_ = w;
  sceneName_ = scene;
  for (auto& c : children_) c->BindWorld(w, scene);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  if (!parent_) return;  // detached nodes are engine-internal
  // Climbs to the hidden scene root, whose children are the scene's top-level objects.
  if (!newParent) {
    Node* root = parent_;
    while (root && !root->sceneRoot_) root = root->parent_;
    newParent = root;
  }
  if (!newParent || newParent == parent_) {
    if (newParent == parent_ && parent_) SetSiblingIndex(parent_->children_.size() - 1);
    return;
  }
  for (const Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // cannot move under itself

  // Read before detaching, while the old parent chain still defines these values.
  const Vec2 worldPos = WorldPosition();
  const float worldRot = WorldRotation();
  const Vec2 worldScale = WorldScale();

  std::unique_ptr<Node> owned = parent_->DetachChild(*this);
  owned->parent_ = newParent;
  newParent->children_.push_back(std::move(owned));
  newParent->IndexNewChild(*this);
  BindWorld(newParent->world_, newParent->sceneName_);
  newParent->TreeChanged();

  if (keepWorld) {
    // Solves for the local values that reproduce the world ones: a world rotation of 90 under a
    // parent at 30 becomes 60 locally. An axis the parent scales to 0 gets 0, avoiding a division
    // by zero.
    const Affine2& pm = newParent->WorldMatrix();
    localPosition_ = pm.Inverse().Apply(worldPos);
    localRotation_ = worldRot - pm.RotationDegrees();
    const Vec2 ps = pm.Scale();
    localScale_ = {ps.x == 0 ? 0 : worldScale.x / ps.x, ps.y == 0 ? 0 : worldScale.y / ps.y};
  }
  MarkTransformDirty();
  // Moving between two active parents leaves this node's state unchanged, so its own components
  // get no callbacks.
  PropagateActivation(newParent->activeInHierarchy_);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Without a parent the node counts as under an inactive one, so it cannot become active here.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : false;
  PropagateActivation(parentActive);
}

void Node::PropagateActivation(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroyed_;
  if (now == activeInHierarchy_) {
    // Unchanged here means unchanged below, unless a child was just adopted inactive-silently.
    if (!now) return;
    // Wakes children that want to be active but are not yet, such as a newly adopted one.
    for (std::size_t i = 0; i < children_.size(); ++i) {
      Node* c = children_[i].get();
      if (c->activeSelf_ && !c->activeInHierarchy_) c->PropagateActivation(true);
    }
    return;
  }
  // Set before any callback, so callbacks see the new state and a nested deactivation stops the
  // loops below.
  activeInHierarchy_ = now;
  if (parent_ != nullptr) parent_->ChildActivityChanged(*this);
  // The world walks only active subtrees for its per-frame lists.
  if (world_) world_->MarkTreeDirty(*this);
  if (now) {
    // Index loops: callbacks may add components or children, which then run their own activation.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      // The reference stays valid if a callback adds components, because the vector owns them
      // through pointers.
      Component& c = *components_[i];
      auto& st = c.Lifecycle();
      if (!st.created) {
        st.created = true;
        c.OnCreate();
      }
      // Checked again because OnCreate may have deactivated the node, disabled the component or
      // already caused its OnEnable.
      if (activeInHierarchy_ && c.Enabled() && !st.enabledCalled && !st.destroyed) {
        st.enabledCalled = true;
        c.OnEnable();
      }
    }
    for (std::size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->PropagateActivation(true);
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      auto& st = c.Lifecycle();
      // Pairs each OnDisable with an earlier OnEnable; the flag is cleared first so a nested call
      // cannot repeat it.
      if (st.enabledCalled) {
        st.enabledCalled = false;
        c.OnDisable();
      }
      if (world_) world_->Sequences().StopOwnedBy(&c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActivation(false);
  }
}

Component& Node::AttachComponent(std::unique_ptr<Component> component, std::type_index type) {
  const TypeInfo* info = component->Type();
  if (!info && world_) info = world_->Registry().Find(type);
  component->Bind(this, info);
  Component& ref = *component;
  components_.push_back(std::move(component));
  TreeChanged();
  // On an inactive node both callbacks wait until PropagateActivation first activates it.
  if (activeInHierarchy_) {
    auto& st = ref.Lifecycle();
    st.created = true;
    ref.OnCreate();
    if (activeInHierarchy_ && ref.Enabled() && !st.enabledCalled) {
      st.enabledCalled = true;
      ref.OnEnable();
    }
  }
  return ref;
}

Component* Node::GetComponentByName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->Type() && c->Type()->name == typeName) return c.get();
  return nullptr;
}

void Node::Destroy() {
  if (destroyed_ || sceneRoot_) return;
  // The whole subtree is flagged at once, so visits skip it and it cannot be activated while it
  // waits to be freed.
  MarkDestroyedTree();
  if (world_) world_->ScheduleDestroy(*this);
}

void Node::MarkDestroyedTree() {
  destroyed_ = true;
  for (auto& c : children_) c->MarkDestroyedTree();
}

void Node::SetLocalPosition(Vec2 p) {
  localPosition_ = p;
  MarkTransformDirty();
}
void Node::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkTransformDirty();
}
void Node::SetLocalScale(Vec2 s) {
  localScale_ = s;
  MarkTransformDirty();
}

const Affine2& Node::WorldMatrix() const {
  if (worldDirty_) UpdateWorldMatrix();
  return world_matrix_;
}

void Node::UpdateWorldMatrix() const {
  const Affine2 local = Affine2::FromTRS(localPosition_, localRotation_, localScale_);
  // Asking the parent for its matrix first refreshes any dirty ancestors, up to the root.
  world_matrix_ = parent_ ? parent_->WorldMatrix() * local : local;
  worldDirty_ = false;
}

Vec2 Node::WorldPosition() const {
  const Affine2& m = WorldMatrix();
  return {m.tx, m.ty};
}

// Sums the local angles up the chain rather than reading the matrix, so turns beyond 360 are kept.
float Node::WorldRotation() const {
  float r = localRotation_;
  for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

Vec2 Node::WorldScale() const {
  Vec2 s = localScale_;
  for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
  return s;
}

void Node::SetWorldPosition(Vec2 p) { SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(p) : p); }

void Node::SetWorldRotation(float degrees) { SetLocalRotation(degrees - (parent_ ? parent_->WorldRotation() : 0.0f)); }

// Descends even into nodes already dirty, because each one's version must move for those watching
// it.
void Node::MarkTransformDirty() {
  ++transformVersion_;
  worldDirty_ = true;
  for (auto& c : children_) c->MarkTransformDirty();
}

void Node::RefreshActiveChildren() const {
  if (activeChildrenStale_) {
    IndexActiveChildren();
    return;
  }
  // Mostly quiet: drop the quiet ones, without a look at the parked children outside.
  if (quietIndexed_ <= kScanChildren || quietIndexed_ * 2 <= activeChildren_.size()) return;
  // Runs once more than 8 entries, and more than half, are quiet: with 20 indexed, 10 are
  // tolerated and 11 trigger it. Clearing inParentIndex_ lets a dropped child be noticed if it
  // wakes.
  std::erase_if(activeChildren_, [](Node* c) {
    c->inParentIndex_ = c->activeInHierarchy_;
    return !c->activeInHierarchy_;
  });
  quietIndexed_ = 0;
}

void Node::IndexActiveChildren() const {
  activeChildren_.clear();
  for (const auto& c : children_) {
    c->inParentIndex_ = c->activeInHierarchy_;
    if (c->activeInHierarchy_) activeChildren_.push_back(c.get());
  }
  quietIndexed_ = 0;
  activeChildrenStale_ = false;
}

void Node::IndexNewChild(Node& child) {
  // A stale index is rebuilt from children_ anyway, which already holds the new child.
  if (activeChildrenStale_) return;
  // The last child: its place in the index is the end, active yet or not.
  activeChildren_.push_back(&child);
  child.inParentIndex_ = true;
  if (!child.activeInHierarchy_) ++quietIndexed_;
}

// A child waking outside the index belongs somewhere in the middle, so the index is rebuilt rather
// than appended to; one still inside it keeps its place.
void Node::ChildActivityChanged(const Node& child) {
  if (activeChildrenStale_) return;
  if (!child.activeInHierarchy_)
    ++quietIndexed_;
  else if (!child.inParentIndex_)
    activeChildrenStale_ = true;
}

void Node::TreeChanged() {
  if (world_) world_->MarkTreeDirty(*this);
}

}  // namespace engine
