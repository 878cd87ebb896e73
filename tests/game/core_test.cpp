// The game core: the ingredient data file and its generator, the manager singletons, the log
// viewer button, the stage manager's rating and settlement, and the saved progress with its
// lenient reads and all-or-nothing settlement.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/text.h"
#include "game/core/core_types.h"
#include "game/core/json_manager.h"
#include "game/core/saved_progress.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/progress/player_script.h"
#include "game/progress/progress_types.h"
#include "game/progress/statistics.h"
#include "game/shell/option_manager.h"
#include "game/shell/options_types.h"
#include "game/shell/progress_notice.h"
#include "game/shell/shell_types.h"
#include "tests/support/failing_disk.h"

namespace {

namespace fs = std::filesystem;
using game::SavedProgress;
using game::DataCollection::EChangeScene;
using game::DataCollection::EStageCollection;
using Json = nlohmann::json;

// The time one Step advances, a sixtieth of a second, so tests can turn seconds into frames:
// Step(80) runs about 1.33 s, which is past the third star at 1.0 s.
constexpr double kFrame = 1.0 / 60.0;

// Reads in binary so that comparing two files compares their exact bytes. A file that cannot be
// opened gives an empty string, not an error, so a caller that must tell missing from empty has to
// check for the file itself.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An output stream does not create folders, so the parents are made first. The stream is a
// temporary that closes at the end of its statement, so the text can be read back as soon as this
// returns.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Stands in for the stage clock of the game scene: the stage manager reads its "_allTime".
struct FakeStageClock : engine::Component {
  float _allTime = 0.0f;
};

// A world with every game type, resources and a settings store in a temp folder, and scenes
// from small documents.
class CoreTest : public ::testing::Test {
 protected:
  // Builds the parts in the order they depend on each other: types into the registry, then
  // resources and store, then the world that is given raw pointers to them. A derived fixture
  // calls this first and adds its own scene afterwards.
  void SetUp() override {
    // The process id keeps two builds' runs of the same test (release and asan, or two checkouts)
    // out of each other's folder.
    dir_ = fs::temp_directory_path() / ("bunstack_core_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that never reached TearDown could hold an old settings.db, and a test
    // that expects a fresh store would then read someone else's progress.
    fs::remove_all(dir_);
    fs::create_directories(resourceDir());
    engine::RegisterEngineTypes(registry_);
    game::RegisterFlowTypes(registry_);
    game::RegisterCoreTypes(registry_);
    game::RegisterShellTypes(registry_);
    game::RegisterProgressTypes(registry_);
    game::RegisterOptionsTypes(registry_);
    if (!registry_.Find("AllTimeScript"))
      registry_.Register<FakeStageClock>("AllTimeScript").Field("_allTime", &FakeStageClock::_allTime);
    // The same folder the tests write their JSON and pictures into, so a file written during a
    // test can be loaded back through the world's resources.
    resources_ = std::make_unique<engine::Resources>(std::vector<fs::path>{resourceDir()});
    store_ = engine::SettingsStore::Open(dir_ / "settings.db");
    world_ = std::make_unique<engine::World>(registry_);
    world_->GetServices().resources = resources_.get();
    world_->GetServices().settings = store_.get();
    world_->GetServices().input = &input_;
    // Scenes are looked up when they are loaded, not now, so a test can fill scenes_ after SetUp.
    // The document is copied out, which leaves the stored one intact for another load; an unknown
    // name is reported by returning false.
    world_->SetSceneSource(
        engine::SceneSource{[this](std::string_view name, Json& doc, std::string& file, std::string&) {
          auto found = scenes_.find(std::string(name));
          if (found == scenes_.end()) return false;
          doc = found->second;
          file = found->first;
          return true;
        }});
  }
  // The world goes first because it holds raw pointers to the store and may still save progress
  // while it is destroyed. The store then closes its database before the folder is deleted. A test
  // that has already reset the world is fine, since resetting an empty pointer does nothing.
  void TearDown() override {
    world_.reset();
    store_.reset();
    fs::remove_all(dir_);
  }

  [[nodiscard]] fs::path resourceDir() const { return dir_ / "Resources"; }
  // The assertion returns from this helper only. After a failed load the test is marked as failed,
  // but its body goes on running.
  void Open(const std::string& name) { ASSERT_TRUE(world_->LoadSceneNow(name)); }
  // The input's frame events are cleared inside the loop, after each frame, so that with several
  // frames an event from before the call is not carried on into the later ones.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world_->RunFrame(kFrame);
      input_.ClearFrameEvents();
    }
  }
  // Asking for the manager can also create it: in an empty scene the first call makes the object.
  // Once a test has reset world_ this must not be called, because it dereferences the world.
  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world_); }
  game::StageManager& Sm() { return *game::StageManager::GetInstance(*world_); }
  engine::SettingsStore& Store() { return *store_; }

  // Members are destroyed in reverse order, so the world, declared after the registry, input,
  // resources and store, goes before the things it points to even without TearDown.
  fs::path dir_;
  engine::TypeRegistry registry_;
  engine::Input input_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::World> world_;
  std::map<std::string, Json> scenes_;
};

// --- ingredient data file ------------------------------------------------------------------

TEST_F(CoreTest, GeneratorOutputReadsBackAsTheCatalogueWithEveryValueAString) {
  world_->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world_);
  // Set before the save, so the generator writes into the test's own folder. That folder is also
  // the root the world's resources read, which lets the load further down find the new file.
  json._resourceRoot = resourceDir();
  ASSERT_TRUE(Gm().IngredientDataSave());

  const fs::path file = resourceDir() / "JsonSaveLoad/Ingredient/IngredientData.json";
  const Json written = Json::parse(ReadFile(file));
  // Sizes are checked as well as contents: one member at the root, fourteen records, three members
  // in each. An extra member would pass the lookups by name but not these counts.
  ASSERT_EQ(written.size(), 1u);
  const Json& records = written.at("IngredientData");
  ASSERT_EQ(records.size(), 14u);
  for (const Json& r : records) {
    EXPECT_EQ(r.size(), 3u);
    for (const char* member : {"ID", "NAME", "MONEY"}) EXPECT_TRUE(r.at(member).is_string()) << r.dump();
  }
  // The order is checked in the raw text because the parsed Json keeps an object's members sorted
  // by name, which would give ID, MONEY, NAME whatever the file says. The line breaks and
  // indentation inside the literal are part of the match.
  EXPECT_NE(ReadFile(file).find(R"("ID": "2",
      "NAME": "Patty",
      "MONEY": "150")"),
            std::string::npos)
      << "members in the order ID, NAME, MONEY";

  Gm().IngredientDataLoad();
  EXPECT_EQ(Gm()._listIngredient, game::IngredientCatalogueTable());
  EXPECT_EQ(Gm()._listIngredient[13]._name, "Bread_Down");
}

