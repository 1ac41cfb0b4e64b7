/*
 * Turns a record format of a host display file into the line-based text of a design, and has
 * IGUIDOManager make a saved design of it. importRecords() calls convertToText(), which asks the
 * server for the file header, the record and its fields through callProgram(), parses the binary
 * replies and collects the output in member strings such as parts_, keyButtons_ and print_.
 * prepareHostAccess() must come first, because later steps use the server's CCSID, the description
 * size and the file header it stores. Host errors travel as nonzero return codes, while a reply
 * too short for a read throws DamagedReply, which convertToText() turns into a code. The order of
 * the conversion steps matters, since they share the button row, the record kind and parts_.
 */
#include "gui/kapedesign/import/displayimport.h"

#include "comm/hostquery/hostapi.h"
#include "comm/recordlink/recordlink.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partmodel/iguidomanager.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

namespace kapedesign {
namespace {

namespace fs = std::filesystem;

// Length of the header in front of the data area. Request and reply share one buffer, so the
// reply's data is read from this offset too.
constexpr std::size_t kHeaderSize = 356;
constexpr std::size_t kReplyCodeAt = 100;
// Upper limit of the data area. With the header the buffer reaches at most 28316 + 356 = 28672
// bytes, which fits the 16-bit sizes of the call's descriptor.
constexpr std::uint32_t kMaxDataSize = 28316;
constexpr std::uint32_t kDefaultDescriptionSize = 10240;
constexpr std::size_t kReceiverSize = 517;
constexpr std::size_t kDescriptionSizeAt = 472;
constexpr std::size_t kFieldEntrySize = 78;
constexpr int kProgramNotFound = 0x30000008;
// Stands for a blank inside a value. The design text separates its items by blanks, so a real
// blank would split one value into two items.
constexpr char kBlankMark = '\x1F';

// Bounds-checked big-endian reads of a reply.
std::uint8_t byteAt(const std::string& b, std::size_t at) {
  if (at >= b.size()) throw DamagedReply();
  return static_cast<std::uint8_t>(b[at]);
}
// The position is tested before the subtraction, which would otherwise wrap for a position past
// the end. The result is 32 bits wide, so callers can add to it without a 16-bit overflow.
std::uint32_t u16At(const std::string& b, std::size_t at) {
  if (at > b.size() || b.size() - at < 2) throw DamagedReply();
  return std::uint32_t(static_cast<std::uint8_t>(b[at])) << 8 | static_cast<std::uint8_t>(b[at + 1]);
}
std::uint32_t u32At(const std::string& b, std::size_t at) { return u16At(b, at) << 16 | u16At(b, at + 2); }
std::string bytesAt(const std::string& b, std::size_t at, std::size_t n) {
  if (at > b.size() || b.size() - at < n) throw DamagedReply();
  return b.substr(at, n);
}

// The items of a list section: each a 2-byte length and that many bytes.
std::vector<std::string> listItems(const std::string& data, std::size_t at, std::size_t upTo) {
  // Reads just the first upTo items, as the caller knows how many are referred to. An item of
  // length 3 at offset 200 has its bytes at 202 to 204, and the next item starts at 205. A length
  // that runs past the data throws.
  std::vector<std::string> items;
  while (items.size() < upTo) {
    const std::uint32_t n = u16At(data, at);
    items.push_back(bytesAt(data, at + 2, n));
    at += 2 + n;
  }
  return items;
}

std::string number(long value) { return std::to_string(value); }

// A name as a 10-character host parameter.
std::string hostParameter(const std::string& name) {
  // "custlib" becomes "CUSTLIB" and three blanks; a name longer than 10 characters is cut. The
  // fixed width lets file and library be joined into one 20-character name.
  std::string p = name.substr(0, 10);
  for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  p.resize(10, ' ');
  return p;
}

// Maps a call's code to an import result. Each nonzero code gives a nonzero result, with 24 for
// those not listed, so a failed call cannot come back as success.
int mapRecordAccessError(int rc) {
  switch (rc) {
    case 0: return 0;
    case 1: return 3;
    case 4: return 4;
    case 7: return 7;
    case 8: return 5;
    case 10: return 1;
    case 14: case 15: case 16: return 2;
    case 0x30000007: case 0x30000102: case 0x30000103: return 19;
    case 0x30000008: return 3;
    case 0x30000009: return 6;
    case 0x30000104: case 0x30000105: return 11;
    default: return 24;
  }
}

// Indexed by the reply code: 1 gives 23 and 9 gives 28, while 10 and above give 24. callProgram()
// handles 0 and 6 itself and does not bring them here.
int mapReplyCode(std::uint32_t code) {
  static const int table[] = {24, 23, 24, 20, 25, 21, 22, 26, 27, 28};
  return code < std::size(table) ? table[code] : 24;
}

// Sorts the host's message id into an import result. CPF9807 and CPF9808 give 0, so the import
// goes on without a description size and prepareHostAccess() puts in its default.
int mapDescriptionError(const std::string& id) {
  for (const char* m : {"CPF9801", "CPF9803", "CPF9810", "CPF9812"})
    if (id == m) return kImportNoDescription;
  for (const char* m : {"CPF9802", "CPF9820", "CPF9822", "CPF2189"})
    if (id == m) return kImportNoAuthority;
  if (id == "CPF9807" || id == "CPF9808") return 0;
  return kImportDescriptionFailed;
}

}  // namespace

// ---------------------------------------------------------------------------
// The host of the import.

ImportHost::~ImportHost() = default;

void ImportHost::setServer(const std::string& server) { SetServer(server.c_str()); }

int ImportHost::serverCcsid(const std::string& server, std::uint16_t& ccsid) {
  return HVNC_Get_Server_CCSID(server.c_str(), &ccsid);
}

// The object type is blank-padded to 10 characters as the host parameter needs, and the receiver
// must have at least kReceiverSize bytes.
int ImportHost::describeFile(unsigned char* receiver, const char* qualifiedName, unsigned char* errorArea) {
  return QUSROBJD(receiver, kReceiverSize, "OBJD0400", qualifiedName, "*FILE     ", errorArea);
}

int ImportHost::runServerProgram(const std::string& server, std::uint16_t* descriptor, unsigned char* buffer) {
  unsigned char messages[512] = {};
  messages[0] = 140;
  return HVNC_Run_Server_Pgm("*LIBL/QNYLDSPF", server.c_str(), descriptor, buffer, messages);
}

int ImportHost::addProductLibraryList() {
  char buffer[256] = {};
  return AddProdLibraryList("QMERROW", 1, buffer, 0);
}

// The name is file space and library, 10 characters each. What the host reports in the error area
// is dropped, so a failed deletion does not stop the import.
void ImportHost::deleteFieldSpace() {
  unsigned char errorArea[116] = {};
  const std::uint32_t provided = sizeof errorArea;
  std::memcpy(errorArea, &provided, 4);
  QUSDLTUS("QNYLFLRJ  QTEMP     ", errorArea);
}

void ImportHost::beep(int code) { ViziBeep(code, 0); }

// An empty resource text counts as missing and throws; buttonText() catches this and uses its
// fallback.
std::string ImportHost::text(unsigned long id) {
  const std::string text = resourceModule().loadString(id).str();
  if (text.empty()) throw std::runtime_error("no text " + std::to_string(id));
  return text;
}

// ---------------------------------------------------------------------------
// The reply parsers.

RecordReply parseRecordReply(const std::string& data) {
  // Offsets up to 124 are fixed places in the reply, and two of them hold the offsets of further
  // sections. A wrong offset ends in DamagedReply through the checked reads.
  RecordReply r;
  r.flags8 = byteAt(data, 8);
  r.flags31 = byteAt(data, 31);
  for (int k = 0; k < 3; ++k) r.keyBits[k] = byteAt(data, 26 + k);
  const std::uint32_t section = u32At(data, 116);
  const std::uint32_t keywords = u32At(data, 124);
  const std::uint32_t count = u16At(data, 2);
  for (std::uint32_t k = 0; k < count; ++k)
    r.keywords.emplace_back(byteAt(data, keywords + 2 * std::size_t(k)), byteAt(data, keywords + 2 * std::size_t(k) + 1));
  // The high bit of the section's first byte says that there is no title. The title's length and
  // bytes are read only when that bit is clear.
  r.noTitle = (byteAt(data, section) & 0x80) != 0;
  if (!r.noTitle) r.title = bytesAt(data, section + 21, u16At(data, section + 9));
  r.windowFlags = byteAt(data, section + 158);
  r.top = static_cast<int>(u16At(data, section + 160));
  r.left = static_cast<int>(u16At(data, section + 162));
  r.rows = static_cast<int>(u16At(data, section + 164));
  r.columns = static_cast<int>(u16At(data, section + 166));
  // Only a control record carries the page size; others may end before it.
  if (std::size_t(section) + 394 <= data.size()) r.pageSize = static_cast<int>(u16At(data, section + 392));
  return r;
}

// A reply holds fixed entries and a list of items of varying length. The entries refer to the
// items by index, so the list has to be walked from its start before any field can be put
// together.
std::vector<FieldReply> parseFieldReply(const std::string& data) {
  const std::uint32_t count = u16At(data, 0);
  const std::uint32_t listAt = u32At(data, 116);
  const std::uint32_t entriesAt = u32At(data, 124);
  // Every entry must lie in the reply before anything is read of the list.
  bytesAt(data, entriesAt, std::size_t(count) * kFieldEntrySize);
  std::vector<std::string> entries;
  std::uint32_t highest = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    entries.push_back(data.substr(entriesAt + k * kFieldEntrySize, kFieldEntrySize));
    const std::string& e = entries.back();
    // Finds how many items the entries refer to. Detail index 4, text index 7 and three choices
    // from index 8 need 5, 8 and 11 items, so 11 are read.
    highest = std::max(highest, u16At(e, 8) + 1);
    if (u16At(e, 12)) highest = std::max(highest, u16At(e, 14) + 1);
    if (u16At(e, 22)) highest = std::max(highest, u16At(e, 22) + u16At(e, 20));
  }
  // Reads as many items as the highest reference needs, which keeps the index accesses below
  // within the vector.
  const std::vector<std::string> items = listItems(data, listAt, highest);
  std::vector<FieldReply> fields;
  for (const std::string& e : entries) {
    FieldReply f;
    f.entry = e;
    f.detail = items[u16At(e, 8)];
    f.hasText = u16At(e, 12) != 0;
    if (f.hasText) f.text = items[u16At(e, 14)];
    // A first index of 0 means that the field has no choices.
    if (const std::uint32_t first = u16At(e, 22))
      for (std::uint32_t c = 0; c < u16At(e, 20); ++c) f.choices.push_back(items[first + c]);
    fields.push_back(std::move(f));
  }
  return fields;
}

