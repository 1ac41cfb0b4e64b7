// GUIDO, the content of one design: its main windows (each the root of a
// tree of parts), the counter of part IDs, the message boxes and message
// references, the table linking action subroutines to the parts whose
// events run them, and the names of the main windows.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/persistent.h"
#include "platform/win/exports.h"

// The current layout of stored documents.
inline constexpr std::uint32_t kGUIDOMinorVersion = 0x60000;
// Part names: at most 10 characters.
inline constexpr std::size_t kLongestPartName = 10;
// Action subroutine names: part, event and window, at most 33 characters.
inline constexpr std::size_t kMaxSubroutineName = 33;

// Reasons of the document's failures (class code 6000).
namespace guidoreason {
constexpr unsigned long kNotMainWindow = 1;
constexpr unsigned long kReplacedNotListed = 2;
constexpr unsigned long kRemovedNotListed = 3;
constexpr unsigned long kSubroutineTooLong = 5;
constexpr unsigned long kEventLinked = 6;
constexpr unsigned long kPartNotLinked = 7;
constexpr unsigned long kEventNotLinked = 8;
constexpr unsigned long kMoveEmpty = 9;
constexpr unsigned long kMoveFromNegative = 10;
constexpr unsigned long kMoveFromBeyond = 11;
constexpr unsigned long kNoSuchSubroutine = 12;
constexpr unsigned long kNameNotPresent = 13;
constexpr unsigned long kNoNames = 14;
constexpr unsigned long kNamePresent = 15;
}  // namespace guidoreason

// The part's name, empty when it has none.
inline std::string partNameOf(PWindow* part, Environment* ev) {
  const char* name = part ? part->_get_s_Name(ev) : nullptr;
  return name ? name : "";
}

class GUIDO;
class ODF;

// What the walks of a design file, its document and its parts call; each
// answer of a visit of the document objects stops the walk when true.
class PLAT_EXPORT DocumentVisitor {
public:
  virtual ~DocumentVisitor();
  // 0 or 1 go on, 2 stop the whole walk, 3 walk the current level again
  // from its first element.
  virtual unsigned char visitPart(PWindow* part, long depth);
  virtual bool visitDocument(GUIDO* document);
  virtual bool visitMessageRefs(ORMELPKAPE* refs);
  virtual bool visitMessageBoxes(ORMELPKAPE* boxes);
  virtual bool visitDesignFile(ODF* file);
};

class PLAT_EXPORT GUIDO : public ORMELPKAPE {
public:
  ~GUIDO() override;

  // The attributes; each accessor traces its call above trace level 0.
  unsigned long _get_ul_PWindowID(Environment*) const;
  void _set_ul_PWindowID(Environment*, unsigned long id);
  unsigned long _get_ul_MinorVersion(Environment*) const;
  void _set_ul_MinorVersion(Environment*, unsigned long v);
  ORMELPKAPE* _get_mbox(Environment*) const;
  ORMELPKAPE* _get_mref(Environment*) const;
  void _set_mbox(Environment*, ORMELPKAPE* mbox);
  void _set_mref(Environment*, ORMELPKAPE* mref);
  void addMBox(Environment* ev, ORMELPKAPE* mbox);
  void addMRef(Environment* ev, ORMELPKAPE* mref);
  // The main windows in order (a copy); set, the list takes the windows.
  std::vector<PWindow*> _get_windows(Environment*) const;
  void _set_windows(Environment*, const std::vector<PWindow*>& windows);
  bool _get_b_Dirty(Environment*) const;
  void _set_b_Dirty(Environment*, bool dirty);
  bool _get_b_IGUIDO(Environment*) const;
  void _set_b_IGUIDO(Environment*, bool standAlone);

  const std::vector<PWindow*>& windows() const { return windows_; }
  void addPWindow(Environment* ev, PWindow* part, long position);
  PWindow* getNextPWindow(Environment* ev, bool next);
  long getPWindowCount(Environment*) const { return static_cast<long>(windows_.size()); }
  void deleteChild(Environment* ev, PWindow* part);
  void removePWindow(Environment* ev, PWindow* part);
  void replacePWindow(Environment* ev, PWindow* oldWindow, PWindow* newWindow);
  long getIndexOfPWindow(Environment* ev, PWindow* part);
  PWindow* getChildPWindowWithIndex(Environment* ev, long index);
  void moveChildPWindow(Environment* ev, long from, long to);
  unsigned long getNewPWindowID(Environment* ev);
  unsigned long getInternalPWindowID(Environment*) const { return 1; }
  void initDefaultAttributes(Environment* ev);
  void traceGUIDO(Environment*) {}
  void traceLinkTable(Environment*) {}
  // The document to the visitor, then each main window and the parts below
  // it (a part's answer 2 ends the walk, 3 starts the main windows again).
  void traversePWindows(Environment* ev, DocumentVisitor* visitor);
  // The document, its message references and message boxes, then
  // traversePWindows (which offers the document a second time).
  void traverseGUIDOObjects(Environment* ev, DocumentVisitor* visitor);

  // The links between events of parts and action subroutines. With
  // `restoring` the part's own lists hold the link already.
  void* addLink(Environment* ev, PWindow* part, const char* event, const char* subroutine, long restoring);
  void removeLink(Environment* ev, PWindow* part, const char* event);
  void removeLinkedPWindow(Environment* ev, PWindow* part);
  // "WINDOW+PART+EVENT " for each event linked to the subroutine.
  void getLinkPartEvents(Environment* ev, const char* subroutine, std::string* result);
  // From 1; -1 with a failure when no part is linked to it.
  long getActionSubroutineIndex(Environment* ev, const char* name);
  bool locateActionSubroutine(Environment* ev, const char* name) const;

  void* addName(Environment* ev, const char* name);
  void* removeName(Environment* ev, const char* name);
  bool locateName(Environment* ev, const char* name) const;

  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void ormelpActivatedBeforeRead(StreamedObject* parent) override;
  unsigned long getMinorVersion(Environment*) override { return kGUIDOMinorVersion; }
  bool isDirty(Environment*) override { return dirty_; }
  void makeObjectDirty(Environment*) override { dirty_ = true; }

private:
  struct Link {
    std::string subroutine;
    std::vector<PWindow*> parts;
  };
  void uniqueName(Environment* ev, PWindow* part);
  void dropLinks(PWindow* part);
  std::uint32_t minorVersion_ = kGUIDOMinorVersion;
  std::uint32_t idCounter_ = 9;
  std::vector<PWindow*> windows_;
  ORMELPKAPE* mbox_ = nullptr;
  ORMELPKAPE* mref_ = nullptr;
  bool dirty_ = true;
  bool standAlone_ = true;
  long walk_ = -1;
  std::vector<Link> links_;  // in ascending byte order of the subroutine name
  bool hasNames_ = false;
  std::multiset<std::string> names_;
};

ORMEL_DECLARE_CLASS(GUIDO);