// Generates the file afresh and compares it byte for byte with the one in the source assets, so a
// catalogue change without a regenerated file fails, and so does a difference in white space
// alone.
TEST_F(CoreTest, ShippedDataFileIsExactlyWhatTheGeneratorWrites) {
  world_->CreateEmptyScene("Test");
  game::GameManager::GetInstance(*world_);
  game::JsonManager::GetInstance(*world_)->_resourceRoot = resourceDir();
  ASSERT_TRUE(Gm().IngredientDataSave());
  const fs::path shipped = fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources/JsonSaveLoad/Ingredient/IngredientData.json";
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  EXPECT_EQ(ReadFile(shipped), ReadFile(resourceDir() / "JsonSaveLoad/Ingredient/IngredientData.json"))
      << "run bunstack_catalogue Assets/Resources after changing the catalogue";

  // A separate Resources over the source assets is needed here, because the fixture's own one
  // looks only into the temporary folder.
  engine::Resources shippedResources({fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources"});
  std::string error;
  EXPECT_TRUE(game::ValidateIngredientData(shippedResources, error)) << error;
}

TEST_F(CoreTest, JsonInitWithoutAFolderEnsuresTheDataFolderItself) {
  world_->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world_);
  json._resourceRoot = resourceDir();
  // The first argument becomes the file name directly under JsonSaveLoad and the second the member
  // that holds the records. The kept path has neither the resource root nor the extension.
  json.JsonInit("Flat", "Things");
  EXPECT_TRUE(fs::is_directory(resourceDir() / "JsonSaveLoad"));
  EXPECT_EQ(json._filePath, "JsonSaveLoad/Flat");
  // The price of -3 is written as given: the writer does not apply the price range that JsonLoad
  // enforces, where a price of -1 is refused.
  json.JsonInfo({7, "Seven", -3});
  ASSERT_TRUE(json.JsonSave());
  // No record is added between the two saves, so the document compared below must still hold
  // exactly one. A save that appended to the existing member would leave two.
  ASSERT_TRUE(json.JsonSave()) << "a second save replaces the member";
  const Json doc = Json::parse(ReadFile(resourceDir() / "JsonSaveLoad/Flat.json"));
  EXPECT_EQ(doc, Json::parse(R"({"Things": [{"ID": "7", "NAME": "Seven", "MONEY": "-3"}]})"));
}

// JsonLoad appends what it reads; a document it cannot read leaves the list alone (logged).
TEST_F(CoreTest, JsonLoadAppendsInFileOrderAndLeavesTheListAloneOnBadData) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // nothing: no file at all
    std::vector<int> appendedIds;     // after the one record already in the list
  };
  // One bad record spoils the whole document: in the last row a good record comes before the bare
  // 3, and still nothing is appended. The limits are tested from both sides, 1000000 accepted and
  // 1000001 refused. The ID 4294967296 is 2 to the power of 32, which would turn into 0 if it were
  // simply cut to 32 bits.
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
  world_->CreateEmptyScene("Test");
  game::JsonManager& json = *game::JsonManager::GetInstance(*world_);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A file name of its own for each row keeps one row from reading another's document, and
    // leaves the row without text with no file to find.
    const std::string name = "Case" + std::to_string(i);
    if (cases[i].text) WriteFile(resourceDir() / "JsonSaveLoad" / (name + ".json"), *cases[i].text);
    // The list starts with one record, so that a load which cleared or replaced it would show. The
    // appended IDs are therefore collected from index 1.
    std::vector<game::STIngredientData> list = {{99, "kept", 0}};
    json.JsonLoad(list, name, "R");
    std::vector<int> ids;
    for (std::size_t k = 1; k < list.size(); ++k) ids.push_back(list[k]._id);
    EXPECT_EQ(list.front()._id, 99) << cases[i].what;
    EXPECT_EQ(ids, cases[i].appendedIds) << cases[i].what;
  }

  // Loading twice doubles the list: nothing clears it first.
  std::vector<game::STIngredientData> twice;
  // Case1 is the file of the second row in the table, the one with two records, so two loads give
  // four. Putting a new row above it changes which file this reads.
  json.JsonLoad(twice, "Case1", "R");
  json.JsonLoad(twice, "Case1", "R");
  EXPECT_EQ(twice.size(), 4u);
}