// ---------------------------------------------------------------------------
// The importer.

DisplayFileImporter::DisplayFileImporter(ImportHost& host) : host_(host) {}

std::string DisplayFileImporter::importDirectory(const std::string& installDirectory) {
  fs::path directory = installDirectory.empty() ? plat::configDir() : fs::path(installDirectory);
  return directory.string();
}

// Converts host text to one item of the design text: into the workstation's code page, then
// trimmed if asked, then with blanks marked. The order matters, because the trimming looks for
// workstation blanks and not yet for marks. Kind 3 takes the pure double-byte conversion, other
// kinds the mixed one.
std::string DisplayFileImporter::hostTextToValue(const std::string& text, int kind, bool trim) const {
  std::string value = text;
  if (!value.empty()) {
    if (kind == 3)
      HVNR_Ascii_Pure_DBCS_From_Ebcdic_Ccsid(value.data(), static_cast<int>(value.size()), ccsid_);
    else
      HVNR_Convert_BPString_From_Ccsid(value.data(), static_cast<int>(value.size()), ccsid_);
  }
  if (trim) {
    if (kind != 3)
      while (!value.empty() && value.back() == ' ') value.pop_back();
    // Double-byte text can end in double-byte blanks, whose bytes depend on the workstation's code
    // page: 81 40 for 932, A1 A1 for 949, A1 40 for 950. For a code page not listed the blank
    // stays empty and nothing more is cut.
    if (kind == 3 || kind == 8) {
      std::uint16_t workstation = 0;
      HVNR_Get_Workstation_Ccsid(&workstation);
      std::string blank;
      if (workstation == 932 || workstation == 938 || workstation == 942 || workstation == 948) blank = "\x81\x40";
      else if (workstation == 936 || workstation == 949 || workstation == 1381) blank = "\xA1\xA1";
      else if (workstation == 950) blank = "\xA1\x40";
      while (!blank.empty() && value.size() >= 2 && value.compare(value.size() - 2, 2, blank) == 0)
        value.resize(value.size() - 2);
    }
  }
  for (char& c : value)
    if (c == ' ' || c == '\0' || c == '\n' || c == '\r' || c == '\t') c = kBlankMark;
  // A text that was all blanks keeps its length as marks: five blanks trimmed to nothing become
  // five marks. Only an empty input stays empty.
  if (value.empty()) value.assign(text.size(), kBlankMark);
  return value;
}

// A button needs a text even when the resource has none, so a failed lookup gives the fallback.
// White space is marked for the same reason as in field values.
std::string DisplayFileImporter::buttonText(unsigned long id, const char* fallback) const {
  try {
    std::string text = host_.text(id);
    for (char& c : text)
      if (std::isspace(static_cast<unsigned char>(c))) c = kBlankMark;
    return text;
  } catch (const std::exception&) {
    return fallback;
  }
}

