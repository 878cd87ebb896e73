// Gamepads through SDL's game controller layer, driven by SDL's own virtual joystick: a pad
// plugged in and out while running, every button (triggers and the stick's four ways included)
// arriving in the frame's input, and an unplugged pad letting go of what it held.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/virtual_gamepad.h"

namespace {

using engine::PadButton;

class GamepadTest : public testing::Test {
 protected:
  void SetUp() override { pads = std::make_unique<engine::Gamepads>(input); }
  void TearDown() override {
    pad.reset();
    pads.reset();
  }
  // One frame's worth of events.
  void Pump() {
    input.ClearFrameEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) (void)pads->Handle(e);
  }
  void Plug() {
    std::string error;
    pad = engine::VirtualGamepad::Attach(error);
    ASSERT_NE(pad, nullptr) << error;
    Pump();
  }

  engine::Input input;
  std::unique_ptr<engine::Gamepads> pads;
  std::unique_ptr<engine::VirtualGamepad> pad;
};

TEST_F(GamepadTest, APadPluggedInAndOutIsSeenEachTime) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Plug();
    EXPECT_EQ(pads->Connected(), 1);
    EXPECT_EQ(input.Pad().Connected(), 1);
    pad.reset();
    Pump();
    EXPECT_EQ(pads->Connected(), 0);
    EXPECT_EQ(input.Pad().Connected(), 0);
  }
}

TEST_F(GamepadTest, EveryButtonGoesDownIsHeldAndComesUp) {
  Plug();
  for (std::size_t i = 0; i < engine::kPadButtonCount; ++i) {
    const auto button = static_cast<PadButton>(i);
    // SDL holds back the guide button's release for a quarter second; the game does not use it.
    if (button == PadButton::Guide) continue;
    SCOPED_TRACE(std::string(engine::PadButtonName(button)));
    ASSERT_EQ(engine::PadButtonNamed(engine::PadButtonName(button)), button) << "names go both ways";
    pad->Set(button, true);
    Pump();
    EXPECT_TRUE(input.Pad().WentDown(button));
    EXPECT_TRUE(input.Pad().Held(button));
    for (std::size_t j = 0; j < engine::kPadButtonCount; ++j) {
      const auto other = static_cast<PadButton>(j);
      if (other == button) continue;
      EXPECT_FALSE(input.Pad().WentDown(other)) << engine::PadButtonName(other);
    }
    Pump();
    EXPECT_FALSE(input.Pad().WentDown(button)) << "a press is one frame's";
    EXPECT_TRUE(input.Pad().Held(button));
    pad->Set(button, false);
    Pump();
    EXPECT_FALSE(input.Pad().Held(button));
    EXPECT_FALSE(input.Pad().AnyWentDown());
  }
}

TEST_F(GamepadTest, AnUnpluggedPadLetsGoOfWhatItHeld) {
  Plug();
  pad->Set(PadButton::A, true);
  pad->Set(PadButton::RightTrigger, true);
  pad->Set(PadButton::StickLeft, true);
  Pump();
  ASSERT_TRUE(input.Pad().Held(PadButton::A));
  pad.reset();
  Pump();
  EXPECT_FALSE(input.Pad().Held(PadButton::A));
  EXPECT_FALSE(input.Pad().Held(PadButton::RightTrigger));
  EXPECT_FALSE(input.Pad().Held(PadButton::StickLeft));
  EXPECT_FALSE(engine::PadButtonNamed("nope").has_value());
}

}  // namespace
