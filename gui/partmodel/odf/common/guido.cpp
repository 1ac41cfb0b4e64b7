/*
 * Keeps the main windows of one design in an ordered list that owns them, together with what has
 * to change along with that list: the ID counter, the names of the windows and the table of action
 * subroutines. Windows enter through addPWindow or reading, which settle name and position, and
 * leave through deleteChild, which also clears their name and links before freeing them. The event
 * and subroutine words kept by the parts themselves are the source of the links; the table holds
 * only part pointers sorted by subroutine, so it must drop a part before that part is freed.
 * Failures are raised as exceptions through fail, and several methods return the same value
 * whether they worked or not. Reading depends on the stored layout version, which is replaced by
 * the current one only at the very end.
 */
#include "gui/partmodel/odf/common/guido.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include "gui/partmodel/managersupport.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/partsequence.h"

using ormel::ClassInfo;
using ormel::OrmelObject;

namespace {

constexpr std::uint32_t kNoCounterLayout = 0x40000;  // below: one more number before the counter
constexpr std::uint32_t kOldLayout = 0x50000;        // at or below: upgraded when read
constexpr unsigned long kUniqueNameFailed = 21;
constexpr int kUniqueNameTries = 1000;

// Raises a document failure with no object attached. It returns void, so void methods can write
// `return fail(...)`, while the others must still return a value of their own.
void fail(unsigned long reason) { setNylException(nullptr, kClassCodeGUIDO, reason); }

constexpr const char* kGuidoSource = "odf\\common\\guido";

void traceGuido(int line, const char* method) { ormel::ormelTraceMethod(kGuidoSource, line, "GUIDO", method); }

// Puts a blank after each word, the last one included: A and B give "A B ", and an empty list
// gives an empty string. blankWords takes such text apart again.
std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& w : list) out += w + " ";
  return out;
}

ClassInfo guidoInfo() {
  return {"GUIDO",
          kDocumentModule,
          &ORMELPKAPENewClass,
          nullptr,
          [] { return static_cast<OrmelObject*>(new GUIDO); },
          [](OrmelObject* self, Environment* ev) { static_cast<GUIDO*>(self)->initDefaultAttributes(ev); },
          nullptr,
          {ORMEL_METHOD(GUIDO, _get_windows), ORMEL_METHOD(GUIDO, _set_windows),
           ORMEL_METHOD(GUIDO, _get_ul_PWindowID), ORMEL_METHOD(GUIDO, _set_ul_PWindowID),
           ORMEL_METHOD(GUIDO, _get_mbox), ORMEL_METHOD(GUIDO, _set_mbox), ORMEL_METHOD(GUIDO, _get_mref),
           ORMEL_METHOD(GUIDO, _set_mref),
           ORMEL_METHOD(GUIDO, addPWindow), ORMEL_METHOD(GUIDO, getNextPWindow),
           ORMEL_METHOD(GUIDO, getPWindowCount), ORMEL_METHOD(GUIDO, deleteChild),
           ORMEL_METHOD(GUIDO, getNewPWindowID), ORMEL_METHOD(GUIDO, initDefaultAttributes),
           ORMEL_METHOD(GUIDO, traceGUIDO), ORMEL_METHOD(GUIDO, traversePWindows),
           ORMEL_METHOD(GUIDO, getInternalPWindowID), ORMEL_METHOD(GUIDO, traverseGUIDOObjects), ORMEL_METHOD(GUIDO, addMBox), ORMEL_METHOD(GUIDO, addMRef),
           ORMEL_METHOD(GUIDO, replacePWindow), ORMEL_METHOD(GUIDO, removePWindow),
           ORMEL_METHOD(GUIDO, _get_ul_MinorVersion), ORMEL_METHOD(GUIDO, _set_ul_MinorVersion),
           ORMEL_METHOD(GUIDO, getIndexOfPWindow), ORMEL_METHOD(GUIDO, addLink), ORMEL_METHOD(GUIDO, removeLink),
           ORMEL_METHOD(GUIDO, getLinkPartEvents), ORMEL_METHOD(GUIDO, removeLinkedPWindow),
           ORMEL_METHOD(GUIDO, traceLinkTable),
           ORMEL_METHOD(GUIDO, getChildPWindowWithIndex), ORMEL_METHOD(GUIDO, moveChildPWindow),
           ORMEL_METHOD(GUIDO, getActionSubroutineIndex), ORMEL_METHOD(GUIDO, _set_b_Dirty),
           ORMEL_METHOD(GUIDO, _get_b_Dirty), ORMEL_METHOD(GUIDO, addName), ORMEL_METHOD(GUIDO, removeName),
           ORMEL_METHOD(GUIDO, locateName), ORMEL_METHOD(GUIDO, _set_b_IGUIDO), ORMEL_METHOD(GUIDO, _get_b_IGUIDO),
           ORMEL_METHOD(GUIDO, locateActionSubroutine)},
          {ORMEL_METHOD(GUIDO, makeObjectDirty), ORMEL_METHOD(GUIDO, isDirty), ORMEL_METHOD(GUIDO, getMinorVersion)},
          kGUIDOMinorVersion};
}

}  // namespace

