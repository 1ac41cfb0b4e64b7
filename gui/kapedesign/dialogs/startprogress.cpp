#include "gui/kapedesign/dialogs/startprogress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include "gui/kapedesign/mainmenu.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

constexpr unsigned long kRefreshEvent = IMessageId::user + 0x133;

std::string replaceEvery(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

// Runs the window system's events other than the user's input for a while:
// the window appears and paints while the constructing thread waits.
void runWindowEvents(unsigned long milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  } while (clock.elapsed() < qint64(milliseconds));
}

bool onGuiThread() { return QApplication::instance() && QThread::currentThread() == QApplication::instance()->thread(); }

}  // namespace

// The posted refresh on the window's thread.
class StartupProgressWindow::Refresh : public IHandler {
public:
  explicit Refresh(StartupProgressWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kRefreshEvent) return false;
    window_.show();
    return true;
  }

private:
  StartupProgressWindow& window_;
};

std::string StartupProgressWindow::composeText(const std::string& pattern, const std::string& message,
                                               unsigned dotCount) {
  std::string dots;
  for (unsigned i = 0; i < dotCount; ++i) dots += i ? " ." : ".";
  return replaceEvery(replaceEvery(pattern, "ellipsis", dots), "loadstring", message);
}

StartupProgressWindow::StartupProgressWindow()
    : message_(NylMessageBox::messageText(kStartMessage)), pattern_(NylMessageBox::messageText(kPattern)) {
  frame_ = std::make_unique<IFrameWindow>(IResourceId(kDialogId, kapedesign::resourceModule()), nullptr);
  frame_->setObjectName("startprogress");
  textControl_ = dynamic_cast<IStaticText*>(frame_->windowWithId(kTextId));
  ITitle(frame_.get()).setObjectText(NylMessageBox::messageText(15000));
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle own = frame_->rect();
  frame_->moveTo(IPoint((desktop.width() - own.width()) / 2, (desktop.height() - own.height()) / 2));
  refresh_ = std::make_unique<Refresh>(*this);
  refresh_->handleEventsFor(frame_.get());
  setpprogressInfoText(this);
  QWidget* widget = frame_->impl().widget;
  NylGlobal::setNiceFont(widget);
  // The window shows without taking the activation; it takes the focus only
  // when a window of this process has the foreground.
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  frame_->show();
  if (QApplication::activeWindow()) frame_->setFocus();
  show();
  timer_ = std::make_unique<ITimer>([this] { tick(); }, kTickMilliseconds);
  sinceTick_.start();
  // The window lives on the GUI thread, which goes on building the main
  // window without an event loop: it waits here so the window can appear.
  if (onGuiThread()) runWindowEvents(kAppearMilliseconds);
}

void StartupProgressWindow::keepAlive() {
  if (!frame_ || !onGuiThread()) return;
  if (sinceTick_.hasExpired(kTickMilliseconds)) tick();
  if (textControl_) textControl_->impl().widget->repaint();
}

StartupProgressWindow::~StartupProgressWindow() { stop(); }

void StartupProgressWindow::stop() {
  if (!frame_) return;
  timer_.reset();
  if (pprogressInfoText() == this) setpprogressInfoText(nullptr);
  refresh_->stopHandlingEventsFor(frame_.get());
  textControl_ = nullptr;
  std::unique_ptr<IFrameWindow> ending;
  {
    // Another thread that sets a text posts to the frame only while it is there.
    std::lock_guard<std::mutex> hold(lock_);
    ending = std::move(frame_);
  }
}

void StartupProgressWindow::tick() {
  sinceTick_.restart();
  {
    std::lock_guard<std::mutex> hold(lock_);
    dotCount_ = (dotCount_ + 1) % 4;
  }
  show();
}

void StartupProgressWindow::setText(const IString& text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    message_ = text.str();
    if (!onGuiThread()) {
      if (frame_) frame_->postEvent(kRefreshEvent);
      return;
    }
  }
  show();
  keepAlive();
}

void StartupProgressWindow::show() {
  if (!textControl_) return;
  std::string text;
  {
    std::lock_guard<std::mutex> hold(lock_);
    text = composeText(pattern_, message_, dotCount_);
  }
  textControl_->setText(text);
}

IString StartupProgressWindow::shownText() const { return textControl_ ? textControl_->text() : IString(); }