TEST_F(CoreTest, ValidationNamesTheFileAndTheFault) {
  struct Case {
    const char* what;
    std::optional<std::string> text;
    const char* mentions;
  };
  // The longer documents are derived from the shipped file, so each carries a single fault and the
  // validator cannot stumble over something else first.
  std::string full =
      ReadFile(fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources/JsonSaveLoad/Ingredient/IngredientData.json");
  Json shortDoc = Json::parse(full);
  // Removes the last of the fourteen records, index 13, which leaves the thirteen that the
  // expected message counts.
  shortDoc["IngredientData"].erase(13);
  Json swapped = Json::parse(full);
  // With the first two records exchanged, position 0 holds ID 1. All IDs are still present, so
  // only a check of the order can notice it.
  std::swap(swapped["IngredientData"][0], swapped["IngredientData"][1]);
  Json dear = Json::parse(full);
  // The largest 32-bit int, chosen so that the text still converts to a number and the refusal has
  // to come from the price range.
  dear["IngredientData"][3]["MONEY"] = "2147483647";
  // The third text column is a part of the message that must appear. The document with 1e400 is
  // well formed, but the number does not fit a double, and the validator is expected to report it
  // in the same words as a truncated file.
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
    // Each row gets its own root folder and its own Resources. The folder is created even for the
    // row without a file, so what is missing there is the data file and not the root.
    const fs::path root = dir_ / c.what;
    if (c.text) WriteFile(root / "JsonSaveLoad/Ingredient/IngredientData.json", *c.text);
    fs::create_directories(root);
    engine::Resources resources({root});
    std::string error;
    EXPECT_FALSE(game::ValidateIngredientData(resources, error)) << c.what;
    EXPECT_NE(error.find("IngredientData.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
}

// --- singletons, scene entry, back key -----------------------------------------------------

TEST_F(CoreTest, SecondManagerInALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
  // The plain object comes after the manager on purpose: a manager is kept across scene loads when
  // it is created, and moving it must not make the scene skip the next root.
  scenes_["First"] =
      Json::parse(R"({"nodes": [{"name": "GM1", "components": [{"type": "GameManager"}]}, {"name": "After"}]})");
  scenes_["Second"] = Json::parse(R"({"nodes": [{"name": "GM2", "components": [{"type": "GameManager"}]}]})");
  Open("First");
  EXPECT_TRUE(world_->Find("After")->ActiveInHierarchy()) << "the object after a manager is still activated";
  game::GameManager* first = &Gm();
  EXPECT_EQ(first->GetNode().name, "GM1");
  // These values differ from a fresh load, where money is 100, so finding them again after the
  // scene change shows that the first manager survived with its state.
  first->_loaded.money = 4321;
  first->_gameOver = true;
  // Unlike the LoadSceneNow behind Open, this only asks for the change. The two frames that follow
  // give the change and the duplicate's removal time to happen.
  world_->LoadScene("Second");
  Step(2);
  EXPECT_EQ(world_->ActiveSceneName(), "Second");
  EXPECT_EQ(world_->Find("GM2"), nullptr) << "the duplicate removed its own object";
  ASSERT_EQ(&Gm(), first);
  EXPECT_EQ(Gm()._loaded.money, 4321);
  EXPECT_TRUE(Gm()._gameOver);
}

// The object is made on the first request and reused afterwards. Comparing pointers shows that the
// second call returns the same manager, and the count shows that no spare object was left beside
// it.
TEST_F(CoreTest, GetInstanceMakesAnObjectNamedAfterTheTypeOnce) {
  world_->CreateEmptyScene("Test");
  EXPECT_EQ(world_->Find("StageManager"), nullptr);
  game::StageManager* made = game::StageManager::GetInstance(*world_);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetNode().name, "StageManager");
  EXPECT_EQ(game::StageManager::GetInstance(*world_), made);
  EXPECT_EQ(world_->FindAll("StageManager").size(), 1u);
}

// --- stage settlement ----------------------------------------------------------------------

// A game scene with the result panel's stars and the clock, and the player kept from the map.
class SettlementTest : public CoreTest {
 protected:
  // Together the two limits give the stars for a score while time is left: above kMax three, from
  // kMin to kMax two, from 1 to below kMin one, and 0 none. So 21 earns three, 20 and 10 earn two,
  // and 9 earns one.
  static constexpr int kMin = 10;
  static constexpr int kMax = 20;

  // The order matters. The scene opens, one frame lets the player take its arrays, and only then
  // are the arrays and the money replaced with known values; set any earlier, they would be
  // overwritten by that frame.
  void SetUp() override {
    CoreTest::SetUp();
    // The failure test expects the result image to show Images/UI/StageFail, so the temporary
    // resource folder needs a picture under that name; an empty drawing is enough.
    WriteFile(resourceDir() / "Images/UI/StageFail.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    // Stars and particles start inactive so that the ones a settlement switches on can be told
    // apart. Their short names are used once in the scene because the tests find them by bare
    // name.
    scenes_["GameScene"] = Json::parse(R"({"nodes": [
      {"name": "Player", "components": [{"type": "PlayerScript"}]},
      {"name": "ParticleManager", "children": [{"name": "P0", "active": false}, {"name": "P1", "active": false}, {"name": "P2", "active": false}]},
      {"name": "UI Canvas", "children": [{"name": "AllTime", "components": [{"type": "AllTimeScript"}]}]},
      {"name": "Option Canvas", "children": [{"name": "Background", "children": [
        {"name": "Result", "components": [{"type": "Image"}], "children": [
          {"name": "Star", "children": [{"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false}]},
          {"name": "Money", "components": [{"type": "Text"}]}]}]}]}]})");
    Open("GameScene");
    Step();  // the player takes its arrays from the game manager on its first frame
    Gm().ChangeStageSceneMethod();
    player_ = world_->Find("Player")->GetComponent<game::PlayerScript>();
    // New lists with fifteen entries for the first collection and twelve for the second, the
    // lengths the saved progress uses. They are held by shared pointers, so this swaps the
    // player's lists without touching those the game manager loaded.
    player_->_stageMap_0_Clear_Normal = std::make_shared<std::vector<int>>(15, 0);
    player_->_stageMap_0_Clear_Normal_StarCount = std::make_shared<std::vector<int>>(15, 0);
    player_->_stageMap_1_Clear_Normal = std::make_shared<std::vector<int>>(12, 0);
    player_->_stageMap_1_Clear_Normal_StarCount = std::make_shared<std::vector<int>>(12, 0);
    player_->_myMoney = 1000;
    Sm().GSMinStageEvaluation(kMin);
    Sm().GSMaxStageEvaluation(kMax);
    // A reputation equal to the minimum is enough to pass. Tests that need a failure set a minimum
    // above the current value.
    Sm()._reautationMinNumber = 1;
    Sm()._nowReautation = 1;
  }

  int StarsShown() {
    int n = 0;
    for (const char* s : {"S0", "S1", "S2"}) n += world_->Find(s)->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Through the registry: the clock is the shell's own AllTimeScript or the stand-in above.
  void SetTimeLeft(float seconds) {
    // The field's read takes a value into the component, as when a scene is loaded, so this call
    // sets the clock.
    engine::Component* clock = world_->FindPath("UI Canvas/AllTime")->GetComponentByName("AllTimeScript");
    clock->Type()->Field("_allTime")->read(*clock, seconds);
  }

  game::PlayerScript* player_ = nullptr;
};

// Settles one stage again and again with different histories. Pay follows the stars of this run,
// while the star total grows only by the improvement: a cleared stage with best 1 and a score of
// 21 shows three stars, pays 300, adds 2 to the total and stores 3.
TEST_F(SettlementTest, RatingTable) {
  struct Case {
    int storedBest;
    bool cleared;
    int score;
    float timeLeft;
    int stars;      // shown and paid
    int totalGain;  // on the star total
    int bestAfter;  // the star list entry afterwards
  };
  // The row with no time left shows that the clock counts too: a score of 5 would earn one star,
  // but at 0 seconds it earns none and the stored best of 3 stays. In the uncleared row with a
  // stored 2, one star is earned and added to the total, yet the entry keeps its 2.
  const std::vector<Case> cases = {
      {0, false, kMax + 1, 30, 3, 3, 3}, {0, false, kMax, 30, 2, 2, 2},    {0, false, kMin, 30, 2, 2, 2},
      {0, false, kMin - 1, 30, 1, 1, 1}, {0, false, 1, 30, 1, 1, 1},       {0, false, 0, 30, 0, 0, 0},
      {2, false, kMin - 1, 30, 1, 1, 2},  // a stored count without a clear counts as none
      {1, true, kMax + 1, 30, 3, 2, 3},  {1, true, kMin, 30, 2, 1, 2},     {1, true, 1, 30, 1, 0, 1},
      {1, true, 0, 30, 0, 0, 1},         {2, true, kMax + 1, 30, 3, 1, 3}, {2, true, kMax, 30, 2, 0, 2},
      {2, true, 5, 30, 1, 0, 2},         {3, true, kMax + 1, 30, 3, 0, 3}, {3, true, kMin, 30, 2, 0, 3},
      {3, true, 5, 30, 1, 0, 3},         {3, true, 5, 0, 0, 0, 3},         {3, true, 0, 30, 0, 0, 3},
  };
  for (const Case& c : cases) {
    const std::string label = "best " + std::to_string(c.storedBest) + (c.cleared ? " cleared" : " not cleared") +
                              ", score " + std::to_string(c.score) + ", time " + std::to_string(c.timeLeft);
    // The rows share one world and one player, so what an earlier row may have changed is put back
    // before each settlement.
    for (const char* s : {"S0", "S1", "S2"}) world_->Find(s)->SetActive(false);
    (*player_->_stageMap_0_Clear_Normal)[4] = c.cleared ? 1 : 0;
    (*player_->_stageMap_0_Clear_Normal_StarCount)[4] = c.storedBest;
    // Starting from 10 stars and 1000 money keeps the expected results readable as a base plus
    // what this row adds.
    player_->_starAllCount = 10;
    player_->_myMoney = 1000;
    player_->_stageMoney = 100;
    player_->_bonusMoney = 0;
    Sm().GSEStageCollection(EStageCollection::STAGE_1);
    // The collection chosen above decides which slot of _nowStage counts: slot 0 for the first
    // collection and slot 1 for the second. The 4 is the stage's index in the lists prepared
    // above.
    Sm()._nowStage[0] = 4;
    Sm().GSNowEvaluationScore(c.score);
    Sm()._stageClear = false;
    SetTimeLeft(c.timeLeft);

    // The settlement does its bookkeeping in this call, but the stars light up over the frames
    // that follow, so the visible count can be checked only after stepping.
    Sm().StageUnlock();
    Step(80);  // stars appear at 0, 0.5 and 1.0 s; the count-up runs out

    EXPECT_EQ(StarsShown(), c.stars) << label;
    // Each star pays the stage money of 100 once, on top of the 1000 set above: three stars give
    // 1300 and no stars leave 1000.
    EXPECT_EQ(player_->_myMoney, 1000 + 100 * c.stars) << label;
    EXPECT_EQ(player_->_starAllCount, 10 + c.totalGain) << label;
    EXPECT_EQ((*player_->_stageMap_0_Clear_Normal_StarCount)[4], c.bestAfter) << label;
    EXPECT_EQ((*player_->_stageMap_0_Clear_Normal)[4], 1) << label << ": every clear is recorded";
    EXPECT_TRUE(Sm()._stageClear) << label;
    EXPECT_EQ(Sm().GSNowEvaluationScore(), 0) << label;
    if (!c.cleared) {
      EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 15)[4], 1) << label << ": a first clear is saved";
    }
    EXPECT_EQ(Store().GetInt("PLAYERMONEY", -1), player_->_myMoney) << label;
    EXPECT_EQ(Store().GetInt("STARALLCOUNT", -1), player_->_starAllCount) << label;
    const auto savedStars = SavedProgress::ReadList(Store(), "STAGE1SC", "", 15);
    // A row that leaves the best as it was changes no star list, so nothing is asked of the saved
    // list there.
    if (c.bestAfter != c.storedBest) {
      EXPECT_EQ(savedStars[4], c.bestAfter) << label;
    }
    // With the keys gone, the default of -1 in the checks above exposes a row that saves nothing;
    // otherwise it could pass on values left by the row before.
    Store().DeleteAll();
    Sm()._stageStarCount = 0;
  }
}

TEST_F(SettlementTest, FirstClearInTheSecondCollectionWritesFullLengthLists) {
  // The second collection is indexed through slot 1 and has twelve stages. A score of exactly kMax
  // gives two stars, hence the 2 at index 2 of the saved list and the star total of 2.
  Sm().GSEStageCollection(EStageCollection::STAGE_2);
  Sm()._nowStage[1] = 2;
  Sm().GSNowEvaluationScore(kMax);
  Sm().StageUnlock();
  EXPECT_EQ(Store().GetString("STAGE2N"), "0,0,1,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(Store().GetString("STAGE2SC"), "0,0,2,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(Store().GetString("STAGE1N"), SavedProgress::FormatList({}, 15)) << "the whole progress is saved";
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 2);

  // The last stage of a collection can be rated and saved too.
  Sm()._nowStage[1] = 11;
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_EQ(Store().GetString("STAGE2SC"), "0,0,2,0,0,0,0,0,0,0,0,3");

  // Past the end of the list nothing is rated.
  Sm()._stageClear = false;
  // Index 12 is one past the end. The clear flag is lowered first because the previous settlement
  // left it set, and the score would be worth three stars, so an unchanged total of 5 shows that
  // nothing was counted.
  Sm()._nowStage[1] = 12;
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_FALSE(Sm()._stageClear);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 5);
}

// The score alone would earn three stars, but a reputation of 2 under a minimum of 3 fails the
// stage. The stage money of 500 is dropped instead of paid, and since the store starts empty, the
// missing keys show that nothing was written.
TEST_F(SettlementTest, FailureShowsTheFailPictureHidesTheMoneyAndSavesNothing) {
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm()._reautationMinNumber = 3;
  Sm()._nowReautation = 2;
  Sm().GSNowEvaluationScore(kMax + 1);
  player_->_stageMoney = 500;
  Sm().StageUnlock();
  EXPECT_TRUE(Sm()._notStageClear);
  EXPECT_FALSE(Sm()._stageClear);
  EXPECT_EQ(Sm().GSNowEvaluationScore(), 0) << "a second failure starts from 0";
  EXPECT_EQ(player_->_myMoney, 1000);
  EXPECT_EQ(player_->_stageMoney, 0);
  EXPECT_EQ(world_->FindPath("Option Canvas/Background/Result")->GetComponent<engine::Image>()->Sprite(),
            "Images/UI/StageFail");
  EXPECT_FALSE(world_->Find("Money")->ActiveSelf());
  EXPECT_EQ(StarsShown(), 0);
  EXPECT_FALSE(Store().HasKey("PLAYERMONEY"));
  EXPECT_FALSE(Store().HasKey("STAGE1N"));
}

// Three stars at 40 each make 120, so the player goes from 1000 to 1120. The best score records
// the 120 earned in this run and not the player's money. The stage lists are saved along with the
// rest, but stay all zeros.
TEST_F(SettlementTest, ScoreModeAlwaysPaysThreeStarsAndChangesNoList) {
  Sm().GSEStageCollection(EStageCollection::SROCEMODE);
  Sm().GSInfinityMode(true);
  Sm()._nowReautation = 0;  // score mode ignores reputation
  player_->_stageMoney = 40;
  Sm().StageUnlock();
  for (const char* p : {"P0", "P1", "P2"}) EXPECT_TRUE(world_->Find(p)->ActiveSelf()) << p;
  EXPECT_TRUE(Sm()._stageClear);
  EXPECT_EQ(player_->_myMoney, 1120);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 1120);
  EXPECT_EQ(Store().GetInt("BESTSCORE"), 120);
  EXPECT_EQ(Store().GetString("STAGE1N"), SavedProgress::FormatList({}, 15));
  EXPECT_EQ(Store().GetString("STAGE1SC"), SavedProgress::FormatList({}, 15));
}

// Three times 800,000,000 is 2,400,000,000, above the int limit of 2,147,483,647. Wrapped to 32
// bits it would be negative and lose to the stored 100, so the comparison has to use the full
// amount and only the stored value is capped.
TEST_F(SettlementTest, AScoreBeyondTheIntRangeIsStillANewBest) {
  Sm().GSEStageCollection(EStageCollection::SROCEMODE);
  Sm().GSInfinityMode(true);
  Store().SetInt("BESTSCORE", 100);
  player_->_stageMoney = 800'000'000;  // three times it passes the int range
  player_->_bonusMoney = 0;
  Sm().StageUnlock();
  EXPECT_TRUE(Sm()._newBest);
  EXPECT_EQ(Store().GetInt("BESTSCORE"), std::numeric_limits<int>::max());
}

TEST_F(SettlementTest, ASettlementLandsWhole) {
  // Fills in the old values first, so that the dropped settlement has something to fall back to
  // and a half-written one would differ from it.
  Store().SetString("STAGE1N", SavedProgress::FormatList({}, 15));
  Store().SetString("STAGE1SC", SavedProgress::FormatList({}, 15));
  Store().SetInt("PLAYERMONEY", 1000);
  Store().SetInt("STARALLCOUNT", 0);
  const std::map<std::string, std::string> before = {{"STAGE1N", Store().GetString("STAGE1N")},
                                                     {"STAGE1SC", Store().GetString("STAGE1SC")}};
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm().GSNowEvaluationScore(kMax + 1);
  player_->_stageMoney = 100;
  {
    // The game dies half-way: the batch around the settlement never commits.
    auto crash = Store().BeginBatch();
    // The settlement's own writes join the batch already open around it. When the scope ends
    // without a commit they are all undone together.
    Sm().StageUnlock();
  }
  EXPECT_EQ(Store().GetString("STAGE1N"), before.at("STAGE1N"));
  EXPECT_EQ(Store().GetString("STAGE1SC"), before.at("STAGE1SC"));
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 1000);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 0);

  (*player_->_stageMap_0_Clear_Normal)[0] = 0;
  (*player_->_stageMap_0_Clear_Normal_StarCount)[0] = 0;
  // Dropping the batch restored the store but not the player in memory, so the stage's entries
  // were cleared by hand to make this a first clear again. The score is set anew because settling
  // resets it to 0. Money and star total keep the first attempt's gains, which is why the checks
  // compare with the player and not with fixed numbers.
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 15)[0], 1);
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 15)[0], 3);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), player_->_myMoney);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), player_->_starAllCount);
}

