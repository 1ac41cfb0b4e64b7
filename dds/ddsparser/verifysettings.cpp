// Verify options of a DDS document: their stored form, the compiler request
// built from them, listing and events file names, the listing location check,
// and the editor views that show a verify's results.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "base/toolbase.h"
#include "dds/ddsparser/listingcheck.h"
#include "dds/ddsparser/parserstate.h"

namespace ddsparser {

namespace {

// Keeps the verify options of a document, stores them as a byte string in a profile and turns them
// into the compiler request. The settings must be filled, by ensureSettingsLoaded or
// defaultVerifySettings, before prepareVerifyRequest copies them; unaskedListingFolder may then
// redirect the listing name in that same request. After the run, showVerifyErrors and showListing
// open the files the request named. listingFileName serves both the request and
// checkListingOptions, so the dialog check and the run derive names by the same rules.
constexpr const char* kProfileApplication = "DDS Verifier";
constexpr const char* kProfileKey = "Verify Settings";
constexpr char kSeparator = '/';

// Cuts the text at 259 characters. strncpy fills the rest of the field with zeros, so no leftover
// bytes reach the stored settings.
void copyText(char (&field)[260], const std::string& text) {
  std::strncpy(field, text.c_str(), sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The workbench temporary directory without trailing separators; empty when
// there is none.
std::string temporaryDirectory() {
  char buffer[260] = {};
  if (UtilGetTmpDir(buffer, sizeof buffer) != 0) return {};
  // A lone separator survives the loop, so the root directory stays "/".
  std::string dir(buffer);
  while (dir.size() > 1 && isSeparator(dir.back())) dir.pop_back();
  return dir;
}

// The stored value: the fields in their order, numbers little-endian.
class SettingsBytes {
public:
  // The default buffer has the record's exact size and is all zero, so padding that no put touches
  // is stored as zero.
  explicit SettingsBytes(std::string bytes = std::string(sizeof(VerifySettings), '\0')) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

  void put(std::size_t at, std::int32_t value) { putUnsigned(at, static_cast<std::uint32_t>(value), 4); }
  void put(std::size_t at, std::int16_t value) { putUnsigned(at, static_cast<std::uint16_t>(value), 2); }
  // Replaces as many characters as it inserts; the length stays fixed and the later offsets remain
  // valid.
  void put(std::size_t at, const char* text, std::size_t size) { bytes_.replace(at, size, text, size); }
  std::int32_t int32(std::size_t at) const { return static_cast<std::int32_t>(getUnsigned(at, 4)); }
  std::int16_t int16(std::size_t at) const { return static_cast<std::int16_t>(getUnsigned(at, 2)); }
  void get(std::size_t at, char* text, std::size_t size) const { bytes_.copy(text, size, at); }

private:
  void putUnsigned(std::size_t at, std::uint32_t value, int size) {
    // Lowest byte first: 80 as a 32-bit number is stored as 50 00 00 00 in hexadecimal.
    for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  std::uint32_t getUnsigned(std::size_t at, int size) const {
    std::uint32_t value = 0;
    // Without the step through unsigned char, a byte such as 0x84, the low byte of 132, could be
    // sign-extended and set all the higher bits.
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + i])) << (8 * i);
    return value;
  }
  std::string bytes_;
};

// The struct's own offsets are the stored format, so moving or resizing a field changes the
// meaning of values already saved. loadVerifySettings notices only a changed total size. A new
// field needs a line both here and in decodeSettings.
std::string encodeSettings(const VerifySettings& s) {
  SettingsBytes b;
  b.put(offsetof(VerifySettings, listing), s.listing);
  b.put(offsetof(VerifySettings, expanded), s.expanded);
  b.put(offsetof(VerifySettings, lineWidth), s.lineWidth);
  b.put(offsetof(VerifySettings, linesPerPage), s.linesPerPage);
  b.put(offsetof(VerifySettings, directory), s.directory, sizeof s.directory);
  b.put(offsetof(VerifySettings, namePattern), s.namePattern, sizeof s.namePattern);
  b.put(offsetof(VerifySettings, openListing), s.openListing);
  b.put(offsetof(VerifySettings, option5), s.option5);
  b.put(offsetof(VerifySettings, option6), s.option6);
  b.put(offsetof(VerifySettings, pageLength), s.pageLength);
  b.put(offsetof(VerifySettings, pageWidth), s.pageWidth);
  b.put(offsetof(VerifySettings, deviceType), &s.deviceType, 1);
  b.put(offsetof(VerifySettings, inches), s.inches);
  b.put(offsetof(VerifySettings, save), s.save);
  return b.bytes();
}

// Needs at least sizeof(VerifySettings) bytes; loadVerifySettings checks the length before the
// call.
void decodeSettings(const std::string& bytes, VerifySettings& s) {
  const SettingsBytes b(bytes);
  s = VerifySettings{};
  s.listing = b.int32(offsetof(VerifySettings, listing));
  s.expanded = b.int32(offsetof(VerifySettings, expanded));
  s.lineWidth = b.int32(offsetof(VerifySettings, lineWidth));
  s.linesPerPage = b.int32(offsetof(VerifySettings, linesPerPage));
  b.get(offsetof(VerifySettings, directory), s.directory, sizeof s.directory);
  b.get(offsetof(VerifySettings, namePattern), s.namePattern, sizeof s.namePattern);
  s.openListing = b.int32(offsetof(VerifySettings, openListing));
  s.option5 = b.int32(offsetof(VerifySettings, option5));
  s.option6 = b.int32(offsetof(VerifySettings, option6));
  s.pageLength = b.int16(offsetof(VerifySettings, pageLength));
  s.pageWidth = b.int16(offsetof(VerifySettings, pageWidth));
  b.get(offsetof(VerifySettings, deviceType), &s.deviceType, 1);
  s.inches = b.int32(offsetof(VerifySettings, inches));
  s.save = b.int32(offsetof(VerifySettings, save));
}

// An empty result means an unnamed document, which listingFileName then identifies by its DOCNUM.
std::string documentName(QuilletCONTEXT* context) {
  QuilletDOC* doc = context ? context->document : nullptr;
  return doc && doc->file && doc->file->name ? std::string(doc->file->name) : std::string();
}

}  // namespace

// Blanks are trimmed twice because removing separators can expose more of them: "/tmp/out /  "
// ends as "/tmp/out". An empty directory becomes ".".
std::string trimDirectory(std::string dir) {
  auto trimBlanks = [&] {
    while (!dir.empty() && dir.back() == ' ') dir.pop_back();
  };
  trimBlanks();
  while (!dir.empty() && isSeparator(dir.back())) dir.pop_back();
  trimBlanks();
  return dir.empty() ? std::string(".") : dir;
}

std::string withSeparator(const std::string& dir) { return dir + kSeparator; }

void defaultVerifySettings(VerifySettings* s) {
  std::memset(s, 0, sizeof *s);
  s->lineWidth = 80;
  s->linesPerPage = 60;
  const std::string tmp = temporaryDirectory();
  // 258 characters plus the separator fill the 259 that copyText keeps. A longer path would lose
  // its separator, which prepareVerifyRequest needs when it appends the file name.
  copyText(s->directory, withSeparator(tmp.empty() || tmp.size() > 258 ? "." : tmp));
  copyText(s->namePattern, "&N.LST");
  s->openListing = 1;
  s->pageLength = 66;
  s->pageWidth = 132;
  s->deviceType = '1';
  s->inches = 1;
}

int loadVerifySettings(VerifySettings* settings) {
  try {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    const IString value = profile.elementWithKey(kProfileKey, kProfileApplication);
    // A missing value or one of another length returns 0 with the settings untouched, and
    // ensureSettingsLoaded then applies the defaults.
    if (value.length() != sizeof(VerifySettings)) return 0;
    decodeSettings(std::string(value.data(), value.length()), *settings);
    // The stored bytes may fill both arrays without a terminator, and later code reads them as C
    // strings.
    settings->directory[259] = settings->namePattern[259] = '\0';
    return 1;
  } catch (...) {
    return 0;
  }
}

void saveVerifySettings(const VerifySettings* settings) {
  try {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    profile.addOrReplaceElementWithKey(kProfileKey, IString(encodeSettings(*settings)), kProfileApplication);
  } catch (...) {
    // The options still hold for this document.
  }
}

void ensureSettingsLoaded(DocumentState* state) {
  if (state->verifier->settingsLoaded) return;
  if (!loadVerifySettings(state->verifySettings)) defaultVerifySettings(state->verifySettings);
  // Set even when the defaults were used, so the profile is consulted once and later changes to
  // the options are not overwritten.
  state->verifier->settingsLoaded = 1;
}

// Strips the caller's pattern in place. An unnamed document with an empty pattern yields a colon
// and its number, such as ":3"; prepareVerifyRequest relies on that colon.
std::string listingFileName(QuilletCONTEXT* context, std::string& pattern) {
  pattern = strippedText(pattern);
  const std::string number = queryParameter(context, nullptr, "DOCNUM");
  const std::string name = documentName(context);
  std::string member;
  if (name.empty()) {
    member = ":" + number;
  } else if (name[0] == '<') {
    // Prefers the member in parentheses: a name ending in "QDDSSRC(ORDER)" gives ORDER. Without a
    // proper pair, the part after the last slash or angle bracket is taken.
    const auto open = name.rfind('(');
    const auto close = name.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      member = name.substr(open + 1, close - open - 1);
    } else {
      const auto cut = name.find_last_of("/<>");
      member = cut == std::string::npos ? name : name.substr(cut + 1);
    }
    // showVerifyErrors and showListing put file names between double quotes, which a quote inside
    // the member would end early.
    if (member.empty() || member.find('"') != std::string::npos) member = "VERIFY";
    const auto slash = member.find_last_of("\\/");
    if (slash != std::string::npos) member = member.substr(slash + 1);
  } else {
    // The file's own name, without its folder and its extension.
    member = name;
    // The folder goes first, so a dot in a folder name is never taken for the extension:
    // "/a.b/ORDER.DSPF" gives ORDER.
    const auto slash = member.find_last_of("\\/");
    if (slash != std::string::npos) member = member.substr(slash + 1);
    const auto dot = member.rfind('.');
    if (dot != std::string::npos) member.erase(dot);
  }
  // Covers a name such as ".DSPF", which is empty once its extension is gone. It also makes the
  // member[0] tests below valid.
  if (member.empty()) member = "VERIFY";
  if (pattern.empty()) return member[0] == ':' ? member : std::string("VERIFY.LST");
  if (pattern.find("&N") == std::string::npos) return pattern;
  // The colon form identifies a document but is not put into file names.
  if (member[0] == ':') member = "VERIFY";
  std::string result = paddedText(pattern, 255);
  // The search resumes behind the inserted member, so a member that itself contains &N cannot make
  // the loop endless. "&N.LST" with ORDER gives ORDER.LST.
  for (auto at = result.find("&N"); at != std::string::npos; at = result.find("&N", at + member.size()))
    result.replace(at, 2, member);
  return strippedText(result);
}

