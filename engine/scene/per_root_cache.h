#pragma once
// Lists kept per root object and made by walking that root's subtree (the world's per-frame
// lists, the drawing's parts). After a tree change only the roots whose subtree version moved
// are walked again, and their entries are refilled in place, so a steady run allocates nothing.
// Cost: a look at each root's version; a walk of each root that changed.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

// Entry has `NodeRef root`, `std::uint64_t version` and `Clear()` (empties its lists, keeping
// their storage). `entries` ends up in the order of `roots`; `spare` is storage that lives
// between two refreshes. Every entry is filled again when `all` is set. Entries whose root
// kept its version go through `keep(entry)`; the others through `fill(root, entry)` after a
// Clear().
template <class Entry, class Keep, class Fill>
void RefreshPerRoot(std::vector<Entry>& entries, std::vector<Entry>& spare, const std::vector<Node*>& roots, bool all,
                    Keep&& keep, Fill&& fill) {
  spare.clear();
  std::swap(entries, spare);  // spare: the entries as they were
  entries.reserve(roots.size());
  std::size_t searchFrom = 0;  // roots mostly keep their order: look where the last one was
  for (Node* root : roots) {
    Entry* found = nullptr;
    for (std::size_t k = 0; k < spare.size(); ++k) {
      Entry& candidate = spare[(searchFrom + k) % spare.size()];
      if (candidate.root.Get() == root) {
        found = &candidate;
        searchFrom = (searchFrom + k + 1) % spare.size();
        break;
      }
    }
    if (found != nullptr) {
      entries.push_back(std::move(*found));
      found->root = {};  // taken
    } else {
      entries.emplace_back();
      entries.back().root = root->Ref();
    }
    Entry& entry = entries.back();
    if (!all && found != nullptr && entry.version == root->SubtreeVersion()) {
      keep(entry);
      continue;
    }
    entry.Clear();
    entry.version = root->SubtreeVersion();
    fill(*root, entry);
  }
}

}  // namespace engine
