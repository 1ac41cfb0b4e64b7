#include "gui/appbuilder/statusdialog.h"

#include <algorithm>
#include <utility>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/buildmessages.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/windowimpl.h"

namespace appbuilder {

namespace {
constexpr long kMinimumWidth = 600;
constexpr long kMinimumHeight = 400;

// The length of the text without an incomplete UTF-8 character at its end
// (a block of the pipe may end inside one).
std::size_t completeLength(const std::string& text) {
  const std::size_t size = text.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// The designer's resource library, which holds the builder's icon.
const IResourceLibrary& designerResources() {
  static const IResourceLibrary library("KAPERC");
  return library;
}
}  // namespace

// The stop button, the close request and the two posted events, all on the
// window's thread.
class StatusDialog::Events : public IHandler {
public:
  explicit Events(StatusDialog& dialog) : dialog_(dialog) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    switch (event.eventId()) {
      case IMessageId::command:
        if (event.parameter1().number1() != kStatusStopId) return false;
        dialog_.stopBuild();
        return true;
      case IMessageId::close:
        // While the build runs a close request stops it and the window stays.
        if (dialog_.done_) return false;
        dialog_.stopBuild();
        return true;
      case kEventOutputWaiting:
        dialog_.showWaitingOutput();
        return true;
      case kEventBuildEnded:
        dialog_.showWaitingOutput();
        dialog_.addToOutput("", true);
        dialog_.showLastLines();
        dialog_.done_ = true;
        if (dialog_.ended_)
          dialog_.ended_(static_cast<int>(event.parameter1().asUnsignedLong()), dialog_.stopped_,
                         dialog_.runner_->traceFile());
        return true;
      default:
        return false;
    }
  }

private:
  StatusDialog& dialog_;
};

StatusDialog::StatusDialog(const std::string& title, BuildSettings& settings, plat::SharedMemory& block,
                           std::filesystem::path launcher, EndedHandler ended)
    : IFrameWindow(title, 0,
                   IFrameWindow::titleBar | IFrameWindow::systemMenu | IFrameWindow::minimizeButton |
                       IFrameWindow::sizingBorder),
      settings_(settings),
      block_(block),
      ended_(std::move(ended)) {
  try {
    setIcon(IResourceId(kStatusIconId, designerResources()));
  } catch (const IException&) {
    // Without the designer's resources the window shows the default icon.
  }
  client_ = new IMultiCellCanvas(kStatusClientId, this);
  setClient(client_);
  const int headingText = settings.application ? kTextApplicationHeading : kTextProduct;
  heading_ = new IStaticText(kStatusHeadingId, client_, client_, IRectangle(),
                             builderText(headingText) + settings.projectTitle);
  unsigned long row = 2;
  client_->addToCell(heading_, 2, row++, 3, 1);
  const bool cache = settings.helpCache;
  const int first = settings.helpRefresh ? kTextHelpRefresh : cache ? kTextHelpCache : 0;
  if (first != 0) {
    indicator1_ = new IStaticText(kStatusIndicator1Id, client_, client_, IRectangle(), builderText(first));
    client_->addToCell(indicator1_, 2, row++, 3, 1);
  }
  if (settings.helpRefresh && cache) {
    indicator2_ =
        new IStaticText(kStatusIndicator2Id, client_, client_, IRectangle(), builderText(kTextHelpCache));
    client_->addToCell(indicator2_, 2, row++, 3, 1);
  }
  ++row;
  output_ = new IMultiLineEdit(kStatusOutputId, client_, client_);
  output_->setReadOnly();
  client_->addToCell(output_, 2, row, 3, 1);
  client_->setRowHeight(row++, 0, true);
  ++row;
  stop_ = new IPushButton(kStatusStopId, client_, this, IRectangle(), builderText(kTextStopButton));
  client_->addToCell(stop_, 3, row++);
  client_->setRowHeight(row, IMultiCellCanvas::defaultCellHeight);
  client_->setColumnWidth(5, IMultiCellCanvas::defaultCellWidth);
  client_->setColumnWidth(2, 0, true);
  client_->setColumnWidth(4, 0, true);

  events_ = std::make_unique<Events>(*this);
  events_->handleEventsFor(this);

  // The designer's display font, before the size is taken from the controls.
  NylGlobal::setNiceFont(impl().widget);

  // At least 600 by 400 pixels, at most the desktop, centred on it.
  const IRectangle desktop = IWindow::desktopRect();
  const ISize wanted = client_->minimumSize();
  const ISize size(std::min(std::max(wanted.width(), kMinimumWidth), desktop.width()),
                   std::min(std::max(wanted.height(), kMinimumHeight), desktop.height()));
  const IPoint centre = desktop.centerXY();
  moveSizeToClient(IRectangle(IPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size));

  stopRequest(block_).store(0);
  buildResult(block_).store(0);
  // A batch build runs out of the user's way.
  if (settings.batch) minimize();
  show();
  runner_ = std::make_unique<BuildRunner>(settings_, block_, *this, std::move(launcher));
  runner_->start();
}

StatusDialog::~StatusDialog() {
  // The runner's thread may still post to this window: stop the build and
  // wait for the thread first.
  if (!runner_->done()) runner_->requestStop();
  runner_.reset();
  events_->stopHandlingEventsFor(this);
  setClient(nullptr);
  delete heading_;
  delete indicator1_;
  delete indicator2_;
  delete stop_;
  delete output_;
  delete client_;
}

void StatusDialog::stopBuild() {
  stop_->disable();
  runner_->requestStop();
  stopped_ = true;
}

std::string StatusDialog::outputText() const { return shown_; }

void StatusDialog::buildOutput(const std::string& text) {
  {
    std::lock_guard lock(waitingMutex_);
    waiting_ += text;
  }
  handle().postEvent(kEventOutputWaiting);
}

void StatusDialog::buildEnded(int result) {
  handle().postEvent(kEventBuildEnded, IEventParameter1(static_cast<unsigned long>(result)));
}

// The end of the build's output in sight: its last ten lines.
void StatusDialog::showLastLines() {
  const unsigned long lines = output_->numberOfLines();
  output_->setTopLine(lines > 10 ? lines - 10 : 0);
}

void StatusDialog::appendOutput(const std::string& text) {
  showWaitingOutput();
  addToOutput(text, true);
  showLastLines();
}

void StatusDialog::showWaitingOutput() {
  std::string text;
  {
    std::lock_guard lock(waitingMutex_);
    text.swap(waiting_);
  }
  addToOutput(text, false);
}

// Each block goes to the end of the area, which keeps the user's view; the
// area's text is what came so far.
void StatusDialog::addToOutput(const std::string& text, bool whole) {
  shown_ += text;
  std::string added = heldBack_ + text;
  const std::size_t complete = whole ? added.size() : completeLength(added);
  heldBack_ = added.substr(complete);
  added.resize(complete);
  if (!added.empty()) output_->addAsLast(added);
}

}  // namespace appbuilder
