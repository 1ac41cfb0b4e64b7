// The web-setting node.
#include "forms/formmodel/websettingsnode.h"

#include <cstring>

#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

WebSettingsNode::WebSettingsNode(ND_WebSetting* setting, AnynodeObserver* observer, UndoStack* undo,
                                 int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(setting), observer, undo, autoDelete) {}

// The base starts without a node because the record is created only after the owner and the
// current file have passed their checks. A throw before CrtWebSet therefore leaves the owner's
// chain as it was.
WebSettingsNode::WebSettingsNode(anynode* owner, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNode(nullptr, observer, undo, autoDelete) {
  if (!QryWebSetChain(owner)) throw IInvalidRequest("This node cannot carry web settings.");
  if (!currentFile()) throw IInvalidRequest("The node cannot be created here.");
  ND_WebSetting* record = CrtWebSet(currentFile(), owner);
  if (!record) CommonView::throwOutOfMemory();
  // Must precede the notifications, since until here the base holds no node.
  setPnode(reinterpret_cast<anynode*>(record));
  // The observer hears of the new setting's changes as of any other.
  if (observer) handleNotifications();
}

anynode* WebSettingsNode::parentNode() {
  ND_WebSetting* s = setting();
  return s ? static_cast<anynode*>(s->wsOwner) : nullptr;
}

// Reads as 0 when the object wraps no setting, as getType does; the setters then do nothing.
int WebSettingsNode::getPermanent() { return setting() ? setting()->wsPermanent : 0; }

unsigned WebSettingsNode::getType() { return setting() ? setting()->wsType : 0; }

IString WebSettingsNode::getValue() {
  return IString(QryWebSetValue(setting()));
}

void WebSettingsNode::setPermanent(int flag) {
  if (ND_WebSetting* s = setting()) s->wsPermanent = flag;
}

void WebSettingsNode::setType(unsigned type) {
  if (ND_WebSetting* s = setting()) s->wsType = type;
}

void WebSettingsNode::setValue(IString value) {
  ND_WebSetting* s = setting();
  // The length goes along with the pointer, so the value's extent does not rest on a terminator.
  // Without a setting the call is skipped and nothing is thrown.
  if (s && SetWebSetValue(currentFile(), s, value.c_str(), value.length()) != ND_RC_OK)
    CommonView::throwOutOfMemory();
}