// ---- attributes

unsigned long GUIDO::_get_ul_PWindowID(Environment*) const {
  traceGuido(__LINE__, "_get_ul_PWindowID");
  return idCounter_;
}
// The value is the last ID given out, not the next one: after setting 20, getNewPWindowID answers
// 21.
void GUIDO::_set_ul_PWindowID(Environment*, unsigned long id) {
  traceGuido(__LINE__, "_set_ul_PWindowID");
  idCounter_ = static_cast<std::uint32_t>(id);
}
// MBox asks for this while the document is being read, to learn in which layout its boxes were
// stored.
unsigned long GUIDO::_get_ul_MinorVersion(Environment*) const {
  traceGuido(__LINE__, "_get_ul_MinorVersion");
  return minorVersion_;
}
void GUIDO::_set_ul_MinorVersion(Environment*, unsigned long v) {
  traceGuido(__LINE__, "_set_ul_MinorVersion");
  minorVersion_ = static_cast<std::uint32_t>(v);
}
ORMELPKAPE* GUIDO::_get_mbox(Environment*) const {
  traceGuido(__LINE__, "_get_mbox");
  return mbox_;
}
ORMELPKAPE* GUIDO::_get_mref(Environment*) const {
  traceGuido(__LINE__, "_get_mref");
  return mref_;
}
// Exchanges the pointer only: the list held before is not freed and the document is not marked
// dirty, whereas addMBox marks it.
void GUIDO::_set_mbox(Environment*, ORMELPKAPE* mbox) {
  traceGuido(__LINE__, "_set_mbox");
  mbox_ = mbox;
}
void GUIDO::_set_mref(Environment*, ORMELPKAPE* mref) {
  traceGuido(__LINE__, "_set_mref");
  mref_ = mref;
}
std::vector<PWindow*> GUIDO::_get_windows(Environment*) const {
  traceGuido(__LINE__, "_get_windows");
  return windows_;
}
// Replaces the list alone. Names, links and the windows' parent and document pointers stay as they
// are; addPWindow is the way in that sets them.
void GUIDO::_set_windows(Environment*, const std::vector<PWindow*>& windows) {
  traceGuido(__LINE__, "_set_windows");
  windows_ = windows;
}
bool GUIDO::_get_b_Dirty(Environment*) const {
  traceGuido(__LINE__, "_get_b_Dirty");
  return dirty_;
}
void GUIDO::_set_b_Dirty(Environment*, bool dirty) {
  traceGuido(__LINE__, "_set_b_Dirty");
  dirty_ = dirty;
}
bool GUIDO::_get_b_IGUIDO(Environment*) const {
  traceGuido(__LINE__, "_get_b_IGUIDO");
  return standAlone_;
}
// Decides whether addPWindow, deleteChild and reading maintain the window names. Changing it
// neither fills nor clears the names already held, so it has to be settled before the first window
// arrives.
void GUIDO::_set_b_IGUIDO(Environment*, bool standAlone) {
  traceGuido(__LINE__, "_set_b_IGUIDO");
  standAlone_ = standAlone;
}

ORMEL_DEFINE_CLASS(GUIDO, GUIDO, kDocumentModule, guidoInfo);

// The document owns its windows and both message lists. A window taken out with removePWindow is
// no longer listed and so is not freed here.
GUIDO::~GUIDO() {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  for (PWindow* w : windows_) ormel::ormelFree(w, ev);
  ormel::ormelFree(mref_, ev);
  ormel::ormelFree(mbox_, ev);
}

