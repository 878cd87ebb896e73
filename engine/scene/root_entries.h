#pragma once
// Per-root caches that are rebuilt whenever the roots change keep what each root had last time.
// Roots mostly keep their order, so the search for a root's old entry starts just past the last
// one found. Cost: one comparison per entry passed over, usually none.
#include <cstddef>
#include <vector>

namespace engine {

class Node;

// The entry of `before` (each with a NodeRef `root`) that belongs to `root`, or nullptr;
// `searchFrom` moves on past a found entry.
template <class Entry>
[[nodiscard]] Entry* FindRootEntry(std::vector<Entry>& before, const Node* root, std::size_t& searchFrom) {
  for (std::size_t k = 0; k < before.size(); ++k) {
    Entry& candidate = before[(searchFrom + k) % before.size()];
    if (candidate.root.Get() == root) {
      searchFrom = (searchFrom + k + 1) % before.size();
      return &candidate;
    }
  }
  return nullptr;
}

}  // namespace engine
