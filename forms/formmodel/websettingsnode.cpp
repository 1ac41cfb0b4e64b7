// The web-setting node.
#include "forms/formmodel/websettingsnode.h"

#include <cstring>

#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

namespace {

bool canOwnWebSettings(anynode* owner) {
  if (!owner) return false;
  switch (owner->nodeType) {
    case NT_FILE: case NT_RECORD: case NT_FIELD: case NT_GROUP: return true;
    default: return false;
  }
}

}  // namespace

WebSettingsNode::WebSettingsNode(ND_WebSetting* setting, AnynodeObserver* observer, UndoStack* undo,
                                 int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(setting), observer, undo, autoDelete) {}

WebSettingsNode::WebSettingsNode(anynode* owner, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNode(nullptr, observer, undo, autoDelete) {
  if (!canOwnWebSettings(owner)) throw IInvalidRequest("This node cannot carry web settings.");
  auto* record = reinterpret_cast<ND_WebSetting*>(createNode(owner, NT_WEBSETTING, currentFile()));
  record->wsType = 0;
  record->wsValue = nullptr;
  record->wsOwner = owner;
  setPnode(reinterpret_cast<anynode*>(record));
}

anynode* WebSettingsNode::parentNode() {
  ND_WebSetting* s = setting();
  return s ? static_cast<anynode*>(s->wsOwner) : nullptr;
}

int WebSettingsNode::getPermanent() { return setting() ? setting()->wsPermanent : 0; }

unsigned WebSettingsNode::getType() { return setting() ? setting()->wsType : 0; }

IString WebSettingsNode::getValue() {
  ND_WebSetting* s = setting();
  return s && s->wsValue ? IString(s->wsValue) : IString();
}

void WebSettingsNode::setPermanent(int flag) {
  if (ND_WebSetting* s = setting()) s->wsPermanent = flag;
}

void WebSettingsNode::setType(unsigned type) {
  if (ND_WebSetting* s = setting()) s->wsType = type;
}

void WebSettingsNode::setValue(IString value) {
  ND_WebSetting* s = setting();
  if (!s) return;
  auto* block = static_cast<char*>(allocMem(value.length() + 1));
  std::memcpy(block, value.c_str(), value.length() + 1);
  if (s->wsValue && currentFile()) ND_Dlt(currentFile(), s->wsValue);
  s->wsValue = block;
}
