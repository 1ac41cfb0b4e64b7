// Item kinds, options and the rows of the details view.
#include "workbench/projectdesk/projectmodel.h"

#include <cstdlib>
#include <utility>

#include "workbench/projectdesk/detailscolumns.h"

namespace {
const char* const kKindNames[kFilterKinds] = {"UNK", "LOC", "LIB", "OBJ", "MBR", "REC",
                                              "FLD", "PRJ", "GRP", "PRT", "PRL", "NEW"};

IString trailingStripped(const IString& text) { return IString::stripTrailing(text); }
}  // namespace

const char* filterKindName(FilterType kind) { return kind < kFilterKinds ? kKindNames[kind] : ""; }

bool filterKindOf(const std::string& name, FilterType& kind) {
  for (FilterType k = kFilterLoc; k < kFilterKinds; ++k) {
    if (name == kKindNames[k]) {
      kind = k;
      return true;
    }
  }
  return false;
}

unsigned long kindIconId(FilterType kind) {
  static const unsigned long icons[kFilterKinds] = {10, 16, 11, 12, 13, 0, 14, 15, 16, 17, 18, 0};
  return kind < kFilterKinds ? icons[kind] : 0;
}

unsigned long newItemIconId(const IString& text, const std::function<IString(unsigned long)>& textOf) {
  // Tried in this order; the first text that matches chooses.
  static const std::pair<unsigned long, unsigned long> byText[] = {
      {1554, 11}, {1555, 12}, {1557, 14}, {1556, 13}, {1553, 16}, {1558, 15},
      {1559, 16}, {1560, 17}, {1550, 25}, {1551, 26}, {1552, 27}};
  for (const auto& [textId, icon] : byText)
    if (textOf(textId) == text) return icon;
  return 21;
}

IString levelIndented(const IString& text, const std::string& level) {
  const std::string& s = text;
  const size_t close = s.find('>');
  const size_t slash = s.find('/', close == std::string::npos ? 0 : close + 1);
  const long depth = std::strtol(level.c_str(), nullptr, 10);
  if (slash == std::string::npos || depth <= 1) return text;
  return IString(s.substr(0, slash + 1) + std::string(size_t(2 * (depth - 1)), '-') + s.substr(slash + 1));
}

void resetProjectOptions(ProjectOptions& options) {
  // Every default but the collected-names file, which stays.
  IString further = options.further;
  options = ProjectOptions{};
  options.further = std::move(further);
}

const char* buildScopeWord(unsigned scope) {
  static const char* const words[] = {"*NORMAL", "*LIMITED", "*EXTENDED", "*DIRCHAIN"};
  return scope < 4 ? words[scope] : "";
}

projDetailsObject::projDetailsObject(detailsListObject* list, const IString& name,
                                     const IString& iconText, const IString& type,
                                     const IString& description, const IString& attribute,
                                     const IString& changed)
    : list(list), type(trailingStripped(type)), attribute(trailingStripped(attribute)),
      description(trailingStripped(description)), changed(changed), iconText_(iconText) {
  if (list) hostName = list->hostText;
  const std::string& n = name;
  const size_t close = n.find('>');
  this->name = trailingStripped(close == std::string::npos ? n : n.substr(close + 1));
  columns[0] = sortFormOfChanged(changed);
  iconId = list ? kindIconId(list->kind) : 0;
  if (kind() == kFilterGrp) groupText = iconText;
}

projDetailsObject::~projDetailsObject() = default;

IString projDetailsObject::displayName() const {
  return kind() == kFilterGrp ? groupText : iconText_;
}

void projDetailsObject::setDisplayName(const IString& text) {
  if (kind() == kFilterGrp) {
    groupText = text;
    iconText_ = IString(std::string(size_t(2 * std::max(groupLevel - 1, 0)), '-')) + text;
  } else {
    iconText_ = text;
  }
}

IString projDetailsObject::qualifiedName() const {
  const IString shown = displayName();
  switch (kind()) {
    case kFilterLoc: {
      // A directory given as an absolute path of this machine joins with
      // "/", a drive-letter path with "\".
      const std::string& dir = name;
      return name + (!dir.empty() && dir[0] == '/' ? "/" : "\\") + IString::strip(shown);
    }
    case kFilterObj:
    case kFilterFld:
    case kFilterGrp: return name + "/" + shown;
    case kFilterMbr: return name + "(" + shown + ")";
    case kFilterPrj: return IString::strip(shown);
    case kFilterPrt:
    case kFilterPrl: return objectName() + "/" + shown;
    default: return shown;
  }
}

IString projDetailsObject::uniqueKey() const { return "<" + hostName + ">" + qualifiedName(); }

IString projDetailsObject::hostNameOf() const {
  switch (kind()) {
    case kFilterPrj: case kFilterGrp: case kFilterPrt: case kFilterPrl: return hostName + "/PLX";
    default: return hostName;
  }
}

IString projDetailsObject::partList() const {
  if ((kind() != kFilterPrt && kind() != kFilterPrl) || !list) return IString();
  const std::string& key = list->key;
  const size_t open = key.find("PARTL(");
  if (open == std::string::npos) return "*NONE";
  const size_t close = key.find(')', open + 6);
  if (close == std::string::npos) return "*NONE";
  return IString(key.substr(open + 6, close - open - 6));
}

IString projDetailsObject::objectName() const {
  if (kind() != kFilterPrt && kind() != kFilterPrl) return name;
  const std::string& n = name;
  const size_t slash = n.rfind('/');
  if (slash != std::string::npos && n.find('*', slash) != std::string::npos)
    return IString(n.substr(0, slash + 1)) + type;
  return name;
}
