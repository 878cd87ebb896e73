// The ingredient data file: what the generator writes, the shipped file being exactly that, the
// data folder made when missing, lenient loads and validation that names the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "game/core/json_manager.h"
#include "game/flow/game_manager.h"
#include "tests/game/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using core_test::CoreTest;
using core_test::Json;
using core_test::ReadFile;
using core_test::WriteFile;

using IngredientDataFileTest = CoreTest;

// The saved file is checked three ways: parsed for its shape, as raw text for its layout, and
// loaded back for its values.
TEST_F(IngredientDataFileTest, GeneratorOutputReadsBackAsTheCatalogueWithEveryValueAString) {
  world->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world);
  // The root has to be set before the save, because the checks below read the file from under
  // ResourceDir().
  json._resourceRoot = ResourceDir();
  ASSERT_TRUE(Gm().IngredientDataSave());

  const fs::path file = ResourceDir() / "JsonSaveLoad/Ingredient/IngredientData.json";
  const Json written = Json::parse(ReadFile(file));
  ASSERT_EQ(written.size(), 1u);
  const Json& records = written.at("IngredientData");
  ASSERT_EQ(records.size(), 14u);
  for (const Json& r : records) {
    EXPECT_EQ(r.size(), 3u);
    // Even ID and MONEY must be text, since a load turns down a record that holds a bare number.
    for (const char* member : {"ID", "NAME", "MONEY"}) EXPECT_TRUE(r.at(member).is_string()) << r.dump();
  }
  // Searching the raw text pins the member order together with the spacing and line breaks, which
  // parsing would discard.
  EXPECT_NE(ReadFile(file).find(R"("ID": "2",
      "NAME": "Patty",
      "MONEY": "150")"),
            std::string::npos)
      << "members in the order ID, NAME, MONEY";

  Gm().IngredientDataLoad();
  // Equality covers count and order as well as values, so a stray or doubled record fails too.
  EXPECT_EQ(Gm()._listIngredient, game::IngredientCatalogueTable());
  // A literal name for the last of the 14 records fails if the table itself is reordered, which
  // the comparison with that table could miss.
  EXPECT_EQ(Gm()._listIngredient[13]._name, "Bread_Down");
}