void prepareVerifyRequest(QuilletCONTEXT* context, DocumentState* state) {
  VerifyRequest& r = *state->verifyRequest;
  const VerifySettings& s = *state->verifySettings;
  r.sourceName = IString(documentName(context).c_str());
  r.listSource = s.listing;
  r.listExpanded = s.expanded;
  r.pageWidth = s.lineWidth;
  r.linesPerPage = s.linesPerPage;
  r.cacheOption10 = s.option5;
  r.cacheOption80 = s.option6;
  r.messagesWritten = r.highestSeverity = r.interrupted = 0;
  // Starts as failed, so a run that never gets to clear it is reported as incomplete by finish.
  r.failed = 1;
  // For other file types the printer properties keep whatever the request held before.
  if (baseType(r.fileType) == kPrinterFile) {
    r.printerProps.deviceType = s.deviceType;
    r.printerProps.pageWidth = static_cast<std::uint16_t>(s.pageWidth);
    r.printerProps.pageLength = static_cast<std::uint16_t>(s.pageLength);
    r.printerProps.unitFlag = static_cast<std::uint32_t>(s.inches);
  }
  // A copy, because listingFileName changes its argument. The directory is joined as it stands and
  // must already end with a separator.
  std::string pattern = s.namePattern;
  r.listingName = IString((std::string(s.directory) + listingFileName(context, pattern)).c_str());
  std::string eventsDir = temporaryDirectory();
  std::error_code ec;
  if (eventsDir.empty() || !std::filesystem::is_directory(eventsDir, ec)) eventsDir = ".";
  std::string empty;
  // The empty pattern serves as a probe: only a result that starts with a colon replaces the
  // source name, while the usual VERIFY.LST is ignored.
  const std::string unnamed = listingFileName(context, empty);
  if (!unnamed.empty() && unnamed[0] == ':') r.sourceName = IString(unnamed.c_str());
  // The bare placeholder yields just the member, so ORDER gets ORDER.EVT and an unnamed document
  // VERIFY.EVT, independent of the user's own pattern.
  std::string member = "&N";
  r.eventsName = IString((withSeparator(eventsDir) + listingFileName(context, member) + ".EVT").c_str());
}

