// Details listings from the host request layer.
#include "workbench/projectdesk/listing.h"
#include "workbench/projectdesk/hosttree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"

namespace {

// Drops the server part: "<SRV>LIB/FILE" gives "LIB/FILE". A key without '>' is returned whole.
std::string namePartOf(const std::string& key) {
  const size_t close = key.find('>');
  return close == std::string::npos ? key : key.substr(close + 1);
}

std::string strip(const std::string& text) { return IString::strip(IString(text)); }

// "LIB/FILE(MEMBER) MBRTYPE(T)" -> "LIB(LIB) FILE(FILE) MBR(MEMBER) MBRTYPE(T)".
std::string memberListText(const std::string& path) {
  const size_t slash = path.find('/');
  // The parenthesis is looked for behind the slash, so the file name always lies between the two
  // positions.
  const size_t open = path.find('(', slash == std::string::npos ? 0 : slash);
  const size_t close = open == std::string::npos ? std::string::npos : path.find(')', open);
  if (slash == std::string::npos) return path;
  const std::string lib = path.substr(0, slash);
  const std::string file = path.substr(slash + 1, (open == std::string::npos ? path.size() : open) - slash - 1);
  // No parenthesis asks for every member: "LIB/SRC" becomes "LIB(LIB) FILE(SRC) MBR(*ALL)". An
  // unclosed one takes the rest of the text as the member.
  const std::string member = open == std::string::npos ? "*ALL" : path.substr(open + 1, close - open - 1);
  std::string rest = close == std::string::npos ? std::string() : path.substr(close + 1);
  std::string text = "LIB(" + lib + ") FILE(" + strip(file) + ") MBR(" + member + ")";
  rest = strip(rest);
  if (!rest.empty()) text += " " + rest;
  return text;
}

// The date and time of an entry (year in 16 bits, then month, day, hour,
// minute and second) as the user's national settings write them.
std::string dateText(const unsigned char* d) {
  uint16_t year = 0;
  // Copied bytewise because the date can stand at an odd address in the record. Seven bytes are
  // read from `d`, so the caller must have checked that they are there.
  std::memcpy(&year, d, 2);
  try {
    return getNLSDateTime(IDate(int(year), int(d[2]), int(d[3])), ITime(d[4], d[5], d[6])).str();
  } catch (...) {
    // A date that cannot be built or formatted leaves the column empty instead of ending the
    // listing.
    return std::string();
  }
}

// Field records: where each item stands.
namespace fld {
// Byte positions within one record. The furthest item read is the kind letter at 105, hence kLeast
// of 106: a record that long covers every position and room named here.
constexpr size_t kName = 0, kBasedOn = 11, kNameRoom = 11, kTypeLetter = 22, kText = 23, kTextRoom = 51,
                 kLength = 74, kDecimals = 76, kCode = 78, kSubstringStart = 88, kSubstringLength = 90,
                 kNumber = 92, kFlags = 99, kKindLetter = 105, kLeast = 106;
// Bits of the byte at kFlags. Concatenation is tested first, then rename, then substring; the
// number counts only when none of those applies.
constexpr unsigned char kRename = 0x40, kSubstring = 0x20, kConcat = 0x80, kNumbered = 0x02;
constexpr int kBinary = 0, kFloat = 1, kZoned = 2, kPacked = 3, kAlpha = 4, kPureDbcs = 5, kDbcs = 6,
              kDouble = 7, kHex = 8, kUnknown = 9, kLastCode = 13;
// The codes whose length shows its decimal positions.
bool numeric(int code) { return code <= kPacked || code == kDouble; }
}  // namespace fld

std::string fixedText(const char* record, size_t at, size_t room) {
  // A field that fills its room has no zero byte, so strnlen stops at the room's end instead of
  // running into the next item.
  return IString::stripTrailing(IString(std::string(record + at, strnlen(record + at, room)))).str();
}

int word(const char* record, size_t at) {
  uint16_t value = 0;
  // The value is unsigned, 0 to 65535, so callers need to check codes only against the upper
  // bound.
  std::memcpy(&value, record + at, 2);
  return value;
}

// The zero-ended texts of a record from `at` on.
std::vector<std::string> textsOf(const char* record, size_t length, size_t at) {
  std::vector<std::string> texts;
  while (at < length) {
    // The last text may lack its zero byte; the search ends with the record. Two zero bytes in a
    // row give an empty text, which keeps later texts at their index: "A", zero, zero, "B" gives
    // "A", "" and "B".
    const size_t end = strnlen(record + at, length - at);
    texts.emplace_back(record + at, end);
    at += end + 1;
  }
  return texts;
}

}  // namespace

