/*
 * Implements two push buttons. The graphic one loads a picture, optionally resizes itself to it,
 * and hands the visible part to the Qt button as its icon. The colour one builds two child windows
 * over its face with the first custom colour and keeps their place, colours, caption and font in
 * step with the button beneath. Presses, releases and resizes lead to adjustRects, while font
 * changes go through one posted event. The handlers must be detached before the overlay windows
 * are destroyed, which removeOverlay sees to.
 */
#include "gui/controlkit/media/agraphicbutton.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "gui/controlkit/media/picturefile.h"
#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {

namespace {
// The cast is unchecked, so the window passed in must be one whose widget is a QPushButton.
QPushButton* buttonOf(const IWindow* w) { return static_cast<QPushButton*>(w->impl().widget.data()); }

// Only name, point size, bold and italic are compared; fonts that differ in anything else count as
// the same.
bool sameFont(const IFont& a, const IFont& b) {
  return std::string(a.name().c_str()) == std::string(b.name().c_str()) && a.pointSize() == b.pointSize() &&
         a.isBold() == b.isBold() && a.isItalic() == b.isItalic();
}
}  // namespace

AGraphicPushButton::AGraphicPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : IPushButton(id, parent, owner, rect) {}

IPoint AGraphicPushButton::centred(const ISize& button, const ISize& picture) {
  // A button of 40 x 30 with a picture of 20 x 40 gives x = 10 and y = -5, and the negative value
  // becomes 0.
  const long x = (button.width() - picture.width()) / 2, y = (button.height() - picture.height()) / 2;
  return IPoint(x > 0 ? x : 0, y > 0 ? y : 0);
}

void AGraphicPushButton::setGraphic(const QImage& picture) {
  graphic_ = picture;
  showGraphic();
}

void AGraphicPushButton::showGraphic() {
  // The button centres its face's picture: one larger than the button is
  // cut to the button's size from its top left corner, so that it stands
  // at (0, 0) as its place says.
  QPushButton* b = buttonOf(this);
  const ISize button = size();
  // Each direction is limited on its own: a picture of 50 x 20 on a button of 40 x 30 is cut to 40
  // x 20.
  const QSize shown(std::min(graphic_.width(), static_cast<int>(button.width())),
                    std::min(graphic_.height(), static_cast<int>(button.height())));
  const QImage face = shown == graphic_.size() ? graphic_ : graphic_.copy(QRect(QPoint(0, 0), shown));
  b->setIcon(face.isNull() ? QIcon() : QIcon(QPixmap::fromImage(face)));
  b->setIconSize(face.size());
}

void AGraphicPushButton::setHighlight(bool on) {
  QPushButton* b = buttonOf(this);
  // Qt ignores setChecked on a button that is not checkable, so this has to come first.
  b->setCheckable(true);
  b->setChecked(on);
}

bool AGraphicPushButton::isHighlighted() const { return buttonOf(this)->isChecked(); }

int AGraphicPushButton::pictureFor(const IString& name, AIcon& icons, QImage& picture) {
  const std::string text(IString::strip(name).c_str());
  picture = QImage();
  if (text.empty()) return 0;
  if (picture = loadBitmapFile(resolvePicturePath(text)); !picture.isNull()) return 1;
  // The icon loader resolves the path itself, so it gets the stripped name and not the resolved
  // one.
  if (QImage icon; icons.setFileName(IString(text.c_str()), icon) == 1) {
    picture = icon;
    return 1;
  }
  picture = QImage();
  return 0;
}

int AGraphicPushButton::setFileName(const IString& name) {
  const IString work = IString::strip(name);
  QImage picture;
  const int result = pictureFor(work, icon_, picture);
  // A picture not found leaves the old name; an empty one is kept.
  if (result || std::string(work.c_str()).empty()) fileName_ = work;
  // The picture is stored before sizing, because sizeToGraphic takes its measures from graphic_.
  setGraphic(picture);
  sizeToGraphic();
  return result;
}

int AGraphicPushButton::setFileName(unsigned long id, const IString& name) {
  QImage picture = loadPictureResource(PictureResource::icon, id);
  if (picture.isNull()) picture = loadPictureResource(PictureResource::bitmap, id);
  // Only this fallback can change the stored file name; a resource picture leaves it as it was.
  if (picture.isNull()) return setFileName(name);
  setGraphic(picture);
  sizeToGraphic();
  return 1;
}

