// The back key on the shipped title and stage map: it closes whatever is open on top (the log
// viewer over the options, a stage's panel, the garage) through that thing's own close button,
// asks "Quit?" only when nothing is open, and does nothing while a scene change is under way.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/shell/quit_dialog.h"
#include "tests/support/shipped_scene_test.h"

namespace {

class BackKeyTest : public test_support::ShippedSceneTest {
 protected:
  void Open(const std::string& scene) { ShippedSceneTest::Open(scene, 5); }  // the map's first-arrival work
  void Back() {
    input.KeyDown(engine::keys::kEscape);
    Step();
  }
  void Click(const std::string& path) {
    engine::Node* node = world->FindPath(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->GetComponent<engine::Button>()->Click()) << path;
    Step();
  }
  bool Shown(const std::string& path) {
    const engine::Node* node = world->FindPath(path);
    return node && node->ActiveInHierarchy();
  }
  bool Asking() { return game::QuitDialog::Shown(*world) != nullptr; }
};

TEST_F(BackKeyTest, TheQuestionComesOnlyWhenNothingIsOpen) {
  for (const char* scene : {"TitleScene", "StageMapScene"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    Back();
    ASSERT_TRUE(Asking());
    Back();
    EXPECT_FALSE(Asking()) << "a second press closes the question";
    Back();
    Click("QuitDialog/Panel/NoButton");
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(world->QuitRequested());
  }
  Back();
  Click("QuitDialog/Panel/YesButton");
  EXPECT_TRUE(world->QuitRequested());
}

TEST_F(BackKeyTest, ThePanelOnTopClosesFirst) {
  Open("StageMapScene");
  struct Case {
    const char* opener;
    const char* panel;
  };
  const Case cases[] = {
      {"StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear",
       "Option Canvas/StageOption/Normal/Panel_1"},
      {"Option Canvas/OptionMenu/OptionButton", "Option Canvas/OptionMenu/OptionBackground"},
      {"Option Canvas/TruckMenu/TruckButton", "Option Canvas/TruckMenu/TruckBackground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Click(c.opener);
    ASSERT_TRUE(Shown(c.panel));
    Back();
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_FALSE(Asking()) << "closing a panel is all the press does";
  }

  // The log viewer opened from the options lies over them: it goes first, then the options.
  Click("Option Canvas/OptionMenu/OptionButton");
  Click("Option Canvas/OptionMenu/OptionBackground/LogViewerButton");
  ASSERT_TRUE(Shown(game::kLogViewerName));
  Back();
  EXPECT_FALSE(Shown(game::kLogViewerName));
  EXPECT_TRUE(Shown("Option Canvas/OptionMenu/OptionBackground"));
  Back();
  EXPECT_FALSE(Shown("Option Canvas/OptionMenu/OptionBackground"));
  EXPECT_FALSE(Asking());
  EXPECT_FALSE(world->QuitRequested());
}

TEST_F(BackKeyTest, NothingHappensDuringASceneChange) {
  Open("StageMapScene");
  Click("Option Canvas/OptionMenu/OptionButton");
  game::GameManager::GetInstance(*world)->_fadeAction = true;
  Back();
  EXPECT_TRUE(Shown("Option Canvas/OptionMenu/OptionBackground"));
  EXPECT_FALSE(Asking());
}

}  // namespace
