// Project files: creation, rename, delete, and the filter lines.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/toolbase.h"
#include "platform/win/dirs.h"
#include "platform/win/paths.h"
#include "workbench/itemhelpers/itemhost.h"
#include "workbench/itemhelpers/safefile.h"
#include "workbench/projectapi/projectapi.h"

namespace fs = std::filesystem;

namespace {

// Keeps a project as a text file of lines: a TYPE line, OPTION lines and FILTER lines. A name is
// turned into a path in the project directory, and a change to the filters reads the whole file
// under an update lock, works on its lines and writes it back whole. The typed filter calls check
// their parts, compose one filter text and pass it to AddGenFilter or RmvGenFilter, so adding and
// removing agree on the text. Failures come back as ProjectApiResult codes. The words below are
// indexed by the kind number.
constexpr const char* kKindWords[12] = {"UNK", "LOC", "LIB", "OBJ", "MBR", "REC",
                                        "FLD", "PRJ", "GRP", "PRT", "PRL", "NEW"};
constexpr unsigned kHostNameLimit = 10;
// The limit counts the angle brackets: <ABCDEFGH> has 10 characters, so a server name given
// without brackets can have up to eight.
constexpr unsigned kServerPrefixLimit = 10;
// These are positions in kKindWords, so a member filter, kind 4, is written with the word MBR. A
// change in the order of the words has to be followed here and in AddGenFilter, which tests for
// the local kind by its number.
constexpr unsigned char kKindLocal = 1, kKindLibrary = 2, kKindObject = 3, kKindMember = 4,
                        kKindField = 6;

std::string setting(const char* name) {
  char buffer[256];
  if (UtilGetEnv(name, buffer, sizeof buffer) != 0) return std::string();
  return plat::toLinuxPath(buffer);
}

// The directory a setting names, else `fallback`, ending in a separator.
std::string directorySetting(const char* name, std::string fallback) {
  std::string dir = setting(name);
  if (dir.empty()) dir = std::move(fallback);
  if (!dir.empty() && dir.back() == ';') dir.pop_back();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The project directory: the projects are the user's data, by default in
// the data home.
std::string projectDirectory() {
  return directorySetting("MERROWPRJDIR", (plat::dataDir() / "PROJECTS" / "Merrow Projects").string());
}

// The user's data directory: a new project's local folder is made below it.
std::string dataDirectory() { return directorySetting("MERROWDATADIR", "/"); }

// The name PAY becomes PAY.WPJ in the project directory, and pay.wpj gets no second ending because
// the ending is compared in upper case. A relative name that already begins with the directory is
// not put below it twice, which matters when the setting itself is a relative path.
std::string projectPath(const char* name) {
  std::string path = plat::toLinuxPath(name ? name : "");
  const std::string dir = projectDirectory();
  // A name is taken in the project directory; a full path names its file.
  if (!fs::path(path).is_absolute() && path.compare(0, dir.size(), dir) != 0) path = dir + path;
  std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (tail != ".WPJ") path += ".WPJ";
  return path;
}

bool hasLineEnd(const char* text) { return text && std::strpbrk(text, "\r\n"); }

bool isBlank(const char* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

std::string textOr(const char* value, const char* fallback) {
  return isBlank(value) ? std::string(fallback) : std::string(value);
}

std::string charOr(char value, char fallback) {
  // A line end is white space too, so such a character becomes the fallback and cannot split the
  // option line.
  return std::string(1, std::isspace(static_cast<unsigned char>(value)) || !value ? fallback : value);
}

// Brackets already there are kept: PGSRV and <PGSRV> both give <PGSRV>. An empty or null name
// gives <>; the opening bracket is added first, so back() is never called on an empty text.
std::string serverPrefix(const char* server) {
  std::string prefix = server ? server : "";
  if (prefix.empty() || prefix.front() != '<') prefix = "<" + prefix;
  if (prefix.back() != '>') prefix += '>';
  return prefix;
}

// Each double quote switches between outside and inside; what stands
// inside, also behind a quote that never closes, keeps its case.
std::string upperOutsideQuotes(std::string text) {
  bool inside = false;
  for (char& c : text) {
    if (c == '"') inside = !inside;
    else if (!inside) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string optionLine(const char* key, const std::string& value) {
  std::string line = "OPTION: ";
  line += key;
  // Label and key are filled up to 20 characters, so the values start in the same column. A key of
  // more than 12 characters would be cut; REFRESHLIST with 11 keeps one blank before its value.
  line.resize(8 + 12, ' ');
  return line + value + "\n";
}

// The lines of a file, blanks at both ends removed and empty lines dropped.
std::vector<std::string> linesOf(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    IString s(line);
    s.strip();
    if (!s.isWhiteSpace() && !s.empty()) lines.push_back(s.str());
  }
  return lines;
}

// The filter text of a filter line ("FILTER:", kind word, text), upper-cased
// outside double quotes; nothing for any other line.
bool filterTextOf(const std::string& line, std::string& text, bool upper = true) {
  const IString s(line);
  // Words are counted from 1. The text is the rest of the line from the third word on, blanks
  // included: FILTER: MBR <PGSRV>MYLIB/QCLSRC(HELLO) MBRTYPE(CLP) gives <PGSRV>MYLIB/QCLSRC(HELLO)
  // MBRTYPE(CLP). The kind word is not handed back.
  if (s.numWords() < 3 || s.word(1) != "FILTER:") return false;
  text = s.subString(s.indexOfWord(3)).str();
  if (upper) text = upperOutsideQuotes(text);
  return true;
}

bool tooLong(const char* text, unsigned limit) { return std::strlen(text ? text : "") > limit; }
bool emptyOrTooLong(const char* text, unsigned limit) {
  return !text || !*text || std::strlen(text) > limit;
}

}  // namespace

extern "C" int CreateProject(const char* name, char useCache, const char* show, char batchComp,
                             char batchRun, char replace, const char* localDir,
                             const char* objectLib, const char* batchJob, const char* server,
                             const char* buildScope, const char* searchPath, char refreshList) {
  // An option takes one line. A line end inside a value would make the rest a line of its own, and
  // one beginning with FILTER: could then be read as a filter.
  for (const char* value : {name, show, localDir, objectLib, batchJob, server, buildScope, searchPath})
    if (hasLineEnd(value)) return kProjectLineEnd;
  // The prefix is checked before anything is written, so a refused project
  // leaves no empty file behind.
  const std::string prefix = serverPrefix(server);
  if (prefix.size() > kServerPrefixLimit) return kProjectServerTooLong;
  const std::string path = projectPath(name);
  std::string text = "TYPE: MERROW_PROJECT\n";
  text += optionLine("USECACHE", std::string(1, useCache ? useCache : ' '));
  text += optionLine("SHOW", textOr(show, "CURRENT"));
  text += optionLine("BATCHCOMP", charOr(batchComp, 'Y'));
  text += optionLine("BATCHRUN", charOr(batchRun, 'Y'));
  text += optionLine("REPLACE", charOr(replace, 'Y'));
  text += optionLine("LOCALDIR", textOr(localDir, (dataDirectory() + "local").c_str()));
  text += optionLine("OBJECTLIB", textOr(objectLib, "*SRCLIB"));
  text += optionLine("BATCHJOB", textOr(batchJob, "*LIBL/QBATCH"));
  text += optionLine("SERVER", prefix);
  text += optionLine("BUILDSCOPE", textOr(buildScope, "NORMAL"));
  text += optionLine("SEARCHPATH", textOr(searchPath, "*DFT"));
  text += optionLine("REFRESHLIST", charOr(refreshList, 'Y'));
  {
    wbfile::UpdateLock lock(path);
    if (!wbfile::writeWhole(path, text)) return kProjectCannotCreate;
  }
  static const char info[] = "WPJ\0Merrow Project";
  ItemHost::current().setFileInfo("LOCAL", path.c_str(), info, 0x0A000001);
  return kProjectOk;
}

extern "C" int RenameProject(const char* oldName, const char* newName) {
  const std::string from = projectPath(oldName);
  const std::string to = projectPath(newName);
  std::error_code ec;
  // On Linux a rename replaces an existing file without an error, so the target is tested first.
  // Renaming a project to its own name therefore fails as well.
  if (!fs::is_regular_file(from, ec) || fs::exists(to, ec)) return kProjectRenameFailed;
  fs::rename(from, to, ec);
  return ec ? kProjectRenameFailed : kProjectOk;
}

extern "C" int DeleteProject(const char* name) {
  std::error_code ec;
  // remove returns false without an error when there was no file, so a missing project is reported
  // as a failure too.
  return fs::remove(projectPath(name), ec) && !ec ? kProjectOk : kProjectRenameFailed;
}

extern "C" int AddGenFilter(const char* project, unsigned char kind, const char* text) {
  // A larger kind would index past the end of kKindWords.
  if (kind > 11) return kProjectCannotAppend;
  if (hasLineEnd(text)) return kProjectLineEnd;
  const std::string path = projectPath(project);
  // A workstation path names its file in its own case; every other filter
  // is the host's, whose names are the same in any case.
  const bool local = kind == 1;
  const std::string wanted = local ? std::string(text ? text : "") : upperOutsideQuotes(text ? text : "");
  // The lock spans reading, the search for a duplicate and writing. Taken later, two callers could
  // both find the text missing, and the second would write over the first one's line.
  wbfile::UpdateLock lock(path);
  std::string content;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  // A missing file is not a failure: content stays empty, and the new line becomes the whole file.
  // A file that exists but cannot be read is refused, since writing would lose its lines.
  if (exists && !wbfile::readWhole(path, content)) return kProjectCannotAppend;
  for (const std::string& line : linesOf(content)) {
    std::string existing;
    // The kind is not compared, so the same text under another kind counts as existing. For a host
    // filter both sides are upper-cased, so <PGSRV>mylib is found as <PGSRV>MYLIB.
    if (filterTextOf(line, existing, !local) && existing == wanted) return kProjectFilterExists;
  }
  if (!content.empty() && content.back() != '\n') content += '\n';
  content += std::string("FILTER: ") + kKindWords[kind] + " " + (text ? text : "") + "\n";
  return wbfile::writeWhole(path, content) ? kProjectOk : kProjectCannotAppend;
}

// The kind number is taken so that this function fits FilterCall like AddGenFilter, but the line
// is found by its text alone.
extern "C" int RmvGenFilter(const char* project, unsigned char, const char* text) {
  const std::string path = projectPath(project);
  const std::string wanted = upperOutsideQuotes(text ? text : "");
  wbfile::UpdateLock lock(path);
  std::string content;
  if (!wbfile::readWhole(path, content)) return kProjectCannotRewrite;
  std::string kept;
  bool dropped = false;
  for (const std::string& line : linesOf(content)) {
    std::string existing;
    if (filterTextOf(line, existing) && existing == wanted) {
      // The search goes on after a hit, so a text listed more than once is removed completely.
      dropped = true;
      continue;
    }
    kept += line + "\n";
  }
  // Returning here leaves the file untouched. A rewrite also drops empty lines and the blanks
  // around the others, since kept is built from linesOf.
  if (!dropped) return kProjectNoSuchFilter;
  return wbfile::writeWhole(path, kept) ? kProjectOk : kProjectCannotRewrite;
}

// ---------------------------------------------------------------------------
// Typed filters

namespace {

using FilterCall = int (*)(const char*, unsigned char, const char*);

// Every host filter begins with the server prefix and the library.
int hostFilterStart(const char* server, const char* library, std::string& text) {
  // A result other than 0 makes the composer stop and hand the code to its caller. kProjectOk is 0
  // and means that text holds the start, such as <PGSRV>MYLIB.
  text = serverPrefix(server);
  if (text.size() > kServerPrefixLimit) return kProjectServerTooLong;
  if (emptyOrTooLong(library, kHostNameLimit)) return kProjectBadLibrary;
  text += library;
  return kProjectOk;
}

int libFilter(FilterCall call, const char* project, const char* server, const char* library) {
  std::string text;
  if (const int rc = hostFilterStart(server, library, text)) return rc;
  return call(project, kKindLibrary, upperOutsideQuotes(text).c_str());
}

int objFilter(FilterCall call, const char* project, const char* server, const char* library,
              const char* object, const char* type, const char* attribute) {
  std::string text;
  if (const int rc = hostFilterStart(server, library, text)) return rc;
  if (emptyOrTooLong(object, kHostNameLimit)) return kProjectBadObject;
  // Type and attribute may be missing. Their brackets are written all the same, as in
  // <PGSRV>MYLIB/PAY01 OBJTYPE(*PGM) OBJATTR(), so a later remove with the same value missing
  // composes an equal text.
  if (tooLong(type, kHostNameLimit)) return kProjectBadObjectType;
  if (tooLong(attribute, kHostNameLimit)) return kProjectBadObjectAttribute;
  text += std::string("/") + object + " OBJTYPE(" + (type ? type : "") + ") OBJATTR(" +
          (attribute ? attribute : "") + ")";
  return call(project, kKindObject, upperOutsideQuotes(text).c_str());
}

int mbrFilter(FilterCall call, const char* project, const char* server, const char* library,
              const char* file, const char* member, const char* type) {
  std::string text;
  if (const int rc = hostFilterStart(server, library, text)) return rc;
  if (emptyOrTooLong(file, kHostNameLimit)) return kProjectBadFile;
  if (emptyOrTooLong(member, kHostNameLimit)) return kProjectBadMember;
  if (tooLong(type, kHostNameLimit)) return kProjectBadMemberType;
  text += std::string("/") + file + "(" + member + ") MBRTYPE(" + (type ? type : "") + ")";
  return call(project, kKindMember, upperOutsideQuotes(text).c_str());
}

int fldFilter(FilterCall call, const char* project, const char* server, const char* library,
              const char* file, const char* record, const char* field) {
  std::string text;
  if (const int rc = hostFilterStart(server, library, text)) return rc;
  if (emptyOrTooLong(file, kHostNameLimit)) return kProjectBadFile;
  if (emptyOrTooLong(record, kHostNameLimit)) return kProjectBadRecord;
  if (emptyOrTooLong(field, kHostNameLimit)) return kProjectBadField;
  text += std::string("/") + file + " RCDNAME(" + record + ") FLDNAME(" + field + ")";
  return call(project, kKindField, upperOutsideQuotes(text).c_str());
}

// A local path: a drive letter and ":", or on this system an absolute path.
int localFilter(FilterCall call, const char* project, const char* path) {
  const char* p = path ? path : "";
  const char* colon = std::strchr(p, ':');
  // For C:\SRC the colon stands at p + 1 and the drive test holds. With no colon strchr gives
  // null, which does not equal p + 1, and the path then has to begin with a slash. Unlike the host
  // filters, the path is passed on in its own case.
  const bool drive = colon == p + 1 && std::isalpha(static_cast<unsigned char>(p[0]));
  if (!drive && p[0] != '/') return kProjectBadLocalPath;
  return call(project, kKindLocal, p);
}

}  // namespace

// Every filter kind has an add and a remove entry that differ only in the
// call they make with the composed filter line.
#define FILTER_ENTRIES(AddName, RmvName, compose, PARAMETERS, ...)                      \
  extern "C" int AddName PARAMETERS { return compose(AddGenFilter, __VA_ARGS__); } \
  extern "C" int RmvName PARAMETERS { return compose(RmvGenFilter, __VA_ARGS__); }

// The first use makes AddLibFilter, which calls libFilter with AddGenFilter, and RmvLibFilter,
// which calls it with RmvGenFilter. The parameter list is in parentheses so that its commas do not
// split the macro argument. The arguments after it must keep the composer's order: they are const
// char* throughout, so the compiler would not notice a swap.
FILTER_ENTRIES(AddLibFilter, RmvLibFilter, libFilter,
               (const char* project, const char* server, const char* library),
               project, server, library)
FILTER_ENTRIES(AddObjFilter, RmvObjFilter, objFilter,
               (const char* project, const char* server, const char* library, const char* object,
                const char* type, const char* attribute),
               project, server, library, object, type, attribute)
FILTER_ENTRIES(AddMbrFilter, RmvMbrFilter, mbrFilter,
               (const char* project, const char* server, const char* library, const char* file,
                const char* member, const char* type),
               project, server, library, file, member, type)
FILTER_ENTRIES(AddFldFilter, RmvFldFilter, fldFilter,
               (const char* project, const char* server, const char* library, const char* file,
                const char* record, const char* field),
               project, server, library, file, record, field)
FILTER_ENTRIES(AddLocalFilter, RmvLocalFilter, localFilter, (const char* project, const char* path),
               project, path)

#undef FILTER_ENTRIES
