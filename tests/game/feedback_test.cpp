// What a stage says back to the player: the judgment's words and colours, the sale text, the
// patience meter's colours, the pops in the shipped scene, and the first-time trick hints that
// hold the clock and never show twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/stage_manager.h"
#include "game/game_types.h"
#include "game/guests/guest_manager.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/judgment_look.h"
#include "game/progress/patience_meter.h"
#include "game/progress/stage_feedback.h"
#include "game/progress/statistics.h"
#include "game/progress/tutorial_script.h"
#include "game/shell/all_time_script.h"
#include "tests/support/scene_json.h"
#include "tests/support/shipped_scene_test.h"
#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using game::GimmickHints;
using game::DataCollection::EGimmick;
using game::DataCollection::EGuestJudgment;

// Drives a scene at a fixed 1/60 second per frame and reads the results back from nodes found by
// path, while the judgment and patience tables are checked without a world. The fixture owns the
// settings store, type registry, resources and input; each call of Open builds a new world over
// them, so what one run stores is there for the next. Tests call the game's components directly
// and then run frames, because pops, clocks and positions are brought up to date by the frame
// loop.
constexpr double kFrame = 1.0 / 60.0;

// What the look table must keep, whatever its values: a glance tells every judgment apart, only
// the refused burger fails (in the red of lost money), a pale word gets its pill, a better word
// is never drawn smaller, and each word names its judgment as the records print it.
TEST(JudgmentLook, EveryJudgmentShowsItsOwnWordInItsOwnColour) {
  constexpr EGuestJudgment kJudged[] = {EGuestJudgment::Perfect, EGuestJudgment::Great, EGuestJudgment::Nice,
                                        EGuestJudgment::Ok, EGuestJudgment::Wrong};
  EXPECT_TRUE(game::LookOf(EGuestJudgment::NORMAL).word.empty()) << "not judged yet: nothing pops";

  // The records' names for the judgments, read back through the statistics they print.
  const fs::path dir = test_support::TestTempDir("bunstack_looks_");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> recordName(std::size(kJudged));
  {
    auto store = engine::SettingsStore::Open(dir / "settings.db");
    game::PlayStatistics counted;
    for (std::size_t i = 0; i < std::size(kJudged); ++i) counted.judgments.at(i) = static_cast<int>(i) + 1;
    counted.Write(*store);
    const nlohmann::ordered_json printed = game::StatisticsJson(*store);
    for (const auto& [name, count] : printed["judgments"].items())
      recordName.at(static_cast<std::size_t>(count.get<int>() - 1)) = name;
  }
  fs::remove_all(dir);

  std::set<std::string_view> words;
  std::vector<engine::Color> fills;
  for (std::size_t i = 0; i < std::size(kJudged); ++i) {
    const game::JudgmentLook& look = game::LookOf(kJudged[i]);
    SCOPED_TRACE(recordName[i]);
    EXPECT_FALSE(look.word.empty());
    EXPECT_TRUE(words.insert(look.word).second) << look.word << ": two judgments share it";
    for (const engine::Color& other : fills) EXPECT_NE(look.fill, other) << look.word << ": its colour is taken";
    fills.push_back(look.fill);
    std::string plain;
    for (const char ch : look.word)
      if (ch != '!') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(plain, recordName[i]) << look.word << " names another judgment";

    const bool refused = kJudged[i] == EGuestJudgment::Wrong;
    EXPECT_EQ(look.passed, !refused);
    EXPECT_EQ(look.fill == game::kMoneyLost, refused) << "the red of lost money is the refused burger's alone";
    const bool pale = std::min({look.fill.r, look.fill.g, look.fill.b}) >= 0xC0;
    EXPECT_EQ(look.pill, pale) << look.word << ": a pale word needs the dark pill, a bright one stands alone";
    EXPECT_GT(look.size, 0.0f);
    EXPECT_LE(look.size, 1.0f);
    if (i > 0 && !refused) {
      EXPECT_LE(look.size, game::LookOf(kJudged[i - 1]).size) << "a worse word drawn bigger";
    }
  }
  EXPECT_EQ(game::LookOf(EGuestJudgment::Perfect).size, 1.0f) << "the best word at full size";
  EXPECT_EQ(game::SaleText(1200), "+1200");
  EXPECT_EQ(game::SaleText(-300),
            "\u2212"
            "300");
  EXPECT_EQ(game::SaleText(-2147483647 - 1),
            "\u2212"
            "2147483648");
}

