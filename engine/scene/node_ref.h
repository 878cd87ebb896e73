#pragma once
// A weak reference to a node: Get() is nullptr once the node has been freed (for example by a
// scene change), so a component that survives scene loads can tell a stale cache from a live one.
#include <memory>

namespace engine {

class Node;

struct NodeLifeToken {};

class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(Node* node, std::weak_ptr<NodeLifeToken> token) : node_(node), token_(std::move(token)) {}
  [[nodiscard]] Node* Get() const { return token_.expired() ? nullptr : node_; }
  explicit operator bool() const { return Get() != nullptr; }
  Node* operator->() const { return Get(); }

 private:
  Node* node_ = nullptr;
  std::weak_ptr<NodeLifeToken> token_;
};

// The same for a component on a node (components live as long as their node).
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component, std::weak_ptr<NodeLifeToken> token) : component_(component), token_(std::move(token)) {}
  [[nodiscard]] T* Get() const { return token_.expired() ? nullptr : component_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  T* component_ = nullptr;
  std::weak_ptr<NodeLifeToken> token_;
};

}  // namespace engine
