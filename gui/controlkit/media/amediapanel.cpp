/*
 * Builds a media player's button row and sliders out of pictures from a resource library, and
 * turns a playing mode into enabled and pressed controls. Construction and redefineControls follow
 * one path: open the library, make the buttons and place them by which ones exist, add the
 * sliders, close the library. Pictures can be loaded only between opening and closing. A control
 * not asked for is a null pointer, so later code tests each one before use. Mode changes go
 * through one table, and volume and position are read from the slider arms rather than stored.
 */
#include "gui/controlkit/media/amediapanel.h"

#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/picturefile.h"
#include "platform/classlib/iexception.h"

namespace controlkit {

namespace {
// What a mode does to a control: enable or disable, and the pressed look
// (1 on, 0 off, -1 unchanged).
struct ModeEffect {
  bool enable;
  int highlight;
};
// Rows: previous track, previous index, stop, play, pause, record, next
// index, next track, position slider; columns: stop, play, pause, record.
constexpr ModeEffect kModes[9][4] = {
    {{true, -1}, {false, -1}, {true, -1}, {false, -1}},
    {{true, -1}, {false, -1}, {true, -1}, {false, -1}},
    {{false, -1}, {true, -1}, {true, -1}, {true, -1}},
    {{true, 0}, {false, 1}, {true, -1}, {false, 1}},
    {{false, 0}, {true, 0}, {false, 1}, {false, 0}},
    {{true, 0}, {false, 0}, {false, 0}, {false, 1}},
    {{true, -1}, {false, -1}, {true, -1}, {false, -1}},
    {{true, -1}, {false, -1}, {true, -1}, {false, -1}},
    {{true, -1}, {false, -1}, {true, -1}, {false, -1}},
};
}  // namespace

QImage AMediaPanel::picture(unsigned long number) const { return loadLibraryBitmap(library_.get(), number); }

void AMediaPanel::openLibrary() { library_ = std::make_unique<IResourceLibrary>(kPictureLibrary); }

void AMediaPanel::closeLibrary() { library_.reset(); }

AMediaPanel::AMediaPanel(unsigned long id, IWindow* parent, IWindow* owner, unsigned long buttons, int volumeControl,
                         int positionIndicator, const IRectangle& rect, ICanvas::Style style)
    : ICanvas(id, parent, owner, rect, style) {
  count_ = numberOfButtons(buttons);
  openLibrary();
  // The backdrop is made once and outlives redefineControls, since removeControls leaves it alone.
  backdrop_ = std::make_unique<IWindow>(backdropId, this, this, IRectangle(IPoint(), size()));
  backdrop_->show();
  initializeButtons(buttons);
  initializeControls(volumeControl, positionIndicator);
  closeLibrary();
}

AMediaPanel::~AMediaPanel() { removeControls(); }

void AMediaPanel::removeControls() {
  for (auto& b : buttons_) b.reset();
  positionPicture_.reset();
  volumePicture_.reset();
  positionSlider_.reset();
  volumeSlider_.reset();
}

// The old controls go first because the builders fill only the slots asked for: a button missing
// from the new mask would otherwise stay. The new controls start afresh, so a mode, volume or
// position set earlier is not carried over.
void AMediaPanel::redefineControls(unsigned long buttons, int volumeControl, int positionIndicator) {
  openLibrary();
  removeControls();
  count_ = numberOfButtons(buttons);
  initializeButtons(buttons);
  initializeControls(volumeControl, positionIndicator);
  closeLibrary();
}

// Counts mask bits 0 to 7 and ignores higher ones: 0x0C gives 2. It counts buttons asked for, so
// one whose picture is missing is still included.
unsigned long AMediaPanel::numberOfButtons(unsigned long buttons) {
  unsigned long n = 0;
  for (unsigned bit = 0; bit < 8; ++bit) n += (buttons >> bit) & 1;
  return n;
}

// The index is the mask bit's number and also selects the picture and the window id: play is 3,
// picture 2003, id 1023. The empty rectangle stands until initializeButtons places the button.
void AMediaPanel::createButton(unsigned index) {
  const QImage face = picture(2000 + index);
  if (face.isNull()) return;
  buttons_[index] = std::make_unique<AGraphicPushButton>(firstButtonId + index, this, this, IRectangle());
  buttons_[index]->setGraphic(face);
  buttons_[index]->show();
}

void AMediaPanel::initializeButtons(unsigned long buttons) {
  if (!library_ || !(buttons & 0xFF)) return;
  // Indexed by mask bit, so the order here must match the Button enum.
  void (AMediaPanel::*const create[8])() = {&AMediaPanel::createPreviousTrack, &AMediaPanel::createPreviousIndex,
                                            &AMediaPanel::createStop,          &AMediaPanel::createPlay,
                                            &AMediaPanel::createPause,         &AMediaPanel::createRecord,
                                            &AMediaPanel::createNextIndex,     &AMediaPanel::createNextTrack};
  // Made in this order (record last), which is their order among the
  // panel's windows.
  for (unsigned i : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 5u})
    if (buttons & (1ul << i)) (this->*create[i])();
  const auto place = [&](unsigned index, long x, long width) {
    if (buttons_[index]) buttons_[index]->moveSizeTo(IRectangle(x, 5, x + width, 35));
  };
  // left is the next free x from the left and right the start of the next free 30-wide cell from
  // the right. The side buttons move them inwards, and stop and play share what remains.
  long right = 250, left = 10;
  if (buttons_[5]) place(5, 250, 30), right = 190;  // record
  for (unsigned index : {7u, 6u, 4u})  // next track, next index, pause
    if (buttons_[index]) place(index, right, 30), right -= 30;
  for (unsigned index : {0u, 1u})  // previous track, previous index
    if (buttons_[index]) place(index, left, 30), left += 30;
  // Stop is double width when there is room. With only stop and play, 250 - 10 exceeds 120, so
  // stop takes 10 to 70 and play 70 to 280. With all eight, left is 70 and right 100, so both are
  // 30 wide.
  const long gap = right - left > 120 ? 60 : 30;
  if (buttons_[2]) place(2, left, gap), left += gap;
  if (buttons_[3]) place(3, left, right - left + 30);
}

