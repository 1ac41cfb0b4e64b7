// designedit DESIGN.odf WINDOW [--script FILE] [--save] [--shot OUT.png]
//            [--notebook PART OUTDIR]:
// opens one window of a design document in the design editor. Without a
// script the editor shows in a plain frame with a small palette of part
// classes (click one to load it on the pointer, or drag it onto the
// window) and an Edit menu. With a script it runs one editor action a line
// offscreen, then saves the document (--save) and writes the window as a
// PNG (--shot). With --notebook it writes each page of the part's settings
// notebook as a PNG and leaves the document as it was. Exit status 0 when done, 1 on a failure (with a message on
// standard error), 2 for a wrong command line.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/tests/designedit/editscript.h"
#include "gui/partcanvas/tests/designedit/notebookscript.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/tests/designdoc/designoutput.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/gui/picturefile.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/library.h"
#include "platform/win/programoptions.h"

namespace {

const char kUsage[] =
    "usage: designedit DESIGN.ODF WINDOW [--script FILE [--save] [--shot OUT.png]]\n"
    "       designedit DESIGN.ODF WINDOW --notebook PART OUTDIR\n"
    "  opens the window of the design in the design editor; with a script,\n"
    "  runs its editor actions offscreen, then saves the design (--save) and\n"
    "  writes the window as a PNG (--shot); with --notebook, writes each page\n"
    "  of the part's settings notebook to OUTDIR/NN-DIALOG.png, the design\n"
    "  unchanged\n"
    "exit status: 0 done, 1 a failure, 2 a wrong command line\n";

// The palette's classes: the parts a small designed window needs.
const char* const kPalette[] = {"KAPESPushButton", "KAPESEntryField", "KAPESStaticText", "KAPESCheckBox",
                                "KAPESRadioButton", "KAPESListBox", "KAPESGroupBox", "KAPESComboBox",
                                "KAPESMenuBar",    "KAPESPopUpMenu",  "KAPESNotebook",   "KAPESMessageSubfile"};

void fail(const std::string& text) { std::fprintf(stderr, "designedit: %s\n", text.c_str()); }

// A palette item shows the icon of its part class and, as its tip, the
// type's name, both from the resource library the part model names for the
// class (icon: control id + 1000, name: control id + 2000).
void decorate(QListWidgetItem& item, const char* className) {
  OrmelManager classes;
  try {
    const IString libraryName = classes.getRCDLLName_E(nullptr, className);
    const unsigned long icon = classes.getIconId_E(nullptr, className);
    const IResourceLibrary library(static_cast<const char*>(libraryName));
    if (library.hasResource(plat::ResourceType::Icon, icon)) {
      const std::string& bytes = library.resource(plat::ResourceType::Icon, icon);
      QPixmap picture;
      if (picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
        item.setIcon(QIcon(picture));
    }
    item.setToolTip(QString::fromLocal8Bit(static_cast<const char*>(library.loadString(icon + 1000))));
  } catch (const MgrException&) {
    // A class the part model does not know shows its name alone.
  } catch (const IException&) {
    // No library or no such picture or text: the name alone.
  }
}

// Keeps the palette's class loaded (sticky creation) or lets it go.
void keepLoaded(const std::string& classes) {
  NylGlobal::str_StickyPartName = classes;
  NylGlobal::b_IsPaletteStickyOn = classes.empty() ? 0 : 1;
}

// The palette: a click loads the class on the pointer (for one part, or
// kept loaded while "Keep loaded" is on), a drag carries it as a creation
// item.
class Palette : public QListWidget {
public:
  explicit Palette(IDesedit* editor, QCheckBox* keep) : editor_(editor), keep_(keep) {
    setObjectName("palette");
    for (const char* name : kPalette) {
      auto* item = new QListWidgetItem(QString::fromLatin1(name), this);
      decorate(*item, name);
    }
    setFixedWidth(180);
    connect(this, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
      if (keep_->isChecked())
        keepLoaded(item->text().toStdString());
      else
        editor_->loadPointer(item->text().toStdString());
    });
    connect(keep_, &QCheckBox::toggled, [this](bool on) {
      keepLoaded(on && currentItem() ? currentItem()->text().toStdString() : "");
      if (on) editor_->loadPointer("");
    });
  }

protected:
  void startDrag(Qt::DropActions) override {
    QListWidgetItem* item = currentItem();
    if (!item) return;
    const IDMItem drag(item->text().toStdString(), {rendering::kCreatePart});
    auto* data = new QMimeData;
    data->setData(IDMItem::kMimeType, QByteArray::fromStdString(drag.toText()));
    auto* qdrag = new QDrag(this);
    qdrag->setMimeData(data);
    qdrag->exec(Qt::CopyAction);
  }

private:
  IDesedit* editor_;
  QCheckBox* keep_;
};

bool writePng(QWidget* window, const std::string& file) {
  try {
    plat::writePngFile(window->grab().toImage(), file);
  } catch (const std::exception& e) {
    fail(e.what());
    return false;
  }
  return true;
}

// The list library that answers the events of a part class lives with the
// designer's other stand-ins; when the search path does not hold it, it is
// taken from there, so that the events submenu has its events.
std::unique_ptr<plat::Library> listLibrary;
EventListEntries listEntries{};

void findListLibrary() {
  try {
    plat::Library onPath("listcontrols");
    return;
  } catch (const std::exception&) {
  }
  const std::filesystem::path beside = plat::installDir() / "standins" / "designerlibs";
  try {
    auto library = std::make_unique<plat::Library>((beside / "listcontrols").string());
    const EventListEntries found{library->proc<long (*)()>("initEvtLstMgr"),
                                 library->proc<long (*)()>("termEvtLstMgr"),
                                 library->proc<const char* (*)(const char*)>("getEventList"),
                                 library->proc<const char* (*)(const char*)>("getAttrList")};
    if (!found.initEvtLstMgr || !found.termEvtLstMgr || !found.getEventList || !found.getAttrList) return;
    listEntries = found;
    listLibrary = std::move(library);
    EventListManager::useEntries(&listEntries);
  } catch (const std::exception&) {
    // Without it the events submenu stays empty and says so.
  }
}

// Close of the designed window: the editor is emptied; designedit has no
// other window to edit, so its frame closes (windowed) or the script's
// remaining lines act on the emptied editor.
QMainWindow* mainWindow = nullptr;
bool windowClosed = false;

void editorClosed(IDesedit*) {
  windowClosed = true;
  if (mainWindow) mainWindow->close();
}

bool save(ODFManager& manager) {
  try {
    manager.saveObject_E();
  } catch (const MgrException& e) {
    const std::string why = lastStoreWriteFailure();
    fail("the design cannot be saved (failure " + std::to_string(e.errorNumber()) + ")" +
         (why.empty() ? std::string() : ": " + why));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const plat::ProgramUsage usage{"designedit", kUsage};
  if (const int status = plat::standardOptions(argc, argv, usage); status >= 0) return status;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string scriptFile, shotFile, notebookPart, notebookDir;
  bool saveAfter = false;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--notebook") {
      if (i + 2 >= args.size()) return plat::badCommandLine(usage, "--notebook needs a part and a folder");
      notebookPart = args[i + 1];
      notebookDir = args[i + 2];
      i += 2;
      continue;
    }
    if (args[i] == "--script" || args[i] == "--shot") {
      if (i + 1 >= args.size()) return plat::badCommandLine(usage, args[i] + " needs a file");
      (args[i] == "--script" ? scriptFile : shotFile) = args[i + 1];
      ++i;
    } else if (args[i] == "--save") {
      saveAfter = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return plat::unknownOption(usage, args[i]);
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) return plat::badCommandLine(usage, "a design file and a window name are needed");
  if (scriptFile.empty() && (saveAfter || !shotFile.empty()))
    return plat::badCommandLine(usage, "--save and --shot go with --script");
  if (!notebookPart.empty() && (!scriptFile.empty() || saveAfter || !shotFile.empty()))
    return plat::badCommandLine(usage, "--notebook goes alone");
  // The picture never goes over the design or the script.
  if (const std::string refusal = designdoc::outputRefusal(shotFile, {plain[0], scriptFile}); !refusal.empty()) {
    fail(refusal);
    return 1;
  }
  const bool pagesOnly = !notebookPart.empty();
  const bool scripted = !scriptFile.empty() || pagesOnly;
  if (scripted) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The editor stands in for the designer's: the designer's module code.
  OmnuiControls::setModuleCode("KAPE");

  findListLibrary();
  IDesedit::setCloseReceiver(&editorClosed);

  std::vector<std::string> lines;
  if (!scriptFile.empty() && !designedit::readScript(scriptFile, lines)) return 1;

  // The design store keeps its files under names in capitals.
  {
    const std::string name = std::filesystem::path(plain[0]).filename().string();
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name != upper) {
      fail(plain[0] + ": the design store names its files in capitals (" + upper + ")");
      return 1;
    }
  }
  std::unique_ptr<ODFManager> manager;
  try {
    manager = std::make_unique<ODFManager>(plain[0].c_str(), 0);
  } catch (const MgrException& e) {
    fail(plain[0] + ": the design cannot be read (failure " + std::to_string(e.errorNumber()) + ", " +
         std::to_string(e.majorError()) + "/" + std::to_string(e.minorError()) + ")");
    return 1;
  }
  GUIDOManager& parts = *manager->getGUIDOMgrObject();
  PWindow* window = nullptr;
  for (int more = 0;; more = 1) {
    PWindow* w = parts.getNextMainWindow_E(more);
    if (!w) break;
    if (const char* name = w->_get_s_Name(parts.environment()); name && plain[1] == name) window = w;
  }
  if (!window) {
    fail(plain[0] + ": no window named \"" + plain[1] + "\"");
    return 1;
  }
  GridSettings grid(GridSettings::GRID_SCOPE_GLOBAL);
  IDesedit::setQuietMessages(scripted);
  if (scripted) designedit::quietNotebookMessages();