TEST(PatienceMeter, DrainsFromGreenThroughYellowToRed) {
  using game::PatienceMeter;
  // The argument is the share of patience left. The three anchor colours must come out exactly at
  // 1, 0.5 and 0, and anything below 0 is held at the empty colour.
  EXPECT_EQ(PatienceMeter::ColorAt(1.0f), PatienceMeter::kFull);
  EXPECT_EQ(PatienceMeter::ColorAt(0.5f), PatienceMeter::kHalf);
  EXPECT_EQ(PatienceMeter::ColorAt(0.0f), PatienceMeter::kEmpty);
  EXPECT_EQ(PatienceMeter::ColorAt(-2.0f), PatienceMeter::kEmpty);  // a guest past its time
  // A quarter lies midway between empty and half. Green strictly between the two anchors shows
  // that the colour blends and does not jump from one to the other.
  const engine::Color between = PatienceMeter::ColorAt(0.25f);
  EXPECT_GT(between.g, PatienceMeter::kEmpty.g);
  EXPECT_LT(between.g, PatienceMeter::kHalf.g);
}

test_support::WorldOptions FeedbackWorld() {
  test_support::WorldOptions options;
  options.audio = false;
  options.folderPrefix = "bunstack_feedback_";
  return options;
}

// The shipped game scene without its guest line, over a settings file of its own.
class StageFeedbackTest : public test_support::ShippedSceneTest {
 protected:
  StageFeedbackTest() : ShippedSceneTest(FeedbackWorld()) {}
  void SetUp() override {
    ShippedSceneTest::SetUp();
    StartStage();
  }
  // A new run of the game over the same settings file.
  void StartStage(bool withLine = false) {
    NewWorld();
    std::string error;
    const nlohmann::json scene =
        withLine ? test_support::ReadJson(fs::path(BUNSTACK_SOURCE_ASSETS) / "Scenes/GameScene.json")
                 : test_support::GameSceneWithLineClosed();
    ASSERT_TRUE(world->LoadSceneFromJson("GameScene", scene, "test", &error)) << error;
    game::StageManager& stage = *game::StageManager::GetInstance(*world);
    stage._gameAllTimeStage = 120.0f;
    stage._maxGuest = 3;
    stage._maxTime = 30.0f;
    stage._toppingMin = 2;
    stage._toppingMax = 3;
    stage._ingredientList = {game::DataCollection::EIngredientNumber::PATTY};
    Run(2);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(kFrame);
      input.ClearFrameEvents();
    }
  }
  GimmickHints& Hints() { return *GimmickHints::Find(*world); }
  [[nodiscard]] bool HintUp() { return world->FindPath("HintCanvas/Cover")->ActiveSelf(); }
  std::string HintText() { return world->FindPath("HintCanvas/Panel/Text")->GetComponent<engine::Text>()->GetText(); }
  float Clock() { return world->FindPath("UI Canvas/AllTime")->GetComponent<game::AllTimeScript>()->AllTime(); }
};

TEST_F(StageFeedbackTest, AJudgedBurgerPopsItsWordAndFloatsItsSaleForAboutASecond) {
  game::StageFeedback* feedback = game::StageFeedback::Find(*world);
  ASSERT_NE(feedback, nullptr);
  feedback->Judged(EGuestJudgment::Wrong, nullptr, -300);
  Run(1);
  engine::Node* pop = world->FindPath("FeedbackCanvas/Pop");
  engine::Node* sale = world->FindPath("FeedbackCanvas/Sale");
  ASSERT_TRUE(pop->ActiveSelf());
  EXPECT_EQ(world->FindPath("FeedbackCanvas/Pop/Word")->GetComponent<engine::Text>()->GetText(), "WRONG!");
  EXPECT_FALSE(world->FindPath("FeedbackCanvas/Pop/Pill")->ActiveSelf());
  EXPECT_TRUE(sale->ActiveSelf());
  EXPECT_EQ(sale->GetComponent<engine::Text>()->GetText(),
            "\u2212"
            "300");
  // A judgment right after it takes the word over.
  feedback->Judged(EGuestJudgment::Ok, nullptr, 0);
  Run(1);
  EXPECT_EQ(world->FindPath("FeedbackCanvas/Pop/Word")->GetComponent<engine::Text>()->GetText(), "OK");
  EXPECT_TRUE(world->FindPath("FeedbackCanvas/Pop/Pill")->ActiveSelf());
  Run(70);
  EXPECT_FALSE(pop->ActiveSelf());
  EXPECT_FALSE(sale->ActiveSelf());
}

