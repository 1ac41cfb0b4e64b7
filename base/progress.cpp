/*
 * Builds a small modal window that shows up to three text lines, an elapsed time or a busy
 * animation, and optional close and stop buttons. The constructor lays everything out from the
 * flags, and display() then starts the timers and stays in showModally() until the window is
 * dismissed. Each timer tick goes through updateTimer(), which also enforces the time limit by way
 * of buttonPressed(), the same route the buttons take from command(). The update functions change
 * a control in place, and those that change text finish with refit() so that the window follows
 * its content.
 */
#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include <ctime>

using namespace toolbase;

namespace {

// Strings of the message library, and what stands in for them without it.
constexpr unsigned long kMsgElapsedLabel = utiltext::kElapsedLabel;
constexpr unsigned long kMsgClose = utiltext::kClose;
constexpr unsigned long kMsgStop = utiltext::kStop;
constexpr const char* kBuiltInElapsedLabel = "ELAPSED TIME : ";
constexpr const char* kBuiltInClose = "CLOSE";
constexpr const char* kBuiltInStop = "STOP";

constexpr unsigned long kSecondsPerDay = 86400;

// Local time of day in seconds, so 01:02:03 gives 3723. The date is dropped, which is why
// updateTimer() has to allow for midnight.
unsigned long secondsOfDayNow() {
  const std::tm now = localNow();
  return static_cast<unsigned long>(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
}

// Takes the built-in text when there is no usable library or when the string cannot be loaded. The
// exception ends here so that one missing string does not stop the window from being built.
IString libraryText(DynamicLinkLibrary* library, unsigned long id, const char* builtIn) {
  if (library && library->isOK()) {
    try {
      return library->loadString(id);
    } catch (const IException&) {
    }
  }
  return builtIn;
}

}  // namespace

// The busy animation: five pictures of the utility library (bitmaps 500 to
// 504), one every 100 milliseconds. Without the library's pictures it draws
// a row of blocks of which one is lit.
class ProgressIndicator::Animation : public ICanvas, public IPaintHandler {
public:
  static constexpr int kPictures = 5;
  static constexpr unsigned long kFirstPicture = utiltext::kBusyPicture0;
  Animation(unsigned long id, IWindow* parent, const IResourceLibrary* library) : ICanvas(id, parent) {
    // Pictures are used if all five are there; a single missing one switches the whole animation
    // to drawn blocks. The loop condition tests drawn_, so the search ends at the first gap.
    drawn_ = !library;
    for (int i = 0; i < kPictures && !drawn_; ++i)
      drawn_ = !library->hasResource(plat::ResourceType::Bitmap, kFirstPicture + i);
    if (drawn_) {
      // Blocks are 10 wide at a step of 12, starting at x = 2. The fifth runs from 50 to 60,
      // inside the width of 5 * 12 + 4 = 64.
      setMinimumSize(ISize(kPictures * 12 + 4, 16));
      // Paint events are handled in drawn mode alone; the destructor tests the same flag to undo
      // exactly this.
      IPaintHandler::handleEventsFor(this);
      return;
    }
    for (int i = 0; i < kPictures; ++i) {
      // The five controls lie on top of each other at the origin, and showPicture() leaves one of
      // them visible.
      pictures_[i] = new IBitmapControl(kFirstPicture + i, this, this, IResourceId(kFirstPicture + i, *library));
      pictures_[i]->moveTo(IPoint(0, 0));
    }
    setMinimumSize(pictures_[0]->pictureSize());
    showPicture();
  }
  ~Animation() override {
    if (drawn_) IPaintHandler::stopHandlingEventsFor(this);
  }
  // The callback holds a plain pointer to this object, so stop() has to come before the object
  // goes; the window's destructor keeps that order. The picture number is not reset, so a restart
  // goes on from the picture last shown.
  void start() {
    timer_.start(
        [this] {
          picture_ = (picture_ + 1) % kPictures;
          if (drawn_) refresh();
          else showPicture();
        },
        100);
  }
  void stop() { timer_.stop(); }
  int picture() const { return picture_; }

protected:
  bool paintWindow(IPaintEvent& event) override {
    event.clearBackground(backgroundColor());
    for (int i = 0; i < kPictures; ++i) {
      const IRectangle block(2 + i * 12, 3, 2 + i * 12 + 10, 13);
      event.fillRectangle(block, i == picture_ ? IColor(0, 90, 180) : IColor(200, 200, 200));
    }
    return true;
  }

private:
  // Needs the five controls, so it is called just when drawn_ is false.
  void showPicture() {
    for (int i = 0; i < kPictures; ++i) pictures_[i]->show(i == picture_);
  }

