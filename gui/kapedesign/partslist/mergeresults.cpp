// The code merge results window: the results file's name and lines, Go on
// and Stop, Escape in the text as Stop, and its rectangle in the profile.
#include "gui/kapedesign/partslist/mergeresults.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <fstream>
#include <sstream>

#include "gui/kapedesign/base/flyover.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"

bool CodeMergeResultsWindow::closing_ = false;

namespace {

// Go on, Stop and Cancel; nothing once the window began to close.
class MergeResultsCommands : public ICommandHandler {
public:
  explicit MergeResultsCommands(CodeMergeResultsWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Closing the frame is a stop: nothing of the merge is kept unasked.
    if (event.eventId() == IMessageId::close) {
      window_.finish(0);
      return true;
    }
    return ICommandHandler::dispatchHandlerEvent(event);
  }

protected:
  bool command(ICommandEvent& event) override {
    if (CodeMergeResultsWindow::closing()) return true;
    switch (event.commandId()) {
      case CodeMergeResultsWindow::kGoOn:
        window_.finish(1);
        return true;
      case CodeMergeResultsWindow::kStop:
      case 2:
        window_.finish(0);
        return true;
      default:
        return false;
    }
  }

private:
  CodeMergeResultsWindow& window_;
};

// Escape in the text area stops, like the Stop button.
class MergeResultsKeys : public IKeyboardHandler {
public:
  explicit MergeResultsKeys(CodeMergeResultsWindow& window) : window_(window) {}

protected:
  bool virtualKeyPress(IKeyboardEvent& event) override {
    if (event.isUpTransition() || event.virtualKey() != IKeyboardEvent::esc) return false;
    window_.finish(0);
    return true;
  }

private:
  CodeMergeResultsWindow& window_;
};

// The first installed face that gives an 8-point fixed-pitch font.
bool fixedPitchFont(IFont& font) {
  for (const QString& family : QFontDatabase::families()) {
    QFont candidate(family, 8);
    candidate.setFixedPitch(true);
    candidate.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(candidate).fixedPitch() || QFontInfo(candidate).family() != family) continue;
    font = IFont(IString(family.toStdString()), 8);
    return true;
  }
  return false;
}

}  // namespace

CodeMergeResultsWindow::CodeMergeResultsWindow(const IString& resultsFile, IWindow* owner)
    : IFrameWindow(IResourceId(kDialogId), owner, dialogStyle | sizingBorder) {
  setObjectName("mergeresults");
  closing_ = false;
  ITitle(this).setTitleText(NylMessageBox::messageText(15000), NylMessageBox::messageText(14301));
  commands_ = std::make_unique<MergeResultsCommands>(*this);
  keys_ = std::make_unique<MergeResultsKeys>(*this);

  if (auto* name = dynamic_cast<IEntryField*>(windowWithId(kFileName))) {
    name->setLimit(1024);
    name->setText(resultsFile);
    name->setReadOnly();
  }
  // The template's placeholder gives the text area its place.
  IWindow* placeholder = windowWithId(kResults);
  edit_ = std::make_unique<IMultiLineEdit>(kResults, placeholder ? placeholder->parent() : this, this,
                                           placeholder ? placeholder->rect() : IRectangle());
  if (placeholder) placeholder->hide();
  edit_->setReadOnly();
  edit_->setObjectName("mergeresultstext");
  std::ifstream in(resultsFile.str());
  for (std::string line; in && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    edit_->addLineAsLast(line);
  }
  edit_->show();
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kHelp))) help->setHelpButton();

  // What the control under the pointer does, in the line at the foot.
  infoArea_ = std::make_unique<IStaticText>(0, this, this, IRectangle(), NylMessageBox::messageText(kResults));
  addExtension(infoArea_.get(), belowClient);
  flyOver_ = std::make_unique<FlyOverTexts>(*infoArea_);
  for (unsigned long id : {kFileName, kGoOn, kStop, kHelp}) flyOver_->add(windowWithId(id));
  flyOver_->add(edit_.get());

  const std::string kept = getVProfileObject()->getString(kRectKey, "");
  long x = 0, y = 0, width = 0, height = 0;
  if (std::istringstream(kept) >> x >> y >> width >> height && width > 0 && height > 0)
    moveSizeTo(IRectangle(IPoint(x, y), ISize(width, height)));
  // The designer's own font for the controls; the edit then gets its
  // fixed-pitch one.
  NylGlobal::setNiceFont(impl().widget);

  IFont font;
  if (fixedPitchFont(font)) edit_->setFont(font);
  commands_->handleEventsFor(this);
  keys_->handleEventsFor(edit_.get());
}

CodeMergeResultsWindow::~CodeMergeResultsWindow() {
  flyOver_.reset();
  keys_->stopHandlingEventsFor(edit_.get());
  commands_->stopHandlingEventsFor(this);
  removeExtension(infoArea_.get());
}

void CodeMergeResultsWindow::keepRect() {
  const IRectangle r = rect();
  getVProfileObject()->setString(kRectKey, std::to_string(r.minX()) + " " + std::to_string(r.minY()) + " " +
                                               std::to_string(r.width()) + " " + std::to_string(r.height()));
}

void CodeMergeResultsWindow::finish(unsigned long result) {
  if (closing_) return;
  keepRect();
  closing_ = true;
  dismiss(result);
}