// With the counter at 9 the first ID given out is 10. The two list pointers are cleared without
// being freed, so this belongs before any list is attached.
void GUIDO::initDefaultAttributes(Environment*) {
  idCounter_ = 9;
  mbox_ = nullptr;
  mref_ = nullptr;
  minorVersion_ = kGUIDOMinorVersion;
}

// Each default answer means "go on", so a visitor overrides just the visits it cares about.
DocumentVisitor::~DocumentVisitor() = default;
unsigned char DocumentVisitor::visitPart(PWindow*, long) { return 0; }
bool DocumentVisitor::visitDocument(GUIDO*) { return false; }
bool DocumentVisitor::visitMessageRefs(ORMELPKAPE*) { return false; }
bool DocumentVisitor::visitMessageBoxes(ORMELPKAPE*) { return false; }
bool DocumentVisitor::visitDesignFile(ODF*) { return false; }

namespace {
// Adapter between the plain function pointer the part walk takes and the virtual visitPart. The
// void pointer must have been made from a DocumentVisitor*, as traversePWindows does, because the
// cast back assumes exactly that type.
int visitPartOf(void* visitor, PWindow* part, long depth) {
  return static_cast<DocumentVisitor*>(visitor)->visitPart(part, depth);
}
}  // namespace

void GUIDO::traversePWindows(Environment* ev, DocumentVisitor* visitor) {
  if (!visitor || visitor->visitDocument(this)) return;
  // The walk goes by index and reads the size again each round, as a visitor may change the list
  // meanwhile. If it removes window 1, window 2 slides into that slot and i + 1 would pass over
  // it; code 3 avoids this by starting again at 0. A visitor has to stop answering 3 at some point
  // for the walk to end.
  for (std::size_t i = 0; i < windows_.size();) {
    const int code = windows_[i]->traversePWindowObjects(ev, &visitPartOf, visitor, 0, 0);
    if (code == 2) return;
    i = code == 3 ? 0 : i + 1;
  }
}

void GUIDO::traverseGUIDOObjects(Environment* ev, DocumentVisitor* visitor) {
  if (!visitor || visitor->visitDocument(this)) return;
  // A list that is not there is skipped without asking the visitor. A true answer here also keeps
  // the windows from being walked.
  if (mref_ && visitor->visitMessageRefs(mref_)) return;
  if (mbox_ && visitor->visitMessageBoxes(mbox_)) return;
  traversePWindows(ev, visitor);
}

void GUIDO::addMBox(Environment* ev, ORMELPKAPE* mbox) {
  // Attaches the list only when no exception is pending after the document was marked dirty;
  // otherwise the former list stays and the new one is not taken over.
  makeObjectDirty(ev);
  if (!checkException(ev)) mbox_ = mbox;
}

void GUIDO::addMRef(Environment* ev, ORMELPKAPE* mref) {
  makeObjectDirty(ev);
  if (!checkException(ev)) mref_ = mref;
}

// ---- main windows

void GUIDO::uniqueName(Environment* ev, PWindow* part) {
  // A part without a name, or with a name still free, is left alone. Otherwise the name gets a
  // random number at its end until the result is free.
  const std::string name = partNameOf(part, ev);
  if (name.empty() || !locateName(ev, name.c_str())) return;
  for (int i = 0; i < kUniqueNameTries; ++i) {
    const std::string number = std::to_string(std::rand() % 100000);
    // The name is shortened so that it fits kLongestPartName together with the number: MAINWINDOW
    // with 4821 becomes MAINWI4821, while WIN with 57 simply becomes WIN57. The number has at most
    // five digits, so at least five places are left for the name.
    const std::string candidate = name.substr(0, kLongestPartName - std::min(kLongestPartName, number.size())) + number;
    if (!locateName(ev, candidate.c_str())) {
      part->_set_s_Name(ev, candidate.c_str());
      return;
    }
  }
  // Raised on the part after all tries met taken names; addPWindow sees the exception and does not
  // insert the window.
  setNylException(part, kClassCodeSupport, kUniqueNameFailed);
}