void AGraphicPushButton::sizeToGraphic() {
  const ISize picture(graphic_.width(), graphic_.height());
  // With an edge of 3, a picture of 32 x 32 makes a button of 38 x 38 and is then centred at (3,
  // 3). A null picture never resizes the button.
  if (autoSize_ && !graphic_.isNull()) sizeTo(ISize(picture.width() + 2 * edge, picture.height() + 2 * edge));
  graphicPosition_ = centred(size(), picture);
  // The face is made again because the cut depends on the button size, which may just have
  // changed.
  showGraphic();
}

void AGraphicPushButton::enableAutoSize(bool on) {
  autoSize_ = on;
  sizeToGraphic();
}

ColourPushButton::ColourPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                                   const IString& text)
    : IPushButton(id, parent, owner, rect, text) {
  // Kept from before any custom colour is set, as these are what the reset methods put back.
  plainBackground_ = IPushButton::backgroundColor();
  plainForeground_ = IPushButton::foregroundColor();
  QPushButton* b = buttonOf(this);
  // The overlay follows the pressed look of the button underneath.
  QObject::connect(b, &QPushButton::pressed, [this] {
    IEvent state(this, stateChangedEvent);
    buttonColour(state);
  });
  QObject::connect(b, &QPushButton::released, [this] {
    IEvent state(this, stateChangedEvent);
    buttonColour(state);
  });
}

// Runs while the button and its members still exist, which detaching the handlers needs.
ColourPushButton::~ColourPushButton() { removeOverlay(); }

IRectangle ColourPushButton::textRect(const ISize& button, bool pushed) {
  // The edge takes 3 pixels on each side, so at 6 or less nothing is left. A button of 80 x 24
  // gives (3, 3) to (77, 21), and (4, 4) to (78, 22) when pushed.
  if (button.width() <= 6 || button.height() <= 6) return IRectangle();
  const long d = pushed ? 1 : 0;
  return IRectangle(3 + d, 3 + d, button.width() - 3 + d, button.height() - 3 + d);
}

IRectangle ColourPushButton::focusRect(const ISize& overlay, bool pushed) {
  if (overlay.width() <= 2 || overlay.height() <= 2) return IRectangle();
  // The overlay itself has moved one pixel down and right when pushed, so the shift back keeps the
  // focus mark still on the button: 3 + 1 unpushed and 4 + 0 pushed both come to 4.
  const long d = pushed ? -1 : 0;
  return IRectangle(1 + d, 1 + d, overlay.width() - 1 + d, overlay.height() - 1 + d);
}

// Draws the focus rectangle on the overlay while the button has the focus,
// and has the overlay drawn again when the button gains or loses it.
class OverlayFocusPainter : public IHandler {
public:
  explicit OverlayFocusPainter(ColourPushButton& button) : button_(button) {}
  // One handler serves two windows. The canvas's paint event is consumed even when no focus mark
  // is drawn, while the button's focus events return false and so stay open to further handling.
  bool dispatchHandlerEvent(IEvent& e) override {
    IWindow* canvas = button_.overlayCanvas_.get();
    if (e.window() == canvas && e.eventId() == IMessageId::paint) {
      if (button_.hasFocus()) {
        IPaintEvent paint(e);
        paint.drawFocusRectangle(ColourPushButton::focusRect(canvas->size(), buttonOf(&button_)->isDown()));
      }
      return true;
    }
    if (e.window() == &button_ && canvas &&
        (e.eventId() == IMessageId::setFocus || e.eventId() == IMessageId::killFocus))
      canvas->refresh();
    return false;
  }

private:
  ColourPushButton& button_;
};

// Keeps one flag for each colour. The overlay is built when a flag first becomes 1 and is dropped
// only when both are 0, so resetting the background alone leaves it in place for a custom
// foreground.
void ColourPushButton::setCustomized(int custom, int foreground) {
  int& flag = foreground ? customForeground_ : customBackground_;
  if (flag == custom) return;
  if (!overlayText_ && custom == 1) {
    overlayText_ = std::make_unique<IStaticText>(0, this, this, IRectangle(), IPushButton::text());
    overlayText_->setAlignment(IStaticText::center);
    // Starting from the button's present colours keeps the colour that is not customised looking
    // as before.
    overlayText_->setBackgroundColor(IPushButton::backgroundColor());
    overlayText_->setForegroundColor(IPushButton::foregroundColor());
    // Mouse events must pass through both overlay windows, or the button underneath could not be
    // clicked.
    overlayText_->impl().widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlayText_->impl().widget->setAutoFillBackground(true);
    overlayText_->show();
    overlayCanvas_ = std::make_unique<IWindow>(0, this, this, textRect(size(), false));
    overlayCanvas_->impl().widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlayCanvas_->show();
    focusPainter_ = std::make_unique<OverlayFocusPainter>(*this);
    focusPainter_->handleEventsFor(overlayCanvas_.get());
    focusPainter_->handleEventsFor(this);
    handleEventsFor(this);
    postFontUpdate();
  }
  flag = custom;
  if (customForeground_ || customBackground_) adjustRects();
  else removeOverlay();
}