TEST_F(SettlementTest, TheStatisticsLandWithTheirSettlement) {
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  // One play is a fresh tally, a single perfect burger and a score worth three stars. Beginning
  // the tally anew each time keeps the dropped attempt's burger out of the second one, so the
  // final count is 1 and not 2.
  auto play = [&] {
    game::StageTally::Begin(*world_);
    game::StageTally::Of(*world_).Judged(game::DataCollection::EGuestJudgment::Perfect, 4, false,
                                         game::DataCollection::EGimmick::POSRESET);
    Sm().GSNowEvaluationScore(kMax + 1);
  };
  play();
  {
    auto crash = Store().BeginBatch();  // the game dies before the settlement's batch commits
    Sm().StageUnlock();
  }
  // Loaded from the store, so this looks at what would survive a restart: neither the burger nor
  // the achievement may have outlived the dropped batch.
  EXPECT_EQ(game::PlayStatistics::Load(Store()).burgersServed, 0);
  EXPECT_EQ(game::PlayStatistics::Load(Store()).achievements[0], 0);

  (*player_->_stageMap_0_Clear_Normal)[0] = 0;
  (*player_->_stageMap_0_Clear_Normal_StarCount)[0] = 0;
  play();
  Sm().StageUnlock();
  const game::PlayStatistics s = game::PlayStatistics::Load(Store());
  EXPECT_EQ(s.burgersServed, 1);
  EXPECT_EQ(s.judgments[0], 1);
  EXPECT_EQ(s.stagesCleared, 1);
  EXPECT_EQ(s.achievements[0], 1) << "the first clear is earned in the same write";
}