void GUIDO::addPWindow(Environment* ev, PWindow* part, long position) {
  part->setTopParent(ev, part);
  part->set_pPWParent(ev, nullptr);
  // Renamed while it belongs to no document: a part tells its document of
  // a new name itself, and this one enters the name below.
  part->_set_p_GUIDO(ev, nullptr);
  if (!standAlone_) uniqueName(ev, part);
  part->_set_p_GUIDO(ev, this);
  if (checkException(ev)) return;
  // The codes of the sequence functions, raised negated (101 to 103).
  if (const long at = insertIntoList(part, position, windows_); at < 0) return fail(static_cast<unsigned long>(-at));
  makeObjectDirty(ev);
  // Entered only after the insertion worked, so a refused position leaves no stray name behind.
  // The name is read again here because uniqueName may have changed it.
  if (!standAlone_) addName(ev, partNameOf(part, ev).c_str());
}

// Passing false restarts the walk and returns the first window, true returns the one after it.
// With one window the answers are that window, then null, and null again until a call with false.
// The position belongs to the document, so two walks at the same time disturb each other.
PWindow* GUIDO::getNextPWindow(Environment*, bool next) {
  if (!next) walk_ = -1;
  if (walk_ + 1 >= static_cast<long>(windows_.size())) {
    walk_ = static_cast<long>(windows_.size());
    return nullptr;
  }
  return windows_[static_cast<std::size_t>(++walk_)];
}

void GUIDO::deleteChild(Environment* ev, PWindow* part) {
  if (!standAlone_) removeName(ev, partNameOf(part, ev).c_str());
  const auto it = std::find(windows_.begin(), windows_.end(), part);
  if (it == windows_.end()) return fail(guidoreason::kNotMainWindow);
  if (auto* container = dynamic_cast<PContainerWindow*>(part)) {
    // Empties a container before it is freed. The first child is asked for each time because the
    // list shrinks under the loop, and the break prevents an endless loop when the count is above
    // zero but no child comes back.
    while (container->getPWindowCount(ev, 1) > 0) {
      PWindow* child = container->getNextShallowPWindow(ev, false, 1);
      if (child == nullptr) break;
      container->deleteChild(ev, child);
    }
  }
  makeObjectDirty(ev);
  // The position is looked up again rather than taken from the iterator above, since deleting the
  // children runs other code in between.
  windows_.erase(std::find(windows_.begin(), windows_.end(), part));
  // Must come before the window is freed: getLinkPartEvents calls into each part the table lists,
  // so a pointer left there would lead to freed memory.
  removeLinkedPWindow(ev, part);
  ormel::ormelFree(part, ev);
}

// Takes the window out without freeing it, so it then belongs to the caller. Its name and links
// and the dirty flag are not touched.
void GUIDO::removePWindow(Environment*, PWindow* part) {
  const auto it = std::find(windows_.begin(), windows_.end(), part);
  if (it == windows_.end()) return fail(guidoreason::kRemovedNotListed);
  windows_.erase(it);
}

// The window itself and every part below it: the links of the window's
// own events move with it too, so no link entry keeps the old window once
// its owner frees it.
void GUIDO::replacePWindow(Environment* ev, PWindow* oldWindow, PWindow* newWindow) {
  // A window the document does not list changes nothing: its caller frees
  // the new window, so no link or name may come to hold it.
  const auto it = std::find(windows_.begin(), windows_.end(), oldWindow);
  if (it == windows_.end()) return fail(guidoreason::kReplacedNotListed);
  // The old tree is taken out of the link table as a whole, window first and then each part below
  // it, while it can still be walked.
  removeLinkedPWindow(ev, oldWindow);
  for (PWindow* p = oldWindow->getNextDeepPWindow(ev, false, 1); p; p = oldWindow->getNextDeepPWindow(ev, true, 1))
    removeLinkedPWindow(ev, p);
  *it = newWindow;
  // The k-th event of a part belongs to its k-th subroutine, and surplus words in the longer list
  // are ignored: events "E1 E2" with subroutines "S1" link only E1. The last argument 1 tells
  // addLink that the part's own lists hold the link already, so only the table is filled.
  auto enterLinks = [&](PWindow* p) {
    p->_set_p_GUIDO(ev, this);
    const auto events = blankWords(p->_get_s_EventName(ev));
    const auto subroutines = blankWords(p->_get_s_ActionSubroutineName(ev));
    for (std::size_t k = 0; k < events.size() && k < subroutines.size(); ++k)
      addLink(ev, p, events[k].c_str(), subroutines[k].c_str(), 1);
  };
  enterLinks(newWindow);
  for (PWindow* p = newWindow->getNextDeepPWindow(ev, false, 1); p; p = newWindow->getNextDeepPWindow(ev, true, 1))
    enterLinks(p);
  // The old name goes first. If both windows have the same name, adding before removing would be
  // refused as a duplicate.
  removeName(ev, partNameOf(oldWindow, ev).c_str());
  addName(ev, partNameOf(newWindow, ev).c_str());
  newWindow->set_pPWParent(ev, nullptr);
  newWindow->_set_p_GUIDO(ev, this);
}

