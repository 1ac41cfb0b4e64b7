// The tree's host containers.
#include "workbench/projectdesk/hosttree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "workbench/projectdesk/listing.h"

namespace {

constexpr uint32_t kCacheRefresh = 0x80;
constexpr uint32_t kFromCache = 0x10;

constexpr size_t npos = std::string::npos;

// The position of `what` at or after `from` outside double quotes, npos
// when there is none.
size_t findOutsideQuotes(const std::string& text, const std::string& what, size_t from = 0) {
  const unsigned long at = hostIndexOf(IString(text), IString(what), static_cast<unsigned long>(from + 1));
  return at == 0 ? npos : size_t(at - 1);
}

bool generic(const std::string& part) { return part.find('*') != npos; }

std::string stripped(const std::string& text) { return IString::strip(IString(text)); }

std::string upperText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// A local item's path as this machine's: "\" between folders becomes "/".
std::string localPath(std::string path) {
  if (!path.empty() && path[0] == '/') std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Whether `object` exists on the host, as the check's answer says.
bool objectExists(const std::string& server, const std::string& object, bool needsSecond, bool useCache) {
  CHKIN in{1, 1, 2, 0};
  CHKOUT out{};
  const int16_t rc = NylCheckObject(server.c_str(), object.c_str(), &in, &out, 0);
  return objectCheckKeeps(rc, out, needsSecond, useCache);
}

}  // namespace

bool objectCheckKeeps(int rc, const CHKOUT& answer, bool needsSecond, bool useCache) {
  if (useCache && (rc == QRERC_UNKNOWN_SERVER || rc == QRERC_INACT)) return true;
  if (rc != 0) return false;
  // The answer's two indicators: the object exists (the first name is set),
  // and for member and field lookups the second property (the fourth name).
  return answer.names[0][0] != 0 && (!needsSecond || answer.names[3][0] != 0);
}

std::string listErrorText(int rc, const std::string& pattern, const std::string& server) {
  char message[251] = {};
  QreRcText(int16_t(rc), message, sizeof message);
  return withListErrorInsert(rc, message, pattern, server);
}

std::string withListErrorInsert(int rc, std::string text, const std::string& pattern, const std::string& server) {
  const size_t slash = pattern.find('/');
  std::string insert;
  switch (rc) {
    case 287: insert = server; break;
    case 288:
    case 643:
    case 644: insert = pattern.substr(0, slash); break;
    case 291:
    case 292: {
      if (slash == npos) break;
      size_t end = pattern.find("RCDNAME(", slash);
      if (end == npos) end = pattern.find('(', slash);
      insert = stripped(pattern.substr(slash + 1, end == npos ? npos : end - slash - 1));
      break;
    }
    case 473: {
      const size_t open = pattern.find("RCDNAME(");
      if (open != npos) insert = pattern.substr(open + 8, pattern.find(')', open) - open - 8);
      break;
    }
    case 647:
    case 648: {
      size_t from = slash;
      if (rc == 648 && from != npos) from = pattern.find('/', from + 1);
      if (from == npos) break;
      const size_t to = pattern.find('/', from + 1);
      insert = pattern.substr(from + 1, to == npos ? npos : to - from - 1);
      break;
    }
    default: return text;
  }
  if (const size_t mark = text.find("%1"); mark != npos) text.replace(mark, 2, insert);
  return text;
}


std::string treePathOf(const std::string& text) {
  const size_t close = text.find('>');
  return close == npos ? text : text.substr(close + 1);
}

std::string treeServerOf(const std::string& text, const std::string& host) {
  if (!host.empty()) return host;
  if (text.empty() || text[0] != '<') return std::string();
  const size_t close = text.find('>');
  if (close == npos) return std::string();
  std::string server = text.substr(1, close - 1);
  if (server.find("/PLX") != npos) server = server.substr(0, server.find('/'));
  return server;
}

TreeListRequest parseListRequest(const std::string& path, FilterType kind) {
  TreeListRequest r;
  const size_t slash = findOutsideQuotes(path, "/");
  const std::string first = path.substr(0, slash);
  const std::string fromSlash = slash == npos ? std::string() : path.substr(slash);
  const bool curlib = upperText(first) == "*CURLIB";
  switch (kind) {
    case kFilterObj:
      r.pattern = first;
      r.suffix = fromSlash;
      if (generic(first) && !curlib && path.find("OBJTYPE") != npos && slash != npos)
        r.checkName = firstWord(path.substr(slash + 1));
      break;
    case kFilterMbr:
      if (generic(first) || curlib || slash == npos) {
        r.pattern = curlib ? "*CURLIB" : first;
        r.suffix = fromSlash;
        if (!curlib && slash != npos) {
          const size_t open = findOutsideQuotes(path, "(", slash);
          r.checkName = stripped(path.substr(slash + 1, open == npos ? npos : open - slash - 1));
        }
      } else {
        const size_t open = findOutsideQuotes(path, "(", slash);
        r.pattern = path.substr(0, open);
        r.suffix = open == npos ? std::string() : path.substr(open);
        r.level = 3;
      }
      break;
    case kFilterFld: {
      if (generic(first) || curlib || slash == npos) {
        r.pattern = curlib ? "*CURLIB" : first;
        r.suffix = fromSlash;
        if (!curlib && slash != npos) r.checkName = firstWord(path.substr(slash + 1));
        break;
      }
      const size_t blank = path.find(' ', slash);
      if (generic(path.substr(slash + 1, blank == npos ? npos : blank - slash - 1))) {
        r.pattern = path.substr(0, blank);
        r.suffix = blank == npos ? std::string() : path.substr(blank);
        r.level = 3;
        break;
      }
      const size_t field = path.find(" FLDNAME(");
      const size_t close = field == npos ? npos : path.find(')', field);
      const size_t end = close == npos ? path.size() : close + 1;
      r.pattern = field == npos ? path : path.substr(0, field) + path.substr(end);
      r.suffix = field == npos ? std::string() : path.substr(field, end - field);
      r.level = 5;
      break;
    }
    case kFilterGrp:
      r.pattern = first;
      r.suffix = fromSlash;
      r.level = 7;
      break;
    case kFilterPrt: {
      if (generic(first) || slash == npos) {
        r.pattern = first;
        r.suffix = fromSlash;
        r.level = 7;
        break;
      }
      const size_t second = findOutsideQuotes(path, "/", slash + 1);
      r.pattern = path.substr(0, second);
      r.suffix = second == npos ? std::string() : path.substr(second);
      r.level = 8;
      break;
    }
    default:
      r.suffix = path;
      break;
  }
  if (generic(r.checkName)) r.checkName.clear();
  return r;
}

TreeListCall listCallOf(const std::string& path, FilterType kind, bool useCache) {
  TreeListCall call;
  if (kind == kFilterLoc) {
    const size_t last = path.rfind('\\');
    call.prefix = last == npos ? std::string() : path.substr(0, last + 1);
    call.listText = localPath(call.prefix + "*");
    call.suffix = last == npos ? path : path.substr(last);
    return call;
  }
  const TreeListRequest r = parseListRequest(path, kind);
  call.listText = r.pattern;
  call.suffix = r.suffix;
  auto throughSlash = [](const std::string& text) {
    const size_t slash = text.find('/');
    return slash == npos ? std::string() : text.substr(0, slash + 1);
  };
  switch (r.level) {
    case 3:
      call.listText = r.pattern + " OBJTYPE(*FILE)";
      call.prefix = throughSlash(r.pattern);
      if (kind == kFilterFld) {
        call.listType = kTreeFieldFileFlags;
        call.attributeFilter = true;
      }
      break;
    case 5: {
      const size_t record = r.pattern.find("RCDNAME(");
      call.prefix = record == npos ? std::string() : r.pattern.substr(0, record + 8);
      call.listType = kTreeRecordListType;
      call.suffix = ")" + r.suffix;
      break;
    }
    case 7:
      call.plx = true;
      call.listType = kTreeGroupListType;
      call.infoFlags = kTreeGroupInfo;
      break;
    case 8:
      call.plx = true;
      call.prefix = throughSlash(r.pattern);
      call.listType = kTreePartListType;
      call.infoFlags = kTreePartInfo;
      break;
    default: break;
  }
  if (useCache) call.listType |= kTreeCacheBits;
  return call;
}

bool isExpandable(FilterType kind, const std::string& text, const std::vector<std::string>& newPartsTexts) {
  const std::string path = treePathOf(text);
  auto genericUpTo = [&path](size_t end) { return generic(path.substr(0, end == npos ? npos : end)); };
  switch (kind) {
    case kFilterLoc: {
      const size_t last = path.rfind('\\');
      if (last == npos) return false;
      std::string pattern = localPath(path.substr(0, last + 1) + "*");
      std::vector<char> buffer(pattern.begin(), pattern.end());
      buffer.push_back('\0');
      void* handle = nullptr;
      const int16_t rc = NylOpenList("LOCAL", buffer.data(), kTreeLocalCheckType, &handle);
      if (handle) NylClose(handle);
      return rc == 0;
    }
    case kFilterNew:
      return std::find(newPartsTexts.begin(), newPartsTexts.end(), text) != newPartsTexts.end();
    case kFilterObj:
    case kFilterGrp: {
      const size_t slash = findOutsideQuotes(path, "/");
      return genericUpTo(slash == npos ? npos : slash + 1);
    }
    case kFilterMbr: {
      const size_t open = findOutsideQuotes(path, "(");
      return genericUpTo(open == npos ? npos : open + 1);
    }
    case kFilterFld: {
      const size_t field = path.find("FLDNAME(");
      return genericUpTo(field);
    }
    case kFilterPrt: {
      const size_t slash = findOutsideQuotes(path, "/");
      const size_t second = slash == npos ? npos : findOutsideQuotes(path, "/", slash + 1);
      return genericUpTo(second == npos ? npos : second + 1);
    }
    default:
      return false;
  }
}

bool isFieldFileAttribute(const std::string& attribute) {
  const std::string a = upperText(stripped(attribute));
  if (a.find("-DTA") != npos) return true;
  for (const char* start : {"DSPF", "PRTF", "ICFF", "LF", "DDMF"})
    if (a.rfind(start, 0) == 0) return true;
  return false;
}

TreeChildListing listTreeChildren(const std::string& text, FilterType kind, const std::string& server,
                                  bool useCache, const std::atomic<bool>* stop, const std::function<void()>& opened) {
  TreeChildListing result;
  const std::string path = treePathOf(text);
  const bool local = kind == kFilterLoc;
  const std::string host = local ? std::string("LOCAL") : server;
  const TreeListCall call = listCallOf(path, kind, useCache && !local);
  const TreeListRequest request = local ? TreeListRequest{} : parseListRequest(path, kind);
  result.requestText = "<" + host + ">" + call.listText;
  if (!local && NylHostBusy(host.c_str()) == QRERC_BUSY) {
    result.rc = QRERC_BUSY;
    return result;
  }
  std::vector<char> listText(call.listText.begin(), call.listText.end());
  listText.push_back('\0');
  void* handle = nullptr;
  auto open = [&](uint32_t type) -> int16_t {
    if (handle) NylClose(handle);
    handle = nullptr;
    if (call.plx) {
      QRELIBIN in{type, call.infoFlags, 0, "PLX", call.listText.c_str()};
      return NylOpenList2(host.c_str(), &in, &handle);
    }
    if (!(type & kFromCache)) return NylOpenList(host.c_str(), listText.data(), type, &handle);
    // From the cache: a server that is not active cannot refresh it.
    std::vector<char> servers(4096, '\0');
    if (NylAlias(host.c_str(), 0, servers.data()) <= 0) type &= ~kCacheRefresh;
    return NylOpen(host.c_str(), kQreOpenList, type, listText.data(), &handle);
  };
  int16_t rc = open(call.listType);
  if (call.plx && (call.listType & kFromCache) && (rc == QRERC_UNKNOWN_SERVER || rc == QRERC_INACT))
    rc = open(call.listType & ~kCacheRefresh);
  if (opened) opened();
  const std::string serverPart = text.size() > 1 && text[0] == '<' ? text.substr(1, text.find('>') - 1) : std::string();
  const bool withServer = !text.empty() && text[0] == '<';
  if (rc == QRERC_UNKNOWN_SERVER || rc == QRERC_INACT) {
    result.unknownServer = true;
    result.rc = rc;
  } else if (rc == kListEmpty || rc == kListNotFound || (local && rc == QRERC_FILE_NF)) {
    result.rc = 0;
  } else if (rc != 0) {
    result.rc = rc;
    result.errorText = listErrorText(rc, call.listText, host);
  } else {
    // Every entry first when each must be looked for on the host.
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<char> record;
    for (;;) {
      const size_t size = readListRecord(handle, record, stop, result.stopped);
      if (size == 0) break;
      const size_t nameEnd = strnlen(record.data(), size);
      const std::string name = stripped(std::string(record.data(), nameEnd));
      std::string second;
      if (nameEnd + 1 < size) second = stripped(std::string(record.data() + nameEnd + 1, strnlen(record.data() + nameEnd + 1, size - nameEnd - 1)));
      if (name.empty() || name == "." || name == "..") continue;
      if (call.attributeFilter && !isFieldFileAttribute(second)) continue;
      entries.emplace_back(name, second);
    }
    // The host serves one request of a server at a time: the list ends
    // before its entries are looked for.
    NylClose(handle);
    handle = nullptr;
    for (const auto& [name, second] : entries) {
      if (stop && stop->load()) {
        result.stopped = true;
        break;
      }
      if (!request.checkName.empty()) {
        std::string object = name + "/" + request.checkName;
        if (kind == kFilterMbr || kind == kFilterFld) object += " OBJTYPE(*FILE)";
        else if (path.find("OBJTYPE(") != npos || path.find("OBJATTR(") != npos) {
          const size_t blank = path.find(' ');
          if (blank != npos) object += path.substr(blank);
        }
        const bool fileLookup = kind == kFilterMbr || kind == kFilterFld;
        if (object.find("OBJTYPE(*)") == npos && !objectExists(host, object, fileLookup, useCache)) continue;
      }
      TreeChild child;
      child.text = (withServer ? "<" + serverPart + ">" : std::string()) + call.prefix + name + call.suffix;
      if (request.level == 8) child.levelText = second;
      result.children.push_back(std::move(child));
    }
    // Local children stay in ascending order whatever case their names have.
    if (local)
      std::stable_sort(result.children.begin(), result.children.end(),
                       [](const TreeChild& a, const TreeChild& b) { return upperText(a.text) < upperText(b.text); });
  }
  if (handle) NylClose(handle);
  return result;
}
