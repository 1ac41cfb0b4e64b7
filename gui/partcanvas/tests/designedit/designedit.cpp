// designedit DESIGN.odf WINDOW [--script FILE] [--save] [--shot OUT.png]:
// opens one window of a design document in the design editor. Without a
// script the editor shows in a plain frame with a small palette of part
// classes (click one to load it on the pointer, or drag it onto the
// window) and an Edit menu. With a script it runs one editor action a line
// offscreen, then saves the document (--save) and writes the window as a
// PNG (--shot). Exit status 0 when done, 1 on a failure (with a message on
// standard error), 2 for a wrong command line.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/tests/designedit/editscript.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/win/filedata.h"

namespace {

const char kUsage[] =
    "usage: designedit DESIGN.odf WINDOW [--script FILE] [--save] [--shot OUT.png]\n"
    "exit status: 0 done, 1 a failure, 2 a wrong command line\n";

// The palette's classes: the parts a small designed window needs.
const char* const kPalette[] = {"KAPESPushButton", "KAPESEntryField", "KAPESStaticText", "KAPESCheckBox",
                                "KAPESRadioButton", "KAPESListBox", "KAPESGroupBox", "KAPESComboBox"};

void fail(const std::string& text) { std::fprintf(stderr, "designedit: %s\n", text.c_str()); }

// The palette: a click loads the class on the pointer, a drag carries it
// as a creation item.
class Palette : public QListWidget {
public:
  explicit Palette(IDesedit* editor) : editor_(editor) {
    setObjectName("palette");
    for (const char* name : kPalette) addItem(QString::fromLatin1(name));
    setFixedWidth(180);
    connect(this, &QListWidget::itemClicked,
            [this](QListWidgetItem* item) { editor_->loadPointer(item->text().toStdString()); });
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
};

bool writePng(QWidget* window, const std::string& file) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!window->grab().toImage().save(&buffer, "PNG")) {
    fail(file + ": the picture cannot be made");
    return false;
  }
  try {
    plat::replaceFile(file, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  } catch (const std::exception& e) {
    fail(e.what());
    return false;
  }
  return true;
}

bool save(ODFManager& manager) {
  try {
    manager.saveObject_E();
  } catch (const MgrException& e) {
    fail("the design cannot be saved (failure " + std::to_string(e.errorNumber()) + ")");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string scriptFile, shotFile;
  bool saveAfter = false;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--script" && i + 1 < args.size()) {
      scriptFile = args[++i];
    } else if (args[i] == "--shot" && i + 1 < args.size()) {
      shotFile = args[++i];
    } else if (args[i] == "--save") {
      saveAfter = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2 || (scriptFile.empty() && (saveAfter || !shotFile.empty()))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool scripted = !scriptFile.empty();
  if (scripted) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The editor stands in for the designer's: the designer's module code.
  OmnuiControls::setModuleCode("KAPE");

  std::vector<std::string> lines;
  if (scripted && !designedit::readScript(scriptFile, lines)) return 1;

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

  if (scripted) {
    std::unique_ptr<SaveableWindow> editor(SaveableWindow::RestoreDesignEditWindow(nullptr, parts, window, grid));
    if (!editor) {
      fail(plain[1] + ": the window cannot be opened in the editor");
      return 1;
    }
    IDesedit& ed = *editor->editor();
    ed.sizingFrame()->show();
    QApplication::processEvents();
    if (!designedit::runScript(ed, scriptFile, lines)) return 1;
    QApplication::processEvents();
    if (!shotFile.empty() && !writePng(ed.getDesWin(), shotFile)) return 1;
    if (saveAfter && !save(*manager)) return 1;
    return 0;
  }

  QMainWindow main;
  main.setObjectName("designedit");
  main.setWindowTitle(QString::fromStdString("designedit - " + plain[1]));
  std::unique_ptr<SaveableWindow> editor(SaveableWindow::RestoreDesignEditWindow(&main, parts, window, grid));
  if (!editor) {
    fail(plain[1] + ": the window cannot be opened in the editor");
    return 1;
  }
  IDesedit& ed = *editor->editor();
  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  layout->addWidget(new Palette(&ed));
  QWidget* frame = ed.sizingFrame();
  frame->setWindowFlags(Qt::Widget);
  layout->addWidget(frame, 1);
  main.setCentralWidget(central);

  QMenu* file = main.menuBar()->addMenu("&File");
  QObject::connect(file->addAction("&Save"), &QAction::triggered, [&] { save(*manager); });
  QObject::connect(file->addAction("&Close"), &QAction::triggered, [&] { main.close(); });
  QMenu* edit = main.menuBar()->addMenu("&Edit");
  for (const char* text : {"Undo", "Redo", "Repeat", "Delete", "Select all", "Snap to grid"}) {
    const unsigned long id = IDesedit::commandNamed(text);
    QObject::connect(edit->addAction(text), &QAction::triggered, [&ed, id] { ed.command(id, true); });
  }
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
  main.show();
  const int status = QApplication::exec();
  editor.reset();
  return status;
}
