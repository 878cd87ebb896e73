#pragma once
// A scene object: a name, ordered children, an active flag, a 2D transform, a layer, a tag and
// its components. Nodes are owned by their parent (or by their scene when they are roots) and
// are only freed at the frame's tree-change point, so a pointer taken this frame stays valid
// until then. Cost: transform queries are cached and recomputed only after a change above them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"

namespace engine {

class Component;
template <class T>
// Defined in component.h, which may come first; node.h's templates need the name on their own.
constexpr std::uint8_t CallbackMaskOf();  // NOLINT(readability-redundant-declaration)
template <class T>
T* ComponentCast(Component* component);  // NOLINT(readability-redundant-declaration)
class World;

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity --------------------------------------------------------------------------
  std::string name;
  std::string tag;
  int layer = 0;

  [[nodiscard]] World* GetWorld() const { return world_; }
  // Name of the scene this node belongs to ("" while detached).
  [[nodiscard]] const std::string& SceneName() const;

  // --- hierarchy -------------------------------------------------------------------------
  [[nodiscard]] Node* Parent() const { return parent_ && !parent_->sceneRoot_ ? parent_ : nullptr; }
  [[nodiscard]] std::size_t ChildCount() const { return children_.size(); }
  // Child by position; nullptr when out of range.
  [[nodiscard]] Node* Child(std::size_t index) const;
  // First direct child with that name; nullptr when none.
  [[nodiscard]] Node* FindChild(std::string_view childName) const;
  // Descendant by a "/"-separated path of child names ("Panel/Button/Text").
  [[nodiscard]] Node* FindPath(std::string_view path) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  [[nodiscard]] std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // Moves this node under `newParent` (nullptr: a root of its scene), as its last child.
  // With keepWorld the world position, rotation and scale are kept; otherwise the local ones.
  void SetParent(Node* newParent, bool keepWorld = true);
  // "Root/Child/Grandchild" from the scene root.
  [[nodiscard]] std::string Path() const;

  // --- activity --------------------------------------------------------------------------
  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Calls `visit(Node&)` for each child active in the hierarchy and not destroyed, in order,
  // without touching the parked ones (a holder of thousands of hidden stacks costs its few live
  // children). Visits must not change this node's children. Cost: a pass over the children
  // after their activity or the children themselves changed, then one over the live ones.
  template <class Visit>
  void ForEachActiveChild(Visit&& visit) const {
    if (children_.size() <= kScanChildren) {
      for (const auto& c : children_)
        if (c->activeInHierarchy_ && !c->destroyed_) visit(*c);
      return;
    }
    RefreshActiveChildren();
    for (Node* c : activeChildren_)
      if (c->activeInHierarchy_ && !c->destroyed_) visit(*c);
  }
  // Runs creation/enable or disable callbacks at once for every component that changes state.
  void SetActive(bool active);

  // --- transform (rotation in degrees, counter-clockwise) --------------------------------
  [[nodiscard]] Vec2 LocalPosition() const { return localPosition_; }
  [[nodiscard]] float LocalRotation() const { return localRotation_; }
  [[nodiscard]] Vec2 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec2 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec2 s);
  [[nodiscard]] Vec2 WorldPosition() const;
  [[nodiscard]] float WorldRotation() const;
  [[nodiscard]] Vec2 WorldScale() const;  // lossy under rotated non-uniform parents
  void SetWorldPosition(Vec2 p);
  void SetWorldRotation(float degrees);
  [[nodiscard]] const Affine2& WorldMatrix() const;
  // Changes whenever anything in this node's subtree changed its activity, children or
  // components: lets the world and drawing rebuild their lists for that subtree alone.
  [[nodiscard]] std::uint64_t SubtreeVersion() const { return subtreeVersion_; }
  void SetSubtreeVersion(std::uint64_t version) { subtreeVersion_ = version; }
  // Bumped on every transform change of this node or a parent: lets physics and drawing notice.
  [[nodiscard]] std::uint64_t TransformVersion() const { return transformVersion_; }
  [[nodiscard]] NodeRef Ref() { return NodeRef(this, token_); }

  // --- components ------------------------------------------------------------------------
  // The first component that is a T (as dynamic_cast decides). Cost: a table probe per component.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Adds a component of a registered type (so it can be copied and saved like a loaded one).
  template <class T>
  T& AddComponent() {
    auto owned = std::make_unique<T>();
    owned->SetCallbacks(CallbackMaskOf<T>());
    T& ref = *owned;
    AttachComponent(std::move(owned), typeid(T));
    return ref;
  }
  // Attaches an already created component; runs its creation and enable now if this node is active.
  Component& AttachComponent(std::unique_ptr<Component> component, std::type_index type);
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Component whose registered type name is `typeName`.
  [[nodiscard]] Component* GetComponentByName(std::string_view typeName) const;

  // --- lifetime --------------------------------------------------------------------------
  // Marks the node for destruction at the frame's tree-change point.
  void Destroy();
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  // --- engine internals ------------------------------------------------------------------
  // Adds a child built elsewhere (loader, instantiation) without running lifecycle callbacks.
  Node& AdoptChild(std::unique_ptr<Node> child);
  std::unique_ptr<Node> DetachChild(Node& child);
  void BindWorld(World* world, const std::string* sceneName);
  void PropagateActivation(bool parentActive);
  void SetActiveSelfSilently(bool active) { activeSelf_ = active; }
  // The hidden holder of a scene's root objects; never returned by Parent().
  void MakeSceneRoot(const std::string* sceneName);
  [[nodiscard]] bool IsSceneRoot() const { return sceneRoot_; }
  [[nodiscard]] Node* RawParent() const { return parent_; }
  [[nodiscard]] const std::shared_ptr<NodeLifeToken>& LifeToken() const { return token_; }
  void MarkDestroyedTree();

 private:
  void MarkTransformDirty();
  void UpdateWorldMatrix() const;
  void TreeChanged();
  void RefreshActiveChildren() const;
  void IndexActiveChildren() const;
  // Keeps this node's index of active children in step: a child added at the end goes to its
  // end, one that goes quiet stays until many have, one that comes alive outside it makes the
  // index stale.
  void IndexNewChild(Node& child);
  void ChildActivityChanged(const Node& child);

  // Up to this many children are scanned directly; more get an index of the active ones.
  static constexpr std::size_t kScanChildren = 8;

  World* world_ = nullptr;
  const std::string* sceneName_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Every child active in the hierarchy, in child order, and maybe some that went quiet since
  // they were indexed (visits skip those); stale after a child left or moved, or came alive
  // while outside it.
  mutable std::vector<Node*> activeChildren_;
  mutable std::size_t quietIndexed_ = 0;  // about how many indexed children are not active
  mutable bool activeChildrenStale_ = true;
  mutable bool inParentIndex_ = false;  // in the parent's index (while that is not stale)

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool sceneRoot_ = false;
  std::shared_ptr<NodeLifeToken> token_ = std::make_shared<NodeLifeToken>();

  Vec2 localPosition_{};
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  mutable Affine2 world_matrix_{};
  mutable bool worldDirty_ = true;
  mutable std::uint64_t transformVersion_ = 1;
  std::uint64_t subtreeVersion_ = 0;
};

}  // namespace engine
