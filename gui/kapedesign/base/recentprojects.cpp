/*
 * Keeps the recent projects as a singly linked list, most recent first, loaded from the profile on
 * construction and written back by each add. The menu items carry command ids that are stored in
 * the nodes, so a chosen command leads back to its project name.
 */
#include "gui/kapedesign/base/recentprojects.h"

#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/iexception.h"
#include "platform/win/paths.h"

namespace {
constexpr const char* kKey = "RecentProjects";
}

RecentProjectList::RecentProjectList() { load(); }

RecentProjectList::~RecentProjectList() {
  // One by one: a long chain of owners must not unwind recursively.
  while (head_) head_ = std::move(head_->next);
}

void RecentProjectList::load() {
  VProfile* profile = getVProfileObject();
  if (!profile) return;
  // Each name is put in front of the ones before it, so reading from key 10 down to key 1 leaves
  // key 1 at the head.
  for (unsigned n = kMostEntries; n >= 1; --n) {
    const std::string name = profile->getString(kKey + std::to_string(n), "");
    if (name.empty()) continue;
    auto node = std::make_unique<Node>();
    node->name = name;
    node->next = std::move(head_);
    head_ = std::move(node);
  }
}

int RecentProjectList::add(const IString& name) {
  if (name.empty()) return 0;
  std::unique_ptr<Node> node;
  // link points at the pointer that owns the current node, so a match is unlinked the same way at
  // the head as further down. With A, B, C in the list, adding "b" gives b, A, C.
  for (std::unique_ptr<Node>* link = &head_; *link; link = &(*link)->next) {
    if (plat::equalsNoCase((*link)->name.str(), name.str())) {
      node = std::move(*link);
      *link = std::move(node->next);
      break;
    }
  }
  if (!node) node = std::make_unique<Node>();
  node->name = name;
  node->next = std::move(head_);
  head_ = std::move(node);
  save();
  return 1;
}

void RecentProjectList::save() {
  VProfile* profile = getVProfileObject();
  unsigned n = 0;
  for (std::unique_ptr<Node>* link = &head_; *link; link = &(*link)->next) {
    // The eleventh entry and those behind it are removed from the list too, even when there is no
    // profile to write to.
    if (++n > kMostEntries) {
      while (*link) *link = std::move((*link)->next);
      break;
    }
    if (profile) profile->setString(kKey + std::to_string(n), (*link)->name.str());
  }
}

IString RecentProjectList::entry(long n) const {
  if (n < 1 || n > static_cast<long>(kMostEntries)) return "";
  const Node* node = head_.get();
  for (long i = 1; node && i < n; ++i) node = node->next.get();
  return node ? node->name : IString();
}

// Ids stay with their nodes when add reorders the list, so an item of a menu built earlier still
// finds its own project.
IString RecentProjectList::nameForCommand(unsigned long commandId) const {
  for (const Node* node = head_.get(); node; node = node->next.get())
    if (node->commandId == commandId) return node->name;
  return "";
}

void RecentProjectList::addMenuItems(IMenu& menu, unsigned long submenu) {
  try {
    unsigned n = 0;
    for (Node* node = head_.get(); node && n < kMostEntries; node = node->next.get()) {
      // The separator comes with the first entry, so an empty list adds nothing to the menu.
      if (n++ == 0) menu.addSeparator(submenu);
      // "~" marks the mnemonic in menu texts: a "~" of the name stays one.
      std::string name;
      for (const char c : node->name.str()) name += c == '~' ? std::string("~~") : std::string(1, c);
      // n is already counted up here: the first entry gets 15121, the tenth 15130. A name "a~b" in
      // first place is shown from "~1 a~~b".
      node->commandId = kSeparatorId + n;
      menu.addText(node->commandId, ("~" + std::to_string(n) + " " + name).c_str(), submenu);
    }
  } catch (const IException&) {
  }
}