// A disk that refuses every write while `full` is set (see tests/support/failing_disk.h).
class FullDiskSettlementTest : public SettlementTest {
 protected:
  void SetUp() override {
    disk_ = &testsupport::FailingDisk::Install();  // before the store opens, so it writes through it
    // The database has to be created and opened while writes still succeed; the tests switch the
    // refusal on later.
    disk_->full = false;
    SettlementTest::SetUp();
  }
  void TearDown() override {
    // Room is made before the base teardown, because destroying the world saves progress that is
    // still marked as unsaved.
    disk_->full = false;
    SettlementTest::TearDown();
  }
  // Clears stage `index` of the first collection with three stars.
  void Settle(int index) {
    // The score above kMax gives three stars, so each call pays 300. Repeating a stage pays again
    // but adds nothing to the star total, since its best is already 3.
    Sm().GSEStageCollection(EStageCollection::STAGE_1);
    Sm()._nowStage[0] = index;
    Sm().GSNowEvaluationScore(kMax + 1);
    player_->_stageMoney = 100;
    Sm().StageUnlock();
  }
  // Gives the banner's text, or an empty string when no notice is showing.
  std::string Notice() const { return std::string(game::ProgressNotice::Shown(*world_, game::NoticeKind::SaveFailed)); }
  // Adds up the saved star list, so that a test can compare it with the separately saved total and
  // see that both come from the same moment.
  int SavedStarSum() {
    int sum = 0;
    for (int n : SavedProgress::ReadList(Store(), "STAGE1SC", "", 15)) sum += n;
    return sum;
  }

  testsupport::FailingDisk* disk_ = nullptr;
};

TEST_F(FullDiskSettlementTest, RefusedSavesStayMarkedAndOnScreenUntilOneLandsAndMendsThemAll) {
  disk_->full = true;
  Settle(0);
  Settle(1);
  EXPECT_TRUE(player_->_progressUnsaved);
  EXPECT_EQ(Notice(), "Progress could not be saved: the disk is full");
  EXPECT_EQ(player_->_starAllCount, 6) << "the progress in memory goes on";
  EXPECT_FALSE(Store().HasKey("STARALLCOUNT"));
  EXPECT_FALSE(Store().HasKey("STAGE1SC"));

  // A replay of stage 0 changes no list, yet its save brings the refused ones with it.
  disk_->full = false;
  Settle(0);
  EXPECT_FALSE(player_->_progressUnsaved);
  EXPECT_EQ(Notice(), "");
  // The second entry is the point here: only stage 0 was replayed, yet stage 1's refused stars are
  // in the store as well.
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 15),
            (std::vector<int>{3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 6);
  EXPECT_EQ(SavedStarSum(), 6);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), player_->_myMoney);

  // Refused again, then the disk has room when the game quits: quitting saves it.
  disk_->full = true;
  Settle(2);
  EXPECT_EQ(Notice(), "Progress could not be saved: the disk is full");
  disk_->full = false;
  // Copied now because the player is destroyed with the world in the next step, while the store
  // lives on and can still be read.
  const int money = player_->_myMoney;
  // Destroying the world stands for quitting the game. No settlement follows, so the third stage's
  // stars can only have been saved on the way out.
  world_.reset();
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 3), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 9);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), money);
}

// The options are kept like the progress: a refusal shows in the banner, naming them, until a
// save lands that holds them (a save point of the progress, or the options' own next write).
TEST_F(FullDiskSettlementTest, RefusedOptionsShowInTheBannerUntilASaveKeepsThem) {
  const Json node = {{"name", "Options"}, {"components", Json::array({{{"type", "OptionManager"}}})}};
  auto& options = *world_->Instantiate(node, nullptr, "test").GetComponent<game::OptionManager>();
  disk_->full = true;
  // The button tries to save at once, so the refusal shows without a further step. The setting
  // itself still changes in memory.
  options.RelaxedButton();
  EXPECT_EQ(Notice(), "Options could not be saved: the disk is full");
  EXPECT_TRUE(Gm()._relaxedMode) << "the choice holds for this run";
  Settle(0);
  EXPECT_EQ(Notice(), "Progress and options could not be saved: the disk is full");
  Step(10);
  EXPECT_EQ(Notice(), "Progress and options could not be saved: the disk is full") << "it stays";

  disk_->full = false;
  // This settles a stage and does not touch the options, so the RELAXED value found below was
  // written by the progress save.
  Settle(1);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Store().GetInt("RELAXED", 0), 1) << "the save point kept the options too";

  disk_->full = true;
  options.MuteButton();
  EXPECT_EQ(Notice(), "Options could not be saved: the disk is full");
  disk_->full = false;
  // Closing the menu is the options' own next write. With room on the disk again it stores the
  // mute choice and takes the banner down, with no settlement involved.
  options.MenuClose();
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Store().GetInt("MUSICMUTE", 0), 1);
}

