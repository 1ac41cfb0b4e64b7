// The stand-in of a generated application: started under a component's
// name (a link named after the component), it opens the component
// "APPLICATION_START" and runs the application's loop. Every event routed
// to a component is printed as "EVENT PART NAME".
//
//   apprunner [--events SCRIPT] [--shot WINDOW OUT.png]
//
// SCRIPT holds one action a line: "text PART VALUE", "click PART",
// "key PART NAME", "choose PART N", "wait MS" (at most 10,000), "close WINDOW", "menu WINDOW
// ITEM", "select PART N", "spin PART up|down", "slide PART TICK", "cell PART
// RECORD COLUMN TEXT", "answer BUTTON" (the next message box is answered by
// its button of that text); numbers are digits alone, and a line that cannot
// be played is told with the script's file and line. A failing run-time call
// prints the call and its code and ends with status 1. The shot is written
// through the one writer and never over a file the run reads; once a
// subroutine has closed the component it is the window as it was just
// before the close.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controlkit/subfile/acontainer.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/gui/picturefile.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/cleanup.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/eventtrace.h"
#include "runtime/apprun/instancemonitor.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/registry.h"
#include "runtime/apprun/vuvrt.h"

namespace {

constexpr unsigned long kLongestWait = 10000;
// The largest number an action takes: a part's items, ticks, records and
// columns are counted in 32 bits.
constexpr unsigned long kLargest = 0xFFFFFFFFul;

VUVRT_COMPONENT_HANDLE component = nullptr;
// The component's names, to tell whether it is still open once a
// subroutine may have closed it (the handle then names nothing).
std::string componentName, componentQualifier;
int status = 0;

bool componentOpen() {
  VUVRT_COMPONENT_HANDLE found = nullptr;
  return component &&
         VuvRtQueryComponentHandleFromName(componentName.c_str(), componentQualifier.c_str(), &found) == 0 &&
         found == component;
}

// The application's instances for the user: each run holds a temporary
// file "instance-NAME.XXXXXX" of the run-time folder while it runs (removed
// when it ends, also by a signal; one a killed run left is swept when the
// next is made). The counter handed to the run time ("ACTIVE") is the
// number of those files when this run started, its own included;
// "SWITCHTO" writes the handle cell.
plat::Temporary instanceFile;
unsigned int instanceCounter = 0;
unsigned long instanceHandle = 0;

void registerInstance(const std::string& name) {
  try {
    const auto folder = plat::runtimeDir();
    const std::string prefix = "instance-" + name + ".";
    instanceFile = plat::Temporary::make(folder, prefix, plat::Temporary::Kind::File);
    std::error_code ec;
    unsigned int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    instanceCounter = count;
    InstanceMonitor::setInstCounterAddress(&instanceCounter);
    InstanceMonitor::setInstHandleAddress(&instanceHandle);
  } catch (const std::exception&) {
    // Without a run-time folder the application runs as the only instance.
  }
}

void printEvent(const char* part, const char* event) {
  std::printf("EVENT %s %s\n", part, event);
  std::fflush(stdout);
}

bool check(const char* call, std::int32_t rc) {
  if (rc == 0) return true;
  std::fprintf(stderr, "apprunner: %s: %d\n", call, rc);
  status = 1;
  return false;
}

// The window that holds the part: the script names parts alone.
std::string windowOf(const std::string& part) {
  for (const auto& definition : static_cast<apprun::Component*>(component)->definitions().parts)
    if (definition.name == part) return definition.windowName;
  return part;
}

void sendKey(QWidget* w, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// The part's window, null when the part has none; a part the component
// does not have is its look-up's code in `rc`.
IWindow* liveWindowOf(const std::string& part, std::int32_t& rc) {
  VUVRT_OBJECT_HANDLE object = nullptr;
  rc = VuvRtQueryObjectHandleFromName(component, windowOf(part).c_str(), part.c_str(), &object);
  if (rc != 0) return nullptr;
  auto* partObject = static_cast<apprun::PartObject*>(static_cast<apprun::RtObject*>(object));
  controlkit::DControl* live = partObject->queryDControl();
  return live ? live->window() : nullptr;
}

IWindow* windowOfPart(const std::string& part) {
  std::int32_t rc = 0;
  IWindow* window = liveWindowOf(part, rc);
  if (!check("VuvRtQueryObjectHandleFromName", rc)) return nullptr;
  if (!window) {
    std::fprintf(stderr, "apprunner: %s has no window\n", part.c_str());
    status = 1;
  }
  return window;
}

QWidget* widgetOf(const std::string& part) {
  IWindow* window = windowOfPart(part);
  return window ? window->impl().widget.data() : nullptr;
}

// The script's file and the number of the line being played ("events:3").
std::string where;

// The script's answers to the message boxes still to come, in their order.
std::deque<std::string> answers;

// Answers the message box in front, when one is, by the button the script
// named for it (its text, mnemonic marker taken out). A box the script gave
// no answer for, or one without that button, is an error: it is closed
// with its escape button (else its default one), so the run goes on.
void answerMessageBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  if (!answers.empty()) {
    const QString wanted = QString::fromStdString(answers.front());
    answers.pop_front();
    for (QAbstractButton* button : box->buttons()) {
      QString shown = button->text();
      shown.remove('&');
      if (shown == wanted) return button->click();
    }
    std::fprintf(stderr, "apprunner: no button %s in the message box: %s\n", wanted.toStdString().c_str(),
                 box->text().toStdString().c_str());
  } else {
    std::fprintf(stderr, "apprunner: no answer for the message box: %s\n", box->text().toStdString().c_str());
  }
  status = 1;
  QAbstractButton* way = box->escapeButton();
  if (!way) way = box->defaultButton();
  if (way) way->click();
  else box->done(-1);
}

void refuse(const std::string& line) {
  std::fprintf(stderr, "apprunner: %s: cannot play: %s\n", where.c_str(), line.c_str());
  status = 1;
}

// The next word of the line as a whole number from 0 to `most`: digits only,
// no sign, exponent or fraction. A bad number is an error naming the line.
bool numberOf(std::istringstream& in, unsigned long most, unsigned long& n, const std::string& line) {
  std::string word;
  in >> word;
  errno = 0;
  char* end = nullptr;
  const bool digits = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
  if (digits) n = std::strtoul(word.c_str(), &end, 10);
  if (!digits || errno == ERANGE || n > most) {
    std::fprintf(stderr, "apprunner: %s: \"%s\" is not a number from 0 to %lu: %s\n", where.c_str(), word.c_str(),
                 most, line.c_str());
    status = 1;
    return false;
  }
  return true;
}

// Nothing may follow the last argument of an action that ends in a number.
bool lineEnds(std::istringstream& in, const std::string& line) {
  std::string more;
  if (!(in >> more)) return true;
  refuse(line);
  return false;
}

// The user's choice of a menu item of the window, named by its text with
// the mnemonic marker taken out; a disabled item is not chosen.
void chooseMenuItem(QWidget* window, const std::string& text, const std::string& line) {
  for (QAction* action : window->window()->findChildren<QAction*>()) {
    QString shown = action->text();
    shown.remove('&');
    if (shown.toStdString() != text || action->menu()) continue;
    if (action->isEnabled()) action->trigger();
    return;
  }
  refuse(line);
}

// The user's edit of a cell of a subfile part: the editor opened on it, the
// text typed and Enter pressed.
void editCell(IWindow* window, unsigned long record, unsigned long column, const std::string& text,
              const std::string& line) {
  auto* grid = dynamic_cast<controlkit::AContainerControl*>(window);
  if (!grid || record == 0 || column == 0 || !grid->editObject(record - 1, column - 1) || !grid->currentEditCtrl())
    return refuse(line);
  grid->currentEditCtrl()->setText(IString(text));
  sendKey(grid->currentEditCtrl()->impl().widget, Qt::Key_Return);
}

// The actions on the menus, lists, spin buttons, sliders and subfiles; false
// when the verb is none of them.
bool playPartAction(const std::string& verb, const std::string& part, std::istringstream& in,
                    const std::string& line) {
  if (verb == "menu") {
    std::string text;
    std::getline(in >> std::ws, text);
    if (QWidget* w = widgetOf(part)) chooseMenuItem(w, text, line);
    return true;
  }
  if (verb != "select" && verb != "spin" && verb != "slide" && verb != "cell") return false;
  IWindow* window = windowOfPart(part);
  if (!window) return true;
  if (verb == "select") {
    unsigned long n = 0;
    auto* list = dynamic_cast<IBaseListControl*>(window);
    if (!numberOf(in, kLargest, n, line) || !lineEnds(in, line)) return true;
    if (!list || n == 0 || n > list->count()) return refuse(line), true;
    list->select(n - 1);
  } else if (verb == "spin") {
    std::string way;
    in >> way;
    auto* box = qobject_cast<QAbstractSpinBox*>(window->impl().widget.data());
    if (!box || (way != "up" && way != "down")) return refuse(line), true;
    if (way == "up") box->stepUp();
    else box->stepDown();
  } else if (verb == "slide") {
    // The user's drag: the arm held, moved to the tick and let go.
    unsigned long tick = 0;
    auto* slider = dynamic_cast<ISlider*>(window);
    auto* arm = qobject_cast<QAbstractSlider*>(window->impl().widget.data());
    if (!numberOf(in, kLargest, tick, line) || !lineEnds(in, line)) return true;
    if (!slider || !arm || tick >= slider->numberOfTicks()) return refuse(line), true;
    arm->setSliderDown(true);
    arm->setSliderPosition(static_cast<int>(tick));
    arm->setSliderDown(false);
  } else {
    unsigned long record = 0, column = 0;
    std::string text;
    if (!numberOf(in, kLargest, record, line) || !numberOf(in, kLargest, column, line)) return true;
    std::getline(in >> std::ws, text);
    editCell(window, record, column, text, line);
  }
  return true;
}

Qt::Key keyNamed(const std::string& name) {
  if (name == "ENTER") return Qt::Key_Return;
  if (name == "TAB") return Qt::Key_Tab;
  if (name == "ESCAPE") return Qt::Key_Escape;
  if (name == "BACKSPACE") return Qt::Key_Backspace;
  if (name == "DELETE") return Qt::Key_Delete;
  if (name == "LEFT") return Qt::Key_Left;
  if (name == "RIGHT") return Qt::Key_Right;
  if (name == "HOME") return Qt::Key_Home;
  if (name == "END") return Qt::Key_End;
  if (name == "PAGEUP") return Qt::Key_PageUp;
  if (name == "PAGEDOWN") return Qt::Key_PageDown;
  if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9')
    return static_cast<Qt::Key>(Qt::Key_F1 + (name[1] - '1'));
  return Qt::Key_unknown;
}

// True for a line that is an action, not blank or a comment.
bool isAction(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  return !verb.empty() && verb[0] != '#';
}

void play(const std::string& line) {
  if (!isAction(line)) return;
  std::istringstream in(line);
  std::string verb, part;
  in >> verb;
  if (verb == "wait") {
    // A longer wait than the longest is cut to it.
    unsigned long ms = 0;
    if (!numberOf(in, kLargest, ms, line) || !lineEnds(in, line)) return;
    IApplication::current().dispatchEventsFor(std::min(ms, kLongestWait));
    return;
  }
  in >> part;
  if (verb == "answer") {
    std::string rest;
    std::getline(in, rest);
    answers.push_back(part + rest);
    return;
  }
  if (verb == "close") {
    VUVRT_OBJECT_HANDLE object = nullptr;
    if (check("VuvRtQueryObjectHandleFromName",
              VuvRtQueryObjectHandleFromName(component, part.c_str(), part.c_str(), &object)))
      check("VuvRtCloseObject", VuvRtCloseObject(object));
    return;
  }
  if (playPartAction(verb, part, in, line)) {
    IApplication::current().dispatchEventsFromQueue();
    return;
  }
  QWidget* w = widgetOf(part);
  if (!w) return;
  if (verb == "text") {
    std::string value;
    std::getline(in >> std::ws, value);
    w->setFocus();
    // One key a character as typed: the script is UTF-8. A subroutine that
    // shows a message box may let its component's close take the part away.
    const QPointer<QWidget> typedInto(w);
    for (char32_t c : QString::fromStdString(value).toUcs4())
      if (typedInto) sendKey(w, static_cast<Qt::Key>(0), QString::fromUcs4(&c, 1));
  } else if (verb == "click") {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  } else if (verb == "key") {
    std::string name;
    in >> name;
    if (keyNamed(name) == Qt::Key_unknown) refuse(line);
    else sendKey(w, keyNamed(name));
  } else if (verb == "choose") {
    // The user's choice of item N (from 1) of a combination box's list.
    unsigned long item = 0;
    auto* box = qobject_cast<QComboBox*>(w);
    if (numberOf(in, kLargest, item, line) && lineEnds(in, line)) {
      if (box && item >= 1 && item <= static_cast<unsigned long>(box->count())) {
        box->setCurrentIndex(static_cast<int>(item - 1));
      } else {
        std::fprintf(stderr, "apprunner: %s: no item %lu to choose in %s\n", where.c_str(), item, part.c_str());
        status = 1;
      }
    }
  } else {
    std::fprintf(stderr, "apprunner: %s: not an action: %s\n", where.c_str(), line.c_str());
    status = 1;
  }
  IApplication::current().dispatchEventsFromQueue();
}

// The component's own files where the run time looks for them, noted once
// it is open (a subroutine may close it before the shot), for a run with a
// shot.
std::vector<std::filesystem::path> componentFiles;

void noteComponent(bool withFiles) {
  const auto* opened = static_cast<apprun::Component*>(component);
  componentName = opened->name();
  componentQualifier = opened->qualifier();
  // Only a shot asks for the files (each found by a look through folders).
  if (!withFiles) return;
  const auto& folders = opened->folders();
  std::vector<std::string> names = {apprun::kRegistrationTable, opened->definitions().messageFile};
  for (const char* kind : {".DUV", ".act", ".txm", ".HLP"}) names.push_back(opened->name() + kind);
  for (const std::string& name : names)
    if (const auto found = apprun::findApplicationFile(name, folders)) componentFiles.push_back(*found);
  if (const auto library = apprun::findApplicationLibrary(opened->name(), folders))
    componentFiles.push_back(*library);
}

// The files the run reads: the program, the events script, the component's
// own files, and every definitions and registration table file the run
// time read.
std::vector<std::filesystem::path> inputsOfRun(const std::string& events) {
  std::vector<std::filesystem::path> inputs(apprun::filesRead().begin(), apprun::filesRead().end());
  inputs.emplace_back("/proc/self/exe");
  if (!events.empty()) inputs.emplace_back(events);
  inputs.insert(inputs.end(), componentFiles.begin(), componentFiles.end());
  return inputs;
}

// A shot that would write over a file the run reads, or over a read-only
// file, is refused before anything is written (status 2).
bool shotRefused(const std::string& shotFile, const std::string& events) {
  if (shotFile.empty()) return false;
  const std::vector<std::filesystem::path> inputs = inputsOfRun(events);
  if (const auto* input = plat::inputNamedBy(shotFile, inputs)) {
    const std::string named = *input == "/proc/self/exe" ? "the program" : input->lexically_normal().string();
    std::fprintf(stderr, "apprunner: %s is a file the run reads (%s); no picture is written\n", shotFile.c_str(),
                 named.c_str());
  } else if (plat::readOnlyFile(shotFile)) {
    std::fprintf(stderr, "apprunner: %s is read-only; no picture is written\n", shotFile.c_str());
  } else {
    return false;
  }
  status = 2;
  return true;
}

// The shot's window as the last close of a component found it: a
// subroutine that ends the application (or closes the component) takes the
// window away before the script's end, so it is kept just before each close
// is carried out.
std::string shotWindow;
QImage keptShot;

class CloseWatch : public QObject {
public:
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(QEvent::User + apprun::kDeleteChildrenMessage) && componentOpen()) {
      std::int32_t rc = 0;
      if (IWindow* window = liveWindowOf(shotWindow, rc))
        if (QWidget* w = window->impl().widget.data()) keptShot = w->window()->grab().toImage();
    }
    return QObject::eventFilter(target, e);
  }
};