namespace {

bool readableAndWritable(const std::string& file) { return ::access(file.c_str(), R_OK | W_OK) == 0; }

}  // namespace

// Returns 1 once the LIST command has been issued without an exception; the command's own result
// is not examined.
int showVerifyErrors(QuilletCONTEXT* context, const std::string& eventsFile) {
  if (!readableAndWritable(eventsFile)) return 0;
  try {
    const std::string parameter = "SHOWERR \"" + eventsFile + "\"";
    EditInvokeCommand(context, nullptr, "LIST", parameter.c_str());
    return 1;
  } catch (...) {
    return 0;
  }
}

int showListing(QuilletCONTEXT* context, const std::string& listingFile) {
  if (!readableAndWritable(listingFile)) return 0;
  const std::string quoted = "\"" + listingFile + "\"";
  // A zero result is taken to mean that the listing is already open. That view is quit first, and
  // the MERROW command then loads the file as the latest run left it.
  if (EditInvokeCommand(context, nullptr, "GODOC NOACT FIND", quoted.c_str()) == 0)
    EditInvokeCommand(context, nullptr, "QQUIT", "");
  EditInvokeCommand(context, nullptr, "MERROW", ("L " + quoted + " /V").c_str());
  return 1;
}

// The compiler gets a listing name even when no listing was requested, so the name is moved into a
// new folder. The caller must hold the returned object until the run is over, as verifyDocument
// does.
plat::Temporary unaskedListingFolder(VerifyRequest& request) {
  if (request.listSource) return {};
  std::string folder = temporaryDirectory();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = ".";
  try {
    plat::Temporary made = plat::Temporary::make(folder, "ddsverify-", plat::Temporary::Kind::Folder);
    const std::string name = std::filesystem::path(request.listingName.str()).filename().string();
    // Keeps only the file name: "/work/ORDER.LST" becomes ORDER.LST inside the new folder.
    request.listingName = IString((made.path() / (name.empty() ? "VERIFY.LST" : name)).string().c_str());
    return made;
  } catch (const std::exception&) {
    return {};  // the listing then goes where the options name it, as before
  }
}