  ITimer timer_;
  // The entries stay null in drawn mode.
  IBitmapControl* pictures_[kPictures] = {};
  bool drawn_ = false;
  int picture_ = 0;
};

// The order of the steps matters: the rows are numbered as controls are added, the time text is
// set before the size is measured, and the window is sized last from the grid's minimum size.
ProgressIndicator::ProgressIndicator(_TYPE_Progress settings)
    : IFrameWindow(frameId, nullptr, settings.owner, IRectangle(),
                   IFrameWindow::titleBar | IFrameWindow::dialogBorder |
                       IFrameWindow::dialogBackground,
                   settings.title),
      flags_(settings.flags),
      owner_(settings.owner),
      title_(this, settings.title),
      startTime_(secondsOfDayNow()) {
  ICommandHandler::handleEventsFor(this);
  grid_ = new IMultiCellCanvas(gridId, this);
  setClient(grid_);

  const bool animated = flags_ & animation;
  // The animation occupies column 2, which moves the texts one column to the right.
  const unsigned long textColumn = animated ? 3 : 2;
  unsigned long row = 2;
  // Ties a flag to the control it asks for, so that one loop can create all three lines and store
  // each pointer in its own member.
  struct Line {
    std::uint32_t flag;
    unsigned long id;
    IStaticText** control;
    const IString* text;
  };
  const Line lines[] = {{text1Line, text1Id, &text1_, &settings.text1},
                        {text2Line, text2Id, &text2_, &settings.text2},
                        {text3Line, text3Id, &text3_, &settings.text3}};
  for (const Line& line : lines) {
    // A line that was not asked for takes no row: with the first and third flags set, the texts
    // stand in rows 2 and 3.
    if (!(flags_ & line.flag)) continue;
    *line.control = new IStaticText(line.id, grid_, grid_, IRectangle(), *line.text);
    grid_->addToCell(*line.control, textColumn, row++, 6, 1);
  }

  // Without its message library the window uses its built-in texts.
  std::unique_ptr<DynamicLinkLibrary> messages;
  try {
    messages = std::make_unique<DynamicLinkLibrary>(kUtilityMessages, kUserStyle, owner_, IString(),
                                                    0, kErrorLogFile);
  } catch (const IException&) {
  }
  DynamicLinkLibrary* library = messages && messages->isOK() ? messages.get() : nullptr;

  timerLabelText_ = libraryText(library, kMsgElapsedLabel, kBuiltInElapsedLabel);
  // Both time controls are created in either mode, because updateTimer() and updateTimertext() use
  // them without a test for null.
  timeLabel_ = new IStaticText(timeId, grid_, grid_, IRectangle(), timerLabelText_);
  timeValue_ = new IStaticText(timeId, grid_, grid_);
  if (animated) {
    // The elapsed time is counted on but not placed.
    animation_ = new Animation(animationId, grid_, library ? library->library() : nullptr);
    grid_->addToCell(animation_, 2, 2);
    timeLabel_->hide();
    timeValue_->hide();
  } else {
    grid_->addToCell(timeLabel_, 3, row);
    grid_->addToCell(timeValue_, 5, row);
  }
  // With three texts, no animation and a button, the texts take rows 2 to 4, the time row 5 and
  // the buttons row 7. That leaves row at 8, the margin row set further down.
  ++row;

  if (flags_ & (closeButton | stopButton)) {
    ++row;  // one empty row above the buttons
    buttonRow_ = new IMultiCellCanvas(buttonRowId, grid_);
    unsigned long column = 1;
    if (flags_ & closeButton) {
      close_ = new IPushButton(closeButtonId, buttonRow_, this, IRectangle(),
                               libraryText(library, kMsgClose, kBuiltInClose));
      buttonRow_->addToCell(close_, column, 1);
      // Skips a column to leave a gap between the buttons. Without a close button, the stop button
      // takes column 1.
      column += 2;
    }
    if (flags_ & stopButton) {
      stop_ = new IPushButton(stopButtonId, buttonRow_, this, IRectangle(),
                              libraryText(library, kMsgStop, kBuiltInStop));
      buttonRow_->addToCell(stop_, column, 1);
    }
    grid_->addToCell(buttonRow_, 2, row++, 4, 1);
  }

  // "%H:%M:%S" with the national time separator in place of the colons.
  timeFormat_ = "%H:%M:%S";
  _CTRYINFO info{};
  // Positions 2 and 5 are the two colons of the format. If the country information cannot be read,
  // they stay.
  if (getCountryInfo(info)) timeFormat_[2] = timeFormat_[5] = info.timeSeparator;
  // Fills in the time before minimumSize() is asked below, so that its text counts in the window's
  // size. It needs timeFormat_ and timeValue_ to be set by now.
  updateTimer();

  grid_->setFont(UtilGetGUIDialogFont(this));
  grid_->setColumnWidth(7, IMultiCellCanvas::defaultCellWidth);
  grid_->setRowHeight(row, IMultiCellCanvas::defaultCellHeight);
  for (unsigned long c = 2; c <= 6; ++c) grid_->setColumnWidth(c, 0, true);
  for (unsigned long r = 2; r < row; ++r) grid_->setRowHeight(r, 0, true);

  // Placed outside the desktop, so that display() centres it.
  moveSizeToClient(IRectangle(IPoint(-1, -1), grid_->minimumSize()));
}

// The timers stop first because their callbacks use the controls deleted below. Children go before
// their parents: the buttons before buttonRow_, and everything in the grid before grid_, which is
// first detached as the client.
ProgressIndicator::~ProgressIndicator() {
  ICommandHandler::stopHandlingEventsFor(this);
  timer_.stop();
  if (animation_) animation_->stop();
  setClient(nullptr);
  delete text1_;
  delete text2_;
  delete text3_;
  delete timeLabel_;
  delete timeValue_;
  delete close_;
  delete stop_;
  delete buttonRow_;
  delete animation_;
  delete grid_;
}

void ProgressIndicator::updateTimer() {
  // A whole day is added before the start is subtracted, which keeps the unsigned result from
  // passing below zero at midnight: a start of 86390 and a present time of 20 give 30 seconds.
  const unsigned long now = secondsOfDayNow();
  // Counted as a time of day, so it starts again at zero after 24 hours.
  const unsigned long elapsed = (now + kSecondsPerDay - startTime_ % kSecondsPerDay) % kSecondsPerDay;
  // An elapsed time of 3725 becomes 1, 2 and 5, printed as 01:02:05. The format reads no other
  // fields, so the rest can stay zero.
  std::tm shown{};
  shown.tm_hour = static_cast<int>(elapsed / 3600);
  shown.tm_min = static_cast<int>(elapsed / 60 % 60);
  shown.tm_sec = static_cast<int>(elapsed % 60);
  char buffer[32];
  const std::size_t n = std::strftime(buffer, sizeof buffer, timeFormat_.c_str(), &shown);
  lastElapsed_ = IString(std::string(buffer, n));
  timeValue_->setText(lastElapsed_);
  // A limit of 0 means none. The comparison is strict, so a limit of 60 takes effect at 61 seconds
  // or later.
  if (timeLimit_ != 0 && elapsed > timeLimit_) {
    timer_.stop();
    buttonPressed(timeLimit);
  }
}

// Moves the starting point without redrawing; the shown time follows at the next updateTimer().
void ProgressIndicator::updateTimer(ITime start) { startTime_ = start.asSeconds(); }

// Stop and the time limit dismiss the window if it is modal, which lets display() return. Close
// calls hide() and not dismiss(). The result tells command() whether the button was known.
bool ProgressIndicator::buttonPressed(button which) {
  switch (which) {
    case stop:
    case timeLimit:
      if (isModal()) dismiss(0);
      return true;
    case close:
      hide();
      return true;
  }
  return false;
}

bool ProgressIndicator::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case closeButtonId: return buttonPressed(close);
    case stopButtonId: return buttonPressed(stop);
    default: return false;
  }
}

