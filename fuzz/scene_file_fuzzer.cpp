// The scene-file loader on the shipped scenes, changed the way a careless edit changes them:
// the input is a program of mutations (a value replaced by an awkward one, a key or an element
// removed, a node duplicated or moved, a number scaled) and of the changes a generated or
// hostile file makes (an element wrapped in nodes hundreds deep, repeated thousands of times, a
// text grown to tens of kilobytes). A few bytes of program make a scene of any depth and size,
// so libFuzzer's short inputs reach them. The changed scene either loads and runs a few frames
// with drawing, or is refused with a message naming the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/scene/world.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Shipped {
  std::string name;
  Json document;
};
std::vector<Shipped> scenes;
std::unique_ptr<engine::Engine> game;

// Values that have broken loaders before: extremes, wrong kinds, empty things.
const Json& Awkward(std::uint8_t pick) {
  static const std::vector<Json> values = {
      0,
      -1,
      1,
      2,
      255,
      1000000000,
      -1000000000,
      2147483647,
      2147483648.0,
      -2147483649.0,
      1.7e308,
      -1.7e308,
      1e-45,
      0.5,
      -0.0,
      4294967295u,
      18446744073709551615u,
      "",
      "x",
      "Images/nowhere",
      "#FFFFFF",
      "#00000000",
      "Prefabs/nowhere",
      true,
      false,
      nullptr,
      Json::array(),
      Json::object(),
      Json::array({0, 0}),
      Json::array({1e300, -1e300}),
      Json::array({1, 2, 3, 4}),
      Json::object({{"x", 1e39}}),
      Json::object({{"target", ""}, {"call", "Nope.Nope"}}),
      Json::array({Json::object({{"call", "GameManager.Quit"}})}),
  };
  return values[pick % values.size()];
}

// Every object and every array in the document, parents before their members (without
// recursion: the document may be thousands deep).
void Collect(Json& root, std::vector<Json*>& objects, std::vector<Json*>& arrays) {
  std::vector<Json*> pending{&root};
  while (!pending.empty()) {
    Json& j = *pending.back();
    pending.pop_back();
    if (j.is_object()) objects.push_back(&j);
    if (j.is_array()) arrays.push_back(&j);
    if (!j.is_structured()) continue;
    const std::size_t first = pending.size();
    for (Json& value : j) pending.push_back(&value);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  }
}

// How many values `j` holds, itself included.
std::size_t Values(Json& j) {
  std::vector<Json*> objects, arrays;
  Collect(j, objects, arrays);
  std::size_t count = 1;
  for (const Json* container : objects) count += container->size();
  for (const Json* container : arrays) count += container->size();
  return count;
}

