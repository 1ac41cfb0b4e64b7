/*
 * Carries a part's new name into the program source and into the event links that name its
 * subroutines. The part must already bear the new name when these functions run, since only the
 * old one is passed in. partRenames pairs old and new names; renamePartInProgram hands the pairs
 * to the source rewrite, which fills a list of renamed subroutines, and then moves links by that
 * list. The source is written before links move, so a failed write leaves them untouched.
 */
#include "gui/partmodel/partrename.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace {

std::string nameOf(PWindow* part, Environment* ev) {
  const char* name = part->_get_s_Name(ev);
  return name ? name : "";
}

std::string upperName(std::string s) {
  // toupper is undefined for negative values, so a char above 127 must pass through unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The renamed part and, for a window, the parts in it.
std::vector<PWindow*> renamedParts(PWindow* part, Environment* ev) {
  std::vector<PWindow*> parts{part};
  PWindow* top = part->getTopParent(ev);
  // A part whose top parent is another part lies inside a window, so it is renamed alone.
  if (top && top != part) return parts;
  for (PWindow* p = part->getNextDeepPWindow(ev, false, 0); p; p = part->getNextDeepPWindow(ev, true, 0))
    parts.push_back(p);
  return parts;
}

// The part event's own subroutine name: part, event and window joined by
// "+", an empty window left out.
std::string defaultName(const std::string& window, const std::string& part, const std::string& event) {
  // Part "OK", event "click" and window "MAIN" give "OK+click+MAIN"; without a window, "OK+click".
  std::string name = part + "+" + event;
  if (!window.empty()) name += "+" + window;
  return name;
}

}  // namespace

std::vector<PWindow*> partsWithEventLinks(GUIDOManager& parts, PWindow* part) {
  Environment* ev = parts.environment();
  const auto linked = [&](PWindow* p) {
    const char* events = p->_get_s_EventName(ev);
    return events && *events;
  };
  std::vector<PWindow*> found;
  if (linked(part)) found.push_back(part);
  if (!parts.isControlFrameWindowType_E(part, nullptr)) return found;
  for (PWindow* p = part->getNextDeepPWindow(ev, false, 0); p; p = part->getNextDeepPWindow(ev, true, 0))
    if (linked(p)) found.push_back(p);
  return found;
}

std::vector<MergeRename> partRenames(GUIDOManager& parts, PWindow* part, const std::string& oldName) {
  Environment* ev = parts.environment();
  const std::string newName = nameOf(part, ev);
  std::vector<MergeRename> renames;
  // The comparison minds case, unlike the link matching below: "ok" to "OK" still yields a rename,
  // though no link moves for it.
  if (newName == oldName) return renames;
  PWindow* top = part->getTopParent(ev);
  if (top && top != part) {
    const std::string window = nameOf(top, ev);
    renames.push_back({window, oldName, window, newName});
    return renames;
  }
  // A window counts as a part of itself. Renaming A to B with a child P gives {A, A, B, B} and {A,
  // P, B, P}.
  renames.push_back({oldName, oldName, newName, newName});
  for (PWindow* p : renamedParts(part, ev))
    if (p != part) renames.push_back({oldName, nameOf(p, ev), newName, nameOf(p, ev)});
  return renames;
}

int renamePartInProgram(GUIDOManager& parts, PWindow* part, const std::string& oldName,
                        const std::string& sourceFile) {
  const std::vector<MergeRename> renames = partRenames(parts, part, oldName);
  if (renames.empty()) return kMergeDone;
  std::vector<MergeSelection> renamed;
  std::error_code missing;
  // Without a source file `renamed` stays empty, and links can move only by the default-name rule
  // below.
  if (std::filesystem::exists(sourceFile, missing)) {
    try {
      const std::string before = plat::readFileBytes(sourceFile);
      const std::string after = renamePartsInSource(before, renames, renamed);
      if (after != before) plat::replaceFile(sourceFile, after);
    } catch (const plat::Error&) {
      return kMergeNotWritten;
    }
  }
  Environment* ev = parts.environment();
  for (PWindow* p : renamedParts(part, ev)) {
    // Both lists are copies, so index i stays valid while links are removed and added.
    const std::vector<std::string> events = blankWords(p->_get_s_EventName(ev));
    const std::vector<std::string> subroutines = blankWords(p->_get_s_ActionSubroutineName(ev));
    const auto own = std::find_if(renames.begin(), renames.end(),
                                  [&](const MergeRename& r) { return r.newPart == nameOf(p, ev); });
    if (own == renames.end()) continue;
    for (std::size_t i = 0; i < events.size() && i < subroutines.size(); ++i) {
      const std::string linked = upperName(subroutines[i]);
      std::string moved;
      for (const MergeSelection& s : renamed)
        if (upperName(s.oldName) == linked) moved = s.newName;
      // Only when the rewrite reported no match: P renamed to Q in window W turns "P+CLICK+W" into
      // "Q+CLICK+W".
      if (moved.empty() && linked == upperName(defaultName(own->oldWindow, own->oldPart, events[i])))
        moved = defaultName(own->newWindow, own->newPart, events[i]);
      if (moved.empty() || upperName(moved) == linked) continue;
      parts.removeLink_E(p, events[i].c_str());
      parts.addLink_E(p, events[i].c_str(), upperName(moved).c_str());
    }
  }
  return kMergeDone;
}