TEST_F(StageFeedbackTest, TheNextOrderShowsOnlyOnceTheGuestBeforeItHasGone) {
  StartStage(true);
  Run(3);
  const auto* queue = world->Find("GuestManager")->GetComponent<game::GuestManager>();
  ASSERT_TRUE(queue->_nowGuest);
  engine::Node* first = queue->_guestObj.Get();
  auto* count = world->FindPath("RecipeUICanvas/Count_1")->GetComponent<engine::Text>();
  ASSERT_TRUE(count->GetNode().ActiveSelf());
  ASSERT_EQ(count->GetColor().a, 255);
  // An empty burger: the guest refuses it and leaves; the next one is called at once.
  world->Find("IngredientManager")->GetComponent<game::IngredientManager>()->BreadButton();
  Run(2);
  EXPECT_EQ(world->FindPath("FeedbackCanvas/Pop/Word")->GetComponent<engine::Text>()->GetText(), "WRONG!");
  ASSERT_NE(queue->_guestObj.Get(), first);
  ASSERT_TRUE(first->ActiveSelf()) << "the refused guest is still shrinking";
  EXPECT_TRUE(count->GetNode().ActiveSelf()) << "the next order is laid out";
  EXPECT_EQ(count->GetColor().a, 0) << "but not shown yet";
  Run(40);
  ASSERT_FALSE(first->ActiveSelf());
  EXPECT_EQ(count->GetColor().a, 255);
}