class Program {
 public:
  Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Index(std::size_t count) {
    const std::size_t v = static_cast<std::size_t>(Byte()) << 8 | Byte();
    return count == 0 ? 0 : v % count;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// How much the growing operations may add to one document in all: past the loader's limits
// (512 levels, a 64 KB text is nothing to it), yet within what this program's own recursive
// walks and copies of the document take.
constexpr std::size_t kMostAddedDepth = 2048;
constexpr std::size_t kMostAddedElements = 4000;
constexpr std::size_t kMostAddedText = 1 << 17;

struct Growth {
  std::size_t depth = 0;
  std::size_t elements = 0;
  std::size_t text = 0;
};

// The growing operations: depth, width and length.
void Grow(std::uint8_t op, Json& array, std::size_t i, Program& p, Growth& grown) {
  if (op == 6) {
    // Wraps the element in a chain of nodes, each the only child of the one above.
    const std::size_t levels = std::min<std::size_t>(p.Index(1024) + 1, kMostAddedDepth - grown.depth);
    grown.depth += levels;
    Json chain = std::move(array[i]);
    for (std::size_t level = 0; level < levels; ++level)
      chain = Json{{"name", "Deep"}, {"children", Json::array({std::move(chain)})}};
    array[i] = std::move(chain);
  } else if (op == 7) {
    const std::size_t each = Values(array[i]);
    const std::size_t copies = std::min<std::size_t>(p.Index(4096) + 1, (kMostAddedElements - grown.elements) / each);
    grown.elements += copies * each;
    const Json copy = array[i];
    for (std::size_t n = 0; n < copies; ++n) array.push_back(copy);
  } else {
    const std::size_t length = std::min<std::size_t>((p.Index(65536) + 1) * 2, kMostAddedText - grown.text);
    grown.text += length;
    array[i] = std::string(length, static_cast<char>('!' + p.Byte() % 94));
  }
}

// An object or an array of the document (`wantArray` says which), reached by a walk down from
// the root: at each level the program stops or goes into one of the members that hold more. A
// walk costs the width of the levels it passes, where listing every container of the document
// at each step cost its whole size, and most of the time went there.
Json* Pick(Json& root, Program& p, bool wantArray) {
  const auto wanted = [wantArray](const Json& j) { return wantArray ? j.is_array() : j.is_object(); };
  Json* found = wanted(root) ? &root : nullptr;
  Json* at = &root;
  std::vector<Json*> below;
  for (int level = 0; level < 256; ++level) {
    below.clear();
    for (Json& member : *at)
      if (member.is_structured()) below.push_back(&member);
    if (below.empty() || (found != nullptr && p.Byte() % 3 == 0)) break;
    at = below[p.Index(below.size())];
    if (wanted(*at)) found = at;
  }
  return found;
}

void Mutate(Json& document, Program& p, Growth& grown) {
  const std::uint8_t op = p.Byte() % 9;
  if (op >= 6) {
    Json* array = Pick(document, p, true);
    if (array != nullptr && !array->empty()) Grow(op, *array, p.Index(array->size()), p, grown);
    return;
  }
  if (op <= 2) {
    Json* picked = Pick(document, p, false);
    if (picked == nullptr || picked->empty()) return;
    Json& object = *picked;
    auto it = object.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(p.Index(object.size())));
    if (op == 0) *it = Awkward(p.Byte());
    if (op == 1) object.erase(it.key());
    if (op == 2 && it->is_number()) {
      const double factor[] = {-1.0, 0.0, 1000.0, 1e30, 1e-30, 65536.0};
      *it = it->get<double>() * factor[p.Byte() % 6];
    }
    return;
  }
  Json* picked = Pick(document, p, true);
  if (picked == nullptr || picked->empty()) return;
  Json& array = *picked;
  const std::size_t i = p.Index(array.size());
  if (op == 3) array.erase(i);
  if (op == 4) array.push_back(array[i]);
  if (op == 5) {
    // Moves the element into another array of the document (a node under another parent, a
    // component onto another node's list). Arrays inside the moved element went with it: the
    // target is picked among those left (the array it came from is still one of them).
    Json moved = std::move(array[i]);
    array.erase(i);
    if (Json* target = Pick(document, p, true)) target->push_back(std::move(moved));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  game = fuzz_support::HeadlessGame(fuzz_support::Scratch() / "data");
  for (const char* name : {"TitleScene", "StageMapScene", "GameScene", "Demo"}) {
    const fs::path file = game->AssetsFolder() / "Scenes" / (std::string(name) + ".json");
    scenes.push_back({name, Json::parse(fuzz_support::ReadFile(file))});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Program program(data, size);
  const Shipped& shipped = scenes[program.Byte() % scenes.size()];
  Json document = shipped.document;
  Growth grown;
  for (int steps = 0; steps < 24 && program.More(); ++steps) Mutate(document, program, grown);

  engine::World& world = game->GetWorld();
  std::string error;
  const std::string file = "fuzz/" + shipped.name + ".json";
  if (!world.LoadSceneFromJson(shipped.name, document, file, &error)) {
    if (error.find(file) == std::string::npos) fuzz_support::Fail("a refusal names no file: " + error);
  } else {
    for (int frame = 0; frame < 4; ++frame) (void)game->Frame();
  }
  // Back to the shipped title for the next input, as a run starts (the managers that survive
  // scene loads carry over, as they do in a run).
  if (!world.LoadSceneNow("TitleScene", &error)) fuzz_support::Fail("the title does not load: " + error);
  return 0;
}
