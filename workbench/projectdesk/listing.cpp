// Details listings from the host request layer.
#include "workbench/projectdesk/listing.h"

#include <cstdio>
#include <cstring>

#include "comm/hostquery/hostquery.h"

namespace {

std::string namePartOf(const std::string& key) {
  const size_t close = key.find('>');
  return close == std::string::npos ? key : key.substr(close + 1);
}

std::string strip(const std::string& text) { return IString::strip(IString(text)); }

// "LIB/FILE(MEMBER) MBRTYPE(T)" -> "LIB(LIB) FILE(FILE) MBR(MEMBER) MBRTYPE(T)".
std::string memberListText(const std::string& path) {
  const size_t slash = path.find('/');
  const size_t open = path.find('(', slash == std::string::npos ? 0 : slash);
  const size_t close = open == std::string::npos ? std::string::npos : path.find(')', open);
  if (slash == std::string::npos) return path;
  const std::string lib = path.substr(0, slash);
  const std::string file = path.substr(slash + 1, (open == std::string::npos ? path.size() : open) - slash - 1);
  const std::string member = open == std::string::npos ? "*ALL" : path.substr(open + 1, close - open - 1);
  std::string rest = close == std::string::npos ? std::string() : path.substr(close + 1);
  std::string text = "LIB(" + lib + ") FILE(" + strip(file) + ") MBR(" + member + ")";
  rest = strip(rest);
  if (!rest.empty()) text += " " + rest;
  return text;
}

std::string dateText(const unsigned char* d) {
  const unsigned year = d[0] | d[1] << 8;
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%02u %02u:%02u:%02u", d[2] % 100u, d[3] % 100u, year % 100u,
                d[4] % 100u, d[5] % 100u, d[6] % 100u);
  return text;
}

// The zero-ended texts of a record from `at` on.
std::vector<std::string> textsOf(const char* record, size_t length, size_t at) {
  std::vector<std::string> texts;
  while (at < length) {
    const size_t end = strnlen(record + at, length - at);
    texts.emplace_back(record + at, end);
    at += end + 1;
  }
  return texts;
}

}  // namespace

size_t readListRecord(void* handle, std::vector<char>& record, const std::atomic<bool>* stop, bool& stopped) {
  if (stop && stop->load()) {
    stopped = true;
    return 0;
  }
  record.assign(kListRecordSize + 1, '\0');
  uint16_t length = 0;
  if (NylRead(handle, record.data(), kListRecordSize, &length) != 0) return 0;
  return std::min<size_t>(length ? length : kListRecordSize, kListRecordSize);
}

IString listRequestText(FilterType kind, const IString& namePart) {
  std::string path = namePart;
  if (kind == kFilterMbr) return IString(memberListText(path));
  if (kind == kFilterLoc && !path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  return IString(path);
}

ListingResult listFilter(detailsListObject& listing, std::vector<std::unique_ptr<projDetailsObject>>& rows,
                         bool withDate, bool useCache, const std::atomic<bool>* stop) {
  ListingResult result;
  const FilterType kind = listing.kind;
  const std::string key = listing.key;
  const std::string host = kind == kFilterLoc ? std::string("LOCAL") : std::string(listing.hostText);
  if (kind != kFilterLoc && NylHostBusy(host.c_str()) == QRERC_BUSY) {
    result.rc = QRERC_BUSY;
    return result;
  }
  const std::string namePart = namePartOf(key);
  uint32_t flags = kListFlags;
  std::string container;
  switch (kind) {
    case kFilterLoc: {
      const size_t sep = namePart.find_last_of("/\\");
      container = sep == std::string::npos ? namePart.substr(0, 2) : namePart.substr(0, sep);
      break;
    }
    case kFilterLib: flags = kListFlagsObjects; container = key; break;
    case kFilterObj: flags = kListFlagsObjects; container = key.substr(0, key.rfind('/')); break;
    case kFilterMbr: container = key.substr(0, key.find('(')); break;
    default: break;
  }
  const bool dated = withDate && (kind == kFilterLoc || kind == kFilterLib || kind == kFilterObj || kind == kFilterMbr);
  if (dated) flags |= kListWithDate;
  flags |= kListAlways;
  if (kind != kFilterLoc && useCache) flags |= kListFromCache;

  std::string text = listRequestText(kind, IString(namePart));
  std::vector<char> request(text.begin(), text.end());
  request.push_back('\0');
  void* handle = nullptr;
  result.rc = NylOpenList(host.c_str(), request.data(), flags, &handle);
  if (result.rc == kListEmpty || result.rc == kListNotFound || (kind == kFilterLoc && result.rc == QRERC_FILE_NF)) {
    if (handle) NylClose(handle);
    result.rc = 0;
    return result;
  }
  if (result.rc != 0) {
    char message[251] = {};
    QreRcText(int16_t(result.rc), message, sizeof message);
    std::string error = message;
    const size_t mark = error.find("%1");
    if (mark != std::string::npos) error.replace(mark, 2, namePart);
    result.errorText = IString(error);
    if (handle) NylClose(handle);
    return result;
  }
  std::vector<char> record;
  for (;;) {
    const size_t size = readListRecord(handle, record, stop, result.stopped);
    if (size == 0) break;
    const std::string name = strip(std::string(record.data(), strnlen(record.data(), size)));
    if (kind == kFilterLoc && (name.empty() || name[0] == '.')) continue;
    if (kind != kFilterLoc && kind != kFilterLib && kind != kFilterObj && kind != kFilterMbr) continue;
    size_t at = strnlen(record.data(), size) + 1;
    std::string changed;
    if (dated && at + 8 <= size) {
      changed = dateText(reinterpret_cast<const unsigned char*>(record.data()) + at);
      at += 8;
    }
    const std::vector<std::string> texts = textsOf(record.data(), size, at);
    auto text = [&](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    std::unique_ptr<projDetailsObject> row;
    switch (kind) {
      case kFilterLib:
        row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(name), "*LIB",
                                                  IString(text(0)), IString(text(2)), IString(changed));
        break;
      case kFilterObj:
        row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(name), IString(text(0)),
                                                  IString(text(2)), IString(text(1)), IString(changed));
        break;
      default:  // workstation files and members: type and text
        row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(name), IString(text(0)),
                                                  IString(text(1)), "", IString(changed));
        break;
    }
    rows.push_back(std::move(row));
    ++result.count;
  }
  NylClose(handle);
  return result;
}
