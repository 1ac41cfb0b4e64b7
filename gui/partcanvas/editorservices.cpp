// Small services of the design editor.
#include "gui/partcanvas/editorservices.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <optional>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorutils.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/guidomanager.h"

namespace {
constexpr unsigned long kPartLabelText = resid::kPartLabelText;
}  // namespace

// The cursored glass is preferred even when it has no part: the text is then empty, and the design
// glass is not tried.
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

// The pair is the wait pointer manager held from setWaitPointer to the
// matching setArrowPointer, so that it nests with the editor's own uses.
namespace {
// The local static lives as long as the process and starts empty; setWaitPointer and
// setArrowPointer share this one slot.
std::optional<DWaitPointerManager>& heldWaitPointer() {
  static std::optional<DWaitPointerManager> held;
  return held;
}
}  // namespace

void setWaitPointer(int& wasOn) {
  const QCursor* now = QApplication::overrideCursor();
  // The depth covers waits begun through the manager, the cursor's shape a wait cursor put up by
  // other means. Either one gives wasOn 1, so nothing is held here and the matching
  // setArrowPointer(1) ends nobody else's wait.
  wasOn = DWaitPointerManager::depth() > 0 || (now && now->shape() == Qt::WaitCursor) ? 1 : 0;
  if (!wasOn) heldWaitPointer().emplace();
}

void setArrowPointer(int wasOn) {
  // Destroying the held manager ends the wait; with none held, reset does nothing.
  if (!wasOn) heldWaitPointer().reset();
}

std::string getPopupFontName(const QFont& font) {
  // A font sized in pixels has point size -1 and gives "-1.Helvetica"; fontFromPopupFontName
  // refuses the sign and keeps the default size.
  return std::to_string(font.pointSize()) + "." + font.family().toStdString();
}

QFont fontFromPopupFontName(const std::string& name) {
  QFont font;
  // The first period splits the name, so a face may contain periods: "10.A.B" gives size 10 and
  // face "A.B".
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return font;
  long size = 0;
  const std::string digits = name.substr(0, dot);
  // At most four digits reach stol, so it can neither throw nor overflow: "12345.X" keeps the
  // default size, as "0.X" does through the test below.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 5)
    size = std::stol(digits);
  if (size > 0) font.setPointSize(static_cast<int>(size));
  if (dot + 1 < name.size()) font.setFamily(QString::fromStdString(name.substr(dot + 1)));
  return font;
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