void ProgressIndicator::display() {
  // Brings the shown time up to date at once instead of after the first second.
  updateTimer();
  timer_.start([this] { updateTimer(); }, 1000);
  if (animation_) animation_->start();
  const IRectangle desktop = IWindow::desktopRect();
  // The constructor's position of -1, -1 fails this test and gets the window centred, while a
  // position wholly inside the desktop is kept. On a 1920 by 1080 desktop a 300 by 200 window goes
  // to 810, 440.
  if (!desktop.contains(rect())) {
    const IPoint centre = desktop.centerXY();
    moveTo(IPoint(centre.x() - rect().width() / 2, centre.y() - rect().height() / 2));
  }
  // Takes the focus if the owner has it, so that a window appearing during work elsewhere does not
  // pull the input away.
  if (owner_ && owner_->hasFocus()) setFocus();
  showModally();
  // Reached once the modal display has ended; the timers would otherwise go on ticking for a
  // finished window.
  timer_.stop();
  if (animation_) animation_->stop();
}

// moveSizeToClient() takes the rectangle of the client area, not of the frame, so the frame is put
// back to its old position afterwards. A changed button text needs the button row resized before
// the grid is measured.
void ProgressIndicator::refit(bool buttonChanged) {
  if (buttonChanged && buttonRow_) buttonRow_->sizeTo(buttonRow_->minimumSize());
  const IPoint at = position();
  moveSizeToClient(IRectangle(at, grid_->minimumSize()));
  moveTo(at);
}