long GUIDO::getIndexOfPWindow(Environment*, PWindow* part) {
  // An empty list answers 104, a part not listed 105 (the codes negated).
  const long index = indexInList(part, windows_);
  // A failure reaches the caller twice, as an exception with the positive code and as a negative
  // return value.
  if (index < 0) fail(static_cast<unsigned long>(-index));
  return index;
}

PWindow* GUIDO::getChildPWindowWithIndex(Environment*, long index) {
  return getSequenceElement(index, windows_, nullptr);
}

void GUIDO::moveChildPWindow(Environment* ev, long from, long to) {
  const auto n = static_cast<long>(windows_.size());
  // Tested before the range of `from`, because in an empty list any index from 0 up would
  // otherwise be reported as beyond the end.
  if (n == 0) return fail(guidoreason::kMoveEmpty);
  if (from < 0) return fail(guidoreason::kMoveFromNegative);
  if (from >= n) return fail(guidoreason::kMoveFromBeyond);
  const long at = sequenceInsertIndex(to, static_cast<std::uint32_t>(n));
  if (at < 0) return fail(static_cast<unsigned long>(-at));
  PWindow* w = windows_[static_cast<std::size_t>(from)];
  windows_.insert(windows_.begin() + at, w);
  // For a moment the window is listed twice. If it was inserted at or before its old place, the
  // old entry has moved up by one. In A B C D, moving 3 to 1 gives A D B C D and index 4 goes;
  // moving 0 to 2 gives A B A C D and index 0 goes, leaving B A C D.
  windows_.erase(windows_.begin() + (at <= from ? from + 1 : from));
  makeObjectDirty(ev);
}

unsigned long GUIDO::getNewPWindowID(Environment*) {
  // A counter of 0 is raised to 9 first, so numbering starts at 10 in that case too. The counter
  // is stored with the document, so IDs continue after reading.
  if (idCounter_ == 0) idCounter_ = 9;
  return ++idCounter_;
}

// ---- links

void* GUIDO::addLink(Environment* ev, PWindow* part, const char* event, const char* subroutine, long restoring) {
  // Returns null on success as well as on failure, so only the exception tells them apart. A null
  // subroutine counts as an empty name.
  std::string name = subroutine ? subroutine : "";
  if (!restoring) {
    if (name.size() > kMaxSubroutineName) {
      fail(guidoreason::kSubroutineTooLong);
      return nullptr;
    }
    // A new link is checked completely before anything changes. An event can be linked to one
    // subroutine at a time, so a second link for it is refused.
    std::vector<std::string> events = blankWords(part->_get_s_EventName(ev));
    if (std::find(events.begin(), events.end(), event) != events.end()) {
      fail(guidoreason::kEventLinked);
      return nullptr;
    }
    std::vector<std::string> subroutines = blankWords(part->_get_s_ActionSubroutineName(ev));
    // Both lists grow at the end together, which keeps event k and subroutine k a pair; the other
    // link methods rely on this.
    events.push_back(event);
    subroutines.push_back(name);
    part->_set_s_EventName(ev, joined(events).c_str());
    part->_set_s_ActionSubroutineName(ev, joined(subroutines).c_str());
    part->makeObjectDirty(ev);
  }
  // Stored words longer than a name may be are cut to the longest name.
  if (name.size() > kMaxSubroutineName) name.resize(kMaxSubroutineName);
  // Finds either the entry itself or the place where it belongs, which keeps the table sorted.
  // With AA and CC present, BB stops at CC and goes in before it, while DD gets the end and is
  // appended.
  auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.subroutine >= name; });
  if (it != links_.end() && it->subroutine == name) {
    // A part is listed once per subroutine, however many of its events run it.
    if (std::find(it->parts.begin(), it->parts.end(), part) == it->parts.end()) it->parts.push_back(part);
  } else {
    links_.insert(it, Link{name, {part}});
  }
  return nullptr;
}

