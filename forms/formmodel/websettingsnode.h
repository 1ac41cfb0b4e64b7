// The node class of one web setting: a typed value that a file, record,
// field or group carries for the design export.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class PLAT_EXPORT WebSettingsNode : public AnyNode {
 public:
  // Wraps an existing setting.
  explicit WebSettingsNode(ND_WebSetting* setting, AnynodeObserver* observer = nullptr,
                           UndoStack* undo = nullptr, int autoDelete = 0);
  // Creates a new setting (type 0, no value) at the end of the web-setting
  // chain of `owner`, a file, record, field or group of the current file.
  // Throws IInvalidRequest for another owner and IOutOfMemory when the
  // record cannot be had.
  explicit WebSettingsNode(anynode* owner, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                           int autoDelete = 0);

  operator ND_WebSetting*() const { return setting(); }
  anynode* parentNode() override;
  int writeXML(FILE* stream) override;
  int writeXMLElement(FILE* stream) override;
  int writeXMLComments(FILE*) override { return 0; }

  int getPermanent();
  unsigned getType();
  // The value; empty when there is none.
  IString getValue();
  void setPermanent(int flag);
  void setType(unsigned type);
  // Stores a copy of the value in the design's node memory; the value held
  // before is freed. Throws IOutOfMemory (keeping the old value) when the
  // copy cannot be had.
  void setValue(IString value);

 private:
  ND_WebSetting* setting() const { return reinterpret_cast<ND_WebSetting*>(pnode()); }
};
