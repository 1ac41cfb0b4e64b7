// The message boxes and the message references of a design document, each
// keyed by a 16-bit message identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "gui/partmodel/persistent.h"
#include "platform/win/exports.h"

struct MBox_MessageBox {
  std::uint16_t messageId = 0;
  std::uint16_t resId = 0;
  std::uint32_t messageType = 0;
  std::uint16_t responseButton = 0;
  bool moveable = false;
  std::uint16_t defButton = 0;
  std::string alias;
};

class PLAT_EXPORT MBox : public ORMELPKAPE {
public:
  // The whole list, copied.
  std::vector<MBox_MessageBox> _get_mboxes(ormel::Environment*) const { return boxes_; }
  void _set_mboxes(ormel::Environment*, const std::vector<MBox_MessageBox>& boxes) { boxes_ = boxes; }
  void traceMBox(ormel::Environment*) {}
  long getMessageBoxCount(ormel::Environment*) const { return static_cast<long>(boxes_.size()); }
  // Appends a box; an alias of blanks becomes "MSG" and the identifier in four digits.
  void makeNewMessageBox(ormel::Environment* ev, unsigned short messageId, unsigned short resId,
                         unsigned long messageType, unsigned short responseButton, bool moveable,
                         unsigned short defButton, const char* alias);
  MBox_MessageBox* getMessageBoxWithMessageID(ormel::Environment* ev, unsigned short id);
  // The last box takes the place of the one deleted.
  void deleteMessageBoxWithMessageID(ormel::Environment* ev, unsigned short id);
  MBox_MessageBox* getNextMessageBox(ormel::Environment* ev, bool next);
  unsigned short getMaxMessageID(ormel::Environment* ev) const;
  void set_sAlias(ormel::Environment* ev, MBox_MessageBox* box, const char* alias);

  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void ormelpActivatedBeforeRead(StreamedObject* owner) override { owner_ = owner; }

private:
  std::vector<MBox_MessageBox> boxes_;
  long cursor_ = -1;
  StreamedObject* owner_ = nullptr;
};

struct MRef_MessageRef {
  std::uint16_t messageId = 0;
  std::string label;
  bool hasLabel = false;
};

class PLAT_EXPORT MRef : public ORMELPKAPE {
public:
  // The whole list, copied.
  std::vector<MRef_MessageRef> _get_mrefs(ormel::Environment*) const { return refs_; }
  void _set_mrefs(ormel::Environment*, const std::vector<MRef_MessageRef>& refs) { refs_ = refs; }
  void traceMRef(ormel::Environment*) {}
  long getMessageRefCount(ormel::Environment*) const { return static_cast<long>(refs_.size()); }
  void makeNewMessageRef(ormel::Environment* ev, unsigned short id, const char* label);
  void set_sLabel(ormel::Environment* ev, MRef_MessageRef* ref, const char* label);
  MRef_MessageRef* getMessageRefWithMessageID(ormel::Environment* ev, unsigned short id);
  void deleteMessageRefWithMessageID(ormel::Environment* ev, unsigned short id);
  MRef_MessageRef* getNextMessageRef(ormel::Environment* ev, bool next);
  // The identifier of the first reference with exactly that label, or -1.
  long getIDofMessageLabel(ormel::Environment* ev, const char* label) const;
  unsigned short getMaxMessageID(ormel::Environment* ev) const;

  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;

private:
  std::vector<MRef_MessageRef> refs_;
  long cursor_ = -1;
};

// "MSG" and the identifier's last four digits.
PLAT_EXPORT std::string defaultMessageAlias(unsigned long id);

ORMEL_DECLARE_CLASS(MBox);
ORMEL_DECLARE_CLASS(MRef);
