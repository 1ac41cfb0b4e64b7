// The tree's host containers: which items of the project tree can be
// expanded, the host list request an item's children come from, and the
// children a listing answers. Runs on any thread; it touches no window.
#pragma once

#include <functional>

#include <atomic>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "workbench/projectdesk/projectmodel.h"

// List types of the tree's requests.
constexpr uint32_t kTreeListType = 1545;
constexpr uint32_t kTreeLocalCheckType = 1536;
constexpr uint32_t kTreeRecordListType = 9;
constexpr uint32_t kTreeFieldFileFlags = 0x4000009;
constexpr uint32_t kTreeGroupListType = 2057;
constexpr uint32_t kTreeGroupInfo = 0x80000000;
constexpr uint32_t kTreePartListType = 1033;
constexpr uint32_t kTreePartInfo = 0x40800000;
constexpr uint32_t kTreeCacheBits = 0x90;

// The request of an item's children as its path and kind give it.
struct TreeListRequest {
  std::string pattern;    // what the host lists
  std::string suffix;     // behind each child's name
  std::string checkName;  // looked for in each entry (empty: no check)
  int level = 2;
};
TreeListRequest parseListRequest(const std::string& path, FilterType kind);

// The request as it is sent: the list text, each child's prefix, the list
// type and whether the list goes through the change-management open.
struct TreeListCall {
  std::string listText;
  std::string prefix;
  std::string suffix;
  uint32_t listType = kTreeListType;
  uint32_t infoFlags = 0;
  bool plx = false;
  bool attributeFilter = false;  // field filters over files: data, display... files only
};
TreeListCall listCallOf(const std::string& path, FilterType kind, bool useCache);

// "<SERVER>path" -> "path" (the whole text when it has no server part).
std::string treePathOf(const std::string& text);
// The server of an item: its host when it has one, else the text's server
// part without "/PLX".
std::string treeServerOf(const std::string& text, const std::string& host);

// Whether an item gets a placeholder child. A local item asks the
// workstation for subdirectories; `newPartsTexts` are the texts of the
// new-parts items that have children.
bool isExpandable(FilterType kind, const std::string& text, const std::vector<std::string>& newPartsTexts);

struct TreeChild {
  std::string text;
  std::string levelText;  // change-management groups: their nesting level
};
struct TreeChildListing {
  std::vector<TreeChild> children;
  int rc = 0;             // the open's answer (0 also for an empty list)
  bool stopped = false;   // the user pressed Stop
  bool unknownServer = false;
  std::string errorText;  // the host's text for a failed open
  std::string requestText;
};

// Lists the children of an item from the host (or the workstation);
// reads until the list ends or `stop` is set.
TreeChildListing listTreeChildren(const std::string& text, FilterType kind, const std::string& server,
                                  bool useCache, const std::atomic<bool>* stop,
                                  const std::function<void()>& opened = {});

// The host's text for the answer of a list request with "%1" filled with
// the part of the pattern the code names (the server, library, file,
// record format or change-management level); other codes keep the text.
std::string listErrorText(int rc, const std::string& pattern, const std::string& server);
// The same for the text `text` of that code.
std::string withListErrorInsert(int rc, std::string text, const std::string& pattern, const std::string& server);

// Whether a listed entry stays after its object check answered `rc` and
// `answer`: the check ran and reports the object (with the second property
// when `needsSecond`); with the cache in use, a server not reached keeps it.
bool objectCheckKeeps(int rc, const CHKOUT& answer, bool needsSecond, bool useCache);

// Whether a file of that attribute can hold fields of a field filter.
bool isFieldFileAttribute(const std::string& attribute);
