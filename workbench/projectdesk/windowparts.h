// What the project window's source files share: its widgets and the texts
// of the program's resource library.
#pragma once

#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

#include "platform/classlib/iresourcelibrary.h"
#include "workbench/projectdesk/projectwindow.h"

class QComboBox;
class QIcon;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QWidget;

struct ProjectWindow::Widgets {
  IWindow* client = nullptr;
  QPointer<QTreeWidget> tree;
  QPointer<QTreeWidget> details;
  QPointer<QPlainTextEdit> monitor;
  QPointer<QLabel> status;
  QPointer<QLabel> detailsTitle;
  QPointer<QComboBox> entryServer;
  QPointer<QComboBox> entryCommand;
  QPointer<QPushButton> entryRun;
  QPointer<QPushButton> entryRecall;
  QPointer<QWidget> root;
  // The monitor below the lists, the tree beside the details view.
  QPointer<QSplitter> outerSplit;
  QPointer<QSplitter> innerSplit;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

namespace deskwin {
QString toQ(const IString& s);
// The program's resource library; IException when it cannot be loaded.
const IResourceLibrary& programLibrary();
// A text of the program's resource library ("" when it has none).
IString programText(unsigned long id);
// An icon of the program's resource library (none when it has none).
QIcon programIcon(unsigned long id);
}  // namespace deskwin