// Fetches the size of the file's description, from which callProgram() derives its data area. A 0
// return with descriptionSize_ still 0 is possible, and the caller handles it.
int DisplayFileImporter::checkFileDescription() {
  const std::string qualified = file_ + library_;
  unsigned char receiver[kReceiverSize] = {};
  unsigned char errorArea[116] = {};
  const std::uint32_t provided = sizeof errorArea;
  std::memcpy(errorArea, &provided, 4);
  // A call's return code of 1 is not final: when the error area also reports bytes, the message id
  // found there decides the result. Other codes, or 1 without such bytes, go back as they are.
  if (const int rc = host_.describeFile(receiver, qualified.c_str(), errorArea)) {
    std::uint32_t available = 0;
    std::memcpy(&available, errorArea + 4, 4);
    // The host API answers 1 when the host raised an exception.
    if (rc != 1 || available == 0) return rc;
  }
  std::uint32_t available = 0;
  std::memcpy(&available, errorArea + 4, 4);
  if (available == 0) {
    const std::string r(reinterpret_cast<const char*>(receiver), sizeof receiver);
    // The receiver holds the host's big-endian numbers and goes through u32At, whereas the counts
    // in the error area are copied in the machine's own order.
    descriptionSize_ = u32At(r, kDescriptionSizeAt);
    return 0;
  }
  descriptionSize_ = 0;
  // The message id is the seven characters at offset 8 of the error area, such as CPF9801.
  return mapDescriptionError(std::string(reinterpret_cast<const char*>(errorArea) + 8, 7));
}

// Builds a request, runs the server program and returns the data area in `data` when the result is
// 0. The first attempt takes a fraction of the description size; reply code 6 leads to a second
// one with the full size. `data` stays untouched on an error.
int DisplayFileImporter::callProgram(int request, const std::string& recordName, int divisor,
                                     bool retryLibraryList, std::string& data) {
  // With a description of 30000 bytes and divisor 10 the first area has 3000 bytes. After reply
  // code 6 the second has 28316, as the limit cuts the full 30000.
  std::uint32_t dataSize = std::min<std::uint32_t>(descriptionSize_ / divisor, kMaxDataSize);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<unsigned char> buffer;
    try {
      buffer.assign(kHeaderSize + dataSize, 0);
    } catch (const std::bad_alloc&) {
      return kImportNoMemory;
    }
    // The request header: numbers big-endian, texts in the server's CCSID.
    auto put = [&](std::size_t at, std::uint32_t value, int width) {
      // Writes the highest byte first whatever the machine's byte order: 100 in two bytes becomes
      // 00 64.
      for (int i = 0; i < width; ++i) buffer[at + i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    };
    put(0, static_cast<std::uint32_t>(request), 2);
    put(2, 100, 2);
    put(4, dataSize, 4);
    put(8, descriptionSize_, 4);
    std::string level = "V3R6";
    // Request 2 asks about the file as a whole and sends ten blanks for the record name; the other
    // requests send up to 10 characters of the name.
    std::string record(10, request == 2 ? ' ' : '\0');
    if (request != 2) record.replace(0, std::min<std::size_t>(10, recordName.size()), recordName.substr(0, 10));
    // These are copies because the conversion works in place. library_ and file_ must stay in the
    // workstation's code page for the next attempt and for later requests.
    std::string library = library_, file = file_;
    for (auto [text, at] : {std::pair{&level, 16}, std::pair{&record, 20}, std::pair{&library, 30},
                            std::pair{&file, 40}}) {
      if (const int rc = HVNR_Convert_BPString_To_Ccsid(text->data(), static_cast<int>(text->size()), ccsid_))
        return mapRecordAccessError(rc);
      std::memcpy(buffer.data() + at, text->data(), text->size());
    }
    std::uint16_t descriptor[8] = {static_cast<std::uint16_t>(kHeaderSize + dataSize), 2, 0,
                                   static_cast<std::uint16_t>(kHeaderSize), 3,
                                   static_cast<std::uint16_t>(kHeaderSize), static_cast<std::uint16_t>(dataSize), 2};
    int rc = host_.runServerProgram(server_, descriptor, buffer.data());
    // Request 4 has its field space deleted right after the run, before the return code is looked
    // at, so this also happens when the run failed.
    if (request == 4) host_.deleteFieldSpace();
    // A missing program may just mean that the product's library is not in the library list. It is
    // added and the program run once more; of the three requests only the first one sent, request
    // 2, asks for this.
    if (rc == kProgramNotFound && retryLibraryList) {
      if (const int added = host_.addProductLibraryList()) return added;
      rc = host_.runServerProgram(server_, descriptor, buffer.data());
    }
    if (rc) return mapRecordAccessError(rc);
    // The reply code lies in the header, which the program has overwritten in the same buffer.
    const std::uint32_t reply = std::uint32_t(buffer[kReplyCodeAt]) << 8 | buffer[kReplyCodeAt + 1];
    if (reply == 0) {
      data.assign(reinterpret_cast<const char*>(buffer.data()) + kHeaderSize, dataSize);
      return 0;
    }
    // Any code but 6 is final. After 6 the loop goes round once more with the larger area, and a
    // second 6 ends as kImportStillTooSmall.
    if (reply != 6) return mapReplyCode(reply);
    dataSize = std::min<std::uint32_t>(descriptionSize_, kMaxDataSize);
  }
  return kImportStillTooSmall;
}

// Each step feeds the next: the server is chosen before any call goes to it, the CCSID is needed
// to convert the request's names, and the description size determines the data area of the first
// request.
int DisplayFileImporter::prepareHostAccess() {
  host_.setServer(server_);
  if (const int rc = host_.serverCcsid(server_, ccsid_)) return mapRecordAccessError(rc);
  if (const int rc = checkFileDescription()) return rc;
  // Without this default the data area would have 0 bytes. With it the first attempt takes 1024
  // bytes and a second one 10240.
  if (descriptionSize_ == 0) descriptionSize_ = kDefaultDescriptionSize;
  std::string data;
  if (const int rc = callProgram(2, recordName_, 10, true, data)) return rc;
  // Kept for the whole import, because addKeyButton() later reads the command-key map from bytes
  // 26 to 28.
  fileHeader_ = bytesAt(data, 0, 64);
  row_ = Row{};
  // Made here with the default row line. convertToText() makes it again when a window's height
  // moves the row.
  if ((byteAt(fileHeader_, 4) & 0x80) || (byteAt(fileHeader_, 18) & 0x02)) makePrintButton();
  return 0;
}

int DisplayFileImporter::retrieveRecord(const std::string& name, RecordReply& reply) {
  std::string data;
  if (const int rc = callProgram(3, name, 10, false, data)) return rc;
  reply = parseRecordReply(data);
  return 0;
}

int DisplayFileImporter::retrieveFields(const std::string& name, std::vector<FieldReply>& fields) {
  std::string data;
  // Fields take more room than a record's header data, so the first attempt starts with a third of
  // the description size instead of a tenth.
  if (const int rc = callProgram(4, name, 3, false, data)) return rc;
  fields = parseFieldReply(data);
  return 0;
}