IString dataTypeName(int code) {
  struct Name {
    int code;
    unsigned long text;
    const char* fallback;
  };
  static const Name kNames[] = {{0, 300, "Binary"},         {1, 301, "Float single"},   {2, 302, "Zoned decimal"},
                                {3, 303, "Packed decimal"}, {4, 304, "Alphabetic"},     {5, 310, "Pure DBCS"},
                                {6, 306, "DBCS"},           {7, 311, "Float double"},   {8, 305, "Hex"},
                                {9, 322, "Uknown type"},    {11, 312, "Date"},          {12, 313, "Time"},
                                {13, 314, "Timestamp"}};
  // Loaded once; when one text cannot be read, every name is the built-in one.
  static const std::vector<std::string> names = [] {
    // Indexed by code, with room for 0 to 13. Code 10 has no entry in kNames, so its name stays
    // empty.
    std::vector<std::string> out(fld::kLastCode + 1);
    try {
      DynamicLinkLibrary messages("ZOLUTLRC", 0, nullptr, IString(), 0, "ZOLERROR.LOG");
      for (const Name& n : kNames) {
        out[size_t(n.code)] = messages.loadString(n.text).str();
        // An empty text counts as a failed load. The throw lands in the handler below, which
        // overwrites all names, so loaded and built-in ones never mix.
        if (out[size_t(n.code)].empty()) throw std::runtime_error("no text");
      }
    } catch (...) {
      for (const Name& n : kNames) out[size_t(n.code)] = n.fallback;
    }
    return out;
  }();
  return code >= 0 && code <= fld::kLastCode ? IString(names[size_t(code)]) : IString();
}

void FieldRows::addRow(const std::string& name, int code, char dbcsKind, const std::string& keyword,
                       const std::string& length, std::vector<std::unique_ptr<projDetailsObject>>& rows) {
  std::string type = dataTypeName(code).str();
  // Only the DBCS type shows its kind letter: a letter 'J' gives the type name followed by "(J)".
  if (code == fld::kDbcs) type += std::string("(") + dbcsKind + ")";
  // The record format is part of the row's location.
  auto row = std::make_unique<projDetailsObject>(&listing_, container_, IString(name), IString(type), "", "", "");
  row->columns[2] = IString(length);
  row->columns[3] = IString(keyword);
  rows.push_back(std::move(row));
}

