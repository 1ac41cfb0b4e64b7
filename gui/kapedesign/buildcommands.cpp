// The main window's build commands: a project is saved before it is built
// (a new one under a name of its own first, the part centre of the build
// always), then the build flow runs the command.
#include "gui/kapedesign/base/beans.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"

namespace {

constexpr unsigned long kBuildNotStarted = kapetext::kBuildCannotStarted;
constexpr unsigned long kSettingNotStored = kapetext::kSettingCannotStoredProjectFileCannot;

// Commands of the build flow that need no save first.
constexpr struct {
  unsigned long command;
  int code;
} kFlowCommands[] = {{kapeid::mainMenu::kCompile, WkfIntegrate::kCompile},
                     {kapeid::mainMenu::kRun, WkfIntegrate::kRun},
                     {kapeid::mainMenu::kShowListing, WkfIntegrate::kShowListing},
                     {kapeid::mainMenu::kJavaDebug, 23755},
                     {kapeid::mainMenu::kJavaRun, WkfIntegrate::kRunJava}};

}  // namespace

// A build setting the project file could not take is told.
void MainWindow::tellSettingNotStored(int stored) {
  if (stored < 0 && buildFlow)
    messageBox->show(kSettingNotStored, NylMessageBox::kErrorWithHelp, 1,
                     buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str());
}

void MainWindow::runBuildFlow(int code) {
  if (buildFlow && buildFlow->wkfExecuteCommand(code, 0) != 0)
    messageBox->show(kBuildNotStarted, NylMessageBox::kErrorWithHelp, 1,
                     buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str());
}

void MainWindow::saveBeforeBuild(int code) {
  if (isTemporaryProject()) {
    // Asked again until the project is saved or the user gives up.
    while (askSaveChanges(msgid::kSaveNewBeforeBuild) == 0) {
      if (saveProjectAsFromDialog()) {
        runBuildFlow(code);
        return;
      }
    }
    return;
  }
  // The build reads the part centres' storage: it is written first, changed
  // project or not; a storage that cannot be written stops the build.
  if (code == WkfIntegrate::kBuildJava)
    kapedesign::followBeanProject(kapedesign::BeanStep::Save);
  else if (!saveOcxStorage(kapedesign::OcxStep::Save, projectBase()))
    return;
  if (isProjectModified()) {
    if (profile->isBuildSaveConfirmationOn()) {
      // Save and build, build without saving, or neither.
      const unsigned long answer = askSaveChanges(msgid::kSaveBeforeBuild);
      if (answer != 0 && answer != 2) return;
      if (answer == 0 && !saveProject()) return;
    } else if (!saveProject()) {
      return;
    }
  }
  runBuildFlow(code);
}

bool MainWindow::runBuildCommand(unsigned long id) {
  switch (id) {
    case kapeid::mainMenu::kBuild:
    case 15117:
      saveBeforeBuild(WkfIntegrate::kBuild);
      return true;
    case kapeid::mainMenu::kJavaBuild:
      saveBeforeBuild(WkfIntegrate::kBuildJava);
      return true;
    case kapeid::mainMenu::kBuildOptions:
    case kapeid::mainMenu::kJavaBuildOptions:
      // The options belong to the project file: a new project is named first.
      if (isTemporaryProject() && !saveProjectAsFromDialog()) return true;
      if (buildFlow) {
        int stored = 0;
        {
          ModalBracket bracket(*this);
          stored = buildFlow->wkfDisplayBuildOptions(id == kapeid::mainMenu::kBuildOptions ? 1 : 2);
        }
        tellSettingNotStored(stored);
      }
      return true;
    case kapeid::mainMenu::kCommandParameters:
      if (buildFlow) {
        int stored = 0;
        {
          ModalBracket bracket(*this);
          stored = buildFlow->wkfDisplayCommandParameters();
        }
        tellSettingNotStored(stored);
      }
      return true;
    default:
      for (const auto& flow : kFlowCommands) {
        if (flow.command != id) continue;
        runBuildFlow(flow.code);
        return true;
      }
      return false;
  }
}
