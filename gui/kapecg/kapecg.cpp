/*
 * Turns a design's parts into the definitions text and writes it to a file. The exported entry
 * takes the part manager of the current document, the main windows are gathered from it, and their
 * trees are flattened into one list. From that list comes first a header with message boxes,
 * message references and linked parts, then an entry line and an attribute record for each part.
 * Errors travel as exceptions through the inner functions and become return codes at the exported
 * entry.
 */
#include "gui/kapecg/kapecg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gui/controlkit/definitionstext.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace kapecg {

namespace {

// The level of the definitions: action links are numbered by the build.
constexpr const char* kVersionLevel = "300 0 0";

// A mark or header key of the shared table as the text's start.
std::string key(std::string_view word) { return std::string(word); }

// Only a container has children; for another kind of part, or a null pointer, the cast yields null
// and the list is empty.
std::vector<PWindow*> childrenOf(PWindow* part) {
  if (auto* container = dynamic_cast<PContainerWindow*>(part)) return container->children();
  return {};
}

// Depth first, a part before its children: a window W holding A (which holds B) and C gives W, A,
// B, C. The definitions list the parts in this order.
void collect(PWindow* part, std::vector<PWindow*>& out) {
  out.push_back(part);
  for (PWindow* child : childrenOf(part)) collect(child, out);
}

// A std::string must not be built from a null pointer, so null becomes the empty string.
std::string text(const char* value) { return value ? value : ""; }

}  // namespace

std::string executableDefinitions(GUIDOManager& parts) {
  std::vector<PWindow*> windows;
  // Argument 0 starts the walk over the main windows and 1 continues it; the message loops below
  // use false and true the same way.
  for (PWindow* window = parts.getNextMainWindow_E(0); window; window = parts.getNextMainWindow_E(1))
    windows.push_back(window);
  return executableDefinitions(windows, parts.environment(), parts.getMBox(), parts.getMRef());
}

// Null boxes or refs just leave out their lines, but the windows must not be null, since each
// collected part is dereferenced.
std::string executableDefinitions(const std::vector<PWindow*>& windows, ormel::Environment* ev, MBox* boxes,
                                  MRef* refs) {
  std::vector<PWindow*> all;
  for (PWindow* window : windows) collect(window, all);

  std::string out = key(controlkit::kDefinitionsMark) + "\n";
  out += key(controlkit::kVersionNumberKey) + " " + kVersionLevel + "\n";
  // Message boxes: the box, no help panel, its type as the icon, its
  // response button as the buttons, application-modal, and its name.
  if (boxes)
    for (MBox_MessageBox* box = boxes->getNextMessageBox(ev, false); box; box = boxes->getNextMessageBox(ev, true)) {
      std::string alias = box->alias.empty() ? defaultMessageAlias(box->messageId) : box->alias;
      // Blanks separate the fields and a line end closes the entry, so an alias such as "Save
      // file" is written as "Save_file" to stay one field.
      for (char& c : alias)
        if (c == ' ' || c == '\n' || c == '\r') c = '_';
      out += key(controlkit::kMessageBoxKey) + " 2 " + std::to_string(box->messageId) + " 0 " +
             std::to_string(box->messageType) + " " + std::to_string(box->responseButton) + " 1 0 " + alias + "\n";
    }
  if (refs)
    for (MRef_MessageRef* ref = refs->getNextMessageRef(ev, false); ref; ref = refs->getNextMessageRef(ev, true)) {
      // The length counts the characters between the item's marks.
      const std::string item = controlkit::textItem(ref->label);
      const std::size_t length = item.size() - controlkit::kTextItemOpen.size() - controlkit::kTextItemClose.size();
      out += key(controlkit::kMessageReferenceKey) + " 1 " + std::to_string(ref->messageId) + " " +
             std::to_string(length) + " " + item + "\n";
    }
  // The count stands before the IDs, so they are gathered first: linked parts 5 and 9 give the key
  // followed by "2 5 9". With no linked part the line is omitted.
  std::string linked;
  std::size_t linkedCount = 0;
  for (PWindow* part : all)
    if (!text(part->_get_s_EventName(ev)).empty()) {
      linked += " " + std::to_string(part->_get_ul_ID(ev));
      ++linkedCount;
    }
  if (linkedCount) out += key(controlkit::kActionLinkPartsKey) + " " + std::to_string(linkedCount) + linked + "\n";
  out += key(controlkit::kPartDefinitionsMark) + "\n";
  for (PWindow* part : all) {
    const std::vector<PWindow*> children = childrenOf(part);
    PWindow* parent = part->get_pPWParentNoExceptions(ev);
    // Class, "x", own ID, parent ID (0 without a parent), child count, child IDs: part 7 under 1
    // with children 8 and 9 ends in "x 7 1 2 8 9".
    std::string entry = text(part->get_s_ClassName(ev)) + " x " + std::to_string(part->_get_ul_ID(ev)) + " " +
                        std::to_string(parent ? parent->_get_ul_ID(ev) : 0) + " " + std::to_string(children.size());
    for (PWindow* child : children) entry += " " + std::to_string(child->_get_ul_ID(ev));
    std::string record(static_cast<const char*>(part->getAttributesAsString(ev)));
    while (!record.empty() && record.back() == ' ') record.pop_back();
    out += entry + "\n" + record + "\n";
  }
  return out;
}

void writeExecutableDefinitions(GUIDOManager& parts, const std::filesystem::path& file) {
  // The whole text is built before the file is touched, so an exception while reading the design
  // leaves the existing file as it was.
  plat::replaceFile(file, executableDefinitions(parts));
}

}  // namespace kapecg

// Returns 0 when the file is written, 1 without a document, its parts or a file name, and 2 when
// reading or writing throws one of the caught exceptions, with a message on stderr.
extern "C" long generateExecutableDefinitions(const char* file) {
  ODFManager* manager = getODFMgrObject(0);
  GUIDOManager* parts = manager ? manager->getGUIDOMgrObject() : nullptr;
  if (!parts || !file) return 1;
  try {
    kapecg::writeExecutableDefinitions(*parts, file);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const MgrException&) {
    std::fprintf(stderr, "the design cannot be read\n");
    return 2;
  }
}

// The two entries the part model calls while a window's resource code is
// made: the parts' resources go with the definitions, so there is nothing
// more to gather; both answer 0, a done step.
extern "C" PLAT_EXPORT long addCodeFromPWindow(unsigned long, unsigned long, const char*, const char*, unsigned long,
                                               unsigned long, unsigned long, unsigned long) {
  return 0;
}

extern "C" PLAT_EXPORT long endCodeFromPWindow(ormel::OrmelObject*, ormel::Environment*) { return 0; }