void GUIDO::removeLink(Environment* ev, PWindow* part, const char* event) {
  bool listed = false;
  // The table tells whether the part is linked at all; the event itself is looked up in the part's
  // own words. `listed` keeps the two failures at the end apart.
  for (auto it = links_.begin(); it != links_.end(); ++it) {
    if (std::find(it->parts.begin(), it->parts.end(), part) == it->parts.end()) continue;
    listed = true;
    std::vector<std::string> events = blankWords(part->_get_s_EventName(ev));
    const auto at = std::find(events.begin(), events.end(), event);
    if (at == events.end()) continue;
    // The index is taken before the erasing makes `at` invalid. For events "E1 E2" and subroutines
    // "S1 S2", removing E2 gives k = 1 and leaves "E1 " and "S1 ".
    const auto k = static_cast<std::size_t>(at - events.begin());
    std::vector<std::string> subroutines = blankWords(part->_get_s_ActionSubroutineName(ev));
    const std::string subroutine = k < subroutines.size() ? subroutines[k] : std::string();
    events.erase(at);
    if (k < subroutines.size()) subroutines.erase(subroutines.begin() + static_cast<long>(k));
    part->_set_s_EventName(ev, joined(events).c_str());
    part->_set_s_ActionSubroutineName(ev, joined(subroutines).c_str());
    part->makeObjectDirty(ev);
    // The part leaves the entry of the subroutine it no longer runs (and
    // every entry once it has no event left), so no entry lists a part
    // that is not linked to it.
    for (auto e = links_.begin(); e != links_.end();) {
      // Another event of the part may run the same subroutine. If E1 and E2 both run S, removing
      // E1 leaves the part in the entry of S.
      const bool stillLinked = std::find(subroutines.begin(), subroutines.end(), e->subroutine) != subroutines.end();
      if (!stillLinked && (events.empty() || e->subroutine == subroutine))
        e->parts.erase(std::remove(e->parts.begin(), e->parts.end(), part), e->parts.end());
      // An entry without parts is erased, so locateActionSubroutine finds only subroutines that
      // are still linked.
      e = e->parts.empty() ? links_.erase(e) : e + 1;
    }
    // The return is needed here: the loop above may have erased entries, which makes `it` invalid
    // for another round.
    return;
  }
  fail(listed ? guidoreason::kEventNotLinked : guidoreason::kPartNotLinked);
}

void GUIDO::dropLinks(PWindow* part) {
  // Compares pointers only and leaves the part's own event words alone. Parts below it keep their
  // links, so a caller dropping a whole tree must call this for each of them.
  for (auto& l : links_) l.parts.erase(std::remove(l.parts.begin(), l.parts.end(), part), l.parts.end());
  links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.parts.empty(); }),
               links_.end());
}

void GUIDO::removeLinkedPWindow(Environment*, PWindow* part) { dropLinks(part); }

void GUIDO::getLinkPartEvents(Environment* ev, const char* subroutine, std::string* result) {
  const auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.subroutine == subroutine; });
  // An unknown subroutine is not a failure here, and the result is appended to, not cleared first.
  if (it == links_.end()) return;
  for (PWindow* p : it->parts) {
    const auto events = blankWords(p->_get_s_EventName(ev));
    const auto subroutines = blankWords(p->_get_s_ActionSubroutineName(ev));
    PWindow* top = p->getTopParent(ev);
    // The table knows only the parts, so the events are read from the parts themselves. If E1 and
    // E2 of PB1 in window MAIN both run the subroutine, the text grows by "MAIN+PB1+E1 MAIN+PB1+E2
    // ".
    for (std::size_t k = 0; k < subroutines.size() && k < events.size(); ++k)
      if (subroutines[k] == subroutine)
        *result += (top ? partNameOf(top, ev) : std::string()) + "+" + partNameOf(p, ev) + "+" + events[k] + " ";
  }
}

long GUIDO::getActionSubroutineIndex(Environment*, const char* name) {
  // The index is the place in the sorted table and shifts when other subroutines come or go: with
  // AA and CC the answer for CC is 2, and 3 once BB is linked.
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].subroutine == name) return static_cast<long>(i + 1);
  fail(guidoreason::kNoSuchSubroutine);
  return -1;
}