void AMediaPanel::initializeControls(int volumeControl, int positionIndicator) {
  // Leaves room for the button row, which ends at y 35: with buttons, volume is at 40 to 70 and
  // position at 75 to 110. Without them both move up by 35.
  const long base = count_ ? 75 : 40;
  // A picture that does not exist leaves its control absent.
  const auto pictureAt = [&](unsigned long number, unsigned long windowId,
                             const IRectangle& r) -> std::unique_ptr<IWindow> {
    const QImage face = picture(number);
    if (face.isNull()) return nullptr;
    auto w = std::make_unique<APictureWindow>(windowId, this, face);
    w->moveSizeTo(r);
    return w;
  };
  if (positionIndicator == 1) {
    positionPicture_ = pictureAt(2009, positionPictureId, IRectangle(10, base, 40, base + 35));
    positionSlider_ = std::make_unique<ISlider>(positionSliderId, this, this, IRectangle(40, base, 280, base + 35), sliderTicks);
    positionSlider_->show();
  }
  if (volumeControl == 1) {
    volumePicture_ = pictureAt(2008, volumePictureId, IRectangle(10, base - 35, 40, base - 5));
    volumeSlider_ = std::make_unique<ISlider>(volumeSliderId, this, this, IRectangle(40, base - 35, 280, base - 5), sliderTicks);
    volumeSlider_->moveArmToTick(volumeSlider_->numberOfTicks() / 2);
    volumeSlider_->show();
  }
}

namespace {
// Counts ticks from one, so with 20 ticks the first reads 5 and the last 100. The value none
// stands in for an absent slider or one without ticks.
long percentOf(const ISlider* slider, long none) {
  if (!slider || slider->numberOfTicks() == 0) return none;
  return long(100 * (slider->armTickOffset() + 1) / slider->numberOfTicks());
}

void moveArmToPercent(ISlider* slider, long percent) {
  if (!slider) return;
  const long v = std::clamp(percent, 0L, 100L);
  const unsigned long ticks = slider->numberOfTicks();
  unsigned long tick = static_cast<unsigned long>(v) * ticks / 100;
  // 100 per cent computes tick 20 of 20, but the last tick is 19.
  if (tick == ticks && ticks > 0) tick = ticks - 1;
  slider->moveArmToTick(tick);
}
}  // namespace

long AMediaPanel::volume() const { return percentOf(volumeSlider_.get(), 80); }
long AMediaPanel::position() const { return percentOf(positionSlider_.get(), 0); }
void AMediaPanel::setVolume(long percent) { moveArmToPercent(volumeSlider_.get(), percent); }
void AMediaPanel::setPosition(long percent) { moveArmToPercent(positionSlider_.get(), percent); }

namespace {
// Column is the mode, 0 stop to 3 record. A control is touched only where its state differs from
// the table. Pause leaves play's look unchanged, so after playing both look pressed; recording
// presses play and record together.
void applyMode(const std::array<std::unique_ptr<AGraphicPushButton>, 8>& buttons, ISlider* position, int column) {
  for (unsigned i = 0; i < 8; ++i) {
    AGraphicPushButton* b = buttons[i].get();
    if (!b) continue;
    const ModeEffect e = kModes[i][column];
    if (e.highlight >= 0 && b->isHighlighted() != (e.highlight == 1)) b->setHighlight(e.highlight == 1);
    if (b->isEnabled() != e.enable) b->enable(e.enable);
  }
  if (position && position->isEnabled() != kModes[8][column].enable) position->enable(kModes[8][column].enable);
}
}  // namespace

void AMediaPanel::setModeStop() { applyMode(buttons_, positionSlider_.get(), 0); }
void AMediaPanel::setModePlay() { applyMode(buttons_, positionSlider_.get(), 1); }
void AMediaPanel::setModePause() { applyMode(buttons_, positionSlider_.get(), 2); }
void AMediaPanel::setModeRecord() { applyMode(buttons_, positionSlider_.get(), 3); }

// Only the backdrop follows the new size; buttons and sliders keep their fixed places.
AMediaPanel& AMediaPanel::moveSizeTo(const IRectangle& rect) {
  ICanvas::moveSizeTo(rect);
  backdrop_->sizeTo(rect.size());
  return *this;
}

// The panel's place, not position() (the position slider's per cent).
AMediaPanel& AMediaPanel::sizeTo(const ISize& newSize) {
  return moveSizeTo(IRectangle(ICanvas::position(), newSize));
}

}  // namespace controlkit
