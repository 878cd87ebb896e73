/*
 * Builds a pile of pieces over time and starts afresh when it is full. The first frame makes a
 * pile and starts a timed sequence, which calls DropPiece until the count reaches the maximum and
 * then NewPile. DropPiece can also be called from outside through its registered operation, so
 * both routes share the same count and the same place in the piece list.
 */
#include "app/demo/demo_pile.h"

#include <algorithm>

#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace app {

void DemoPile::OnFirstFrame() {
  NewPile();
  StartSequence("demo auto drop", AutoDrop());
}

engine::Sequence DemoPile::AutoDrop() {
  for (;;) {
    co_await engine::Wait(_interval);
    // With the default of 14, the wake-up after the 14th piece finds the pile full, waits 2 more
    // seconds and replaces it. The loop itself has no end.
    if (dropped_ >= _maxPieces) {
      co_await engine::Wait(2.0f);
      NewPile();
    } else {
      DropPiece();
    }
  }
}

void DemoPile::NewPile() {
  // On the first call there is no old pile, so the reference gives null.
  if (engine::Node* old = pile_.Get()) old->Destroy();
  engine::Node& pile = GetWorld().CreateNode("Pile", &GetNode());
  pile_ = pile.Ref();
  dropped_ = 0;
  // Each pile starts again with the first entry of _pieces. The bottom piece is not part of the
  // count.
  next_ = 0;
  if (const auto* templ = GetWorld().GetServices().resources->LoadJson(_bottom)) {
    engine::Node& bottom = GetWorld().Instantiate(*templ, &pile);
    bottom.SetWorldPosition({_x, _bottomY});
  }
  ShowCount();
}

void DemoPile::DropPiece() {
  engine::Node* pile = pile_.Get();
  // The limit is tested here as well as in AutoDrop because the operation can call this at any
  // moment. The empty check also keeps the modulo below from dividing by zero.
  if (!pile || _pieces.empty() || dropped_ >= _maxPieces) return;
  const auto* templ = GetWorld().GetServices().resources->LoadJson(_pieces[next_ % _pieces.size()]);
  // Advancing before the null check means a template that does not load is skipped and not tried
  // again next time. With 3 pieces, next_ = 4 picks index 1.
  ++next_;
  if (!templ) return;
  engine::Node& piece = GetWorld().Instantiate(*templ, pile);
  piece.SetWorldPosition({_x, PileTop() + _dropGap});
  ++dropped_;
  ShowCount();
}

// Uses the positions of the pile's direct children, not the height of their pictures, and never
// goes below _bottomY. With the bottom at -1.7 and a piece at 0.3 the top is 0.3.
float DemoPile::PileTop() const {
  float top = _bottomY;
  if (const engine::Node* pile = pile_.Get())
    for (const auto& piece : pile->Children()) top = std::max(top, piece->WorldPosition().y);
  return top;
}

void DemoPile::ShowCount() {
  if (engine::Node* label = GetWorld().Find(_label))
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetText("pieces: " + std::to_string(dropped_) + " / " + std::to_string(_maxPieces));
}

void RegisterDemoTypes(engine::TypeRegistry& registry) {
  registry.Register<DemoPile>()
      .Field("_pieces", &DemoPile::_pieces)
      .Field("_bottom", &DemoPile::_bottom)
      .Field("_label", &DemoPile::_label)
      .Field("_interval", &DemoPile::_interval)
      .Field("_maxPieces", &DemoPile::_maxPieces, engine::FieldBounds<int>{0, 10000})
      .Field("_bottomY", &DemoPile::_bottomY)
      .Field("_dropGap", &DemoPile::_dropGap)
      .Field("_x", &DemoPile::_x)
      .Operation("DropPiece", &DemoPile::DropPiece);
}

}  // namespace app
