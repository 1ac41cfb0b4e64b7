// The UI script player's playground: one frame with a control of each kind
// the player drives (menus with a submenu, push, check and radio buttons,
// an entry field, a list, a combination box, a notebook, a tree, a canvas
// that draws its own cells and has a pop-up menu), a modal dialog and a
// message box. Every change it sees is one "seen: ..." line on standard
// output; it ends with status 4 once its frame is closed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/idrawnelements.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/programoptions.h"

namespace {

enum : unsigned long {
  kFrame = 1, kCanvas, kStatus, kPress, kNever, kAsk, kLater, kCheck, kRed, kBlue, kEntry, kList, kCombo,
  kBook, kTree, kCells, kOpen, kQuit, kMark, kFirst, kSecond, kCut, kPaste, kDialog, kDialogCanvas,
  kDialogEntry, kDialogOk, kDialogCancel, kLaterText, kDataText, kMnemonicText
};

constexpr int kCellWidth = 40, kCellHeight = 20;

void seen(const std::string& what) {
  std::printf("seen: %s\n", what.c_str());
  std::fflush(stdout);
}

// A grid of two rows and three columns that it draws itself; a click tells
// its cell, a right click opens its pop-up menu.
class Cells : public ICanvas, public IPaintHandler, public IMouseHandler, public ICommandHandler {
public:
  Cells(IWindow* parent, const IRectangle& rect) : ICanvas(kCells, parent, parent, rect), menu_(this) {
    setObjectName("cells");
    IPaintHandler::handleEventsFor(this);
    IMouseHandler::handleEventsFor(this);
    ICommandHandler::handleEventsFor(this);
    menu_.addText(kCut, "Cu~t").addText(kPaste, "~Paste");
    IDrawnElements::set(*this, [] {
      std::vector<IDrawnElement> cells;
      for (long r = 1; r <= 2; ++r)
        for (long c = 1; c <= 3; ++c)
          cells.push_back({"cell", name(r, c),
                           IRectangle(IPoint((c - 1) * kCellWidth, (r - 1) * kCellHeight), ISize(kCellWidth, kCellHeight)),
                           r, c});
      return cells;
    });
  }
  ~Cells() override {
    IDrawnElements::set(*this, nullptr);
    ICommandHandler::stopHandlingEventsFor(this);
    IMouseHandler::stopHandlingEventsFor(this);
    IPaintHandler::stopHandlingEventsFor(this);
  }
  static IString name(long row, long column) {
    return IString(std::string(1, char('A' + column - 1)) + std::to_string(row));
  }

protected:
  bool command(ICommandEvent& event) override {
    if (event.commandId() == kCut) seen("popup cut");
    else if (event.commandId() == kPaste) seen("popup paste");
    else return false;
    return true;
  }
  bool paintWindow(IPaintEvent& event) override {
    event.clearBackground(IColor(255, 255, 255));
    for (long r = 1; r <= 2; ++r)
      for (long c = 1; c <= 3; ++c) {
        const IRectangle cell(IPoint((c - 1) * kCellWidth, (r - 1) * kCellHeight), ISize(kCellWidth, kCellHeight));
        event.drawRectangle(cell, IColor(0, 0, 0));
        event.drawText(name(r, c), IPoint(cell.minX() + 12, cell.minY() + 4), IColor(0, 0, 128));
      }
    return true;
  }
  bool mouseClicked(IMouseClickEvent& event) override {
    const IPoint at = event.mousePosition();
    if (event.mouseButton() == IMouseClickEvent::button1 && event.mouseAction() == IMouseClickEvent::down) {
      seen("cells clicked at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " in " +
           std::string(name(at.y() / kCellHeight + 1, at.x() / kCellWidth + 1)));
      return true;
    }
    if (event.mouseButton() == IMouseClickEvent::button1 && event.mouseAction() == IMouseClickEvent::doubleClick) {
      seen("cells double-clicked");
      return true;
    }
    if (event.mouseButton() == IMouseClickEvent::button2 && event.mouseAction() == IMouseClickEvent::up) {
      menu_.show(at, this);
      return true;
    }
    return false;
  }

private:
  IPopUpMenu menu_;
};

class Leaf : public IContainerObject {
public:
  using IContainerObject::IContainerObject;
};

class Playground : public ICommandHandler, public ISelectHandler, public IContainerHandler {
public:
  Playground()
      : frame_(kFrame, nullptr, nullptr, IRectangle(IPoint(0, 0), ISize(620, 420)), IFrameWindow::defaultStyle(),
               "Playground"),
        menus_(&frame_),
        canvas_(kCanvas, &frame_, &frame_),
        status_(kStatus, &canvas_, &canvas_, IRectangle(IPoint(10, 10), ISize(300, 20)), "Ready"),
        press_(kPress, &canvas_, &canvas_, IRectangle(IPoint(10, 40), ISize(90, 26)), "&Press"),
        never_(kNever, &canvas_, &canvas_, IRectangle(IPoint(110, 40), ISize(90, 26)), "Never"),
        ask_(kAsk, &canvas_, &canvas_, IRectangle(IPoint(210, 40), ISize(90, 26)), "Ask"),
        later_(kLater, &canvas_, &canvas_, IRectangle(IPoint(310, 40), ISize(90, 26)), "Later"),
        check_(kCheck, &canvas_, &canvas_, IRectangle(IPoint(10, 75), ISize(120, 22)), "Check me"),
        red_(kRed, &canvas_, &canvas_, IRectangle(IPoint(140, 75), ISize(70, 22)), "Red"),
        blue_(kBlue, &canvas_, &canvas_, IRectangle(IPoint(220, 75), ISize(70, 22)), "Blue"),
        entry_(kEntry, &canvas_, &canvas_, IRectangle(IPoint(10, 105), ISize(200, 24))),
        list_(kList, &canvas_, &canvas_, IRectangle(IPoint(10, 140), ISize(120, 80))),
        combo_(kCombo, &canvas_, &canvas_, IRectangle(IPoint(140, 140), ISize(120, 26)), IComboBox::readOnlyDropDown),
        book_(kBook, &canvas_, &canvas_, IRectangle(IPoint(280, 140), ISize(220, 90))),
        tree_(kTree, &canvas_, &canvas_, IRectangle(IPoint(10, 240), ISize(200, 100))),
        cells_(&canvas_, IRectangle(IPoint(280, 250), ISize(3 * kCellWidth, 2 * kCellHeight))),
        laterText_(kLaterText, &canvas_, &canvas_, IRectangle(IPoint(420, 40), ISize(150, 20))),
        // A label shows its "&" unless it marks a mnemonic.
        dataText_(kDataText, &canvas_, &canvas_, IRectangle(IPoint(420, 10), ISize(150, 20)), "Fish & chips"),
        mnemonicText_(kMnemonicText, &canvas_, &canvas_, IRectangle(IPoint(310, 75), ISize(100, 22)), "&Size") {
    mnemonicText_.enableMnemonic();
    menus_.addSubmenu(kOpen + 100, "~File").addText(kOpen, "~Open...", kOpen + 100).addSeparator(kOpen + 100)
        .addText(kQuit, "~Quit\tCtrl+Q", kOpen + 100);
    menus_.addSubmenu(kMark + 100, "~Edit").addSubmenu(kMark, "~Mark", kMark + 100).addText(kFirst, "First", kMark)
        .addText(kSecond, "Second", kMark);
    never_.disable();
    entry_.setObjectName("entry");
    for (const char* item : {"alpha", "beta", "gamma"}) list_.addAsLast(item);
    for (const char* item : {"one", "two", "three"}) combo_.addAsLast(item);
    combo_.select(0);
    book_.addLastPage({"General", ""});
    book_.addLastPage({"Details", ""});
    tree_.showTreeView();
    tree_.addObject(&root_);
    tree_.addObject(&leaf_, &root_);
    tree_.expand(&root_);
    frame_.setClient(&canvas_);
    ICommandHandler::handleEventsFor(&frame_);
    ISelectHandler::handleEventsFor(&frame_);
    IContainerHandler::handleEventsFor(&frame_);
    frame_.show();
  }
  ~Playground() {
    IContainerHandler::stopHandlingEventsFor(&frame_);
    ISelectHandler::stopHandlingEventsFor(&frame_);
    ICommandHandler::stopHandlingEventsFor(&frame_);
    tree_.removeAllObjects();
  }

protected:
  bool command(ICommandEvent& event) override {
    switch (event.commandId()) {
      case kPress: seen("pressed " + std::to_string(++presses_)); break;
      case kAsk: {
        IMessageBox box(&frame_);
        box.setTitle("Question");
        const IMessageBox::Response r = box.show("Go on?", IMessageBox::yesNoButton | IMessageBox::queryIcon);
        seen(r == IMessageBox::yes ? "answer yes" : r == IMessageBox::no ? "answer no" : "answer other");
        break;
      }
      case kLater:
        timer_.start([this] {
          timer_.stop();
          laterText_.setText("Done later");
          seen("later done");
        }, 1500);
        break;
      case kOpen: openDialog(); break;
      case kQuit: seen("quit chosen"); frame_.close(); break;
      case kFirst: seen("mark first"); break;
      case kSecond: seen("mark second"); break;
      default: return false;
    }
    return true;
  }
  bool selected(IControlEvent& event) override {
    switch (event.controlId()) {
      case kCheck: seen(std::string("check ") + (check_.isSelected() ? "on" : "off")); return true;
      case kRed: if (red_.isSelected()) seen("colour red"); return true;
      case kBlue: if (blue_.isSelected()) seen("colour blue"); return true;
      case kList:
        if (list_.selection() != IBaseListControl::notFound) seen("list " + std::string(list_.itemText(list_.selection())));
        return true;
      case kCombo:
        if (combo_.selection() != IBaseListControl::notFound) seen("combo " + std::string(combo_.itemText(combo_.selection())));
        return true;
      default: return false;
    }
  }
  bool enter(IControlEvent& event) override {
    if (event.controlId() != kList) return false;
    seen("list entered " + std::string(list_.itemText(list_.selection())));
    return true;
  }
  bool enter(IContainerEvent& event) override {
    if (event.object()) seen("tree entered " + std::string(event.object()->iconText()));
    return true;
  }
  bool selectedChanged(IContainerEvent& event) override {
    if (event.object()) seen("tree cursor " + std::string(event.object()->iconText()));
    return true;
  }

private:
  // A modal dialog with a name field; OK reports the name.
  void openDialog() {
    IFrameWindow dialog(kDialog, nullptr, &frame_, IRectangle(IPoint(40, 40), ISize(260, 120)),
                        IFrameWindow::dialogStyle, "Open a file");
    ICanvas client(kDialogCanvas, &dialog, &dialog);
    IStaticText label(kDialogCanvas + 100, &client, &client, IRectangle(IPoint(10, 10), ISize(60, 22)), "Name:");
    IEntryField name(kDialogEntry, &client, &client, IRectangle(IPoint(70, 10), ISize(170, 24)));
    IPushButton ok(kDialogOk, &client, &client, IRectangle(IPoint(70, 50), ISize(80, 26)), "OK");
    IPushButton cancel(kDialogCancel, &client, &client, IRectangle(IPoint(160, 50), ISize(80, 26)), "Cancel");
    dialog.setClient(&client);
    dialog.setDefaultButton(&ok);
    ICommandFunctionHandler buttons([&dialog](unsigned long id) { dialog.dismiss(id); });
    buttons.handleEventsFor(&dialog);
    name.setFocus();
    const unsigned long result = dialog.showModally();
    buttons.stopHandlingEventsFor(&dialog);
    seen(result == kDialogOk ? "opened " + std::string(name.text()) : std::string("open cancelled"));
  }

