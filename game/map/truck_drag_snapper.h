#pragma once
// The truck garage's carousel: pages through the five truck skins, buys the shown one with the
// wallet and makes it the truck the map shows. Lives on "Option Canvas/TruckMenu/TruckBackground/
// Scroll View"; its buttons call Right, Left, BuyButton and SelectButton, and the truck menu's close
// calls PlayerTruckSelectBackendServerSave.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerScript;

class TruckDragSnapper : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TruckDragSnapper";
  // Distance between two skin pages where the strip is first placed.
  static constexpr float kPageSpacing = 762.0f;
  static constexpr float kGlideRate = 5.0f;
  static constexpr float kArriveDistance = 0.1f;
  // Price of each skin; skin 0 is owned from the start.
  static constexpr std::array<int, 5> kPrices{0, 10000, 20000, 50000, 100000};

  // --- fields, in the order the game reads them -----------------------------------------
  engine::ComponentRef<engine::RectTransform> _list;
  std::string _listPath;  // scene field "_list": a path from a scene root; "" = this object's "Viewport/List"
  int _count = 5;
  float _pos = 0.0f;
  float _movePos = 0.0f;
  bool _isScroll = false;
  int _page = 0;
  int _maxPage = 0;
  int _minPage = 0;
  engine::ComponentRef<PlayerScript> _player;
  engine::NodeRef _moneyObj;
  engine::NodeRef _selectObj;
  engine::NodeRef _buyObj;
  engine::NodeRef _rightObj;
  engine::NodeRef _leftObj;
  bool _oneUpdate = false;
  // Where the price rests, so a shake cut short by the next one never moves it for good.
  engine::Vec2 _priceHome{};
  engine::SequenceId _shake{};

  // --- lifecycle ------------------------------------------------------------------------
  void OnFirstFrame() override;
  void OnFixedStep() override;

  // --- button operations ----------------------------------------------------------------
  void Right();
  void Left();
  // Buys the shown skin when it is not owned and the wallet holds its price; with too little
  // money the price shakes, the "no" sound plays and "Not enough money" shows.
  void BuyButton();
  // Makes the shown (owned) skin the one on the map truck.
  void SelectButton();
  // "NOWTRUCKTYPE" = the player's current skin (the truck menu's close calls this).
  void PlayerTruckSelectBackendServerSave();
  // "TRUCKTYPE" = the five owned flags.
  void PlayerTruckBackendServerSave();

  // The glide of the strip towards _movePos.
  engine::Sequence Scroll();

  // The price text of a skin page ("10,000"); empty for pages without a price.
  [[nodiscard]] static std::string PriceText(int page);

 private:
  void RefuseBuy();
  void ShowPage();
  // BUY in full colour when the wallet holds the price, greyed when it does not.
  static void ShowBuyLook(engine::Node* buy, bool affordable);
  void HideAll();
  void UpdateArrows();
  // The panel does not clip its strip: pages a whole page or more away from the view are hidden.
  void ShowNearPages();
  [[nodiscard]] engine::Node* MoneyChild(std::string_view name) const;
  [[nodiscard]] float PageWidth() const;
  [[nodiscard]] bool Owns(int page) const;
};

}  // namespace game
