/*
 * Binds names used in scene files to members and methods of the UI classes. Register yields a
 * builder for one type, and the calls chained on it attach to that type: Field points straight at
 * a member, Property goes through a setter and getter, Operation names a method. Image and Text
 * also pass through a shared step for what they inherit from Graphic.
 */
#include "engine/ui/ui_types.h"

#include "engine/draw/json_values.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"

namespace engine {

// Needs friend access to name private members, as Text grants it.
void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<RectMask>("RectMask");
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Field("match", &Canvas::match_)
      .Field("sortingLayer", &Canvas::sortingLayer_)
      .Field("sortingOrder", &Canvas::sortingOrder_)
      .Field("renderMode", &Canvas::renderMode_)
      .Field("camera", &Canvas::camera_);

  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_);

  // The fields every graphic shares, seen through the concrete type.
  auto graphic = []<class T>(TypeBuilder<T> builder) {
    // A pointer to an inherited member has type Color Graphic::*, so the cast restates it as a
    // member of T, the type this builder describes.
    builder.Field("color", static_cast<Color T::*>(&Graphic::color_))
        .Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget_));
    // Handed back so the caller can chain the concrete type's own fields.
    return builder;
  };
  graphic(registry.Register<Image>("Image"))
      .Field("sprite", &Image::sprite_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Operation("SetFillAmount", &Image::SetFillAmount);
  // Loading "text" through SetSourceText resets the epoch, so the next GetText translates it.
  // "alignment" skips SetAlignment; parsed_ starts false, so the first Paint that draws parses it.
  // A fontSize of 0 still renders at 1 pixel.
  graphic(registry.Register<Text>("Text"))
      .Property("text", &Text::SetSourceText, &Text::SourceText)
      .Field("fontSize", &Text::fontSize_, FieldBounds<float>{0.0f, 1000.0f})
      .Field("alignment", &Text::alignment_)
      .Field("bold", &Text::bold_)
      .Field("wrap", &Text::wrap_)
      .Field("shrinkToFit", &Text::shrinkToFit_)
      .Field("outline", &Text::outline_)
      .Field("outlineWidth", &Text::outlineWidth_);

  registry.Register<Button>("Button").Field("interactable", &Button::interactable_).Field("onClick", &Button::onClick_);
  // The "value" field writes value_ directly; only the operation runs SetValue.
  registry.Register<Scrollbar>("Scrollbar")
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_)
      .Field("direction", &Scrollbar::direction_)
      .Field("interactable", &Scrollbar::interactable_)
      .Field("onValueChanged", &Scrollbar::onValueChanged_)
      .Operation("SetValue", &Scrollbar::SetValue);

  registry.Register<LogViewer>("LogViewer")
      .Field("lines", &LogViewer::lines_, FieldBounds<int>{0, 1000})
      .Field("shown", &LogViewer::shown_)
      .Operation("Show", &LogViewer::Show)
      .Operation("Hide", &LogViewer::Hide)
      .Operation("Toggle", &LogViewer::Toggle);
}

}  // namespace engine