bool GUIDO::locateActionSubroutine(Environment*, const char* name) const {
  return std::any_of(links_.begin(), links_.end(), [&](const Link& l) { return l.subroutine == name; });
}

// ---- names

void* GUIDO::addName(Environment*, const char* name) {
  // Stays true once set, even after the last name is gone, so removeName then reports a missing
  // name and not missing names altogether.
  hasNames_ = true;
  if (names_.count(name)) {
    fail(guidoreason::kNamePresent);
    return nullptr;
  }
  names_.insert(name);
  return nullptr;
}

void* GUIDO::removeName(Environment*, const char* name) {
  if (!hasNames_) {
    fail(guidoreason::kNoNames);
    return nullptr;
  }
  const auto it = names_.find(name);
  if (it == names_.end()) {
    fail(guidoreason::kNameNotPresent);
    return nullptr;
  }
  names_.erase(it);
  return nullptr;
}

bool GUIDO::locateName(Environment*, const char* name) const { return hasNames_ && names_.count(name) > 0; }

// ---- storing

void GUIDO::externalize_to_stream(CosPersistenceStream::Stream& stream) {
  // The keywords stand in the order of the three numbers written next. Names and links are not
  // written as such; reading rebuilds the names from the windows.
  static const char* const keywords[] = {"MinorVersion=", "[PWindowID]=", "[Count]=", nullptr};
  stream.setKeywordTable(keywords);
  // The version has to come first, because the reader needs it to know which fields follow. The
  // rest must keep the order in which internalize_from_stream reads it.
  stream.write_unsigned_long_hex(minorVersion_);
  stream.write_unsigned_long(idCounter_);
  stream.write_long(static_cast<std::int32_t>(windows_.size()));
  for (PWindow* w : windows_) stream.write_object(w);
  stream.write_object(mbox_);
  stream.write_object(mref_);
  dirty_ = false;
}

void GUIDO::internalize_from_stream(CosPersistenceStream::Stream& stream) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  minorVersion_ = stream.read_unsigned_long_hex();
  // Two older forms carry numbers that are read and dropped. Below 0x40000 there is a long before
  // the counter and a short after it, at exactly 0x40000 only the short, and at 0x50000 neither.
  if (minorVersion_ < kNoCounterLayout) stream.read_unsigned_long();
  idCounter_ = stream.read_unsigned_long();
  if (minorVersion_ <= kNoCounterLayout) stream.read_unsigned_short();
  const std::int32_t count = stream.read_long();
  // The windows are appended to the list, which is not cleared, so the document should be empty
  // when it is read. A pending exception ends the loop early.
  for (std::int32_t i = 0; i < count && !stream.host().exceptionPending(); ++i) {
    StreamedObject* read = stream.read_object(this);
    auto* window = dynamic_cast<PWindow*>(read);
    // A window that does not come back fails the reading: what follows
    // cannot be told apart from the rest of that window.
    if (window == nullptr) {
      if (read) stream.host().destroyObject(read);
      stream.raiseException(streamreason::kNotAWindow);
      return;
    }
    windows_.push_back(window);
    if (!standAlone_) addName(ev, partNameOf(window, ev).c_str());
  }
  // A missing list gives null without a failure, and so does an object of another type, which is
  // destroyed first.
  auto readList = [&](StreamedObject* parent) -> ORMELPKAPE* {
    StreamedObject* read = stream.read_object(parent);
    auto* list = dynamic_cast<ORMELPKAPE*>(read);
    if (read && !list) stream.host().destroyObject(read);
    return list;
  };
  // The document is passed as parent here because MBox asks its owner for the stored version.
  mbox_ = readList(this);
  mref_ = readList(nullptr);
  dirty_ = false;
  // Must stay behind the reading of the message boxes: raised earlier, the version would make MBox
  // read an old layout as the current one.
  if (minorVersion_ <= kOldLayout) minorVersion_ = kGUIDOMinorVersion;
}

// Has to run before the windows are read, since the flag decides whether their names are entered.
// Without a parent the flag keeps its value, which is stand-alone by default.
void GUIDO::ormelpActivatedBeforeRead(StreamedObject* parent) {
  if (parent) standAlone_ = false;
}