// Makes at most one button for a key, even when the bitmap, the keywords and a control record all
// name it. Numbers outside 1 to 24 are ignored. Keys 1, 3 and 4 have texts of their own; the
// others show their key name.
void DisplayFileImporter::addKeyButton(int key, bool) {
  if (key < 1 || key > 24 || keyMade_[key]) return;
  keyMade_[key] = true;
  std::string text;
  if (key == 1)
    text = buttonText(kapetext::kHelpKeyText, "CF01");
  else if (key == 3)
    text = buttonText(kapetext::kExitKeyText, "CF03");
  else if (key == 4)
    text = buttonText(kapetext::kPrompt, "CF04");
  else {
    // The file header's command-key map: byte 26 keys 17..24, 27 keys
    // 9..16, 28 keys 1..8, the lowest bit the lowest key.
    const std::size_t byte = key >= 17 ? 26 : key >= 9 ? 27 : 28;
    const int first = key >= 17 ? 17 : key >= 9 ? 9 : 1;
    // Key 18 is bit 1 of byte 26 and becomes "CA18" when the bit is set, "CF18" when not. Key 5 is
    // bit 4 of byte 28 and gets a leading zero, as in "CF05".
    const bool attention = (byteAt(fileHeader_, byte) >> (key - first)) & 1;
    text = std::string(attention ? "CA" : "CF") + (key < 10 ? "0" : "") + number(key) + " ";
  }
  // In the design text an item is either V followed by a value or D alone without one. The number
  // and order of the items are fixed by the class, so a new value must take the place of a D.
  keyButtons_ += " P KAPESPushButton V 52 V 28 V " + number(row_.x) + " V " + number(row_.y) + " D D " +
                 "V 1 V 1 " + "D V 0 V 0000FF V 0 V BBBBFF " + "D D D V " + text + " D D D " + "D \n";
  advanceRow();
}

// The next place of the push-button row: 60 further right; past 360 a new
// row 10 further in and 5 higher.
void DisplayFileImporter::advanceRow() {
  // With margin 20 and x 320 the next x would be 380, so the margin becomes 30, x starts again at
  // 30 and y drops by 5.
  row_.x += 60;
  if (row_.x > 360) {
    row_.margin += 10;
    row_.x = row_.margin;
    row_.y -= 5;
  }
}

void DisplayFileImporter::makeHelpButton() {
  // Help has a fixed x on the line where the row starts and does not use row_, so it takes no
  // place from the key buttons.
  help_ = " P KAPESPushButton V 52 V 28 V 430 V " + number(rowStartY_) + " D D V 1 V 1 " +
          "D V 0 V FF0000 V 0 V FFBBBB " + "D D D V " + buttonText(kapetext::kHelpKeyText, "HELP") + " D D D " + "D \n";
}

void DisplayFileImporter::makePrintButton() {
  // Assigns print_ instead of appending to it, so another call replaces the button with one at the
  // present rowStartY_.
  print_ = " P KAPESPushButton V 55 V 28 V 370 V " + number(rowStartY_) + " D D V 1 V 1 " +
           "D V 0 V 00B400 V 0 V BBFFBB " + "D D D V " + buttonText(kapetext::kPrint, "PRINT") + " D D D " + "D \n";
}

// Adds the buttons a record asks for through its bitmap and its keywords. A subfile's control
// record comes through here too, after the subfile record, and keyMade_, print_ and help_ keep a
// button from being made twice.
void DisplayFileImporter::addRecordKeys(const RecordReply& record) {
  // The enabled-key bitmap, keys 24 down to 1: byte 26 keys 17..24, 27
  // keys 9..16, 28 keys 1..8, the highest bit the lowest key.
  for (int key = 24; key >= 1; --key) {
    // Key 10 lies in the second byte, whose first key is 9, and is tested with 0x80 >> 1 = 0x40.
    // As the loop runs downwards, key 24 would get the first place in the row.
    const int byte = key >= 17 ? 0 : key >= 9 ? 1 : 2;
    const int first = key >= 17 ? 17 : key >= 9 ? 9 : 1;
    if (record.keyBits[byte] & (0x80 >> (key - first))) addKeyButton(key, true);
  }
  // Keywords of kind 2 name keys by code: 1 to 24 for the command keys, 27 for print and 30 for
  // help.
  for (const auto& [kind, code] : record.keywords) {
    if (kind != 2) continue;
    if (code >= 1 && code <= 24) addKeyButton(code, false);
    else if (code == 27 && print_.empty()) makePrintButton();
    else if (code == 30 && help_.empty()) makeHelpButton();
  }
  if (print_.empty() && ((record.keyBits[1] & 0x20) || (record.flags8 & 0x80))) makePrintButton();
  if (help_.empty() && (record.keyBits[1] & 0x04)) makeHelpButton();
}

// ---------------------------------------------------------------------------
// Fields.

namespace {

// What the conversion reads of a field's detail record.
struct Detail {
  std::uint8_t usage = 0, flags5 = 0, flags6 = 0, decimals = 0xFF, type = 0;
  std::string first, second;  // the two sub-records (from their offsets on)
};

Detail readDetail(const std::string& d) {
  Detail r;
  r.usage = byteAt(d, 4);
  r.flags5 = byteAt(d, 5);
  r.flags6 = byteAt(d, 6);
  r.decimals = byteAt(d, 14);
  r.type = byteAt(d, 15);
  // Sub-record offsets count from the start of the detail record.
  const std::uint32_t first = u16At(d, r.usage == 1 ? 10 : 18);
  // The first sub-record must have 9 bytes and the second 4, because the conversion reads up to
  // byte 8 of the one and byte 3 of the other. The test comes before substr, so a bad offset
  // counts as a damaged reply.
  if (first > d.size() || d.size() - first < 9) throw DamagedReply();
  r.first = d.substr(first);
  const std::uint32_t second = u16At(r.first, 4);
  if (second > d.size() || d.size() - second < 4) throw DamagedReply();
  r.second = d.substr(second);
  return r;
}

bool isProtectedShown(const FieldReply& f, const Detail& d) {
  return (d.usage == 4 || d.usage == 5) && (byteAt(f.entry, 47) == 0x60 || (byteAt(d.first, 8) & 0x20));
}

}  // namespace

