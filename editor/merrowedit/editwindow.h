// The editing window of "MERROWEDIT": the current document in an edit area,
// the message line, a command line, the File and Edit menus and the menus
// and keys that extensions define. The edit area is that of an
// IQuilletWindow, so plug-ins find the view's window as in a designer.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "editor/editarea.h"

class QLabel;
class QLineEdit;
class QMenu;
class QShortcut;
class QToolBar;
class IQuilletWindow;

namespace merrowedit {

class EditWindow : public QMainWindow {
  Q_OBJECT
public:
  EditWindow();
  ~EditWindow() override;
  // Shows the editor's current view and message line again.
  void refresh();
  EditArea* area() const { return area_; }
  IQuilletWindow* quilletWindow() const { return quillet_.get(); }
  // Runs a command as if typed on the command line.
  int runCommand(const QString& text);
  // The dialog a window request opened (find and change, go to line, filter,
  // filter by date), while it is up; null otherwise.
  QDialog* openDialog() const { return dialog_; }
  QLabel* ruler() const { return ruler_; }
  QToolBar* toolBar() const { return toolBar_; }
  // Closing the window ends the application (the editor program), or only
  // hides it (a designer that shows the editor beside its own windows).
  void setEndsApplicationOnClose(bool ends) { endsApplication_ = ends; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  // The entries and keys that extensions defined, made again when they change.
  void buildExtensionMenus();
  // The entries directly below the prefix into the menu, at their positions;
  // `cascadeOf` gives the menu of a cascade's prefix. The actions put in
  // (a cascade's own action too) are added to `made`.
  void addEntries(QMenu* menu, const std::string& prefix, const std::function<QMenu*(const std::string&)>& cascadeOf,
                  QList<QPointer<QAction>>& made);
  void fillPopUp(QMenu* menu, const std::string& prefix);
  void runSubmenuInit();

  std::unique_ptr<IQuilletWindow> quillet_;
  EditArea* area_;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  // The parser switches: checked as the current view's plug-in says.
  std::vector<std::pair<QAction*, unsigned short>> switchActions_;
  void showSwitches(editor::View* view);
  // A menu of the extensions' entries (or the File or Edit menu holding
  // some), with the entries it was last filled with and the actions put in.
  struct ExtensionMenu {
    QPointer<QMenu> menu;
    std::string signature;
    QList<QPointer<QAction>> made;
  };
  std::map<std::string, ExtensionMenu> extensionMenus_;  // by the upper-case prefix of their entries
  QList<QPointer<QObject>> keyObjects_;  // tool-bar buttons and keys, in the order made
  std::string keyState_;
  int listener_ = 0;
  QLineEdit* commandLine_;
  QLabel* messageLine_;
  QLabel* ruler_;  // "SET RULERTEXT ..." while "RULER" is ON
  QToolBar* toolBar_ = nullptr;
  QPointer<QDialog> dialog_;  // cleared by Qt when the dialog goes, even while this window is being destroyed
  void showRuler(editor::View* view);
  // Clipboard actions: the editor's clipboard follows the system's.
  void clipboardAction(const char* command);
  void findChangeDialog();
  // A one-field dialog whose accepted text goes to `done`.
  void askText(const QString& title, const QString& label, const QString& preset,
               std::function<void(const QString&)> done);
  editor::View* shown_ = nullptr;
  bool refreshing_ = false;
  bool endsApplication_ = true;
  // Moves the focus between text and command line ("PRIMITIVE TOGGLECOMMAND").
  void windowRequests(editor::View* view);
};

}  // namespace merrowedit
