// StlInfo: the message boxes and message references of the project's
// document addressed by message name (the identifier in decimal from the
// name's fourth character on, as in "MSG0012"), with the last entry found
// kept, and the set of message labels ("^" texts) used in the design.
#pragma once

#include <set>
#include <string>
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class GUIDOManager;
struct MBox_MessageBox;
struct MRef_MessageRef;

class PLAT_EXPORT StlInfo {
public:
  // Thrown by the getters when the name has no entry.
  class PLAT_EXPORT MsgError {
  public:
    explicit MsgError(const IString& name) : name_(name) {}
    const IString& name() const { return name_; }

  private:
    IString name_;
  };

  // Works on the document of the manager registered for the project.
  StlInfo();
  explicit StlInfo(GUIDOManager* manager);

  bool getMsgMovability(const IString& name);
  unsigned short getDefButton(const IString& name);
  // The button style of the box's response button: stored values from 10
  // less 10; older values 0, 1-2, 3 and 4-9 as 0, 1, 2 and value less 3.
  int getMsgStyle(const IString& name);
  // The box's message type; 4 when only a message reference has the identifier.
  unsigned long getMsgType(const IString& name);
  IString getResId(const IString& name);
  IString getLable(const IString& name);
  MBox_MessageBox* getMsgBoxObj(const IString& name);
  MRef_MessageRef* getMsgRefObj(const IString& name);

  void saveMsgBox(const IString& name, const IString& resId, unsigned short messageType, unsigned short style,
                  int moveable, unsigned short defButton, const IString& alias);
  void saveMsgRef(const IString& name, const char* label);
  // A missing entry is no failure here.
  void removeMsgBoxObj(const IString& name);
  void removeMsgRefObj(const IString& name);

  // A new identifier from the document's part-ID counter.
  unsigned long getResId();
  // Every one-word text beginning with "^" used as a window text, tip,
  // validation message or part text in the design; a subfile entry field's
  // items (each ended by 0x1F) count when they begin with "^".
  std::set<std::string> getLableSetFromODF();

  // The identifier a message name holds.
  static unsigned short messageId(const IString& name);

private:
  MBox_MessageBox* box(const IString& name);
  MRef_MessageRef* reference(const IString& name);
  MBox_MessageBox* cachedBox_ = nullptr;
  MRef_MessageRef* cachedRef_ = nullptr;
  GUIDOManager* manager_;
};
