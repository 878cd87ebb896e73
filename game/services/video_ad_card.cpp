/*
 * Builds a full-screen card as a small node tree and animates it from one elapsed time. Build
 * creates the canvas, cover, panel, truck, wheels and countdown, hands references to them to the
 * component on the root, and calls Place once so the opening pose is set before any frame runs.
 * After that OnFrame adds the frame's time, has Place work out the whole pose afresh, and at
 * kSeconds destroys the root and reports Finished.
 */
#include "game/services/video_ad_card.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/color.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

namespace {

constexpr float kDriveInSeconds = 0.8f;
constexpr float kTruckStartX = -900.0f;
constexpr float kTruckY = -70.0f;
constexpr float kBobHeight = 10.0f;
constexpr float kBobRate = 9.0f;
constexpr float kPopSeconds = 0.25f;
constexpr float kWheelX = 170.0f;
constexpr float kWheelY = -150.0f;
constexpr float kWheelSize = 110.0f;
// One and a half turns per second while driving in; Place cuts this to a fifth afterwards.
constexpr float kWheelDegreesPerSecond = -540.0f;

engine::RectTransform& Rect(engine::Node& node, engine::Vec2 size, engine::Vec2 at) {
  auto& rect = node.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

engine::Image& Picture(engine::Node& node, const std::string& sprite) {
  auto& image = node.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  // The pictures take no taps themselves, so a tap on the panel or truck is left to the cover
  // behind them.
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

VideoAdCard& VideoAdCard::Build(engine::World& world, const std::string& truckSprite,
                                std::function<void(ShowResult)> done) {
  engine::Node& root = world.CreateNode("VideoAd");
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  // Drawn after every camera, as the fade is.
  canvas.SetMode(engine::Canvas::RenderMode::Overlay);

  // The cover takes every tap: nothing under an ad can be pressed.
  engine::Node& cover = world.CreateNode("Cover", &root);
  auto& coverRect = cover.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the cover to its parent's full
  // size.
  coverRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  coverRect.SetSizeDelta({0.0f, 0.0f});
  cover.AddComponent<engine::Image>().SetColor(engine::Color{20, 12, 6, 235});

  engine::Node& panel = world.CreateNode("Card", &root);
  Rect(panel, {900.0f, 1100.0f}, {0.0f, 0.0f});
  Picture(panel, "Images/UI/AdCard");

  engine::Node& truck = world.CreateNode("Truck", &panel);
  Rect(truck, {620.0f, 420.0f}, {kTruckStartX, kTruckY});
  Picture(truck, truckSprite);
  for (float x : {-kWheelX, kWheelX}) {
    // Wheels are children of the truck, so they ride along with its drive and bob; Place spins
    // every child of the truck, so anything else added under it would turn too.
    engine::Node& wheel = world.CreateNode("Wheel", &truck);
    Rect(wheel, {kWheelSize, kWheelSize}, {x, kWheelY});
    Picture(wheel, "Images/Truck/Wheel");
  }

  engine::Node& count = world.CreateNode("Countdown", &panel);
  Rect(count, {160.0f, 160.0f}, {320.0f, 440.0f});
  auto& label = count.AddComponent<engine::Text>();
  label.SetFontSize(90.0f);
  label.SetBold(true);
  label.SetAlignment("center");
  label.SetColor(engine::Color{59, 35, 20, 255});

  auto& card = root.AddComponent<VideoAdCard>();
  card.done_ = std::move(done);
  card.panel_ = panel.Ref();
  card.truck_ = truck.Ref();
  card.countdown_ = engine::ComponentRef<engine::Text>(&label, count.LifeToken());
  // Needs the three references set above, and writes the label's first text, "3".
  card.Place();
  world.KeepAcrossLoads(root);
  return card;
}

std::string VideoAdCard::CountdownText(float secondsLeft) {
  // Clamping first keeps an overshoot from showing a negative number: 2.3 gives "3", -0.2 gives
  // "0".
  return std::to_string(static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f))));
}

void VideoAdCard::Place() {
  const float t = elapsed_;
  if (engine::Node* panel = panel_.Get()) {
    const float pop = 0.85f + 0.15f * std::min(t / kPopSeconds, 1.0f);
    panel->SetLocalScale({pop, pop});
  }
  if (auto* rect = truck_ ? truck_->GetComponent<engine::RectTransform>() : nullptr) {
    const float drive = std::min(t / kDriveInSeconds, 1.0f);
    // Eases in, then bobs on its springs.
    const float x = kTruckStartX * (1.0f - drive) * (1.0f - drive);
    const float bob = drive >= 1.0f ? std::sin((t - kDriveInSeconds) * kBobRate) * kBobHeight : 0.0f;
    rect->SetAnchoredPosition({x, kTruckY + bob});
    // Wheels turn while it drives in, then idle slowly.
    const float spin = (drive < 1.0f ? t : kDriveInSeconds + (t - kDriveInSeconds) * 0.2f) * kWheelDegreesPerSecond;
    for (std::size_t i = 0; i < truck_->ChildCount(); ++i) truck_->Child(i)->SetLocalRotation(spin);
  }
  if (engine::Text* label = countdown_.Get()) label->SetText(CountdownText(TimeLeft()));
}

void VideoAdCard::OnFrame() {
  if (ended_) return;
  // Unscaled: a stopped game clock must not keep the ad up.
  elapsed_ += GetWorld().GetClock().UnscaledDeltaTime();
  Place();
  if (elapsed_ < kSeconds) return;
  // Set before the callback runs, so a later OnFrame returns early and the outcome is reported
  // once.
  ended_ = true;
  GetNode().Destroy();
  if (done_) std::move(done_)(ShowResult::Finished);
}

}  // namespace game