  if (scripted) {
    std::unique_ptr<SaveableWindow> editor(SaveableWindow::RestoreDesignEditWindow(nullptr, parts, window, grid));
    if (!editor) {
      fail(plain[1] + ": the window cannot be opened in the editor");
      return 1;
    }
    IDesedit& ed = *editor->editor();
    ed.sizingFrame()->show();
    QApplication::processEvents();
    if (pagesOnly) {
      PWindow* part = designedit::partNamed(ed, notebookPart);
      if (!part) {
        fail(plain[1] + ": no part named \"" + notebookPart + "\"");
        return 1;
      }
      return designedit::writeNotebookPages(ed, part, notebookDir) ? 0 : 1;
    }
    if (!designedit::runScript(ed, scriptFile, lines)) return 1;
    QApplication::processEvents();
    if (!shotFile.empty() && windowClosed) {
      fail("the window was closed; there is nothing to show");
      return 1;
    }
    if (!shotFile.empty() && !writePng(ed.getDesWin(), shotFile)) return 1;
    if (saveAfter && !save(*manager)) return 1;
    return 0;
  }

  QMainWindow main;
  main.setObjectName("designedit");
  main.setWindowTitle(QString::fromStdString("designedit - " + plain[1]));
  // The program's menu bar comes before the designed window, which may hold
  // a menu bar of its own.
  main.menuBar();
  std::unique_ptr<SaveableWindow> editor(SaveableWindow::RestoreDesignEditWindow(&main, parts, window, grid));
  if (!editor) {
    fail(plain[1] + ": the window cannot be opened in the editor");
    return 1;
  }
  IDesedit& ed = *editor->editor();
  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  auto* side = new QVBoxLayout;
  auto* keep = new QCheckBox("Keep loaded");
  keep->setObjectName("keeploaded");
  side->addWidget(new Palette(&ed, keep), 1);
  side->addWidget(keep);
  layout->addLayout(side);
  QWidget* frame = ed.sizingFrame();
  frame->setWindowFlags(Qt::Widget);
  layout->addWidget(frame, 1);
  main.setCentralWidget(central);

