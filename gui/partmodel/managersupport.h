// Services the document managers and the document share: a walk over the
// parts of a design that finds parts by name or by their event links, the
// test whether a part name is still free and the random renaming that makes
// it free, a guarded read of one element of an object sequence, and a guard
// that switches the process's current directory for one operation. The
// walkers and the guard throw the manager's MgrException; the name and
// sequence helpers record object-model failures under class code 45000.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/partsequence.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/exports.h"

class GUIDOManager;
class OrmelManager;

// The reasons the name and sequence helpers record (class code 45000).
enum : unsigned long {
  kElementSequenceEmpty = 18,
  kElementIndexBeyond = 19,
  kElementNoObject = 20,
  kNameNeverFree = 21,
};

// The failures of the directory guard.
enum : std::uint16_t {
  kMgrReadCurrentDirectory = 1025,
  kMgrChangeDirectory = 1053,
  kMgrRestoreDirectory = 1055,
};

class PLAT_EXPORT PartWalker {
public:
  // 0: parts whose name equals the name; 1: parts with event links; any
  // other kind matches nothing.
  enum Kind : std::uint8_t { ByName = 0, WithEvents = 1 };

  PartWalker(std::uint8_t kind, GUIDOManager* manager, const char* name, Environment* ev, PWindow* excluded);
  PartWalker(std::uint8_t kind, GUIDOManager* manager, Environment* ev, PWindow* excluded);

  bool matches(PWindow* part) const;
  // The first main window of the document that matches, or null.
  PWindow* findMainWindow();
  // The top part when it matches, else the first part below it that does.
  PWindow* findInTree(PWindow* top);
  // The next matching part of the document: a main window, then every part
  // below it, then the next main window; null for ever after the last.
  PWindow* next();

private:
  enum State : std::uint8_t { Start, NextMain, FirstBelow, NextBelow, Finished };
  std::uint8_t kind_;
  std::string name_;
  bool hasName_;
  GUIDOManager* manager_;
  Environment* ev_;
  PWindow* excluded_;
  State state_ = Start;
  PWindow* main_ = nullptr;
};

// Whether no other part bears `name` where the part is (or, with
// `useGivenParent`, where it would be under `parent`): among the main windows
// of its document when it has no parent, else in its top window, whose own
// name counts as used.
PLAT_EXPORT bool isPartNameFree(Environment* ev, PWindow* part, const char* name, PWindow* parent,
                                bool useGivenParent);
// Renames the part at random until its name is free under `parent`; after
// 102 renamings without a free name, reason 21 is recorded and the part keeps
// its last name.
PLAT_EXPORT void makePartNameUnique(Environment* ev, PWindow* part, PWindow* parent);

// The element at `index`, or null with reason 18 (empty or inconsistent
// sequence), 19 (index beyond the length) or 20 (no live object).
PLAT_EXPORT ormel::OrmelObject* getSequenceElement(unsigned long index, const PartSequence& sequence);
// The same over `length` elements that `at` answers, the failure recorded
// for `object`.
PLAT_EXPORT ormel::OrmelObject* getSequenceElement(unsigned long index, std::size_t length,
                                                   const std::function<ormel::OrmelObject*(std::size_t)>& at,
                                                   ormel::OrmelObject* object);
// The same over a list of parts; a negative index lies beyond the length.
template <class Part>
Part* getSequenceElement(long index, const std::vector<Part*>& parts, ormel::OrmelObject* object) {
  return static_cast<Part*>(getSequenceElement(
      static_cast<unsigned long>(index), parts.size(), [&parts](std::size_t i) -> ormel::OrmelObject* { return parts[i]; },
      object));
}

// Switches the current directory and back; the owner calls restore.
class PLAT_EXPORT DirectoryGuard {
public:
  explicit DirectoryGuard(OrmelManager* manager) : manager_(manager) {}
  void change(const std::string& directory);
  void restore();
  bool active() const { return active_; }
  const std::string& savedDirectory() const { return saved_; }

private:
  OrmelManager* manager_;
  std::string saved_;
  bool active_ = false;
};

// No guard for an empty directory, else a new guard that has changed to it.
PLAT_EXPORT void makeDirectoryGuard(std::unique_ptr<DirectoryGuard>& holder, const std::string& directory,
                                    OrmelManager* manager);
