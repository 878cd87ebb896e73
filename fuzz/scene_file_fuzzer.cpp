// The scene-file loader on the shipped scenes, changed the way a careless edit changes them:
// the input is a short program of mutations (a value replaced by an awkward one, a key or an
// element removed, a node duplicated or moved, a number scaled). The changed scene either
// loads and runs a few frames with drawing, or is refused with a message naming the file.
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

// Every object and every array in the document, depth first.
void Collect(Json& j, std::vector<Json*>& objects, std::vector<Json*>& arrays) {
  if (j.is_object()) {
    objects.push_back(&j);
    for (auto& [key, value] : j.items()) Collect(value, objects, arrays);
  } else if (j.is_array()) {
    arrays.push_back(&j);
    for (Json& value : j) Collect(value, objects, arrays);
  }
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

void Mutate(Json& document, Program& p) {
  std::vector<Json*> objects, arrays;
  Collect(document, objects, arrays);
  const std::uint8_t op = p.Byte() % 6;
  if (op <= 2 && !objects.empty()) {
    Json& object = *objects[p.Index(objects.size())];
    if (object.empty()) return;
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
  if (arrays.empty()) return;
  Json& array = *arrays[p.Index(arrays.size())];
  if (array.empty()) return;
  const std::size_t i = p.Index(array.size());
  if (op == 3) array.erase(i);
  if (op == 4) array.push_back(array[i]);
  if (op == 5) {
    // Moves the element into another array of the document (a node under another parent, a
    // component onto another node's list).
    Json moved = array[i];
    array.erase(i);
    // Arrays inside the moved element went with it: pick the target among those left (the
    // array it came from is still one of them).
    std::vector<Json*> left, leftArrays;
    Collect(document, left, leftArrays);
    leftArrays[p.Index(leftArrays.size())]->push_back(std::move(moved));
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
  for (int steps = 0; steps < 12 && program.More(); ++steps) Mutate(document, program);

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
