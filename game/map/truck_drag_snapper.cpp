/*
 * Runs the garage's truck pages: which page is in front, what the price panel offers for it, and
 * what buying or selecting does. An arrow press moves the page number and the strip's resting
 * place together and redraws the panel at once, while the strip catches up frame by frame in a
 * sequence. The panel is drawn from the player's owned flags, current skin and money. A purchase
 * changes the flags and the money, then writes them to the settings store in one batch. The scene
 * references are gathered on the first frame, and the later steps rely on them.
 */
#include "game/map/truck_drag_snapper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/shared_lookups.h"
#include "game/map/map_node_lookup.h"
#include "game/map/strip_glide.h"
#include "game/progress/money.h"
#include "game/progress/player_script.h"
#include "game/progress/statistics.h"
#include "game/shell/answer_notice.h"

namespace game {

namespace {

// The garage panel's parts.
#define BUNSTACK_GARAGE(name, path, ...) \
  BUNSTACK_SCENE_LOOKUP(name, kInStageMap, "Option Canvas/TruckMenu/TruckBackground/" path __VA_OPT__(, ) __VA_ARGS__)
BUNSTACK_GARAGE(kGarageList, "Scroll View/Viewport/List");
BUNSTACK_GARAGE(kGarageMoney, "Money");
BUNSTACK_GARAGE(kGarageNotice, "Notice");
BUNSTACK_GARAGE(kGarageLastPage, "Scroll View/Viewport/List/Page_4", 4);
BUNSTACK_GARAGE(kGaragePrice, "Money/TruckMoney");
BUNSTACK_GARAGE(kGarageMoneyImage, "Money/MoneyImage");
BUNSTACK_GARAGE(kGarageBuyLabel, "Money/BuyTruck");
BUNSTACK_GARAGE(kGarageSelectLabel, "Money/SelectTruck");
BUNSTACK_GARAGE(kGarageSelect, "Select");
BUNSTACK_GARAGE(kGarageBuy, "Buy");
BUNSTACK_GARAGE(kGarageRight, "Right");
BUNSTACK_GARAGE(kGarageLeft, "Left");
BUNSTACK_GARAGE(kGarageClose, "CloseButton");
#undef BUNSTACK_GARAGE

// TRANSLATORS: the garage's answer to a truck the player cannot pay for (one line).
constexpr const char* kNotEnoughMoney = engine::TrNoop("Not enough money");
constexpr engine::Color kBuyTint{255, 255, 255, 255};
constexpr engine::Color kBuyOutOfReachTint{150, 142, 132, 255};  // the button's colours, dulled
constexpr std::uint8_t kBuyOutOfReachTextAlpha = 150;

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

engine::NodeRef RefOf(engine::Node* node) { return node ? node->Ref() : engine::NodeRef(); }

engine::Node* MenuObject(engine::World& world, const SceneLookup& part) { return world.FindPath(part.path); }

}  // namespace

// Recolours the button's own image and the text of its direct children; deeper labels keep their
// look. A label keeps its red, green and blue and only its alpha is replaced, so the two looks can
// follow each other in either order.
void TruckDragSnapper::ShowBuyLook(engine::Node* buy, bool affordable) {
  if (buy == nullptr) return;
  // Greyed, not switched off: a tap still answers "Not enough money" and shakes the price.
  if (auto* image = buy->GetComponent<engine::Image>()) image->SetColor(affordable ? kBuyTint : kBuyOutOfReachTint);
  for (const auto& child : buy->Children()) {
    if (auto* label = child->GetComponent<engine::Text>()) {
      engine::Color color = label->GetColor();
      color.a = affordable ? 255 : kBuyOutOfReachTextAlpha;
      label->SetColor(color);
    }
  }
}

// Page 0 and pages past the price table give an empty string, which BuyButton takes as nothing to
// sell. Commas go in from the right, so an insertion does not shift the places still to come:
// 1234567 has seven digits, gets one at 4 and one at 1, and becomes 1,234,567. A three-digit price
// starts at 0 and gets none.
std::string TruckDragSnapper::PriceText(int page) {
  if (page < 1 || page >= static_cast<int>(kPrices.size())) return {};
  std::string digits = std::to_string(kPrices[static_cast<std::size_t>(page)]);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

engine::Node* TruckDragSnapper::MoneyChild(std::string_view name) const {
  engine::Node* money = _moneyObj.Get();
  return money ? money->FindChild(name) : nullptr;
}

float TruckDragSnapper::PageWidth() const { return game::PageWidth(_list.Get(), _count); }

// Only a flag of exactly 1 counts as owned. A missing player, a missing inventory or a page
// outside it reads as not owned, so ShowPage then falls through to the price.
bool TruckDragSnapper::Owns(int page) const {
  PlayerScript* player = _player.Get();
  if (!player || !player->_playerTruckInven || page < 0 || page >= static_cast<int>(player->_playerTruckInven->size()))
    return false;
  return (*player->_playerTruckInven)[static_cast<std::size_t>(page)] == 1;
}

void TruckDragSnapper::OnFirstFrame() {
  engine::World& world = GetWorld();
  if (PlayerScript* player = PlayerScript::Find(world))
    _player = engine::ComponentRef<PlayerScript>(player, player->GetNode().LifeToken());
  _moneyObj = RefOf(MenuObject(world, kGarageMoney));
  // The price's resting place is taken here, before a refusal can shake it; read in mid-shake it
  // would be a displaced one.
  if (engine::Node* money = _moneyObj.Get()) _priceHome = money->LocalPosition();
  _selectObj = RefOf(MenuObject(world, kGarageSelect));
  _buyObj = RefOf(MenuObject(world, kGarageBuy));
  _rightObj = RefOf(MenuObject(world, kGarageRight));
  _leftObj = RefOf(MenuObject(world, kGarageLeft));
  engine::Node* listNode =
      _listPath.empty() ? GetNode().FindPath(kGarageList.Below(kGarageCarousel)) : FindNamedNode(*this, _listPath);
  if (auto* rect = listNode ? listNode->GetComponent<engine::RectTransform>() : nullptr)
    _list = engine::ComponentRef<engine::RectTransform>(rect, listNode->LifeToken());

  _page = 0;
  _minPage = 0;
  engine::Node* pages = GetNode().FindPath(kGarageList.Below(kGarageCarousel));
  // The last page is the child count less one, so five pages give 4. Without a strip it is 0,
  // equal to _minPage, and both arrow presses return early.
  _maxPage = pages ? static_cast<int>(pages->ChildCount()) - 1 : 0;
  if (engine::Node* strip = listNode) {
    engine::Vec2 at = strip->LocalPosition();
    // With _page at 0 this adds nothing, so the place the scene gave the strip becomes _pos, from
    // which later presses count. ShowNearPages below needs _pos set.
    at.x += static_cast<float>(_page) * -kPageSpacing;
    strip->SetLocalPosition(at);
    _pos = at.x;
  }
  _oneUpdate = false;
  UpdateArrows();
  ShowNearPages();
}

void TruckDragSnapper::ShowNearPages() {
  engine::RectTransform* list = _list.Get();
  const float width = PageWidth();
  if (list == nullptr || width <= 0.0f) return;
  const engine::Node& strip = list->GetNode();
  const engine::Node* shown = strip.Child(static_cast<std::size_t>(std::max(_page, 0)));
  if (shown == nullptr) return;
  // Where a page stands from the view's middle: the strip at rest on `_pos` centres `_page`.
  // The view clips the strip; pages a whole page or more away are switched off so they cost
  // nothing and cannot be tapped.
  const float centre = _pos + shown->LocalPosition().x;
  // With pages 1000 apart and page 1 in front, _pos is -1000 and the centre is 0. While the strip
  // stands at -400, page 0 is at -400 and page 1 at 600, so both show; at rest page 0 is at -1000
  // and goes off. The margin of kArriveDistance also switches it off when the glide ends slightly
  // short.
  for (const auto& page : strip.Children()) {
    const float offset = strip.LocalPosition().x + page->LocalPosition().x - centre;
    page->SetActive(std::fabs(offset) < width - kArriveDistance);
  }
}

// Draws the panel once, on the first fixed step after OnFirstFrame clears the flag; later page
// changes redraw it themselves.
void TruckDragSnapper::OnFixedStep() {
  if (_oneUpdate) return;
  _oneUpdate = true;
  ShowPage();
}

void TruckDragSnapper::UpdateArrows() { ShowPageArrows(_leftObj.Get(), _rightObj.Get(), _page, _minPage, _maxPage); }

void TruckDragSnapper::HideAll() {
  Show(MoneyChild(kGarageSelectLabel.Name()), false);
  Show(MoneyChild(kGarageMoneyImage.Name()), false);
  Show(MoneyChild(kGaragePrice.Name()), false);
  Show(MoneyChild(kGarageBuyLabel.Name()), false);
  Show(_selectObj.Get(), false);
  Show(_buyObj.Get(), false);
}

// Everything is hidden first, then one of three looks is switched on: the current skin shows its
// label, another owned truck offers selection, and a truck not owned shows its price and the buy
// button.
void TruckDragSnapper::ShowPage() {
  HideAll();
  PlayerScript* player = _player.Get();
  if (Owns(_page)) {
    if (player && player->_playerTruckSkin == _page) {
      Show(MoneyChild(kGarageSelectLabel.Name()), true);
    } else {
      Show(MoneyChild(kGarageBuyLabel.Name()), true);
      Show(_selectObj.Get(), true);
    }
    return;
  }
  engine::Node* price = MoneyChild(kGaragePrice.Name());
  Show(price, true);
  Show(MoneyChild(kGarageMoneyImage.Name()), true);
  const std::string text = PriceText(_page);
  // An empty price leaves the label's earlier text in place.
  if (auto* label = price ? price->GetComponent<engine::Text>() : nullptr; label && !text.empty()) label->SetText(text);
  Show(_buyObj.Get(), true);
  const bool affordable = player && _page >= 0 && _page < static_cast<int>(kPrices.size()) &&
                          player->_myMoney >= kPrices[static_cast<std::size_t>(_page)];
  ShowBuyLook(_buyObj.Get(), affordable);
}

// _pos moves by a whole page from the last resting place, not from where the strip is now, so
// quick presses add up exactly: two presses at a width of 1000 aim 2000 to the left even if the
// first glide is unfinished.
void TruckDragSnapper::Right() {
  if (_page >= _maxPage) return;
  ++_page;
  _isScroll = true;
  _pos -= PageWidth();
  _movePos = _pos;
  ShowPage();
  UpdateArrows();
  StartSequence("TruckDragSnapper.Scroll", Scroll());
}

void TruckDragSnapper::Left() {
  if (_page <= _minPage) return;
  --_page;
  _isScroll = true;
  _pos += PageWidth();
  _movePos = _pos;
  ShowPage();
  UpdateArrows();
  StartSequence("TruckDragSnapper.Scroll", Scroll());
}

// The target is read again on each pass, so a press during the glide redirects it. Pages are
// switched after the step, so the pass that arrives also turns off the page left behind.
engine::Sequence TruckDragSnapper::Scroll() {
  while (_isScroll) {
    engine::RectTransform* list = _list.Get();
    if (list == nullptr) co_return;
    if (GlideStripStep(list->GetNode(), _movePos, DeltaTime(), kGlideRate, kArriveDistance)) _isScroll = false;
    ShowNearPages();
    co_await engine::NextFrame();
  }
}

void TruckDragSnapper::RefuseBuy() {
  engine::World& world = GetWorld();
  // The running shake is stopped first, so that two shakes do not move the price at the same time.
  StopSequence(_shake);
  _shake = StartSequence("TruckDragSnapper.Shake", AnswerNotice::Shake(_moneyObj, _priceHome));
  AnswerNotice::PlayNo(world);
  engine::Node* notice = MenuObject(world, kGarageNotice);
  if (auto* answer = notice ? notice->GetComponent<AnswerNotice>() : nullptr) answer->Show(engine::Tr(kNotEnoughMoney));
}

void TruckDragSnapper::BuyButton() {
  PlayerScript* player = _player.Get();
  if (!player || Owns(_page)) return;
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  const std::string price = PriceText(_page);
  // A page without a price sells nothing; progress is still saved. Past this check _page is a
  // valid index into the price table.
  if (price.empty()) {
    player->SaveProgress();
    return;
  }
  const int cost = kPrices[static_cast<std::size_t>(_page)];
  // The owned flags and the wallet change together, so a crash cannot keep one without the other.
  std::optional<engine::SettingsStore::Batch> batch;
  // Opened before the flags are written further down. Without a store the optional stays empty and
  // the purchase changes only the values in memory.
  if (store) batch.emplace(store->BeginBatch());
  // Having exactly the price is enough, the same test ShowPage uses to colour the button.
  if (player->_myMoney >= cost) {
    HideAll();
    Show(MoneyChild(kGarageBuyLabel.Name()), true);
    Show(_selectObj.Get(), true);
    if (player->_playerTruckInven && _page < static_cast<int>(player->_playerTruckInven->size()))
      (*player->_playerTruckInven)[static_cast<std::size_t>(_page)] = 1;
    player->_myMoney = money::Subtract(player->_myMoney, cost);
    if (engine::Node* label = GetWorld().FindPath(kMapMoneyLabel.path)) {
      if (auto* text = label->GetComponent<engine::Text>()) text->SetText(PlayerScript::MoneyText(player->_myMoney));
    }
    PlayerTruckBackendServerSave();
    if (store) RecordPurchase(GetWorld(), *store, cost);
  } else {
    RefuseBuy();
  }
  if (store) {
    SavedProgress::WriteMoney(*store, player->_myMoney);
    // Every save point writes the whole progress, mending any earlier write the disk refused.
    player->WriteProgress(*store);
    // The batch exists here because it was opened under the same store check. The outcome is
    // reported only when no other batch is still open on the store.
    const bool landed = batch->Commit();
    if (!store->InBatch()) player->SaveFinished(*store, landed);
  }
}

// Hands over the current skin and the page in front, then sets the panel directly to the look
// ShowPage gives the current skin.
void TruckDragSnapper::SelectButton() {
  PlayerScript* player = _player.Get();
  if (!player) return;
  player->PlayerTruckChange(player->_playerTruckSkin, _page);
  HideAll();
  Show(MoneyChild(kGarageSelectLabel.Name()), true);
}

void TruckDragSnapper::PlayerTruckSelectBackendServerSave() {
  PlayerScript* player = _player ? _player.Get() : PlayerScript::Find(GetWorld());
  if (player) player->SaveProgress();
}

// Writes only the owned flags, to the local settings store. BuyButton calls it while its batch is
// open, so the flags are committed together with the money.
void TruckDragSnapper::PlayerTruckBackendServerSave() {
  PlayerScript* player = _player ? _player.Get() : PlayerScript::Find(GetWorld());
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  if (player && store && player->_playerTruckInven)
    SavedProgress::WriteTruckInventory(*store, *player->_playerTruckInven);
}

}  // namespace game
