/*
 * Keeps one editor window for the whole process in a function's static pointer, made on the first
 * show and destroyed on close, so a later show makes a new one. Enabling, disabling and the dialog
 * query work on that window and do nothing, or answer false, while there is none. Message texts
 * are filled in separately, without the window.
 */
#include "gui/kapeca/editorwindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <memory>

#include "editor/merrowedit/editwindow.h"
#include "gui/partcanvas/resources.h"

namespace kapeca {

namespace {
std::unique_ptr<merrowedit::EditWindow>& window() {
  static std::unique_ptr<merrowedit::EditWindow> editorWindow;
  return editorWindow;
}
}  // namespace

void showEditorWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto& w = window();
  if (!w) {
    w = std::make_unique<merrowedit::EditWindow>();
    w->setEndsApplicationOnClose(false);
    w->setObjectName("sourceEditor");
  }
  w->refresh();
  w->show();
}

void closeEditorWindow() { window().reset(); }

void enableEditorWindow(bool enabled) {
  auto& w = window();
  if (!w) return;
  if (QDialog* dialog = w->openDialog(); dialog && dialog->isVisible()) {
    dialog->setEnabled(enabled);
    if (!enabled) {
      w->setEnabled(false);
      return;
    }
    // The editor window takes input again once the dialog ends, unless the
    // dialog was disabled again by then (the window follows the next enable).
    QObject::connect(
        dialog, &QDialog::finished, w.get(),
        [editor = w.get(), dialog = QPointer<QDialog>(dialog)] {
          // The QPointer is null once the dialog is destroyed, and WA_ForceDisabled marks a widget
          // disabled explicitly. The window as context object drops the connection when it is
          // destroyed, so the raw pointer is not used after that.
          if (!dialog || !dialog->testAttribute(Qt::WA_ForceDisabled)) editor->setEnabled(true);
        },
        Qt::SingleShotConnection);
    return;
  }
  w->setEnabled(enabled);
}

bool editorPopUpShown() {
  auto& w = window();
  QDialog* dialog = w ? w->openDialog() : nullptr;
  return dialog && dialog->isVisible();
}

std::string messageText(unsigned long id, const std::vector<std::string>& inserts) {
  const std::string text = resourceText(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A mark without an insert vanishes, and other percent signs are copied: "%1: %2 50%" with the
    // one insert "A" gives "A:  50%". Inserts are not searched for marks themselves.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < inserts.size()) out += inserts[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kapeca