  QMenu* file = main.menuBar()->addMenu("&File");
  QObject::connect(file->addAction("&Save"), &QAction::triggered, [&] { save(*manager); });
  QObject::connect(file->addAction("&Close"), &QAction::triggered, [&] { main.close(); });
  QMenu* edit = main.menuBar()->addMenu("&Edit");
  for (const char* text : {"Undo", "Redo", "Repeat", "Delete", "Select all", "Snap to grid", "Settings"}) {
    const unsigned long id = IDesedit::commandNamed(text);
    QObject::connect(edit->addAction(text), &QAction::triggered, [&ed, id] { ed.command(id); });
  }
  // The designed window's own commands.
  QMenu* windowMenu = main.menuBar()->addMenu("&Window");
  for (const char* text : {"Maximize", "Restore", "Close"}) {
    const unsigned long id = IDesedit::commandNamed(text);
    QObject::connect(windowMenu->addAction(text), &QAction::triggered, [&ed, id] { ed.command(id); });
  }
  QObject::connect(windowMenu->addAction("Hide"), &QAction::triggered, [&ed] { ed.hideRequested(1); });
  // Size of the window itself: with the keys and the pointer, Enter ends it.
  QObject::connect(windowMenu->addAction("Size"), &QAction::triggered, [&ed] {
    IGlass* design = ed.pdesignGlassAsGlass();
    ed.selectGlass(design, 1);
    ed.setcursoredGlass(design, 1);
    ed.command(IDesedit::commandNamed("Size"));
  });
  QMenu* view = main.menuBar()->addMenu("&View");
  QAction* gridAction = view->addAction("&Grid");
  gridAction->setCheckable(true);
  gridAction->setChecked(grid.getGridState() != 0);
  QObject::connect(gridAction, &QAction::toggled, [&](bool on) {
    grid.setGridState(on ? 1 : 0);
    ed.refreshGlasses();
  });
  QAction* snapAction = view->addAction("S&nap to grid");
  snapAction->setCheckable(true);
  snapAction->setChecked(grid.getSnapControlsToGrid() != 0);
  QObject::connect(snapAction, &QAction::toggled, [&](bool on) { grid.setSnapControlsToGrid(on ? 1 : 0); });
  main.resize(frame->width() + 220, frame->height() + 60);
  mainWindow = &main;
  main.show();
  const int status = QApplication::exec();
  mainWindow = nullptr;
  editor.reset();
  return status;
}