  IFrameWindow frame_;
  IMenuBar menus_;
  ICanvas canvas_;
  IStaticText status_;
  IPushButton press_, never_, ask_, later_;
  ICheckBox check_;
  IRadioButton red_, blue_;
  IEntryField entry_;
  IListBox list_;
  IComboBox combo_;
  INotebook book_;
  IContainerControl tree_;
  Leaf root_{"Root"}, leaf_{"Leaf"};
  Cells cells_;
  IStaticText laterText_;
  IStaticText dataText_, mnemonicText_;
  ITimer timer_;
  int presses_ = 0;
};

}  // namespace

const char kUsage[] =
    "usage: uiplayground\n"
    "Opens a frame with a control of each kind the UI script player drives (OSTRIN_UI_SCRIPT)\n"
    "and prints a \"seen: ...\" line for every change it sees.\n"
    "exit status: 4 once the frame is closed, 2 a bad command line\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"uiplayground", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  if (argc > 1) return argv[1][0] == '-' ? plat::unknownOption(program, argv[1])
                                         : plat::badCommandLine(program, "no arguments are taken");
  IApplication::current().setArgs(argc, argv);
  // With UIPLAYGROUND_STARTING set a window shown without the activation
  // stands for half a second, its events running, before the frame comes,
  // as a program's start-up progress window does.
  if (std::getenv("UIPLAYGROUND_STARTING")) {
    IApplication::current().dispatchEventsFromQueue();
    QWidget starting;
    starting.setObjectName("starting");
    starting.setWindowTitle("Starting");
    starting.setAttribute(Qt::WA_ShowWithoutActivating);
    starting.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  {
    Playground playground;
    IApplication::current().run();
  }
  seen("ended");
  return 4;
}