// Turns one record into a row, except for concatenated fields: these come as consecutive records
// of the same name and are gathered in the concat members. Their row is made when a different
// record arrives or finish() is called, so the caller must call finish() after the last record.
void FieldRows::add(const char* record, size_t size, std::vector<std::unique_ptr<projDetailsObject>>& rows) {
  if (size < fld::kLeast) return;
  const std::string name = fixedText(record, fld::kName, fld::kNameRoom);
  const std::string basedOn = fixedText(record, fld::kBasedOn, fld::kNameRoom);
  const unsigned char flags = static_cast<unsigned char>(record[fld::kFlags]);
  const char kindLetter = record[fld::kKindLetter];
  int code = word(record, fld::kCode);
  if (code > fld::kLastCode) code = fld::kUnknown;
  // The order of these corrections matters. The unknown code is settled first, a float with type
  // letter 'D' becomes a double, and kind letter 'H' comes last so that hex wins over whatever the
  // code said.
  if (code == fld::kFloat && record[fld::kTypeLetter] == 'D') code = fld::kDouble;
  if (kindLetter == 'H') code = fld::kHex;
  const int length = word(record, fld::kLength);
  // Another part of the open field: lengths add up and the names are strung together. Parts X of
  // length 5 and Y of length 3 end as "CONCAT(X Y)" with length 8.
  if (open_ && (flags & fld::kConcat) && name == concatName_) {
    concatLength_ += length;
    concatKeyword_ += " " + basedOn;
    // The latest part decides the type. Zoned, pure DBCS, DBCS and hex stay as they are, anything
    // else becomes alphabetic. A field with a single part never gets here and keeps its own code.
    if (code != fld::kZoned && code != fld::kPureDbcs && code != fld::kDbcs && code != fld::kHex) code = fld::kAlpha;
    concatCode_ = code;
    return;
  }
  // The record belongs to another field, so an open concatenation gets its row first; this keeps
  // the rows in the order of the records.
  finish(rows);
  if (flags & fld::kConcat) {
    open_ = true;
    concatName_ = name;
    // The parenthesis stays open for further parts; finish() closes it.
    concatKeyword_ = "CONCAT(" + basedOn;
    concatLength_ = length;
    concatCode_ = code;
    return;
  }
  std::string lengthText = std::to_string(length);
  if (fld::numeric(code)) {
    const int decimals = word(record, fld::kDecimals);
    // Decimals are written with two digits: length 7 with 2 decimals gives "7.02", with 10
    // decimals "7.10".
    lengthText += (decimals <= 9 ? ".0" : ".") + std::to_string(decimals);
  }
  std::string keyword;
  if (flags & fld::kRename) {
    keyword = "RENAME(" + basedOn + ")";
  } else if (flags & fld::kSubstring) {
    // Start position, then length: "SST(X 3 4)" is 4 long from position 3 of X.
    keyword = "SST(" + basedOn + " " + std::to_string(word(record, fld::kSubstringStart)) + " " +
              std::to_string(word(record, fld::kSubstringLength)) + ")";
  } else {
    keyword = fixedText(record, fld::kText, fld::kTextRoom);
    // Only a field that is neither renamed nor a substring shows its number behind the length, as
    // in "10(5)".
    if (flags & fld::kNumbered) lengthText += "(" + std::to_string(word(record, fld::kNumber)) + ")";
  }
  addRow(name, code, kindLetter, keyword, lengthText, rows);
}

void FieldRows::finish(std::vector<std::unique_ptr<projDetailsObject>>& rows) {
  // Nothing is open after a plain field, and a second call adds no second row, so add() can call
  // this before each new field.
  if (!open_) return;
  open_ = false;
  addRow(concatName_, concatCode_, ' ', concatKeyword_ + ")", std::to_string(concatLength_), rows);
}

IString serverExtraText(const std::string& server) {
  // The workstation has no signed-on user. A server without an active record gives the same empty
  // text.
  if (server.empty() || server == "LOCAL") return IString();
  const ActiveServerRecord* record = SMSDLGactive(server.c_str());
  // The text ends with its zero byte or with its field.
  return record ? IString(linkdialogs::xcbString(*record, xcb::kUserId, xcb::kUserIdSize)) : IString();
}

std::unique_ptr<projDetailsObject> partRow(detailsListObject& listing, const IString& container,
                                           const std::vector<std::string>& record) {
  // Fields are counted from 1. A record that ends early gives empty texts for the missing fields.
  auto field = [&](size_t n) { return n >= 1 && n <= record.size() ? IString::stripTrailing(IString(record[n - 1])) : IString(); };
  const IString name = field(4);
  // The date column's sort form is made from the part's own date.
  auto row = std::make_unique<projDetailsObject>(&listing, container, name, field(3), field(17), field(5),
                                                 field(8) + " " + field(9));
  row->partField2 = field(2);
  row->columns[6] = row->partField2;
  row->columns[5] = field(6);
  // A part held by someone shows whether it is this server's user.
  if (!row->columns[5].isEmpty()) row->iconId = row->columns[5] == listing.extra ? kIconPartOwn : kIconPartOther;
  // The host name falls back to the part's own name: field 13 "LIB", an empty field 16 and part
  // "PGM1" give "LIB/PGM1".
  row->partHostLocation = field(13) + "/" + (field(16).isEmpty() ? name : field(16));
  row->columns[1] = row->partHostLocation;
  row->partHostType = field(14);
  row->columns[7] = row->partHostType;
  row->partHostAttribute = field(15);
  return row;
}

