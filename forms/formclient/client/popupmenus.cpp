// The pop-up of one record in the outline or a details list. Built here
// rather than with the other menu builders: it needs the record's kind and
// the insert items that kind takes.
#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"

void LumoMenu::recordObjectPopUp(IMenu& menu, RecordNode* record, bool inList) {
  try {
    anynode* target = record ? record->pnode() : nullptr;
    auto* data = reinterpret_cast<ND_Record*>(target);
    if (data) addRecordDesignItems(menu, data, true);
    designPageInsertRecordMenu(menu, 4263);
    // The field and help-area items only where fields can go.
    if (!record || record->canHaveFields()) insertFieldAndHelpMenus(menu);
    adjustRecordInsertItems(menu, data);
    menu.addText(4311, RString(4311));
    addClipboardItems(menu, NT_RECORD, target);
    menu.addSeparator();
    menu.addText(4213, RString(4213));
    if (!DDSModel::isPF()) {
      menu.addText(4214, RString(4214));
      menu.addSeparator();
      menu.addText(4416, RString(4416));
      menu.addText(4417, RString(4417));
      if (inList) {
        menu.addSeparator();
        menu.addText(4216, RString(4216));
      }
    }
    menu.addSeparator();
    menu.addText(4306, RString(4306));
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text()), IMessageBox::okButton | IMessageBox::errorIcon);
  }
}