TEST_F(IngredientDataFileTest, ShippedDataFileIsExactlyWhatTheGeneratorWrites) {
  world->CreateEmptyScene("Test");
  game::GameManager::GetInstance(*world);
  // Sends the generated copy to the test's own folder, to be compared with the shipped one.
  game::JsonManager::GetInstance(*world)->_resourceRoot = ResourceDir();
  ASSERT_TRUE(Gm().IngredientDataSave());
  const fs::path shipped = fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources/JsonSaveLoad/Ingredient/IngredientData.json";
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  // The comparison is on text, so a difference in spacing or member order fails even when both
  // files parse to the same data.
  EXPECT_EQ(ReadFile(shipped), ReadFile(ResourceDir() / "JsonSaveLoad/Ingredient/IngredientData.json"))
      << "run bunstack_catalogue Assets/Resources after changing the catalogue";

  // A second resource set rooted at the shipped assets, so validation reads the shipped file and
  // not the copy just generated.
  engine::Resources shippedResources({fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources"});
  std::string error;
  EXPECT_TRUE(game::ValidateIngredientData(shippedResources, error)) << error;
}

TEST_F(IngredientDataFileTest, JsonInitWithoutAFolderEnsuresTheDataFolderItself) {
  world->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world);
  json._resourceRoot = ResourceDir();
  json.JsonInit("Flat", "Things");
  // Checked before any save, so the folder can only come from the setup above.
  EXPECT_TRUE(fs::is_directory(ResourceDir() / "JsonSaveLoad"));
  // The path carries neither the root nor the extension; the save below ends up in Flat.json under
  // the root.
  EXPECT_EQ(json._filePath, "JsonSaveLoad/Flat");
  // A negative price can be saved, although a load rejects one: the price range is not enforced on
  // writing.
  json.JsonInfo({7, "Seven", -3});
  ASSERT_TRUE(json.JsonSave());
  ASSERT_TRUE(json.JsonSave()) << "a second save replaces the member";
  const Json doc = Json::parse(ReadFile(ResourceDir() / "JsonSaveLoad/Flat.json"));
  EXPECT_EQ(doc, Json::parse(R"({"Things": [{"ID": "7", "NAME": "Seven", "MONEY": "-3"}]})"));
}

// JsonLoad appends what it reads; a document it cannot read leaves the list alone (logged).
TEST_F(IngredientDataFileTest, JsonLoadAppendsInFileOrderAndLeavesTheListAloneOnBadData) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // nothing: no file at all
    std::vector<int> appendedIds;     // after the one record already in the list
  };
  // A load is all or nothing: in the last row record 1 is good, but the bare 3 after it means
  // nothing is appended. The price limit is inclusive, so 1000000 loads and 1000001 does not.
  // 4294967296 is 2 to the 32nd and would wrap to 0 if it were cut to 32 bits.
  const std::vector<Case> cases = {
      {"empty array", R"({"R": []})", {}},
      {"file order, not ID order",
       R"({"R": [{"ID": "5", "NAME": "b", "MONEY": "1"}, {"ID": "2", "NAME": "a", "MONEY": "2"}]})",
       {5, 2}},
      {"missing file", std::nullopt, {}},
      {"not JSON", "{\"R\": [", {}},
      {"no such member", R"({"Other": []})", {}},
      {"member not an array", R"({"R": {}})", {}},
      {"non-numeric MONEY", R"({"R": [{"ID": "1", "NAME": "a", "MONEY": "lots"}]})", {}},
      {"number instead of text", R"({"R": [{"ID": 1, "NAME": "a", "MONEY": "1"}]})", {}},
      {"missing NAME", R"({"R": [{"ID": "1", "MONEY": "1"}]})", {}},
      {"ID past 32 bits", R"({"R": [{"ID": "4294967296", "NAME": "a", "MONEY": "1"}]})", {}},
      {"price past the range", R"({"R": [{"ID": "1", "NAME": "a", "MONEY": "1000001"}]})", {}},
      {"negative price", R"({"R": [{"ID": "1", "NAME": "a", "MONEY": "-1"}]})", {}},
      {"dearest price", R"({"R": [{"ID": "1", "NAME": "a", "MONEY": "1000000"}]})", {1}},
      {"bad record after good ones", R"({"R": [{"ID": "1", "NAME": "a", "MONEY": "1"}, 3]})", {}},
  };
  world->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each row gets a file of its own, numbered by its position in the table.
    const std::string name = "Case" + std::to_string(i);
    if (cases[i].text) WriteFile(ResourceDir() / "JsonSaveLoad" / (name + ".json"), *cases[i].text);
    // ID 99 appears in no row, so finding it in front shows that the list was neither cleared nor
    // overwritten.
    std::vector<game::STIngredientData> list = {{99, "kept", 0}};
    json.JsonLoad(list, name, "R");
    std::vector<int> ids;
    for (std::size_t k = 1; k < list.size(); ++k) ids.push_back(list[k]._id);
    EXPECT_EQ(list.front()._id, 99) << cases[i].what;
    EXPECT_EQ(ids, cases[i].appendedIds) << cases[i].what;
  }

  // Loading twice doubles the list: nothing clears it first.
  std::vector<game::STIngredientData> twice;
  // Case1 is the file written for the second row, with two records, so two loads give four. Moving
  // that row in the table breaks this check.
  json.JsonLoad(twice, "Case1", "R");
  json.JsonLoad(twice, "Case1", "R");
  EXPECT_EQ(twice.size(), 4u);
}

TEST_F(IngredientDataFileTest, ValidationNamesTheFileAndTheFault) {
  struct Case {
    const char* what;
    std::optional<std::string> text;
    const char* mentions;
  };
  // The faulty documents start from the shipped text, so each differs from a good file by one
  // fault.
  std::string full =
      ReadFile(fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources/JsonSaveLoad/Ingredient/IngredientData.json");
  Json shortDoc = Json::parse(full);
  // Removes the last record, index 13, leaving 13 in unbroken ID order so that only the count is
  // wrong.
  shortDoc["IngredientData"].erase(13);
  Json swapped = Json::parse(full);
  // Record 0 now carries ID 1, while the count stays right: a record's ID must equal its position.
  std::swap(swapped["IngredientData"][0], swapped["IngredientData"][1]);
  Json dear = Json::parse(full);
  // The largest 32-bit signed value still reads as a number, so the price range has to reject it
  // and not the conversion.
  dear["IngredientData"][3]["MONEY"] = "2147483647";
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "missing"},
      {"truncated", full.substr(0, full.size() / 2), "not valid JSON"},
      {"number beyond a double", R"({"IngredientData": [1e400]})", "not valid JSON"},
      {"wrong root member", R"({"Ingredients": []})", "no member \"IngredientData\""},
      {"thirteen records", shortDoc.dump(), "13 records"},
      {"out of number order", swapped.dump(), "record 0 has ID 1"},
      {"price beyond the range", dear.dump(),
       "record 3: \"MONEY\" is 2147483647, outside the price range 0 to 1000000"},
  };
  for (const Case& c : cases) {
    // The row's description doubles as its folder name, which keeps one row's file out of the next
    // row's root.
    const fs::path root = dir / c.what;
    if (c.text) WriteFile(root / "JsonSaveLoad/Ingredient/IngredientData.json", *c.text);
    // For the row without text this leaves an existing but empty root, so the missing file is the
    // only fault.
    fs::create_directories(root);
    engine::Resources folder({root});
    std::string error;
    EXPECT_FALSE(game::ValidateIngredientData(folder, error)) << c.what;
    EXPECT_NE(error.find("IngredientData.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