// The window as a PNG; a write that fails keeps the earlier file. Once the
// component has closed, the picture is the one kept before its close; a
// window that was not there then is told and nothing is written (status 2).
void writeShot(const std::string& window, const std::string& file) {
  QImage picture;
  if (componentOpen()) {
    QWidget* w = widgetOf(window);
    if (!w) return;
    picture = w->window()->grab().toImage();
  } else if (!keptShot.isNull()) {
    picture = keptShot;
  } else {
    std::fprintf(stderr, "apprunner: no window %s was open when the component closed; no picture is written\n",
                 window.c_str());
    status = 2;
    return;
  }
  try {
    plat::writePngFile(picture, file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "apprunner: %s\n", e.what());
    status = 1;
  }
}

}  // namespace

const plat::ProgramUsage kUsage{
    "apprunner",
    "usage: apprunner [--events SCRIPT] [--shot WINDOW OUT.png]\n"
    "Runs the component named after the program as started (a link named\n"
    "after the component), its definitions and language library beside it.\n"
    "  --events SCRIPT  plays the script's actions on named parts, then closes\n"
    "                   the component: text PART VALUE, click PART, key PART NAME,\n"
    "                   choose PART N, wait MS, close WINDOW\n"
    "  --shot WINDOW OUT.png  writes the window as a PNG after the script (as it\n"
    "                   was just before the close, when a subroutine closed it)\n"
    "The script's actions on menus, lists, spin buttons, sliders and subfiles:\n"
    "  menu WINDOW ITEM, select PART N, spin PART up|down, slide PART TICK,\n"
    "  cell PART RECORD COLUMN TEXT\n"
    "  answer BUTTON  answers the next message box with its button BUTTON\n"
    "Exit status: 0 done, 1 a run-time call failed (the call and its code on\n"
    "standard error), an action that cannot be played or a picture not written,\n"
    "2 a bad command line, a shot's file that is read-only or read by the run,\n"
    "or a shot's window that was not open when the component closed.\n"};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kUsage); rc >= 0) return rc;
  std::string events, shotFile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--events") == 0 && i + 1 < argc) {
      events = argv[++i];
    } else if (std::strcmp(argv[i], "--shot") == 0 && i + 2 < argc) {
      shotWindow = argv[++i];
      shotFile = argv[++i];
    } else if (argv[i][0] == '-') {
      return plat::unknownOption(kUsage, argv[i]);
    } else {
      return plat::badCommandLine(kUsage, std::string("unexpected argument ") + argv[i]);
    }
  }
  IApplication::current().setArgs(argc, argv);
  apprun::setEventWatcher(printEvent);
  registerInstance(std::filesystem::path(argv[0]).filename().string());
  if (!check("VuvRtInitialize", VuvRtInitialize())) return status;
  // With a script, a message box is answered while it waits, from the open
  // of the component to its close: by the script's answer, else as an error.
  auto boxes = std::make_unique<QTimer>();
  if (!events.empty()) {
    QObject::connect(boxes.get(), &QTimer::timeout, answerMessageBox);
    boxes->start(20);
  }
  // The shot's window is kept as each close of a component finds it.
  CloseWatch closeWatch;
  if (!shotFile.empty()) qApp->installEventFilter(&closeWatch);
  if (check("VuvRtOpenComponent",
            VuvRtOpenComponent(nullptr, "APPLICATION_START", "APPLICATION_START", &component, nullptr, 0))) {
    noteComponent(!shotFile.empty());
    const bool refused = shotRefused(shotFile, events);
    if (refused) {
      std::int32_t closesCaller = 0;
      VuvRtCloseComponent(component, nullptr, &closesCaller);
    } else if (!events.empty() || !shotFile.empty()) {
      // Played once the loop runs; the loop ends when the last component closes.
      QTimer::singleShot(0, [&] {
        std::ifstream script(events);
        std::vector<std::string> lines;
        for (std::string line; std::getline(script, line);) lines.push_back(line);
        if (!events.empty() && !script.eof()) {
          std::fprintf(stderr, "apprunner: cannot read %s\n", events.c_str());
          status = 1;
        }
        for (std::size_t n = 0; n < lines.size(); ++n) {
          where = events + ":" + std::to_string(n + 1);
          if (!isAction(lines[n])) continue;
          // A subroutine may have closed the component: what follows is not played.
          if (!componentOpen()) {
            std::fprintf(stderr, "apprunner: %s: the component has closed; not played: %s\n", where.c_str(),
                         lines[n].c_str());
            status = 1;
            break;
          }
          play(lines[n]);
        }
        // The components the script opened read their files too.
        if (!shotFile.empty() && !shotRefused(shotFile, events)) writeShot(shotWindow, shotFile);
        std::int32_t closesCaller = 0;
        if (componentOpen()) VuvRtCloseComponent(component, nullptr, &closesCaller);
      });
    }
    // A message box of the open already set the status; the run goes on.
    if (!refused) IApplication::current().run();
  }
  boxes.reset();
  qApp->removeEventFilter(&closeWatch);
  VuvRtTerminate();
  InstanceMonitor::setInstCounterAddress(nullptr);
  InstanceMonitor::setInstHandleAddress(nullptr);
  instanceFile.remove();
  return status;
}
