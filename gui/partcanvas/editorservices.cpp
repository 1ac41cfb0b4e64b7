// Small services of the design editor.
#include "gui/partcanvas/editorservices.h"

#include <QApplication>
#include <QCursor>
#include <QFont>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorutils.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/guidomanager.h"

namespace {
constexpr unsigned long kPartLabelText = resid::kPartLabelText;
}  // namespace

std::string partNameInfoText(const IDesedit* editor) {
  if (!editor) return {};
  const IGlass* glass = editor->cursoredGlass() ? editor->cursoredGlass() : editor->pdesignGlassAsGlass();
  if (!glass || !glass->part()) return {};
  return resourceText(kPartLabelText) + getPWindowName(glass->part(), editor->environment());
}

void showPartNameInInfoArea(const IDesedit* editor, VInfoArea* area) {
  const std::string text = partNameInfoText(editor);
  if (area && !text.empty()) area->showText(text);
}

void setWaitPointer(int& wasOn) {
  wasOn = 0;
  if (const QCursor* now = QApplication::overrideCursor(); now && now->shape() == Qt::WaitCursor) {
    wasOn = 1;
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setArrowPointer(int wasOn) {
  if (wasOn) return;
  if (const QCursor* now = QApplication::overrideCursor(); now && now->shape() == Qt::WaitCursor)
    QApplication::restoreOverrideCursor();
}

std::string getPopupFontName(const QFont& font) {
  return std::to_string(font.pointSize()) + "." + font.family().toStdString();
}

IGlass* pfindAMenu(const IDesedit& editor) {
  PWindow* top = editor.topPart();
  if (!top) return nullptr;
  const IGlass* topGlass = editor.glassOf(top);
  if (!topGlass) return nullptr;
  for (IGlass* child : topGlass->children())
    if (child->isMenuType()) return child;
  return nullptr;
}

PWindow* PCursoredPart() {
  IDesedit* active = IDesedit::ActiveDesignEditor();
  if (!active) return nullptr;
  if (active->cursoredGlass()) return active->cursoredGlass()->part();
  return active->pdesignGlassAsGlass() ? active->pdesignGlassAsGlass()->part() : nullptr;
}
