#pragma once
// Lists kept per root object and made by walking that root's subtree (the world's per-frame
// lists, the drawing's parts), and the flat lists they make laid end to end. After a tree
// change only the roots whose subtree version moved are walked again, their entries are refilled
// in place, and only their stretches of the flat lists are rewritten, so a steady run allocates
// nothing and a change costs the changed subtree, not the whole tree.
// Cost: a look at each root's version; a walk of each root that changed; per flat list, a step
// over the roots and a move of the items after each changed stretch.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

// One root's items for one flat list (each flat list needs a stretch of its own).
template <class T>
struct Stretch {
  std::vector<T> items;
  // How many items this root has in the flat list: the size of `items` when last laid out.
  std::uint32_t laid = 0;
};

// What a refresh of the entries asks of the flat lists made from them (see LayOut).
struct PerRootRefresh {
  // Lay the flat lists out anew: every entry was refilled, or the roots came, went or moved.
  bool whole = true;
  // Otherwise the entries refilled all lie from `refilledBegin` up to `refilledEnd`.
  std::size_t refilledBegin = 0;
  std::size_t refilledEnd = 0;
};

// Entry has `NodeRef root`, `std::uint64_t version`, `bool refilled` and `Clear()` (empties its
// lists, keeping their storage). `entries` ends up in the order of `roots`; `spare` is storage
// that lives between two refreshes. Every entry is filled again when `all` is set. Entries
// whose root kept its version go through `keep(entry)`; the others through `fill(root, entry)`
// after a Clear(), and are marked `refilled`.
template <class Entry, class Keep, class Fill>
PerRootRefresh RefreshPerRoot(std::vector<Entry>& entries, std::vector<Entry>& spare, const std::vector<Node*>& roots,
                              bool all, Keep&& keep, Fill&& fill) {
  PerRootRefresh done;
  const auto refresh = [&](Node& root, Entry& entry, bool known) {
    entry.refilled = all || !known || entry.version != root.SubtreeVersion();
    if (!entry.refilled) {
      keep(entry);
      return;
    }
    entry.Clear();
    entry.version = root.SubtreeVersion();
    fill(root, entry);
  };
  bool sameRoots = entries.size() == roots.size();
  for (std::size_t i = 0; sameRoots && i < roots.size(); ++i) sameRoots = entries[i].root.Get() == roots[i];
  if (sameRoots) {
    done.refilledBegin = roots.size();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      refresh(*roots[i], entries[i], true);
      if (!entries[i].refilled) continue;
      done.refilledBegin = std::min(done.refilledBegin, i);
      done.refilledEnd = i + 1;
    }
    done.whole = all;
    return done;
  }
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
    refresh(*root, entries.back(), found != nullptr);
  }
  done.refilledEnd = entries.size();
  return done;
}

// For LayOut: the flat list holds the items themselves.
struct AsIs {};

// Keeps `flat` equal to every entry's `stretch` laid end to end, in entry order: laid out
// anew, or with only the stretches of refilled entries put in place of what they had there,
// as `refresh` asks. `place(item, entryIndex)` makes what the flat list holds for an item
// (AsIs: the item).
template <class Entry, class T, class U, class Place = AsIs>
void LayOut(std::vector<T>& flat, std::vector<Entry>& entries, Stretch<U> Entry::*stretch, PerRootRefresh refresh,
            Place place = {}) {
  const auto put = [&](Stretch<U>& from, std::size_t at, std::size_t k) {
    const std::size_t had = from.laid, now = from.items.size();
    const auto end = flat.begin() + static_cast<std::ptrdiff_t>(at + had);
    if (now > had)
      flat.insert(end, now - had, T{});
    else if (now < had)
      flat.erase(end - static_cast<std::ptrdiff_t>(had - now), end);
    if constexpr (std::is_same_v<Place, AsIs>)
      std::copy(from.items.begin(), from.items.end(), flat.begin() + static_cast<std::ptrdiff_t>(at));
    else
      for (std::size_t i = 0; i < now; ++i) flat[at + i] = place(from.items[i], k);
    from.laid = static_cast<std::uint32_t>(now);
  };
  if (refresh.whole) {
    flat.clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
      Stretch<U>& s = entries[k].*stretch;
      s.laid = 0;
      put(s, flat.size(), k);
    }
    return;
  }
  if (refresh.refilledEnd <= entries.size() - refresh.refilledBegin) {
    // Nearer the front: count places from the start.
    std::size_t at = 0;
    for (std::size_t k = 0; k < refresh.refilledEnd; ++k) {
      Stretch<U>& s = entries[k].*stretch;
      if (entries[k].refilled) put(s, at, k);
      at += s.laid;
    }
    return;
  }
  // Nearer the back: count places from the end, which a change before them does not move.
  std::size_t fromEnd = 0;
  for (std::size_t k = entries.size(); k-- > refresh.refilledBegin;) {
    Stretch<U>& s = entries[k].*stretch;
    if (entries[k].refilled) put(s, flat.size() - fromEnd - s.laid, k);
    fromEnd += s.laid;
  }
}

}  // namespace engine