// A stage map with two short collections, its header and the truck.
Json MapScene() {
  // Builds the stage entries of one page. Everything that marks a stage as open, current or
  // starred starts inactive, so whatever is seen active later was switched on by the map.
  auto entries = [](int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
      list.push_back({{"name", "Stage" + std::to_string(i)},
                      {"children", Json::array({
                                       {{"name", "ButtonClear"}, {"active", false}},
                                       {{"name", "Pin"}, {"active", false}},
                                       {{"name", "Clear"},
                                        {"children", Json::array({{{"name", "S0"}, {"active", false}},
                                                                  {{"name", "S1"}, {"active", false}},
                                                                  {{"name", "S2"}, {"active", false}}})}},
                                   })}});
    }
    return list;
  };
  auto page = [&](const char* name, int count) {
    return Json{{"name", name},
                {"children", Json::array({{{"name", "Unlock"}},
                                          {{"name", "Image"}, {"active", false}},
                                          {{"name", "Normal"}, {"children", entries(count)}}})}};
  };
  auto label = [](const char* name) {
    return Json{{"name", name},
                {"children", Json::array({{{"name", "Text"}, {"components", Json::array({{{"type", "Text"}}})}}})}};
  };
  Json truck = {{"name", "PlayerTruck"}, {"children", Json::array()}};
  for (int i = 0; i < 5; ++i) truck["children"].push_back({{"name", "Truck_" + std::to_string(i)}, {"active", false}});
  // The two objects that are kept across loads stand first, ahead of the truck and the canvases,
  // so the test can check that the roots after them are still activated. The third page has no
  // stages at all.
  return Json{
      {"nodes",
       Json::array({
           {{"name", "GameManager"}, {"components", Json::array({{{"type", "GameManager"}}})}},
           {{"name", "Player"}, {"components", Json::array({{{"type", "PlayerScript"}}})}},
           truck,
           {{"name", "StageCanvas"},
            {"children",
             Json::array(
                 {{{"name", "Scroll View"},
                   {"children", Json::array({{{"name", "List"},
                                              {"children", Json::array({page("StageMap_0", 4), page("StageMap_1", 3),
                                                                        page("StageMap_2", 0)})}}})}},
                  label("PlayerMoney"),
                  label("AllStar")})}},
           {{"name", "Option Canvas"}, {"children", Json::array({{{"name", "Panels"}}})}},
       })}};
}

TEST_F(CoreTest, MapShowsTheFirstStageThenAppliesAClearOnItsNextPhysicsStep) {
  scenes_["StageMapScene"] = MapScene();
  Open("StageMapScene");
  Step(2);
  // Finds a stage by its position in the list and not by its name. The path is looked up again on
  // each call, so no node pointer is held across frames.
  auto entry = [&](int i) {
    return world_->FindPath("StageCanvas/Scroll View/List/StageMap_0/Normal")->Child(static_cast<std::size_t>(i));
  };
  auto on = [&](int i, const char* path) { return entry(i)->FindPath(path)->ActiveSelf(); };
  auto header = [&](const char* name) {
    return world_->FindPath(std::string("StageCanvas/") + name + "/Text")->GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(Gm()._scene, EChangeScene::STAGEMAP);
  for (const char* root : {"PlayerTruck", "StageCanvas", "Option Canvas"})
    EXPECT_TRUE(world_->Find(root)->ActiveInHierarchy())
        << root << ": an object kept across loads at creation must not cost the next root its activation";
  EXPECT_TRUE(on(0, "Pin"));
  EXPECT_TRUE(on(0, "ButtonClear"));
  EXPECT_FALSE(on(1, "ButtonClear"));
  EXPECT_EQ(header("PlayerMoney"), "100");
  EXPECT_EQ(header("AllStar"), "0");
  ASSERT_EQ(Sm()._optionObj.Get(), world_->Find("Panels"));

  // The stage is settled (in the game scene, normally) and the map applies it on its next step.
  game::PlayerScript& player = *world_->Find("Player")->GetComponent<game::PlayerScript>();
  // A score of 7 lies between the limits 5 and 9 set below and gives two stars. With a stage money
  // of 30 that pays 60 on top of the starting 100, hence the 160 expected in memory and in the
  // header.
  player._stageMoney = 30;
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm()._reautationMinNumber = 1;
  Sm()._nowReautation = 1;
  Sm().GSMinStageEvaluation(5);
  Sm().GSMaxStageEvaluation(9);
  Sm().GSNowEvaluationScore(7);
  Sm().StageUnlock();
  EXPECT_EQ(player._myMoney, 160);
  Step();
  // The map lowers the flag once it has applied the clear. The pin then moves from stage 0 to
  // stage 1, and two of the three stars light up, S0 and S1 but not S2.
  EXPECT_FALSE(Sm()._stageClear);
  EXPECT_FALSE(on(0, "Pin"));
  EXPECT_TRUE(on(1, "Pin"));
  EXPECT_TRUE(on(1, "ButtonClear"));
  EXPECT_TRUE(on(0, "Clear/S1"));
  EXPECT_FALSE(on(0, "Clear/S2"));
  EXPECT_EQ(header("PlayerMoney"), "160");
  EXPECT_EQ(header("AllStar"), "2");
  EXPECT_TRUE(world_->Find("Truck_0")->ActiveSelf());
}

// The option menu's LOG button shows and hides the scene's own (hidden) log viewer; no second
// viewer is made.
TEST_F(CoreTest, LogViewerButtonTogglesTheScenesViewerOnSuccessiveClicks) {
  scenes_["StageMapScene"] = Json::parse(R"({"nodes": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Option Canvas", "children": [{"name": "OptionMenu", "children": [{"name": "OptionBackground", "children": [
      {"name": "LogViewerButton", "components": [{"type": "Button"}]}]}]}]},
    {"name": "Log Viewer", "active": false, "components": [{"type": "LogViewer"}]}]})");
  Open("StageMapScene");
  Step(2);  // the first arrival hooks the button
  engine::Button* button = world_->Find("LogViewerButton")->GetComponent<engine::Button>();
  // The viewer is found while inactive, so the pointer can be taken before the first click and
  // used through all three.
  engine::Node* viewer = world_->FindPath("Log Viewer");
  // Three clicks and not two, to show that the button works again after the viewer has been
  // hidden.
  for (bool shown : {true, false, true}) {
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(viewer->ActiveSelf(), shown);
  }
  EXPECT_TRUE(viewer->GetComponent<engine::LogViewer>()->IsShown());
  EXPECT_EQ(world_->FindAll(game::kLogViewerName).size(), 1u);
}

// --- saved progress ------------------------------------------------------------------------