// The text and button updates below use their control directly, so they may be called just for
// parts whose flag was given to the constructor.
void ProgressIndicator::updateText1(IString text) { text1_->setText(text); refit(false); }
void ProgressIndicator::updateText2(IString text) { text2_->setText(text); refit(false); }
void ProgressIndicator::updateText3(IString text) { text3_->setText(text); refit(false); }
void ProgressIndicator::updateTimertext(IString text) {
  timerLabelText_ = text;
  timeLabel_->setText(text);
  refit(false);
}
void ProgressIndicator::updateClosebutton(IString text) { close_->setText(text); refit(true); }
void ProgressIndicator::updateStopbutton(IString text) { stop_->setText(text); refit(true); }

// A colour does not change any size, so these overloads do without refit().
void ProgressIndicator::updateText1(IColor color) { text1_->setForegroundColor(color); }
void ProgressIndicator::updateText2(IColor color) { text2_->setForegroundColor(color); }
void ProgressIndicator::updateText3(IColor color) { text3_->setForegroundColor(color); }
void ProgressIndicator::updateTimertext(IColor color) { timeLabel_->setForegroundColor(color); }
void ProgressIndicator::updateTimer(IColor color) { timeValue_->setForegroundColor(color); }
void ProgressIndicator::updateClosebutton(IColor color) { close_->setForegroundColor(color); }
void ProgressIndicator::updateStopbutton(IColor color) { stop_->setForegroundColor(color); }
void ProgressIndicator::updateClosebutton(int enable) { close_->enable(enable != 0); }
void ProgressIndicator::updateStopbutton(int enable) { stop_->enable(enable != 0); }
