/*
 * Null-tolerant helpers around parts and message boxes, together with two small queries of
 * IDesedit that read its selection and its client area glass.
 */
#include "gui/partcanvas/editorutils.h"

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/parts/pwindow.h"

void dmessage(QWidget* owner, const char* title, const char* text) {
  // No title of its own: the box's default (none) stands.
  NylMessageBox(title ? title : "", owner).showWithString(text ? text : "", NylMessageBox::kInformation, 1);
}

std::string getPWindowName(PWindow* part, ormel::Environment* ev) {
  // The attribute itself may be null, and a std::string must not be built from a null pointer, so
  // that case gives the empty name too.
  const char* name = part ? part->_get_s_Name(ev) : nullptr;
  return name ? name : "";
}

IWindowMonitor* pmonitorFromPWindow(PWindow* part, ormel::Environment* ev) {
  return part ? part->get_pIWindowMonitor(ev) : nullptr;
}

int IDesedit::areMultipleWindowsSelected() const { return selection_.size() > 1 ? 1 : 0; }

QWidget* IDesedit::getClientArea() const { return clientAreaGlass_ ? clientAreaGlass_->window() : nullptr; }