TEST_F(CoreTest, FreshInstallLoadsTheDefaults) {
  world_->CreateEmptyScene("Test");
  // The store has no keys yet, so everything checked below is a default: 100 money, truck 0 owned
  // and in use, and lists of zeros at their full lengths.
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.money, 100);
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 0);
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(*Gm()._loaded.tutorial, std::vector<int>{0});
  EXPECT_EQ(*Gm()._loaded.stage1Clear, std::vector<int>(15, 0));
  EXPECT_EQ(*Gm()._loaded.stage1Stars, std::vector<int>(15, 0));
  EXPECT_EQ(*Gm()._loaded.stage2Clear, std::vector<int>(12, 0));
  EXPECT_EQ(*Gm()._loaded.stage2Stars, std::vector<int>(12, 0));
  EXPECT_EQ(*Gm()._loaded.stage1Hidden, std::vector<int>(3, 0));
  EXPECT_EQ(Gm()._loaded.starAllCount, 0);
  EXPECT_EQ(Gm()._loaded.stagePage, 0);
  EXPECT_EQ(Gm()._loaded.diamond, 0);
}

TEST_F(CoreTest, EveryKeyRoundTripsThroughItsWriterAndGameLoad) {
  world_->CreateEmptyScene("Test");
  std::vector<int> clear1(15, 0), stars1(15, 0), clear2(12, 0), stars2(12, 0);
  // The first and last positions are used so that a list which is cut short or shifted by one
  // cannot pass.
  clear1[14] = 1;
  stars1[14] = 3;
  clear2[0] = 1;
  clear2[11] = 1;
  stars2[11] = 2;
  SavedProgress::WriteStageClearList(Store(), 1, clear1);
  SavedProgress::WriteStageStarList(Store(), 1, stars1);
  SavedProgress::WriteStageClearList(Store(), 2, clear2);
  SavedProgress::WriteStageStarList(Store(), 2, stars2);
  // The load takes the star total from the lists, so the 5 has to agree with them: 3 for the last
  // stage of the first collection and 2 for the last of the second, both cleared. Negative money
  // is allowed and comes back as -25.
  SavedProgress::WriteMoneyAndStars(Store(), -25, 5);
  SavedProgress::WriteTutorial(Store(), {1});
  // The last entry has to be 1 for the choice of truck 4 below to survive, because a load falls
  // back to truck 0 when the chosen one is not owned.
  SavedProgress::WriteTruckInventory(Store(), {1, 0, 1, 0, 1});
  SavedProgress::WriteNowTruck(Store(), 4);
  SavedProgress::WriteBestScore(Store(), 777);
  Store().SetInt("PLAYERDIAMOND", 9);
  Store().SetInt("STAGEPAGE", 2);
  Store().SetString("STAGE1H", "1,0,1");

  EXPECT_EQ(Store().GetString("TUTORIALSAVE"), "1");
  EXPECT_EQ(Store().GetString("TRUCKTYPE"), "1,0,1,0,1");
  EXPECT_EQ(Store().GetString("STAGE1N"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");

  Gm()._loaded.stage1Clear = std::make_shared<std::vector<int>>();
  // Holding on to the old list keeps its memory in use, so the new list cannot be placed at the
  // same address and make the comparison meaningless.
  const auto oldList = Gm()._loaded.stage1Clear;
  Gm().GameLoad();
  EXPECT_NE(Gm()._loaded.stage1Clear, oldList) << "each load makes new arrays";
  EXPECT_EQ(*Gm()._loaded.stage1Clear, clear1);
  EXPECT_EQ(*Gm()._loaded.stage1Stars, stars1);
  EXPECT_EQ(*Gm()._loaded.stage2Clear, clear2);
  EXPECT_EQ(*Gm()._loaded.stage2Stars, stars2);
  EXPECT_EQ(Gm()._loaded.money, -25);
  EXPECT_EQ(Gm()._loaded.starAllCount, 5);
  EXPECT_EQ(*Gm()._loaded.tutorial, std::vector<int>{1});
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 4);
  EXPECT_EQ(Gm()._loaded.diamond, 9);
  EXPECT_EQ(Gm()._loaded.stagePage, 2);
  EXPECT_EQ(*Gm()._loaded.stage1Hidden, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(SavedProgress::ReadBestScore(Store()), 777);

  Gm().GameInfoDelete();
  EXPECT_FALSE(Store().HasKey("PLAYERMONEY"));
  EXPECT_EQ(Gm()._loaded.money, -25) << "deleting keeps what is loaded";
}

// Parsing always returns the requested length: missing entries become 0 and surplus ones are
// dropped. An entry that is no number becomes 0 but keeps its place, so the ones after it do not
// shift.
TEST_F(CoreTest, HandEditedValuesReadLeniently) {
  struct Case {
    const char* stored;
    int length;
    std::vector<int> expected;
  };
  // Numbers are cut toward zero, so 1.5 gives 1 and -3.9 gives -3, and amounts beyond the int
  // range stop at its ends. Exponents are understood, 2e3 being 2000, while hexadecimal, doubled
  // signs, nan and inf all read as 0.
  const std::vector<Case> cases = {
      {"1,1,1,1,1,1,1,1,1,1", 15, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},  // a 10-entry list of old
      {"", 3, {0, 0, 0}},
      {"2", 3, {2, 0, 0}},
      {"1,x,3", 3, {1, 0, 3}},
      {"1,,3", 3, {1, 0, 3}},
      {"1.5,2e3,0x10", 3, {1, 2000, 0}},
      {"3.0,+3,3e0,-3.9", 4, {3, 3, 3, -3}},
      {"+-3,++3,-+3,nan,inf", 5, {0, 0, 0, 0, 0}},
      {"1e400,-1e400,1e-400", 3, {2147483647, -2147483648, 0}},
      {" 4 ,5", 2, {4, 5}},
      {"-1,99999999999,3", 3, {-1, 2147483647, 3}},
      {"1,2,3,4,5,6", 5, {1, 2, 3, 4, 5}},
      {"1,2,", 3, {1, 2, 0}},
      {"garbage", 1, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedProgress::ParseList(c.stored, c.length), c.expected) << c.stored;

  // Through the game's own load: a short stage list and keys of the wrong kind.
  world_->CreateEmptyScene("Test");
  Store().SetString("STAGE1N", "1,1,1,1,1,1,1,1,1,1");
  // A number under a key that should hold a list. It is treated as if the key were absent, so the
  // default inventory is loaded.
  Store().SetInt("TRUCKTYPE", 3);
  Store().SetString("PLAYERMONEY", "lots");
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.stage1Clear->size(), 15u);
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[9], 1);
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[10], 0);
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0}))
      << "a value of the other kind reads as absent";
  EXPECT_EQ(Gm()._loaded.money, 100);

  // The next write puts the list back at its full length.
  SavedProgress::WriteStageClearList(Store(), 1, *Gm()._loaded.stage1Clear);
  EXPECT_EQ(Store().GetString("STAGE1N"), "1,1,1,1,1,1,1,1,1,1,0,0,0,0,0");
}

