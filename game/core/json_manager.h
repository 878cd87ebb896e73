#pragma once
// Writes and reads the ingredient data file: one root member named after the record class,
// holding an array of {"ID", "NAME", "MONEY"} objects whose values are all strings.
// Writing goes to <_resourceRoot>/JsonSaveLoad/<path>.json (an authoring step: the
// catalogue tool and tests use it, the running game never does); reading goes through the
// game's resources at "JsonSaveLoad/<path>".
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/data_collection.h"
#include "game/core/singleton.h"

namespace engine {
class Resources;
}

namespace game {

class JsonManager : public Singleton<JsonManager> {
 public:
  static constexpr std::string_view kTypeName = "JsonManager";

  std::string _filePath;
  std::string _className;
  nlohmann::ordered_json _title = nlohmann::ordered_json::object();
  nlohmann::ordered_json _array = nlohmann::ordered_json::array();

  // The folder written to as "Assets/Resources/" (the source tree's for the catalogue tool, a
  // temporary one in tests); relative to the current folder by default.
  std::filesystem::path _resourceRoot = "Assets/Resources";

  // Starts a new document for `filePath` (relative to "JsonSaveLoad/") whose root member is
  // `className`, and makes sure the file's folder exists. Drops any earlier document.
  void JsonInit(const std::string& filePath, const std::string& className);
  // Appends one record to the document.
  void JsonInfo(const STIngredientData& IngredientData);
  // Writes the document to its file, replacing what was there. False when the file cannot be
  // written (logged).
  bool JsonSave();
  // Appends the records of the document at "JsonSaveLoad/<filePath>" to `IngredientData`
  // (never clears it). A missing or malformed document is logged and leaves the list as it was.
  void JsonLoad(std::vector<STIngredientData>& IngredientData, const std::string& filePath,
                const std::string& className);

  // The same reading, for callers without a World: parses `document` and appends its records.
  // A "MONEY" outside 0..kMaxIngredientPrice is refused like a malformed one.
  // False (with the reason in `error`) when the document does not have the expected shape; the
  // list is then left as it was.
  [[nodiscard]] static bool ParseRecords(const nlohmann::json& document, const std::string& className,
                                         std::vector<STIngredientData>& out, std::string& error);
  // The file JsonSave writes to.
  [[nodiscard]] std::filesystem::path WriteFile() const;
};

// The dearest price an ingredient may have. Sales add up prices of a whole stage and a
// settlement multiplies them, so a sane bound keeps every sum far from the int range.
inline constexpr std::int32_t kMaxIngredientPrice = 1'000'000;

// The ingredient data file's resource path and root member.
inline constexpr const char* kIngredientDataPath = "Ingredient/IngredientData";
inline constexpr const char* kIngredientDataClass = "IngredientData";

// The fourteen catalogue records, in catalogue order (what the generator writes), from the
// ingredient table.
[[nodiscard]] const std::vector<STIngredientData>& IngredientCatalogueTable();

// Checks the shipped ingredient data file before the game touches anything else: present,
// valid JSON, the expected shape, all fourteen ingredients in number order. False with a
// message naming the file and the fault in `error`. The program exits non-zero on false.
[[nodiscard]] bool ValidateIngredientData(engine::Resources& resources, std::string& error);
// The same checks on the file's text; `shown` is the file name the message gives.
[[nodiscard]] bool ValidateIngredientText(const std::string& text, const std::string& shown, std::string& error);

}  // namespace game
