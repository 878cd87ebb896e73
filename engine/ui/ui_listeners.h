#pragma once
// The listeners code adds to a button or scroll bar at run time, each with an id that removes it
// again, and the one way a press or a change reaches them after the scene file's calls.
// Cost: a copy of both lists per notification, which happens on presses, not per frame.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/persistent_call.h"

namespace engine {

template <class... Args>
class UiListeners {
 public:
  using Id = std::uint32_t;

  Id Add(std::function<void(Args...)> listener) {
    const Id id = nextId_++;
    list_.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(Id id) {
    std::erase_if(list_, [id](const auto& l) { return l.first == id; });
  }
  void Clear() { list_.clear(); }

  // Runs `calls` on behalf of `owner` (given `value` when it is not null), then every listener
  // with `args`. Both lists are copied first, because a call may change them, destroy the owner
  // or free it outright (a scene loaded at once); once the owner's node is gone the rest are
  // skipped. Touches nothing of this object after the copy.
  void Fire(Component& owner, const std::vector<PersistentCall>& calls, const nlohmann::json& value,
            Args... args) const {
    // A copy on purpose: `calls` belongs to the owner, which a call may destroy.
    const auto callsNow = calls;  // NOLINT(performance-unnecessary-copy-initialization)
    const auto listeners = list_;
    const NodeRef self = owner.GetNode().Ref();
    for (const PersistentCall& call : callsNow) {
      if (self.Get() == nullptr) return;
      Invoke(owner, call, value);
    }
    for (const auto& [id, listener] : listeners) {
      if (self.Get() == nullptr) return;
      if (listener) listener(args...);
    }
  }

 private:
  std::vector<std::pair<Id, std::function<void(Args...)>>> list_;
  Id nextId_ = 1;
};

}  // namespace engine