// The same number reads the same in every kind of value, each field then keeping its own range,
// and only cleared stages count toward the star total.
TEST_F(CoreTest, StoredNumbersReadAlikeInEveryValueAndStarsCountOnlyWhereCleared) {
  world_->CreateEmptyScene("Test");
  // Five spellings of the same number, each put through money, stars, truck ownership and truck
  // choice, so that a field with its own way of parsing would stand out.
  for (const char* three : {"3", "3.0", "+3", "3e0", " 3.9 "}) {
    Store().SetString("PLAYERMONEY", three);
    Store().SetString("STAGE1N", "1,1,1");
    Store().SetString("STAGE1SC", std::string(three) + "," + three + ",99999999999999999999");
    // Ownership is a yes or no, so the 3 in the fourth place is capped to 1. That makes truck 3
    // owned, and the chosen truck 3 below is accepted.
    Store().SetString("TRUCKTYPE", std::string("1,0,0,") + three);
    Store().SetString("NOWTRUCKTYPE", three);
    Gm().GameLoad();
    EXPECT_EQ(Gm()._loaded.money, 3) << three;
    EXPECT_EQ(std::vector<int>(Gm()._loaded.stage1Stars->begin(), Gm()._loaded.stage1Stars->begin() + 3),
              (std::vector<int>{3, 3, 3}))
        << three << ": a star count beyond any int still clamps to 3";
    EXPECT_EQ(Gm()._loaded.starAllCount, 9) << three;
    EXPECT_EQ((*Gm()._loaded.truckInventory)[3], 1) << three;
    EXPECT_EQ(Gm()._loaded.nowTruckSkin, 3) << three;
  }

  // Fifteen threes with two stages cleared are six stars, not enough for the second collection.
  Store().SetString("STAGE1N", "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0");
  // Fifteen threes add up to 45, which is also the stored total, but only the first two stages are
  // cleared. The load counts 3 + 3 and ignores the 45.
  Store().SetString("STAGE1SC", "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3");
  Store().SetInt("STARALLCOUNT", 45);
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.starAllCount, 6);
  EXPECT_EQ(*Gm()._loaded.stage1Stars, std::vector<int>(15, 3)) << "the list keeps what it had, as a settlement does";
}

// Each value the load had to mend gets one log line naming its key; a number is never thrown
// away where one can be read, and the star lists decide the star total.
TEST_F(CoreTest, HandEditedValuesAreMendedWithOneLogLineEach) {
  world_->CreateEmptyScene("Test");
  std::vector<std::string> lines;
  engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto load = [&] {
    lines.clear();
    Gm().GameLoad();
  };
  // Looks for the prefix, the key and the following space together. Without the prefix, TRUCKTYPE
  // would also match a line about NOWTRUCKTYPE.
  const auto linesNaming = [&](std::string_view key) {
    int n = 0;
    for (const std::string& line : lines)
      n += line.find("Saved progress: " + std::string(key) + " ") != std::string::npos ? 1 : 0;
    return n;
  };
  // A second connection to the same database file lets the test store rows as a hand edit would
  // leave them, including kinds the store's own setters do not write.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "settings.db").c_str(), &raw), SQLITE_OK);
  const auto exec = [&](const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };

  // A row holds the key, its kind, a number and a text; kind 1 goes with the number and kind 2
  // with the text. The expected values show the rule: 5200.75 is cut to 5200, a number is still
  // used under the unknown kind 7, a huge one is capped, and only text without a number falls back
  // to 100.
  const struct {
    const char* what;
    std::string sql;  // how the row lies in the file
    int money;
  } monies[] = {
      {"text", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, '5200')", 5200},
      {"text with spaces", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, ' 5200 ')", 5200},
      {"a fraction", "REPLACE INTO settings VALUES('PLAYERMONEY', 1, 5200.75, NULL)", 5200},
      {"a foreign kind", "REPLACE INTO settings VALUES('PLAYERMONEY', 7, 5200, NULL)", 5200},
      {"beyond 32 bits", "REPLACE INTO settings VALUES('PLAYERMONEY', 1, 99999999999, NULL)", 2147483647},
      {"no number at all", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, 'lots')", 100},
  };
  for (const auto& m : monies) {
    exec(m.sql);
    load();
    EXPECT_EQ(Gm()._loaded.money, m.money) << m.what;
    EXPECT_EQ(linesNaming("PLAYERMONEY"), 1) << m.what;
  }
  exec("DELETE FROM settings");

  // Lists: entries that are not numbers, stars out of range, a total that disagrees, trucks.
  exec("REPLACE INTO settings VALUES('STAGE1N', 2, NULL, '1,1,x,0')");
  // Stars are held to 0 through 3, so 3, 9, -2 becomes 3, 3, 0. Stages 0 and 1 are cleared, which
  // makes a total of 6, and the 18 stored below is mended to that.
  exec("REPLACE INTO settings VALUES('STAGE1SC', 2, NULL, '3,9,-2')");
  exec("REPLACE INTO settings VALUES('STARALLCOUNT', 1, 18, NULL)");
  exec("REPLACE INTO settings VALUES('TRUCKTYPE', 2, NULL, '')");
  exec("REPLACE INTO settings VALUES('NOWTRUCKTYPE', 1, 3, NULL)");
  load();
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[2], 0);
  EXPECT_EQ(std::vector<int>(Gm()._loaded.stage1Stars->begin(), Gm()._loaded.stage1Stars->begin() + 3),
            (std::vector<int>{3, 3, 0}));
  EXPECT_EQ(Gm()._loaded.starAllCount, 6) << "the lists are the truth";
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0})) << "an empty list still owns truck 0";
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 0) << "truck 3 is not owned";
  for (const char* key : {"STAGE1N", "STAGE1SC", "STARALLCOUNT", "TRUCKTYPE", "NOWTRUCKTYPE"})
    EXPECT_EQ(linesNaming(key), 1) << key;
  EXPECT_EQ(linesNaming("PLAYERMONEY"), 0) << "an absent key is no bad value";

  // A well-formed file loads without a word.
  exec("DELETE FROM settings");
  sqlite3_close(raw);
  // These values agree with one another: 3 + 2 stars on cleared stages make the total of 5, and
  // truck 1 is owned before it is chosen. Nothing needs mending, so no line may be logged.
  SavedProgress::WriteStageClearList(Store(), 1, {1, 1});
  SavedProgress::WriteStageStarList(Store(), 1, {3, 2});
  SavedProgress::WriteMoneyAndStars(Store(), 700, 5);
  SavedProgress::WriteTruckInventory(Store(), {1, 1});
  SavedProgress::WriteNowTruck(Store(), 1);
  load();
  // The message with the first line is built only when the check fails, that is when there is a
  // line, so front is not called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(Gm()._loaded.money, 700);
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 1);
  // The sink writes into a list local to this test, so it has to be removed before the test ends;
  // a line logged during teardown would otherwise reach a list that is gone.
  engine::Log::SetSink(nullptr);
}

TEST_F(CoreTest, ABatchDroppedBeforeCommitLeavesEveryOldValue) {
  SavedProgress::WriteMoneyAndStars(Store(), 100, 1);
  SavedProgress::WriteStageStarList(Store(), 1, {1});
  {
    auto batch = Store().BeginBatch();
    SavedProgress::WriteStageStarList(Store(), 1, {3});
    SavedProgress::WriteStageClearList(Store(), 1, {1});
    SavedProgress::WriteMoneyAndStars(Store(), 400, 3);  // its own inner batch joins the outer one
  }
  // All values are those from before the batch, including the ones written through inner batches.
  // The clear list had never been saved, so its key has to be absent again and not merely hold
  // zeros.
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 100);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 1);
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 1)[0], 1);
  EXPECT_FALSE(Store().HasKey("STAGE1N"));
}

}  // namespace