// Looks up a keyword by code in the field's detail and returns its text, with the text's kind in
// `kind`. The result is empty and the kind 0 when the field has no keyword table or the code is
// not in it.
std::string DisplayFileImporter::keywordText(const FieldReply& field, std::uint8_t code, bool trim, int& kind) const {
  const std::string& d = field.detail;
  kind = 0;
  const std::uint32_t first = u16At(d, 18);
  const std::uint32_t table = u16At(d, first + 6);
  if (table == 0) return {};
  const std::uint32_t count = u16At(d, table + 2);
  for (std::uint32_t k = 0; k < count; ++k) {
    // The table has 4 bytes in front and then 3 bytes for each keyword, a code and a 2-byte
    // offset. The third keyword is thus at table + 10.
    const std::size_t at = table + 4 + 3 * std::size_t(k);
    if (byteAt(d, at) != code) continue;
    const std::uint32_t data = u16At(d, at + 1);
    // This code has a single text instead of an item list: its kind at byte 7, its length at 10
    // and its characters from 12 on.
    if (code == 0x25) {
      kind = byteAt(d, data + 7);
      return hostTextToValue(bytesAt(d, data + 12, u16At(d, data + 10)), kind, trim);
    }
    // A list of items; the value is the text of the last text item.
    std::string value;
    // Each item has 6 bytes in front of its text, with the length at byte 4. Items of other types
    // are passed over by the same step.
    std::size_t item = data + 4;
    for (std::uint32_t i = 0; i < u16At(d, data + 2); ++i) {
      const std::uint8_t type = byteAt(d, item);
      const std::uint32_t length = u16At(d, item + 4);
      if (type == 1 || type == 3) {
        kind = byteAt(d, item + 1);
        value = hostTextToValue(bytesAt(d, item + 6, length), kind, trim);
      }
      item += 6 + length;
    }
    return value;
  }
  return {};
}

// Builds the foreground and background items in three layers: a default from the record kind, the
// foreground from the field's colour code, and a background from its usage. A later layer
// overrides an earlier one, so their order must stay.
std::string DisplayFileImporter::fieldColours(const FieldReply& field, bool checkOrRadio) const {
  const Detail d = readDetail(field.detail);
  const bool menuBar = kind_ == 'B';
  const std::uint8_t colour = byteAt(field.entry, menuBar ? 49 : 44);
  const std::uint8_t display = byteAt(field.entry, menuBar ? 50 : 45);
  // A bright field raises the weak colour parts from 00 to 99 and white from EE to FF. Colour code
  // 0x28 gives FF0000 normally and FF9999 when bright.
  const bool bright = (byteAt(d.first, 3) & 0x02) || display == 0x22;
  const std::string low = bright ? "99" : "00", high = bright ? "FF" : "EE";
  std::string fg, bg;
  if (kind_ == 'W') fg = "00FF00", bg = "000000";
  else if (menuBar) {
    if (menuHasSubmenu_) fg = "505050", bg = "E3FFFF";
    else fg = "00FF00", bg = "000000";
  } else {
    fg = low + low + low;
    bg = d.usage == 1 ? "FFFFFF" : "FFFFD6";
  }
  switch (colour) {
    case 0x20: fg = low + "FF" + low; break;
    case 0x22: fg = high + high + high; break;
    case 0x28: fg = "FF" + low + low; break;
    case 0x30: fg = low + "FFFF"; break;
    case 0x32: fg = "FFFF" + low; break;
    case 0x38: fg = "FF" + low + "FF"; break;
    case 0x3A: fg = low + low + "FF"; break;
    default: break;
  }
  // The first matching case wins: a check box or radio button is white whatever its usage, and a
  // protected field is tested before the general cases of usage 4 and 5. Without a match the layer
  // before stands.
  if (checkOrRadio) bg = "FFFFFF";
  else if (d.usage == 2) bg = "E2FFD6";
  else if (isProtectedShown(field, d)) bg = d.type == 6 ? "FF1493" : "FFD6D6";
  else if ((d.usage == 4 || d.usage == 5) && d.type == 6) bg = "FFA5D6";
  else if (d.usage == 4) bg = "E3FFFF";
  // White on white could not be read, so the background changes to 0000FF.
  if (fg == "FFFFFF" && bg == "FFFFFF") bg = "0000FF";
  // A white background is written as two D items in place of a value.
  return "V 0 V " + fg + (bg == "FFFFFF" ? " D D " : " V 0 V " + bg + " ");
}

// The length at the start counts 16 bytes that precede the text, so length 22 means 6 characters
// from byte 18 on. The mnemonic position counts from 1: position 2 in "Exit" gives "E&xit". A
// choice without visible text shows asterisks.
std::string DisplayFileImporter::choiceText(const std::string& choice) const {
  const std::uint32_t length = u16At(choice, 0);
  const std::uint32_t mnemonic = u16At(choice, 2);
  // A smaller length would wrap in the unsigned subtraction below, so it counts as a damaged
  // reply.
  if (length < 16) throw DamagedReply();
  std::string text = hostTextToValue(bytesAt(choice, 18, length - 16), 0, true);
  if (length == 16 || std::all_of(text.begin(), text.end(), [](char c) { return c == kBlankMark; }))
    text = "********";
  else if (mnemonic > 0 && mnemonic <= text.size())
    text.insert(mnemonic - 1, "&");
  return "V " + text + " D D D D ";
}

// An unnamed constant's name: "STX", hour, minute and the field's number
// plus the second, made unique within the import.
std::string DisplayFileImporter::constantName(int index, const std::tm& now) {
  // At 9:05:07 field 3 gets "STX9510", as 3 + 7 = 10; if that is taken, 11 is tried. The control
  // record's fields count from 0 again, so the set, emptied once per import, is what keeps names
  // apart.
  for (long n = index + now.tm_sec;; ++n) {
    std::string name = "STX" + number(now.tm_hour) + number(now.tm_min) + number(n) + "     ";
    name.resize(10);
    if (constantNames_.insert(name).second) return name;
  }
}

// Fetches the record behind a menu choice and writes its choices as a submenu. An error comes back
// in `code` with an empty text, so the caller must test the code before it goes on.
std::string DisplayFileImporter::pullDown(const std::string& name, int& code) {
  RecordReply record;
  std::vector<FieldReply> fields;
  code = retrieveRecord(name, record);
  if (!code) code = retrieveFields(name, fields);
  if (code) return {};
  std::string colours = "V 0 V 0000FF V 0 V E3FFFF ", items;
  for (const FieldReply& f : fields) {
    if (f.choices.empty()) continue;
    // The submenu has one pair of colours, so the last field with choices sets them. The default
    // above stays when no field has any.
    colours = fieldColours(f, false);
    const Detail d = readDetail(f.detail);
    for (const std::string& choice : f.choices)
      items += "    W KAPESMenuItem D D D D D D V 1 V 1 D D D D D D D D " + choiceText(choice) +
               (byteAt(d.second, 2) ? "V 1 \n    X\n" : "D \n    X\n");
  }
  return "   W KAPESSubmenu D D D D D D V 1 V 1 D " + colours + "D D D V " + name + " D D D\n" + items + "   X \n";
}

