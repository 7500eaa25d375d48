/*
 * Makes the interface components known to the reflection layer by name, with their fields,
 * properties and callable methods, and reads the Shape and TextAlign enums from JSON. Both load
 * functions report through their result: an empty string is success, any other text is the error.
 * registerUiTypes registers the tween types first, then the components, each base ahead of the
 * types that name it.
 */
#include "engine/ui/register.h"

#include "engine/tween/register.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace heft {

// Takes a name first, then a whole number from 0 to Shape::Turn. A number written with a fraction,
// such as 2.0, does not count as an integer and ends in the kind error.
std::string FieldCodec<Shape>::load(Shape& out, const Json& v, FieldLoadContext&) {
  if (v.is_string()) {
    if (shapeFromName(v.get<std::string>(), out)) return {};
    return "unknown shape \"" + v.get<std::string>() + "\" (none, roundedBox, circle, ring, star, arrow, lock, coin, "
           "play, pause, gear, home, back, flag, campfire)";
  }
  // The range is checked in 64 bits before narrowing to int, so 4294967297 is refused instead of
  // wrapping to 1. The bound relies on Turn being the last shape: one added after it is refused by
  // number until the bound moves.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= int64_t(Shape::Turn)) {
    out = Shape(v.get<int>());
    return {};
  }
  return detail::kindError("a shape name", v);
}

std::string FieldCodec<TextAlign>::load(TextAlign& out, const Json& v, FieldLoadContext&) {
  if (v.is_string()) {
    if (textAlignFromName(v.get<std::string>(), out)) return {};
    return "unknown alignment \"" + v.get<std::string>() + "\" (topLeft, top, topRight, left, center, right, "
           "bottomLeft, bottom, bottomRight)";
  }
  // The same 64-bit check as for shapes; BottomRight has to stay the last alignment for the bound
  // to cover them all.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= int64_t(TextAlign::BottomRight)) {
    out = TextAlign(v.get<int>());
    return {};
  }
  return detail::kindError("an alignment name", v);
}

void registerUiTypes() {
  registerTweenTypes();
  // RectTransform stands for the whole set: once it is known, a repeated call stops here. The
  // tween registration above still runs on each call, so it has to bear repetition itself.
  if (typeInfoOf<RectTransform>()) return;
  // The strings are the names that data uses, so a member can be renamed freely while its string
  // stays as it is.
  TypeBuilder<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  TypeBuilder<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
  TypeBuilder<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksPointer", &CanvasGroup::blocksPointer);
  { TypeBuilder<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }
  // Graphic is registered just above because Image, RawImage and Text name it as their base.
  TypeBuilder<Image>("Image")
      .base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("shape", &Image::shape)
      .field("cornerRadius", &Image::cornerRadius)
      .field("thickness", &Image::thickness)
      .field("edge", &Image::edge);
  TypeBuilder<RawImage>("RawImage").base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
  TypeBuilder<Text>("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing);
  {
    TypeBuilder<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("pressedScale", &Selectable::pressedScale);
  }
  TypeBuilder<Button>("Button").base<Selectable>().field("onClick", &Button::onClick).method("fireClick", &Button::fireClick);
  // The value is a property, so loading goes through the setter instead of writing the member.
  // This type sits between Selectable, its base, and Slider and Scrollbar, which build on it.
  TypeBuilder<ValueControl>("ValueControl")
      .base<Selectable>()
      .property<float>("value", &ValueControl::value, &ValueControl::setValueWithoutNotify)
      .field("onValueChanged", &ValueControl::onValueChanged)
      .method("setValue", &ValueControl::setValue);
  TypeBuilder<Slider>("Slider")
      .base<ValueControl>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect);
  TypeBuilder<Scrollbar>("Scrollbar")
      .base<ValueControl>()
      .field("size", &Scrollbar::size)
      .field("handleRect", &Scrollbar::handleRect);
  // Only the settings are registered; the drag and settling state stays private to the running
  // list.
  TypeBuilder<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .field("pageCount", &ScrollRect::pageCount)
      .field("smoothTime", &ScrollRect::smoothTime)
      .field("pageThreshold", &ScrollRect::pageThreshold)
      .method("scrollToPage", &ScrollRect::scrollToPage);
  { TypeBuilder<RectMask>("RectMask"); }
  // The data names leave out the Calls ending of the members.
  TypeBuilder<EventTrigger>("EventTrigger")
      .field("onPointerDown", &EventTrigger::onPointerDownCalls)
      .field("onPointerUp", &EventTrigger::onPointerUpCalls);
}

}  // namespace heft