void ColourPushButton::detachHandlers() {
  // Without an overlay there is no focusPainter_ to call, so this test also guards the null
  // pointer.
  if (!overlayText_) return;
  stopHandlingEventsFor(this);
  focusPainter_->stopHandlingEventsFor(this);
  focusPainter_->stopHandlingEventsFor(overlayCanvas_.get());
}

bool ColourPushButton::buttonColour(IEvent&) {
  if (customForeground_ || customBackground_) adjustRects();
  return false;
}

void ColourPushButton::removeOverlay() {
  if (!overlayText_) return;
  // Must come first, since it still uses the canvas and the focus painter that are reset below.
  detachHandlers();
  overlayText_.reset();
  overlayCanvas_.reset();
  focusPainter_.reset();
}

ColourPushButton& ColourPushButton::setBackgroundColor(const IColor& colour) {
  // Creates the overlay if needed, still in the old colours; the lines after it then give button
  // and overlay the new one.
  setCustomized(1, 0);
  IPushButton::setBackgroundColor(colour);
  if (overlayText_) overlayText_->setBackgroundColor(colour);
  return *this;
}

ColourPushButton& ColourPushButton::setForegroundColor(const IColor& colour) {
  setCustomized(1, 1);
  IPushButton::setForegroundColor(colour);
  if (overlayText_) overlayText_->setForegroundColor(colour);
  return *this;
}

ColourPushButton& ColourPushButton::resetBackgroundColor() {
  IPushButton::setBackgroundColor(plainBackground_);
  // This may remove the overlay, which is why overlayText_ is tested afterwards.
  setCustomized(0, 0);
  if (overlayText_) overlayText_->setBackgroundColor(plainBackground_);
  return *this;
}

ColourPushButton& ColourPushButton::resetForegroundColor() {
  IPushButton::setForegroundColor(plainForeground_);
  setCustomized(0, 1);
  if (overlayText_) overlayText_->setForegroundColor(plainForeground_);
  return *this;
}

ColourPushButton& ColourPushButton::setText(const IString& text) {
  IPushButton::setText(text);
  if (overlayText_) overlayText_->setText(text);
  return *this;
}

ColourPushButton& ColourPushButton::setFont(const IFont& font) {
  // While set, adjustRects no longer compares the fonts, and updates are posted from here instead.
  customFont_ = 1;
  IPushButton::setFont(font);
  if (overlayText_) postFontUpdate();
  return *this;
}

ColourPushButton& ColourPushButton::resetFont() {
  customFont_ = 0;
  IPushButton::setFont(IFont());
  postFontUpdate();
  return *this;
}

void ColourPushButton::postFontUpdate() {
  // Several changes before the event is handled share one posted update. None is lost, because the
  // handler reads the button's font at that later time.
  if (fontUpdatePending_) return;
  postEvent(fontUpdateEvent, 0, 0);
  fontUpdatePending_ = true;
}

void ColourPushButton::updateTextFont() {
  if (overlayText_ && !sameFont(overlayText_->font(), IPushButton::font())) overlayText_->setFont(IPushButton::font());
}

bool ColourPushButton::defaultProcessing(IEvent& event) {
  if (event.eventId() == fontUpdateEvent) {
    // Cleared before updating, so that a later font change can post again.
    fontUpdatePending_ = false;
    updateTextFont();
    return true;
  }
  if (event.eventId() == stateChangedEvent || event.eventId() == captureChangedEvent) buttonColour(event);
  return IPushButton::defaultProcessing(event);
}

void ColourPushButton::adjustRects() {
  if (!overlayText_) return;
  const IRectangle r = textRect(size(), buttonOf(this)->isDown());
  if (overlayText_->isEnabled() != IPushButton::isEnabled()) overlayText_->enable(IPushButton::isEnabled());
  overlayText_->moveSizeTo(r);
  overlayCanvas_->moveSizeTo(r);
  overlayText_->refresh(immediate);
  overlayCanvas_->refresh(immediate);
  // Catches a change of the button's own font that did not come through setFont, at the next
  // press, resize or colour change.
  if (!customFont_ && !sameFont(overlayText_->font(), IPushButton::font())) postFontUpdate();
}

bool ColourPushButton::windowResize(IResizeEvent& event) { return buttonColour(event); }

}  // namespace controlkit