// Reads one record and returns its size. 0 means that reading is over, either at the end of the
// list or because of Stop; only `stopped` tells which.
size_t readListRecord(void* handle, std::vector<char>& record, const std::atomic<bool>* stop, bool& stopped) {
  if (stop && stop->load()) {
    stopped = true;
    return 0;
  }
  // Cleared for each record so that no text of the previous one shows through. The extra byte
  // stays zero and ends a text that fills the whole record.
  record.assign(kListRecordSize + 1, '\0');
  uint16_t length = 0;
  // Any answer but 0 ends the list, so a failure in mid-list looks like its end to the caller.
  if (NylRead(handle, record.data(), kListRecordSize, &length) != 0) return 0;
  // A length of 0 counts as a full record. Returning it as it is would read as the end of the
  // list.
  return std::min<size_t>(length ? length : kListRecordSize, kListRecordSize);
}

IString listRequestText(FilterType kind, const IString& namePart) {
  std::string path = namePart;
  if (kind == kFilterMbr) return IString(memberListText(path));
  // Only paths that begin with '/' are turned to forward slashes; "C:\src\*.c" keeps its
  // backslashes.
  if (kind == kFilterLoc && !path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  return IString(path);
}

ListingResult listFilter(detailsListObject& listing, std::vector<std::unique_ptr<projDetailsObject>>& rows,
                         bool withDate, bool useCache, const std::atomic<bool>* stop, bool refresh,
                         const std::function<void()>& opened) {
  // Rows are appended to `rows`, which may already hold those of other listings, and result.count
  // covers only this one. The steps are: busy check, container and flags by kind, open with a
  // possible second try, then a reading loop that depends on the kind.
  ListingResult result;
  const FilterType kind = listing.kind;
  const std::string key = listing.key;
  const std::string host = kind == kFilterLoc ? std::string("LOCAL") : std::string(listing.hostText);
  // Asked before anything is opened. The answer goes back without an error text, as callers tell a
  // busy server by its code.
  if (kind != kFilterLoc && NylHostBusy(host.c_str()) == QRERC_BUSY) {
    result.rc = QRERC_BUSY;
    return result;
  }
  const std::string namePart = namePartOf(key);
  uint32_t flags = kListFlags;
  std::string container, recordFormat;
  switch (kind) {
    case kFilterLoc: {
      const size_t sep = namePart.find_last_of("/\\");
      // Without a separator the first two characters serve, so "C:x.txt" gives "C:". The host
      // kinds below cut the container from the key instead, which keeps the server part.
      container = sep == std::string::npos ? namePart.substr(0, 2) : namePart.substr(0, sep);
      break;
    }
    case kFilterLib: flags = kListFlagsObjects; container = key; break;
    // Up to the last slash: "<S>LIB/OBJ" gives "<S>LIB".
    case kFilterObj: flags = kListFlagsObjects; container = key.substr(0, key.rfind('/')); break;
    case kFilterMbr: container = key.substr(0, key.find('(')); break;
    case kFilterFld: {
      flags = kListFlagsFields;
      const size_t open = key.find("RCDNAME(");
      const size_t close = open == std::string::npos ? open : key.find(')', open);
      // "RCDNAME(" is 8 characters long. "<S>LIB/F RCDNAME(R1)" gives the format "R1" and the
      // container "<S>LIB/F/R1"; an unclosed parenthesis takes the rest of the key.
      if (open != std::string::npos)
        recordFormat = key.substr(open + 8, close == std::string::npos ? std::string::npos : close - open - 8);
      container = key.substr(0, key.find(' ')) + "/" + recordFormat;
      break;
    }
    default: break;
  }
  // `dated` sets the request flag here and decides below whether 8 date bytes are expected behind
  // the name. Both must come from the same value, or the texts would be split at the wrong place.
  const bool dated = withDate && (kind == kFilterLoc || kind == kFilterLib || kind == kFilterObj || kind == kFilterMbr);
  if (dated) flags |= kListWithDate;
  flags |= kListAlways;
  // A cached list, checked against the host when the listing is shown again.
  const uint32_t cacheBits = kind == kFilterLoc || !useCache ? 0 : refresh ? kListFromCache | kListCheckCache
                                                                           : kListFromCache;
  flags |= cacheBits;

  std::string text = listRequestText(kind, IString(namePart));
  const bool parts = kind == kFilterPrt || kind == kFilterPrl;
  const bool plx = parts || kind == kFilterPrj || kind == kFilterGrp;
  const uint32_t plxCache = cacheBits;
  QRELIBIN block{};
  std::string groupName;
  if (kind == kFilterPrj) {
    container = key;
    // The specification stays null for now; `open` points it at the request buffer just before the
    // call.
    block = QRELIBIN{kProjectListFlags | kListAlways | plxCache, kProjectListFields, 0, "PLX", nullptr};
  } else if (kind == kFilterGrp) {
    const size_t close = key.find('>');
    // The search starts at '>' so that a slash within the server part is passed over: "<S>P/G"
    // gives "<S>P".
    container = key.substr(0, key.find('/', close == std::string::npos ? 0 : close));
    text = text.substr(0, text.find(' '));
    groupName = text.substr(text.find('/') == std::string::npos ? text.size() : text.find('/') + 1);
    block = QRELIBIN{kGroupListFlags | kListAlways | plxCache, kGroupListFields, 0, "PLX", nullptr};
  }
  if (parts) {
    container = key.substr(0, key.rfind('/'));
    uint32_t fields = kPartListFields;
    // The source field must be asked for, while the scan field comes unless "SCAN(*NO)" stands in
    // the text. Both tests have to run before the options are cut off at the first blank.
    if (text.find("SRC(*YES)") != std::string::npos) fields |= kPartListSource;
    if (text.find("SCAN(*NO)") == std::string::npos) fields |= kPartListScan;
    text = text.substr(0, text.find(' '));
    block = QRELIBIN{kPartListFlags | kListAlways | plxCache, fields, 0, "PLX", nullptr};
  }
  // Declared outside `open` because block.specification keeps pointing into it after the lambda
  // returns.
  std::vector<char> request;
  void* handle = nullptr;
  auto open = [&] {
    // The calls get a writable buffer, so it is filled again from `text` for each try.
    request.assign(text.begin(), text.end());
    request.push_back('\0');
    if (plx) {
      block.specification = request.data();
      result.rc = NylOpenList2(host.c_str(), &block, &handle);
    } else {
      result.rc = NylOpenList(host.c_str(), request.data(), flags, &handle);
    }
  };
  open();
  // A server the cache cannot check now: the cached list as it stands.
  if ((cacheBits & kListCheckCache) && (result.rc == QRERC_UNKNOWN_SERVER || result.rc == QRERC_INACT)) {
    // The second open overwrites `handle`, so one left by the first try must be closed before.
    if (handle) NylClose(handle);
    handle = nullptr;
    // Only the check is dropped; kListFromCache stays set. Both places are cleared because `open`
    // uses either `flags` or the block, depending on `plx`.
    flags &= ~kListCheckCache;
    block.flags &= ~kListCheckCache;
    open();
  }
  // Called once, after the last try and before any record is read, whether the open succeeded or
  // not.
  if (opened) opened();
  // An empty list is an answer, not a failure, so rc becomes 0. replaceRow() depends on this: no
  // rows with rc 0 mean that the object is gone, while any other rc keeps the old row.
  if (result.rc == kListEmpty || result.rc == kListNotFound || (kind == kFilterLoc && result.rc == QRERC_FILE_NF)) {
    if (handle) NylClose(handle);
    result.rc = 0;
    return result;
  }
  if (result.rc != 0) {
    result.errorText = IString(listErrorText(result.rc, namePart, host));
    if (handle) NylClose(handle);
    return result;
  }
  std::vector<char> record;
  if (kind == kFilterFld) {
    // Field records are read 4 bytes into the buffer.
    constexpr size_t kFieldOffset = 4;
    // One object for the whole list, since a concatenated field is carried over from record to
    // record.
    FieldRows fields(listing, IString(container));
    const size_t before = rows.size();
    for (;;) {
      if (stop && stop->load()) {
        result.stopped = true;
        break;
      }
      record.assign(kListRecordSize + 1, '\0');
      uint16_t length = 0;
      if (NylRead(handle, record.data() + kFieldOffset, kListRecordSize - kFieldOffset, &length) != 0) break;
      // Unlike in readListRecord, a length of 0 is passed on as it is; add() ignores such a short
      // record and reading goes on.
      fields.add(record.data() + kFieldOffset, std::min<size_t>(length, kListRecordSize - kFieldOffset), rows);
    }
    // A concatenated field at the end of the list has no record behind it to close it. After Stop
    // this still shows the parts read so far.
    fields.finish(rows);
    // Counted from the rows, not the records, as several records can make one row.
    result.count = int(rows.size() - before);
    NylClose(handle);
    return result;
  }
  for (;;) {
    const size_t size = readListRecord(handle, record, stop, result.stopped);
    if (size == 0) break;
    if (kind == kFilterPrj) {
      // The name in 32 characters, a blank, the text.
      const std::string entry(record.data(), strnlen(record.data(), size));
      // The text starts at position 33, behind the blank. Shorter entries have no text, and the
      // size test keeps substr from throwing.
      auto row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(strip(entry.substr(0, 32))),
                                                     "*PRJ", IString(entry.size() > 33 ? entry.substr(33) : ""), "", "");
      rows.push_back(std::move(row));
      ++result.count;
      continue;
    }
    if (kind == kFilterGrp) {
      // Every group, or the one the key names: its text, the group it
      // promotes to, its level, its library and its description.
      const std::vector<std::string> t = textsOf(record.data(), size, 0);
      auto text = [&](size_t i) { return i < t.size() ? strip(t[i]) : std::string(); };
      // A name with '*' anywhere keeps every group the host answers; without one only the exact
      // name passes.
      if (groupName.find('*') == std::string::npos && text(0) != groupName) continue;
      auto row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(text(0)), "*GRP",
                                                     IString(text(4)), "", "");
      // A missing or non-numeric level counts as 0.
      row->groupLevel = std::atoi(text(2).c_str());
      row->columns[4] = IString(text(1));
      row->columns[1] = IString(text(3));
      rows.push_back(std::move(row));
      ++result.count;
      continue;
    }
    if (parts) {
      // One text a field bit from bit 31 down; the bits 25 and 23 carry no
      // field of the part record.
      const std::vector<std::string> texts = textsOf(record.data(), size, 0);
      std::vector<std::string> fields;
      size_t at = 0;
      for (uint32_t bit = 0x80000000; bit >= 0x2000 && at < texts.size(); bit >>= 1) {
        // A field that was not requested has no text in the record, so its bit is passed over
        // without moving `at`.
        if (!(block.infoFlags & bit)) continue;
        // The two bits still use up a text, but handing it on would shift every later field number
        // in partRow(). From bit 31 down to bit 13 there are 19 bits; without these two at most 17
        // fields remain, the highest number partRow() reads.
        if (bit != 0x02000000 && bit != 0x00800000) fields.push_back(texts[at]);
        ++at;
      }
      rows.push_back(partRow(listing, IString(container), fields));
      ++result.count;
      continue;
    }
    const std::string name = strip(std::string(record.data(), strnlen(record.data(), size)));
    // Workstation entries that start with a dot, "." and ".." among them, get no row.
    if (kind == kFilterLoc && (name.empty() || name[0] == '.')) continue;
    // Other kinds make no rows here; their records are read to the end of the list and dropped.
    if (kind != kFilterLoc && kind != kFilterLib && kind != kFilterObj && kind != kFilterMbr) continue;
    size_t at = strnlen(record.data(), size) + 1;
    std::string changed;
    // The 8 date bytes are binary and may hold zeros, so they must be stepped over before the
    // texts are split. An entry too short for them keeps an empty date, and its texts start right
    // behind the name.
    if (dated && at + 8 <= size) {
      changed = dateText(reinterpret_cast<const unsigned char*>(record.data()) + at);
      at += 8;
    }
    const std::vector<std::string> texts = textsOf(record.data(), size, at);
    // Entries can carry fewer texts than the row has columns; the missing ones come out empty.
    auto text = [&](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    std::unique_ptr<projDetailsObject> row;
    switch (kind) {
      case kFilterLib:
        // As for objects: the host's type word, the attribute, the text.
        row = std::make_unique<projDetailsObject>(&listing, IString(container), IString(name), "*LIB",
                                                  IString(text(2)), IString(text(1)), IString(changed));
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
  // Stop also ends here: the list is closed, and the rows read so far stay with rc 0 and `stopped`
  // set.
  NylClose(handle);
  return result;
}