// A drawn rectangle in world units.
struct Box {
  float left, bottom, right, top;
  [[nodiscard]] bool Meets(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};
Box BoxOf(const engine::Node& node) {
  if (const auto* sprite = node.GetComponent<engine::SpriteRenderer>()) {
    const engine::Vec2 at = node.WorldPosition(), size = sprite->Size();
    return {at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
  }
  const auto c = node.GetComponent<engine::RectTransform>()->WorldCorners();
  const auto [left, right] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
  const auto [bottom, top] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
  return {left, bottom, right, top};
}

TEST_F(StageFeedbackTest, TheWordAndTheSaleKeepClearOfTheNextOrder) {
  StartStage(true);
  Run(3);
  const auto* queue = world->Find("GuestManager")->GetComponent<game::GuestManager>();
  const engine::Node* first = queue->_guestObj.Get();
  auto* count = world->FindPath("RecipeUICanvas/Count_1")->GetComponent<engine::Text>();
  const engine::Node* bubble = world->Find("Bubble");
  const engine::Node* patience = world->FindPath("UI Canvas/GuestTime");
  const engine::Node* word = world->FindPath("FeedbackCanvas/Pop/Word");
  const engine::Node* sale = world->FindPath("FeedbackCanvas/Sale");
  // A sale too: a one-patty order served with its patty, so both the word and the money fly.
  auto& picking = *world->Find("IngredientManager")->GetComponent<game::IngredientManager>();
  constexpr int kPatty = static_cast<int>(game::DataCollection::EIngredientNumber::PATTY);
  for (int n = picking._textNumber[kPatty - 1]; n > 0; --n)
    (picking.*game::IngredientManager::PlainOperation(kPatty))();
  picking.BreadButton();
  int framesWithNextOrder = 0;
  for (int frame = 0; frame < 70; ++frame) {
    Run(1);
    if (queue->_guestObj.Get() == first || count->GetColor().a == 0) continue;
    ++framesWithNextOrder;
    SCOPED_TRACE(frame);
    for (const engine::Node* flyer : {word, sale}) {
      if (!flyer->ActiveInHierarchy()) continue;
      EXPECT_FALSE(BoxOf(*flyer).Meets(BoxOf(*bubble))) << flyer->name << " covers the bubble";
      EXPECT_FALSE(BoxOf(*flyer).Meets(BoxOf(*patience))) << flyer->name << " covers the patience";
    }
  }
  EXPECT_GT(framesWithNextOrder, 10) << "the next order came while the feedback was still up";
}

// Where a UI object is drawn: the middle of its rectangle, and its lowest and highest points.
struct Spot {
  float x, bottom, top;
};
Spot SpotOf(const engine::Node& node) {
  const auto corners = node.GetComponent<engine::RectTransform>()->WorldCorners();
  // Corners in turning order, so a half-turned rectangle has its "bottom left" on top.
  const auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  // Corners 0 and 2 are opposite each other, so their average is the middle at any rotation, while
  // the lowest and highest points need all four corners.
  return {0.5f * (corners[0].x + corners[2].x), low, high};
}

TEST_F(StageFeedbackTest, TheTutorialHandPointsAtWhatEachPageTalksAbout) {
  StartStage(true);
  Run(3);
  auto* tutorial = world->Find("StageTutorialCanvas")->GetComponent<game::TutorialScript>();
  const engine::Node* hand = world->FindPath("StageTutorialCanvas/StageOne/Hand");
  const std::string firstTopping =
      world->Find("HamburgerManager")->GetComponent<game::HamburgerManager>()->_hamburgerObj.Get()->Child(1)->name;
  const std::string targets[] = {"",
                                 "IngredientUICanvas/IngredientUiButton/" + firstTopping,
                                 "RecipeUICanvas/Count_1",
                                 "IngredientUICanvas/BreadButton",
                                 "UI Canvas/TimeUpButton",
                                 "UI Canvas/AllTime"};
  for (int page = 0; page < game::TutorialScript::kPages; ++page) {
    tutorial->OneStageTutorial(page, game::DataCollection::ETutorialStage::ONESTAGE);
    Run(1);
    SCOPED_TRACE(page);
    ASSERT_TRUE(hand->ActiveInHierarchy());
    const engine::Node* target = page == 0 ? world->Find("Bubble") : world->FindPath(targets[page]);
    ASSERT_NE(target, nullptr);
    const engine::Vec2 at = target->WorldPosition();
    const Spot h = SpotOf(*hand);
    EXPECT_NEAR(h.x, page == 0 ? at.x : SpotOf(*target).x, 0.05f) << "the hand stands in line with its target";
    // Its fingertip end is the one nearest the target, and it does not cover the target.
    const bool down = hand->LocalRotation() == 180.0f;
    if (page == 0) {
      EXPECT_FALSE(down);
      EXPECT_LT(h.top, at.y);
    } else {
      const Spot t = SpotOf(*target);
      EXPECT_TRUE(down ? h.bottom >= t.top : h.top <= t.bottom) << "the hand covers what it points at";
      EXPECT_LT(down ? h.bottom - t.top : t.bottom - h.top, 0.2f) << "the hand is far from what it points at";
    }
    // The page's text keeps clear of its frame: the frame reaches past the text on every side.
    const std::string text = "StageTutorialCanvas/StageOne/Text (" + std::to_string(page) + ")";
    const Spot words = SpotOf(*world->FindPath(text));
    const Spot frame = SpotOf(*world->FindPath(text + "/Frame"));
    EXPECT_GT(frame.top - words.top, 0.2f);
    EXPECT_GT(words.bottom - frame.bottom, 0.2f);
    // And the page leaves what it talks about in view.
    EXPECT_FALSE(BoxOf(*world->FindPath(text + "/Frame")).Meets(BoxOf(*target))) << "the page covers its subject";
    // The guest's patience is not running yet, but the pill shows what it will start from.
    EXPECT_EQ(world->FindPath("UI Canvas/GuestTime/Text")->GetComponent<engine::Text>()->GetText(), "30");
  }
}

TEST_F(StageFeedbackTest, EachHintShowsOnceHoldsTheClockAndIsStored) {
  const float start = Clock();
  Hints().Raised(EGimmick::LID);
  ASSERT_TRUE(HintUp());
  EXPECT_EQ(HintText(), "Drag the lid away!");
  EXPECT_EQ(store->GetInt("HINTLID"), 1);
  Run(60);
  EXPECT_FLOAT_EQ(Clock(), start) << "the clock ran under a hint";
  Hints().Dismiss();
  EXPECT_FALSE(HintUp());
  Run(60);
  EXPECT_LT(Clock(), start - 0.9f);

  // The lid again: nothing. All three tricks at once: the two not seen yet, one after the other.
  Hints().Raised(EGimmick::LID);
  EXPECT_FALSE(HintUp());
  Hints().Raised(EGimmick::POSRESET_LID_SELECT);
  EXPECT_EQ(HintText(), "The barrels moved!");
  Hints().Dismiss();
  ASSERT_TRUE(HintUp());
  EXPECT_EQ(HintText(), "A decoy! Tap it to clear it.");
  input.KeyDown(engine::keys::kEscape);  // the back key is not a "go on": it pauses the stage
  Run(1);
  ASSERT_TRUE(HintUp());
  input.KeyDown(engine::keys::kEscape);  // and resumes it
  Run(1);
  ASSERT_TRUE(HintUp());
  input.KeyDown(engine::keys::kSpace);  // on a desktop a key goes on as a tap does
  Run(1);
  EXPECT_FALSE(HintUp());
  EXPECT_FALSE(GimmickHints::Holding(*world));

  // A later run remembers them all.
  StartStage();
  for (EGimmick g : {EGimmick::POSRESET, EGimmick::LID, EGimmick::SELECTTEXT, EGimmick::POSRESET_LID_SELECT}) {
    Hints().Raised(g);
    EXPECT_FALSE(HintUp()) << static_cast<int>(g);
  }
}

// The scene is loaded again into the same world with the hint never dismissed. The hold must end
// with the scene that raised it, or the next stage's clock would stand still with no hint to tap.
TEST_F(StageFeedbackTest, AStageLeftWithAHintUpDoesNotHoldTheNextOne) {
  Hints().Raised(EGimmick::POSRESET);
  ASSERT_TRUE(GimmickHints::Holding(*world));
  std::string error;
  ASSERT_TRUE(world->LoadSceneFromJson("GameScene", test_support::GameSceneWithLineClosed(), "test", &error)) << error;
  Run(2);
  EXPECT_FALSE(GimmickHints::Holding(*world));
}

}  // namespace
