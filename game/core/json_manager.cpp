/*
 * Converts ingredient records to and from a JSON document whose values are all text, and checks
 * the data file against the built-in table. Writing is a sequence on one object: JsonInit resets
 * the document, JsonInfo appends records to the array, and JsonSave puts that array under the root
 * member and writes the file. Both reading routes, JsonLoad through the resources and
 * ValidateIngredientData through a direct file read, end in ParseRecords and so accept the same
 * record shape. The validating route then also demands the table's count, numbers and names.
 */
#include "game/core/json_manager.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "game/core/ingredient_table.h"

namespace game {

namespace {

constexpr const char* kFolder = "JsonSaveLoad/";

// A 32-bit decimal integer making up the whole text.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // Parsing stops at the first character that does not fit, so "12a" yields 12 but leaves `end`
  // short of `last` and is refused. Leading spaces, a plus sign and values beyond 32 bits are
  // refused too.
  auto [end, error] = std::from_chars(first, last, out);
  return error == std::errc() && end == last && !text.empty();
}

// The member's text (every value of the file is a string).
bool ReadText(const nlohmann::json& element, const char* member, std::string& out, std::string& error) {
  auto it = element.find(member);
  if (it == element.end()) {
    error = std::string("member \"") + member + "\" is missing";
    return false;
  }
  if (!it->is_string()) {
    error = std::string("member \"") + member + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

void JsonManager::JsonInit(const std::string& filePath, const std::string& className) {
  // _resourceRoot must be set before this call: the folder below is created under the root of this
  // moment, while WriteFile joins the root and the path anew each time.
  _filePath = kFolder + filePath;
  // "Ingredient/IngredientData" gives the folder "Ingredient"; a path without a slash gives an
  // empty one, and the file then sits directly in JsonSaveLoad.
  const auto slash = filePath.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : filePath.substr(0, slash);
  const std::filesystem::path folder = _resourceRoot / kFolder / directory;
  std::error_code ec;
  // With an error_code the call reports failure instead of throwing, and a folder that already
  // exists is no error. After a failure the document is still started.
  std::filesystem::create_directories(folder, ec);
  if (ec) engine::Log::Error("cannot create the folder " + folder.string() + ": " + ec.message());
  _className = className;
  _title = nlohmann::ordered_json::object();
  _array = nlohmann::ordered_json::array();
}

void JsonManager::JsonInfo(const STIngredientData& IngredientData) {
  // ordered_json keeps members in insertion order, so the file shows ID, NAME, MONEY; the plain
  // json type would sort them by key.
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["ID"] = std::to_string(IngredientData._id);
  record["NAME"] = IngredientData._name;
  record["MONEY"] = std::to_string(IngredientData._money);
  _array.push_back(std::move(record));
}

std::filesystem::path JsonManager::WriteFile() const { return _resourceRoot / (_filePath + ".json"); }

bool JsonManager::JsonSave() {
  // The array is copied rather than moved, so more records can be added and saved again; the next
  // save replaces this member with the longer array.
  _title[_className] = _array;
  const std::filesystem::path file = WriteFile();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << _title.dump(2) << "\n";
  // Closing flushes the buffered text, so the test below also catches a write that fails only at
  // that point, as well as a file that never opened.
  out.close();
  if (!out) {
    engine::Log::Error("cannot write " + file.string());
    return false;
  }
  return true;
}

bool JsonManager::ParseRecords(const nlohmann::json& document, const std::string& className,
                               std::vector<STIngredientData>& out, std::string& error) {
  if (!document.is_object()) {
    error = "the root is not a JSON object";
    return false;
  }
  auto member = document.find(className);
  if (member == document.end()) {
    error = "the root has no member \"" + className + "\"";
    return false;
  }
  if (!member->is_array()) {
    error = "member \"" + className + "\" is not an array";
    return false;
  }
  // Records gather in a local list and reach `out` only after the last one has passed, so a fault
  // in a late record cannot leave half a catalogue behind.
  std::vector<STIngredientData> records;
  records.reserve(member->size());
  for (std::size_t i = 0; i < member->size(); ++i) {
    const nlohmann::json& element = (*member)[i];
    const std::string where = "record " + std::to_string(i) + ": ";
    if (!element.is_object()) {
      error = where + "not a JSON object";
      return false;
    }
    std::string id, name, money;
    if (!ReadText(element, "ID", id, error) || !ReadText(element, "NAME", name, error) ||
        !ReadText(element, "MONEY", money, error)) {
      // ReadText names only the member, so the position is put in front, as in: record 3: member
      // "ID" is missing.
      error = where + error;
      return false;
    }
    STIngredientData record;
    record._name = name;
    if (!ParseInt32(id, record._id)) {
      error = where + "\"ID\" is not a 32-bit decimal integer: \"" + id + "\"";
      return false;
    }
    if (!ParseInt32(money, record._money)) {
      error = where + "\"MONEY\" is not a 32-bit decimal integer: \"" + money + "\"";
      return false;
    }
    // The bound itself is allowed: "1000000" passes, while "1000001" and "-1" parse as integers
    // and are refused here.
    if (record._money < 0 || record._money > kMaxIngredientPrice) {
      error = where + "\"MONEY\" is " + money + ", outside the price range 0 to " + std::to_string(kMaxIngredientPrice);
      return false;
    }
    records.push_back(std::move(record));
  }
  out.insert(out.end(), records.begin(), records.end());
  return true;
}

void JsonManager::JsonLoad(std::vector<STIngredientData>& IngredientData, const std::string& filePath,
                           const std::string& className) {
  const std::string path = kFolder + filePath;
  engine::Resources* resources = GetWorld().GetServices().resources;
  if (!resources) {
    engine::Log::Error("cannot read " + path + ": no resources");
    return;
  }
  std::string error;
  const nlohmann::json* document = resources->LoadJson(path, &error);
  if (!document) {
    engine::Log::Error("cannot read " + path + ": " + (error.empty() ? "missing" : error));
    return;
  }
  if (!ParseRecords(*document, className, IngredientData, error))
    engine::Log::Error("cannot read " + path + ": " + error);
}

const std::vector<STIngredientData>& IngredientCatalogueTable() {
  // Built on the first call and kept, so later calls return the same list and do not copy the
  // names again.
  static const std::vector<STIngredientData> table = [] {
    std::vector<STIngredientData> records;
    records.reserve(std::size(kIngredients));
    for (const IngredientRow& row : kIngredients)
      records.push_back({static_cast<std::int32_t>(row.number), std::string(row.name), row.money});
    return records;
  }();
  return table;
}

bool ValidateIngredientData(engine::Resources& resources, std::string& error) {
  const std::string path = std::string(kFolder) + kIngredientDataPath;
  const auto file = resources.Resolve(path, engine::ResourceKind::Template);
  if (!file) {
    error = "ingredient data file " + path + ".json is missing from the game's resources";
    return false;
  }
  const std::string shown = file->string();
  std::ifstream in(*file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed and the text empty; it is reported
  // here rather than as invalid JSON.
  if (!in.good() && !in.eof()) {
    error = "ingredient data file " + shown + ": cannot be read";
    return false;
  }
  return ValidateIngredientText(text, shown, error);
}

bool ValidateIngredientText(const std::string& text, const std::string& shown, std::string& error) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number too large for a double (out_of_range 406).
    error = "ingredient data file " + shown + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  std::string reason;
  std::vector<STIngredientData> records;
  if (!JsonManager::ParseRecords(document, kIngredientDataClass, records, reason)) {
    error = "ingredient data file " + shown + ": " + reason;
    return false;
  }
  // The count is settled first because the loop below indexes the built-in table by record
  // position.
  if (records.size() != static_cast<std::size_t>(DataCollection::kIngredientCount)) {
    error = "ingredient data file " + shown + ": " + std::to_string(records.size()) + " records, expected " +
            std::to_string(DataCollection::kIngredientCount);
    return false;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The ID must equal the position, which rules out gaps, duplicates and swaps: IDs 0, 2, 1 fail
    // at record 1, which has ID 2.
    if (records[i]._id != static_cast<std::int32_t>(i)) {
      error = "ingredient data file " + shown + ": record " + std::to_string(i) + " has ID " +
              std::to_string(records[i]._id) + ", expected " + std::to_string(i);
      return false;
    }
    // Names must match the table exactly. Prices are not compared, so the file may change them
    // within the range ParseRecords allows.
    if (records[i]._name != IngredientCatalogueTable()[i]._name) {
      error = "ingredient data file " + shown + ": record " + std::to_string(i) + " is named \"" + records[i]._name +
              "\", expected \"" + IngredientCatalogueTable()[i]._name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace game
