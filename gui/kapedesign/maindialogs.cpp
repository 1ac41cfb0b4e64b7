// The main window's dialogs of the preferences, the project information and
// the tab order, files dropped on its parts list, and its start-up progress.
#include "gui/kapedesign/base/dropfiles.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/dialogs/preferences.h"
#include "gui/kapedesign/dialogs/startprogress.h"
#include "gui/kapedesign/dialogs/taborder.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/project/projectinfo.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partmodel/documentmanager.h"

namespace {

// The drops on the parts list, for the main window.
class MainWindowDrops : public DropFilesHandler {
public:
  explicit MainWindowDrops(MainWindow& window) : window_(window) {}

protected:
  bool filesDropped(DropFilesEvent& event) override {
    window_.filesDropped(event);
    // The default processing of the message follows.
    return false;
  }

private:
  MainWindow& window_;
};

// A modal dialog of the main window between the two notices to the
// settings pages.
template <class Show>
void inModalBracket(Show show) {
  MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
  show();
  MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
}

}  // namespace

bool MainWindow::runDialogCommand(unsigned long id) {
  switch (id) {
    case cmd::kUserPreferences:
      inModalBracket([this] {
        UserPreferencesDialog dialog(this, isTemporaryProject() ? std::string() : projectBase().str());
        dialog.run();
      });
      return true;
    case cmd::kProjectInformation:
      inModalBracket([this] { ProjectInformationDialog(this, isTemporaryProject() ? nullptr : buildFlow.get()); });
      return true;
    case editcmd::kTabOrder:
      showTabOrder(requestingPart(0));
      return true;
    default:
      return false;
  }
}

void MainWindow::showTabOrder(PWindow* windowPart) {
  if (!windowPart || !documentManager) return;
  inModalBracket([&] {
    TabOrderDialog dialog(this, windowPart, *documentManager);
    dialog.run();
  });
}

void MainWindow::acceptDroppedFiles() {
  dropHandler = std::make_unique<MainWindowDrops>(*this);
  dropHandler->handleEventsFor(&partsList->window());
  dragAcceptFiles(partsList->window());
}

void MainWindow::filesDropped(DropFilesEvent& event) {
  for (unsigned long i = 0; i < event.count(); ++i) {
    const std::string name = event.fileName(i);
    if (kapedesign::isPluginFile(name)) {
      if (pluginManager) pluginManager->addPlugin(name);
    } else if (querySaveChanges()) {
      // A failed open is told and the next file follows.
      openProject(name.c_str(), 0);
    }
  }
}

void MainWindow::startProgressWindow() { startProgress = std::make_unique<StartupProgressWindow>(); }

void MainWindow::keepProgressAlive() {
  if (startProgress) startProgress->keepAlive();
}

void MainWindow::stopProgressWindow() {
  if (startProgress) startProgress->stop();
}