// Converts the fields of one record into lines of parts_, which is emptied first; a caller that
// still needs the former lines must have copied them. kind_ must already be the kind of this
// record. Push-button choices go to choiceButtons_ and menu colours to menuColours_.
int DisplayFileImporter::convertFields(const std::string& recordName) {
  parts_.clear();
  std::vector<FieldReply> fields;
  if (const int rc = retrieveFields(recordName, fields)) return rc;
  subfileWidth_ = 0;
  const bool subfile = kind_ == 'S';
  const std::time_t clock = std::time(nullptr);
  std::tm now{};
  localtime_r(&clock, &now);
  for (std::size_t n = 0; n < fields.size(); ++n) {
    const FieldReply& f = fields[n];
    const std::string& e = f.entry;
    const Detail d = readDetail(f.detail);
    std::string name = hostTextToValue(bytesAt(e, 32, 10), 0, false);
    if (!name.empty() && name[0] == '*') {
      name = constantName(static_cast<int>(n), now);
      for (char& c : name)
        if (c == ' ') c = kBlankMark;
    }
    int row = byteAt(e, 42), column = byteAt(e, 43);
    const int rawRow = row, rawColumn = column;
    // A position in the last column, 80 or 132, belongs to text that starts on the next row. Row
    // 3, column 80 becomes row 4, column 1, so x is 12 and y is 80.
    if (column == 80 || column == 132) column = 0, ++row;
    ++column;
    int sideways = 0, upward = 0;
    for (std::size_t later = n + 1; later < fields.size(); ++later)
      if (byteAt(fields[later].entry, 42) == rawRow && byteAt(fields[later].entry, 43) == rawColumn) {
        // Fields may share a position on the screen. Each one is moved by 6 and 10 for every later
        // field at the same place: of three such fields the first moves 12 right and 20 up, the
        // last not at all.
        sideways += 6;
        upward += 10;
      }
    // The shift applies only when the lowest option bit is set.
    if (!(options_ & 1)) sideways = upward = 0;
    const int x = std::max(0, column * 12 + sideways), y = std::max(0, row * 20 - upward);

    if (!((d.usage == 1 && !subfile) || d.usage == 2 || d.usage == 4 || d.usage == 5 || (d.usage == 6 && subfile)))
      continue;
    std::string dataKind = "1";
    // A field with a decimals value is numeric, kind 0, whatever its type; 0xFF means that it has
    // none. Constants, usage 1, stay at 1.
    if (d.usage != 1) {
      if (d.decimals != 0xFF) dataKind = "0";
      else if (d.type == 11 || d.type == 15) dataKind = "2";
      else if (d.type == 13) dataKind = "3";
      else if (d.type == 12) dataKind = "4";
    }
    const std::string firstFlag = isProtectedShown(f, d) || byteAt(e, 47) == 0x60 ? "V 0 " : "V 1 ";
    const std::string secondFlag = (byteAt(d.first, 2) & 0x40) || byteAt(e, 46) ? "V 0 " : "V 1 ";
    const bool checkBox = byteAt(d.second, 2) & 0x04, radio = byteAt(d.second, 2) & 0x02;
    const bool pushButtons = byteAt(d.second, 3) & 0x04;
    if (kind_ == 'B') {
      if (u16At(e, 22) != 0) {
        // A menu-bar field: its choices become the menu items.
        menuColours_ = fieldColours(f, false);
        for (const std::string& choice : f.choices) {
          parts_ += "  W KAPESMenuItem D D D D D D V 1 V 1 V " + recordName_ + " D D D D D D D " + choiceText(choice) +
                    "D \n";
          std::string pulldown = bytesAt(choice, 8, 10);
          // The name goes back to the workstation's code page here, because callProgram() converts
          // it to the server's again when the submenu's record is asked for.
          HVNR_Convert_BPString_From_Ccsid(pulldown.data(), 10, ccsid_);
          int code = 0;
          parts_ += pullDown(pulldown, code);
          if (code) return code;
          // From here on fieldColours() gives the colours of a bar with submenus. menuColours_ was
          // computed before the loop, so this first takes effect for a later field.
          menuHasSubmenu_ = true;
          parts_ += "  X \n";
        }
        parts_ += " X \n";
        continue;
      }
      if (checkBox || radio || pushButtons) continue;
    } else if (!subfile && (checkBox || radio || pushButtons)) {
      int offset = 0;
      for (const std::string& choice : f.choices) {
        const std::string text = choiceText(choice);
        if (pushButtons) {
          // These buttons take their places from the same row as the key buttons. They are
          // collected apart because they are written after the key buttons and outside the parts.
          choiceButtons_ += " P KAPESPushButton V 50 V 28 V " + number(row_.x) + " V " + number(row_.y) + " D D " +
                            firstFlag + secondFlag + "D " + fieldColours(f, false) + "D D D " + text + " \n";
          advanceRow();
          continue;
        }
        const std::uint32_t length = u16At(choice, 0);
        // With length 22 the text has 6 characters and the part is 6 * 12 + 24 = 96 wide; the next
        // choice then starts 116 further right. A choice without text gets 120.
        const int width = length > 16 ? static_cast<int>(length - 16) * 12 + 24 : 120;
        parts_ += std::string("   P ") + (checkBox ? "KAPESCheckBox " : "KAPESRadioButton ") + "V " + number(width) +
                  " V 20  V " + number(column * 12 + offset) + " V " + number(row * 20) + " D D " + firstFlag +
                  secondFlag + "D " + fieldColours(f, true) + "D D D " + text + " \n";
        offset += width + 20;
      }
      continue;
    }

    const int length = static_cast<int>(u16At(e, 26));
    const int lineWidth = static_cast<int>(u16At(e, 24));
    const bool continued = byteAt(d.second, 2) & 0x01;
    const std::uint8_t shift = byteAt(e, 60);
    // The record kind decides first, then the usage. Among input fields bit 0x20 makes a
    // combination box only when neither 0x40 nor 0x10 is set, so 0x60 stays an entry field.
    std::string className;
    if (subfile) className = "KAPESSubfileEntryField";
    else if (d.usage == 1) className = "KAPESStaticText";
    else if (continued) className = "KAPESMultiLineEdit";
    else if (shift & 0x20) className = shift & 0x50 ? "KAPESEntryField" : "KAPESComboBox";
    else className = "KAPESEntryField";

    std::string size;
    int widthChars = length;
    // Subfile fields get no size of their own. A multi-line field of 200 characters in lines of 50
    // becomes 606 wide and 4 * 20 + 10 = 90 high; a line width of 0 leaves the size open and
    // avoids a division by zero.
    if (subfile) size = "D D ";
    else if (className == "KAPESMultiLineEdit")
      size = lineWidth ? "V " + number(lineWidth * 12 + 6) + " V " + number((length / lineWidth) * 20 + 10) + " "
                       : "D D ";
    else {
      const bool named = d.usage == 1 && ((d.flags5 & 0xE0) || (d.flags6 & 0x0C));
      // A part is at most 64 characters wide, and a date, time, user or system constant counts as
      // 10. A single character gets 18 instead of 12.
      widthChars = length > 64 ? 64 : named ? 10 : length;
      int width = 12 * widthChars;
      if (width == 12) width += 6;
      size = "V " + number(width) + " V " + number(d.usage == 1 ? 20 : 26) + " ";
    }

    // The common values.
    std::string common = d.usage == 2 || d.type == 6 ? " V 10810880 V 00000201 " : " D D ";
    common += isProtectedShown(f, d) ? "V 0 " : "V 1 ";
    common += secondFlag;
    common += "V " + name + " ";
    common += fieldColours(f, false);
    common += "D D D ";
    if (u16At(e, 12)) {
      common += "V " + hostTextToValue(f.text, byteAt(e, 56), true);
    } else if (d.usage == 2 || d.usage == 5) {
      int kind = 0;
      const std::string value = keywordText(f, 0x23, true, kind);
      common += value.empty() ? "D " : "V " + value;
    } else if (d.flags5 & 0xC0) common += "V DATE";
    else if (d.flags5 & 0x20) common += "V TIME";
    else if (d.flags6 & 0x08) common += "V USER";
    else if (d.flags6 & 0x04) common += "V SYSNAME";
    else common += "D ";
    common += " D D D ";

    const std::string numeric = "V " + dataKind + " V " + number(length) + " " +
                                (d.decimals != 0xFF ? "V " + number(d.decimals) : std::string("D")) +
                                " D D D " + "D D D D " + "D D D D D D D ";
    std::string values;
    int textKind = 0;
    const std::string values25 = shift ? keywordText(f, 0x25, true, textKind) : std::string();
    if (className == "KAPESSubfileEntryField" || className == "KAPESEntryField") {
      std::string a = "0", b = "D";
      // `a` tells which form of values follows: 0 none, 1 a single text, 2 a low and a high value.
      // `b` depends on the upper four bits; 0x80 is tested alone and first, so it wins over the
      // bits beside it.
      if (!values25.empty() && shift) {
        const std::uint8_t bits = shift & 0xF0;
        if (bits & 0x80) a = "1", b = "V 2";
        else if (bits == 0x70) a = "1", b = "V 6";
        else if (bits == 0x60) a = "1", b = "V 1";
        else if (bits == 0x50) a = "1", b = "V 0";
        else if (bits == 0x40) a = "1", b = "V 7";
        else if (bits == 0x30) a = "1", b = "V 4";
        else if (bits == 0x10) a = "2", b = "D";
      }
      std::string entryValues = "V " + a + " " + b + " D ";
      if (values25.empty() || (byteAt(e, 59) & 0x08) || a == "0") {
        entryValues += "D D D D D D ";
      } else if (a == "1") {
        entryValues += "V " + values25 + " D D D D D ";
      } else {
        // The keyword's text holds two values one after the other, each as long as the field, less
        // 2 when byte 62 is 8. For length 5, "0000100099" splits into "00001" and "00099".
        const std::size_t t = static_cast<std::size_t>(std::max(0, length - (byteAt(e, 62) == 8 ? 2 : 0)));
        std::string low = values25.substr(0, std::min(t, values25.size()));
        if (textKind == 0)
          while (!low.empty() && low.back() == kBlankMark) low.pop_back();
        else
          while (low.size() >= 2 && low.compare(low.size() - 2, 2, "\x81\x40") == 0) low.resize(low.size() - 2);
        const std::string high = t < values25.size() ? values25.substr(t) : std::string();
        // An empty half is written as one mark, as otherwise the item after it would move into its
        // place.
        entryValues += "D D V " + (low.empty() ? std::string(1, kBlankMark) : low) + " D V " +
                       (high.empty() ? std::string(1, kBlankMark) : high) + " D ";
      }
      values = "D D " + numeric + entryValues;
      // A column's own items: its heading (its name), hidden for a field of
      // usage 6, the second option unless the usage is 4 or 5, the two
      // three-way options as they are.
      if (className == "KAPESSubfileEntryField")
        values += "V " + name + " " + (d.usage == 6 ? "V 1 " : "V 0 ") + (d.usage == 4 || d.usage == 5 ? "V 0 " : "V 1 ") +
                  "D D ";
    } else if (className == "KAPESStaticText") {
      values = "D D " + numeric;
    } else if (className == "KAPESMultiLineEdit") {
      values = "D D  V " + number(length);
    } else {
      // A combination box: its value list.
      int kind = 0;
      // Read untrimmed, because the list is cut at fixed widths and the last item may end in
      // blanks that belong to it.
      const std::string list = shift ? keywordText(f, 0x25, false, kind) : std::string();
      if (list.empty()) {
        values = "D D D ";
      } else {
        // At least 1, since the loop below advances by this width and would not end with 0.
        const std::size_t itemLength =
            static_cast<std::size_t>(std::max(1, length - (byteAt(e, 62) == 8 ? 2 : 0)));
        values = "D D V " + number(u16At(e, 63)) + " ";
        // With width 3 a list of "ON", one mark and "OFF" gives the items "ON" and "OFF". Padding
        // is removed from each item after the cut.
        for (std::size_t at = 0; at < list.size(); at += itemLength) {
          std::string item = list.substr(at, itemLength);
          if (kind == 0)
            while (!item.empty() && item.back() == kBlankMark) item.pop_back();
          else
            while (item.size() >= 2 && item.compare(item.size() - 2, 2, "\x81\x40") == 0) item.resize(item.size() - 2);
          // A blank item stays in the list as a single blank, so that the items still agree with
          // the count written before them.
          if (item.empty()) item = kind == 0 ? std::string(1, kBlankMark) : std::string("\x81\x40");
          // Host values carry no decimal point. With two decimals "1250" becomes "12.50"; an item
          // shorter than its decimals is left alone.
          if (d.decimals != 0xFF && d.decimals <= item.size()) item.insert(item.size() - d.decimals, ".");
          values += item + " ";
        }
        values += "D ";
      }
    }
    parts_ += "   P " + className + " " + size + " V " + number(x) + " V " + number(y) + " " + common + values + "\n";
    if (subfile) {
      // Adds up the visible columns for the subfile's width; usage 6 is hidden and does not count.
      if (d.usage != 6) subfileWidth_ += widthChars;
      // The first field below the top line gives the subfile its origin, and later fields do not
      // change it.
      if (!subfileOriginSet_ && y != 0) {
        subfileOriginSet_ = true;
        subfileX_ = x;
        subfileY_ = y;
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The import.

int DisplayFileImporter::convertToText(const std::string& server, const std::string& library, const std::string& file,
                                       const std::string& recordEntry, int options, std::string& text) {
  text.clear();
  server_ = server;
  library_ = hostParameter(library);
  file_ = hostParameter(file);
  // The entry has 22 places: the record name in 0 to 9, its kind at 10, the control record's name
  // in 11 to 20 and that record's kind at 21. Padding makes these reads valid for a shorter entry.
  std::string entry = recordEntry.substr(0, 22);
  entry.resize(22, ' ');
  recordName_ = entry.substr(0, 10);
  kind_ = entry[10];
  options_ = options;
  // The output strings, flags and counters start afresh here, so one importer can convert several
  // records in turn.
  keyMade_.fill(false);
  row_ = Row{};
  rowStartY_ = row_.y;
  subfileX_ = subfileY_ = subfileWidth_ = 0;
  subfileOriginSet_ = menuHasSubmenu_ = false;
  constantNames_.clear();
  frame_ = frameEnd_ = canvas_ = canvasEnd_ = menuBar_ = parts_ = keyButtons_ = choiceButtons_ = print_ = help_ = "";
  menuColours_ = "V 0 V 00FF00 V 0 V 000000 ";
  try {
    host_.beep(4);
    if (const int rc = prepareHostAccess()) return rc;
    RecordReply record;
    if (const int rc = retrieveRecord(recordName_, record)) return rc;

    // A window record that defines its window becomes a frame window.
    const bool window = (record.flags31 & 0x20) || (record.flags8 & 0x20);
    if (window && (record.windowFlags & 0x80)) {
      // A window of 10 rows and 40 columns becomes 480 wide and 10 * 20 + 80 = 280 high. The extra
      // 80 leave room for the button row, which then starts at 220.
      const int width = record.columns * 12, height = record.rows * 20 + 80;
      const bool positioned = (record.windowFlags & 0x08) && !(record.windowFlags & 0x01);
      const int x = positioned ? record.left * 12 : 0, y = positioned ? record.top * 20 : 20;
      // Must come before any key button is placed. The print button may have been made from the
      // file header already and is made again for the new line.
      row_.y = rowStartY_ = height - 60;
      if (!print_.empty()) makePrintButton();
      const std::string title =
          (record.flags8 & 0x08) && !record.noTitle ? hostTextToValue(record.title, 0, true) : recordName_;
      // The frame window reads its name as the ninth item; nothing stands
      // for it before the style words.
      frame_ = "W KAPESFrameWindow V " + number(width) + " V " + number(height) + " V " + number(x) + " V " +
               number(y) + " D D V 1 V 1 V " + recordName_ +
               " V 0 V 000000 V 0 V 999999 D D D V " + title + " D D D\n";
      frameEnd_ = "X\n";
      canvas_ = " W KAPESCanvas D D D D D D V 1 V 1 D V 0 V 00FF00 V 0 V 000000 D D D D D D D\n";
      canvasEnd_ = " X\n";
    }
    const bool menuBar = kind_ == 'B';
    std::string subfilePrefix, subfileTail, controlName;
    if (kind_ == 'S') {
      subfilePrefix = "  W KAPESSubfile ";
      // The text part's items, then the subfile's own: multiple selection
      // with its first option.
      subfileTail = " D D V 1 V 1 V " + recordName_ + " V 0 V 00FF00 V 0 V 000000 " + "D D D V " + recordName_ +
                    " D D D V 1 V 1 D\n";
      controlName = entry.substr(11, 10);
    }
    // Comes before convertFields() so that the key buttons get the first places in the shared row
    // and push-button choices follow them.
    addRecordKeys(record);

    // Runs before the first line of text is put together, because the menu bar's line needs the
    // colours that this call finds.
    if (const int rc = convertFields(recordName_)) return rc;
    text = "B 100 0\n" + frame_;
    if (menuBar)
      text += " W KAPESMenuBar D D D D D D V 1 V 1 V " + recordName_ + " " + menuColours_ + "D D D V " + recordName_ +
              " D D D\n";
    text += canvas_;
    bool failed = false;
    if (kind_ != 'S') text += parts_;
    if (kind_ == 'S' && controlName.find_first_not_of(' ') != std::string::npos) {
      RecordReply control;
      // A failure with the control record is remembered and reported at the end, instead of
      // returning from here.
      if (retrieveRecord(controlName, control)) failed = true;
      else addRecordKeys(control);
      // A page of 10 rows at y 100 gives n = 12 and a height of 312. A page of 14 would give 16
      // and end at 516, past 460, so n falls to 14. There are at least 3 rows.
      int n = control.pageSize + 2;
      if (26 * n + subfileY_ > 460) n -= 2;
      n = std::max(n, 3);
      const int width = std::min(64, subfileWidth_ + (n < 4 ? 1 : 0));
      // The subfile's fields are copied into the text here, before the control record's conversion
      // empties parts_.
      text += subfilePrefix + " V " + number(width * 12) + " V " + number(26 * n) + " V " + number(subfileX_) + " V " +
              number(subfileY_) + subfileTail + parts_ + "  X \n";
      // The control record's fields stand beside the subfile, so they are converted by their own
      // record's kind.
      kind_ = entry[21];
      if (!failed && convertFields(controlName) != 0) failed = true;
      if (!failed) text += parts_;
    }
    // A menu bar record gets no buttons; for other records they follow the parts inside the
    // canvas, if there is one.
    if (!menuBar) text += keyButtons_ + choiceButtons_ + print_ + help_;
    text += canvasEnd_ + frameEnd_ + "E \n";
    if (failed) return kImportNothingWritten;
    // Just the first and last lines means that the record gave no part at all, and this is
    // reported as a failure.
    if (text == "B 100 0\nE \n") return kImportNothingWritten;
    return 0;
  } catch (const DamagedReply&) {
    // What was put together before the damaged place is dropped, so the caller gets no
    // half-finished text.
    text.clear();
    return kImportDamagedReply;
  }
}

// Converts first and touches the file system only when that succeeded. The text goes through a
// temporary file, from which the design manager creates the design under the CTRL directory.
int DisplayFileImporter::importRecords(const std::string& server, const std::string& library, const std::string& file,
                                       const std::string& recordEntry, const std::string& designFileName,
                                       const std::string& installDirectory, int options) {
  const std::string name = fs::path(designFileName).filename().string();
  if (name.empty() || name.find_first_not_of(' ') == std::string::npos) return kImportNoPartPath;
  // The stem ends at the first dot, so "ORDERS.V2.ODG" gives the temporary file "ORDERS.ODG". The
  // design itself keeps the full name.
  const std::string stem = name.substr(0, name.find('.'));
  const fs::path directory = importDirectory(installDirectory);
  const fs::path temporary = directory / "TMP" / (stem + ".ODG");
  std::string text;
  const int converted = convertToText(server, library, file, recordEntry, options, text);
  if (converted) return converted;
  int result = kImportOk;
  try {
    std::error_code ec;
    fs::create_directories(temporary.parent_path(), ec);
    fs::create_directories(directory / "CTRL", ec);
    plat::replaceFile(temporary, text);
    IGUIDOManager design;
    design.createGUIDOFromFile_E((directory / "TMP").string() + "/", stem + ".ODG",
                                 (directory / "CTRL").string() + "/", name);
    design.saveObject_E();
  } catch (const MgrException&) {
    result = kImportDesignFailed;
  } catch (const std::exception&) {
    result = kImportDesignFailed;
  }
  std::error_code ec;
  // Removed after a failure as well as after success. A removal that fails leaves the result as it
  // is.
  fs::remove(temporary, ec);
  if (result == kImportOk) host_.beep(3);
  return result;
}

}  // namespace kapedesign