// Stops at the first problem and returns its message, inserts and the field concerned; a default
// result means the options are usable. With the listing switched off, nothing is checked.
ListingCheck checkListingOptions(QuilletCONTEXT* context, const ListingFields& fields) {
  if (!fields.listing) return {};
  if (!fields.widthValid || !kListingWidthRange.holds(fields.width))
    return {text::kMsgListingWidth, std::to_string(kListingWidthRange.low), std::to_string(kListingWidthRange.high),
            ListingCheck::Width};
  if (!fields.linesValid || !kListingLinesRange.holds(fields.lines))
    return {text::kMsgLinesPerPage, std::to_string(kListingLinesRange.low), std::to_string(kListingLinesRange.high),
            ListingCheck::Lines};
  const std::string dir = trimDirectory(fields.directory);
  std::error_code ec;
  if (dir != "." && !std::filesystem::is_directory(dir, ec))
    return {text::kMsgListingDirectory, dir, {}, ListingCheck::Directory};
  // Works on a copy, since listingFileName strips the pattern it is given and fields is const.
  std::string pattern = fields.pattern;
  const std::string name = listingFileName(context, pattern);
  if (strippedText(name).empty()) return {text::kMsgListingName, name, {}, ListingCheck::Pattern};
  const std::string full = withSeparator(dir) + name;
  // A listing of an earlier verify, or any file of that name, keeps its
  // text: the check creates a missing file but never empties one.
  const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ENFILE) return {text::kMsgListingDirectory, dir, {}, ListingCheck::Directory};
    if (errno == EMFILE) return {text::kMsgListingAccess, full, {}, ListingCheck::Pattern};
    return {text::kMsgListingName, full, {}, ListingCheck::Pattern};
  }
  ::close(fd);
  // The open above proved write access only, while showListing also needs to read the file.
  if (!readableAndWritable(full)) return {text::kMsgListingAccess, full, {}, ListingCheck::Pattern};
  return {};
}

}  // namespace ddsparser
