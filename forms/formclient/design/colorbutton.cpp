/*
 * Paints a push button whose face is composed in memory as pixel pictures and then copied to the
 * window in horizontal runs. The handler prepares a raised face, a pressed face and an arrow when
 * it is built, and again when a paint finds the button at another size. A separate mouse handler
 * flips the button's pressed flag and asks for a repaint, and the next paint chooses the face by
 * that flag. The colour patch belongs to none of the pictures: it is filled last from the current
 * colour number, so a new colour needs a repaint but no new faces.
 */
#include "forms/formclient/design/colorbutton.h"

#include <algorithm>
#include <cstdlib>

#include "forms/formclient/design/designpage.h"

namespace layoutdraw {

// ---- off-screen picture ------------------------------------------------------------------------

FacePicture::FacePicture(long width, long height, const IColor& back)
    : w(std::max(0L, width)), h(std::max(0L, height)), background(back),
      pixels(static_cast<size_t>(w * h), back) {}

IColor FacePicture::pixel(long x, long y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return background;
  return pixels[static_cast<size_t>(y * w + x)];
}

// Steps along the longer axis and rounds the other to the nearest pixel, the half step taking the
// sign of the distance because integer division truncates toward zero. From (0,0) to (4,2) it sets
// (0,0), (1,1), (2,1) and (3,2). Equal end points give zero steps, so nothing is drawn and nothing
// is divided.
void FacePicture::line(const IPoint& from, const IPoint& to, const IColor& color) {
  const long dx = to.x() - from.x(), dy = to.y() - from.y();
  const long steps = std::max(std::labs(dx), std::labs(dy));
  for (long i = 0; i < steps; ++i) {
    const long x = from.x() + (dx * i + (dx < 0 ? -steps / 2 : steps / 2)) / steps;
    const long y = from.y() + (dy * i + (dy < 0 ? -steps / 2 : steps / 2)) / steps;
    if (x >= 0 && y >= 0 && x < w && y < h) pixels[static_cast<size_t>(y * w + x)] = color;
  }
}

void FacePicture::fill(const IRectangle& area, const IColor& color) {
  for (long y = std::max(0L, area.minY()); y < std::min(h, area.maxY()); ++y)
    for (long x = std::max(0L, area.minX()); x < std::min(w, area.maxX()); ++x)
      pixels[static_cast<size_t>(y * w + x)] = color;
}

// An area outside the picture gives negative sizes, which the constructor turns into an empty
// picture.
FacePicture FacePicture::copy(const IRectangle& area) const {
  const long left = std::max(0L, area.minX()), top = std::max(0L, area.minY());
  FacePicture out(std::min(w, area.maxX()) - left, std::min(h, area.maxY()) - top, background);
  for (long y = 0; y < out.h; ++y)
    for (long x = 0; x < out.w; ++x) out.pixels[static_cast<size_t>(y * out.w + x)] = pixel(left + x, top + y);
  out.at = IPoint(left, top);
  return out;
}

void FacePicture::drawOn(IPaintEvent& event, const IPoint& offset) const {
  const IPoint origin = at + offset;
  for (long y = 0; y < h; ++y) {
    long x = 0;
    while (x < w) {
      const IColor c = pixels[static_cast<size_t>(y * w + x)];
      long end = x + 1;
      while (end < w && pixels[static_cast<size_t>(y * w + end)] == c) ++end;
      event.fillRectangle(IRectangle(origin.x() + x, origin.y() + y, origin.x() + end, origin.y() + y + 1), c);
      x = end;
    }
  }
}

// ---- faces -------------------------------------------------------------------------------------

ButtonColours ButtonColours::around(const IColor& face) {
  // Moves a component part/4 of the way to the target: with part 2, 192 becomes 223 toward 255 and
  // 96 toward 0.
  auto toward = [](const IColor& c, int target, int part) {
    auto mix = [&](unsigned char v) { return static_cast<unsigned char>(v + (target - v) * part / 4); };
    return IColor(mix(c.redMix()), mix(c.greenMix()), mix(c.blueMix()));
  };
  return {IColor(255, 255, 255), toward(face, 255, 2), toward(face, 0, 2), face};
}

namespace {
// A pixel rectangle given by its two corner pixels, both inside.
IRectangle cornersOf(long left, long top, long right, long bottom) { return {left, top, right + 1, bottom + 1}; }
}  // namespace

ColorButtonFace::ColorButtonFace(ColorButton* owner, const ISize& size, const ButtonColours& buttonColours)
    : button(owner), colours(buttonColours), w(size.width()), h(size.height()), raised(0, 0, colours.face),
      pressed(0, 0, colours.face) {
  prepareFaces(size);
}

ColorButtonFace::~ColorButtonFace() = default;

void ColorButtonFace::prepareFaces(const ISize& size) {
  w = size.width();
  h = size.height();
  const IColor black(IColor::black);
  // One pixel larger than the button each way, as the copies below take the corners (0,0) to (w,h)
  // inclusive; a 42 by 21 button gives pictures of 43 by 22.
  FacePicture context(w + 1, h + 1, colours.face);
  area = cornersOf(2, 2, w - 3, h - 3);
  context.fill(area, colours.face);
  // The raised bevel: light from the top left, shadow at the bottom right;
  // the pressed one the same edges in the reverse colours.
  auto bevel = [&](const IColor& outer, const IColor& inner, const IColor& innerShade, const IColor& outerShade) {
    context.line(IPoint(0, 0), IPoint(0, h - 1), outer);
    context.line(IPoint(0, 0), IPoint(w - 1, 0), outer);
    context.line(IPoint(1, 1), IPoint(1, h - 2), inner);
    context.line(IPoint(1, 1), IPoint(w - 2, 1), inner);
    context.line(IPoint(w - 2, 1), IPoint(w - 2, h - 2), innerShade);
    context.line(IPoint(1, h - 2), IPoint(w - 1, h - 2), innerShade);
    context.line(IPoint(w - 1, 0), IPoint(w - 1, h - 1), outerShade);
    context.line(IPoint(0, h - 1), IPoint(w, h - 1), outerShade);
  };
  bevel(colours.highlight, colours.light, colours.shadow, black);
  raised = context.copy(cornersOf(0, 0, w, h));
  // The same lines are drawn over the first bevel, so the raised copy must be taken before this
  // call.
  bevel(black, colours.shadow, colours.light, colours.highlight);
  pressed = context.copy(cornersOf(0, 0, w, h));
}

ColorButtonHandler::ColorButtonHandler(ColorButton* owner, const ISize& size)
    : ColorButtonFace(owner, size, ButtonColours::around(owner->backgroundColor())),
      arrowPicture(0, 0, colours.face) {
  prepareArrow();
}

void ColorButtonHandler::prepareArrow() {
  const IColor black(IColor::black);
  FacePicture context(w + 1, h + 1, colours.face);
  context.fill(area, colours.face);
  // The separator, then the arrow's three rows narrowing downward.
  context.line(IPoint(w - 12, 4), IPoint(w - 12, h - 4), black);
  context.line(IPoint(w - 11, 4), IPoint(w - 11, h - 4), colours.highlight);
  // With h 21, m is 10: rows 9, 10 and 11 get 5, 3 and 1 pixels, as a line leaves out its end.
  const long m = h / 2;
  context.line(IPoint(w - 9, m - 1), IPoint(w - 4, m - 1), black);
  context.line(IPoint(w - 8, m), IPoint(w - 5, m), black);
  context.line(IPoint(w - 7, m + 1), IPoint(w - 6, m + 1), black);
  arrowPicture = context.copy(cornersOf(w - 12, 4, w - 4, h - 4));
  arrowPicture.moveTo(IPoint(w - 12, 4));
}

bool ColorButtonHandler::paintWindow(IPaintEvent& event) {
  const ISize real = button->size();
  // A button without an area yet keeps its present pictures. The arrow comes second, since it uses
  // the w, h and area that prepareFaces() sets.
  if (real.width() > 0 && real.height() > 0 && real != size()) {
    prepareFaces(real);
    prepareArrow();
  }
  (button->isPressed() ? pressed : raised).drawOn(event);
  arrowPicture.drawOn(event);
  // The colour the button holds, left of the arrow.
  event.fillRectangle(cornersOf(4, 4, w - 16, h - 6), designcolors::numbered(button->colour()));
  return true;
}

// ---- button ------------------------------------------------------------------------------------

class ColorButton::Press : public IMouseHandler {
 public:
  explicit Press(ColorButton& owner) : button(owner) { handleEventsFor(&button); }
  ~Press() override { stopHandlingEventsFor(&button); }

 protected:
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() != IMouseClickEvent::button1 || event.mouseAction() == IMouseClickEvent::doubleClick)
      return false;
    const bool down = event.mouseAction() == IMouseClickEvent::down;
    // A release and a click that follows it both count as not down; the test spares the second
    // repaint.
    if (down != button.pressed) {
      button.pressed = down;
      button.refresh();
    }
    return false;
  }

 private:
  ColorButton& button;
};

ColorButton::ColorButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : IPushButton(id, parent, owner, rect) {
  handler = std::make_unique<ColorButtonHandler>(this, ISize(faceWidth, faceHeight));
  setMinimumSize(ISize(faceWidth, faceHeight));
  handler->handleEventsFor(this);
  press = std::make_unique<Press>(*this);
}

ColorButton::~ColorButton() {
  // Press detaches itself in its destructor; the paint handler was attached by the constructor
  // above and is detached here, while the button still exists.
  press.reset();
  handler->stopHandlingEventsFor(this);
}

void ColorButton::setColour(unsigned char colourNumber) {
  if (colourNumber == number) return;
  number = colourNumber;
  // A hidden button just keeps the number; the next paint reads it through colour().
  if (isVisible()) refresh();
}

}  // namespace layoutdraw
