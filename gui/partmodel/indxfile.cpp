/*
 * Holds text files that consist of headed sections as an ordered table of section names and texts,
 * the heading lines included. createIndexTable splits the file where newSectionBegins returns a
 * name; extracting, saving and removing then work on the table, and changes to sections reach the
 * disk with writeToFile. The help and notebook classes supply the heading forms and build their
 * table in the constructor. User lines that look like headings are escaped on saving and restored
 * on extracting, since they would otherwise split a section at the next reading.
 */
#include "gui/partmodel/indxfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace {

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Applies `f` to each line of `text` from the line numbered `fromLine`,
// keeping the line feeds as they are.
template <typename F>
std::string mapLines(const std::string& text, std::size_t fromLine, F f) {
  std::string out;
  std::size_t start = 0;
  // The loop also runs when start equals the size, so a text ending in a line feed yields one last
  // empty line: "a\n" gives "a" and "". The function f therefore has to cope with an empty line.
  for (std::size_t line = 0; start <= text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string piece = text.substr(start, end - start);
    out += line >= fromLine ? f(piece) : piece;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- the section table

IndxFile::IndxFile(std::string fileName) : fileName_(std::move(fileName)) {}
IndxFile::IndxFile() : fileName_("test") {}
IndxFile::~IndxFile() = default;

// Rebuilds the table from the file. A file that can't be read leaves the table empty, just as a
// file without content does.
void IndxFile::createIndexTable() {
  table_.clear();
  std::string bytes;
  try {
    bytes = plat::readFileBytes(fileName_);
  } catch (const plat::Error&) {
    return;
  }
  const std::string whole = bytes;
  // What follows the first end mark is not read; without a mark the whole file counts.
  bytes = bytes.substr(0, std::min(bytes.find(kEndMark), bytes.size()));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  // The test also holds for no lines at all, so an empty file is treated like one made of line
  // ends.
  if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); })) {
    // Nothing but line ends: the file becomes the end mark alone.
    if (whole != std::string(1, kEndMark)) {
      try {
        plat::replaceFile(fileName_, std::string(1, kEndMark));
      } catch (const plat::Error&) {
      }
    }
    return;
  }
  std::string pending;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // The last line gets no line feed, even if the file had one; writeToFile puts it back.
    if (i + 1 < lines.size()) line += '\n';
    const std::string name = newSectionBegins(line);
    if (!name.empty()) {
      // Lines above the first heading stay in pending, as there is no section yet to take them,
      // and so become the start of the first section's text.
      if (!table_.empty()) {
        table_.back().text = pending;
        pending.clear();
      }
      table_.push_back({name, {}});
    }
    pending += line;
  }
  if (!table_.empty()) table_.back().text = pending;
}

// Names need not be unique; this finds the first section of that name, and the overload with a
// start header finds the following ones.
IndxFile::IndexHeader* IndxFile::getHeader(const std::string& name) {
  for (auto& h : table_)
    if (h.name == name) return &h;
  return nullptr;
}

IndxFile::IndexHeader* IndxFile::getHeader(const std::string& name, const IndexHeader* after) {
  if (after == nullptr) return nullptr;
  // Sections are compared by address, not by name, since several may share a name. A header that
  // isn't in the table gives null.
  auto it = std::find_if(table_.begin(), table_.end(), [&](const IndexHeader& h) { return &h == after; });
  if (it == table_.end()) return nullptr;
  for (++it; it != table_.end(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void IndxFile::addNewHeader(IndexHeader header) { table_.push_back(std::move(header)); }

std::string IndxFile::extract(const std::string& name) {
  const IndexHeader* h = getHeader(name);
  return h ? h->text : std::string();
}

int IndxFile::save(const std::string& text, const std::string& name) { return saveAt(text, name, nullptr); }

// An existing section keeps its place and gets the new text. A new one goes in front of the given
// section; null matches no section, so the search ends at the end of the table and the section is
// appended.
int IndxFile::saveAt(const std::string& text, const std::string& name, const IndexHeader* before) {
  if (IndexHeader* h = getHeader(name)) {
    h->text = text;
    return 1;
  }
  auto at = std::find_if(table_.begin(), table_.end(), [&](const IndexHeader& h) { return &h == before; });
  table_.insert(at, {name, text});
  return 1;
}

// An unknown name gives a null header, which matches no section, so nothing is removed. Of several
// sections with the name, the first one goes.
void IndxFile::remove(const std::string& name) { remove(getHeader(name)); }

void IndxFile::remove(IndexHeader* header) {
  table_.remove_if([&](const IndexHeader& h) { return &h == header; });
}

int IndxFile::writeToFile(const std::string& fileName) const {
  std::string out;
  for (const auto& h : table_) {
    if (h.text.empty()) continue;
    out += h.text;
    // Without this line feed the heading of the next section would be glued to the last line and
    // not be recognized at the next reading.
    if (h.text.back() != '\n') out += '\n';
  }
  if (table_.empty()) out = std::string(1, kEndMark);
  try {
    plat::replaceFile(fileName.empty() ? fileName_ : fileName, out);
  } catch (const plat::Error&) {
    return 0;
  }
  return 1;
}

// ---- escaping user lines

std::string IndxFile::escapeFirst(char c) const { return std::string(1, '\\') + c; }

bool IndxFile::unescapeFirst(const std::string& line, char& c, std::size_t& length) const {
  if (line.size() < 2 || line[0] != '\\') return false;
  c = line[1];
  length = 2;
  return true;
}

// A line needs escaping if it looks like a heading, or if it would look like one after its escapes
// are taken off. The second case keeps the user's own escaped-looking lines apart from ours: in a
// notebook text "&$%5" is stored as "\&$%5", and a typed "\&$%5" gets a second backslash. The
// depth limits the recursion on long runs of escapes.
bool IndxFile::escapable(const std::string& line, int depth) const {
  if (sectionShaped(line)) return true;
  char c = 0;
  std::size_t length = 0;
  return depth < 64 && unescapeFirst(line, c, length) && escapable(c + line.substr(length), depth + 1);
}

std::string IndxFile::escapeText(const std::string& text, std::size_t fromLine) const {
  return mapLines(text, fromLine, [this](const std::string& line) {
    return !line.empty() && escapable(line) ? escapeFirst(line[0]) + line.substr(1) : line;
  });
}

// Takes off one level of escaping, and only where escapeText would have put it on; a typed "\abc"
// is no hidden heading and stays unchanged.
std::string IndxFile::unescapeText(const std::string& text, std::size_t fromLine) const {
  return mapLines(text, fromLine, [this](const std::string& line) {
    char c = 0;
    std::size_t length = 0;
    if (unescapeFirst(line, c, length)) {
      std::string plain = c + line.substr(length);
      if (escapable(plain)) return plain;
    }
    return line;
  });
}

// ---- help sources

namespace {

constexpr const char* kUserDoc = ":userdoc.";
constexpr const char* kEndUserDoc = ":euserdoc.";
constexpr const char* kImbed = ".im";

// The resource number of a heading line, or empty.
std::string headingResource(const std::string& line) {
  // For ":h1 res=100.Title" the result is "100": the text after the first equals sign that follows
  // "res", up to a point, blank or line end. A heading whose value isn't all digits gives an empty
  // result and so starts no section.
  if (!startsWith(line, ":h")) return {};
  const std::size_t res = line.find("res");
  if (res == std::string::npos) return {};
  const std::size_t equals = line.find('=', res);
  if (equals == std::string::npos) return {};
  std::size_t start = line.find_first_not_of(" \n", equals + 1);
  if (start == std::string::npos) return {};
  const std::size_t end = std::min(line.find_first_of(". \n", start), line.size());
  const std::string number = line.substr(start, end - start);
  return allDigits(number) ? number : std::string();
}

}  // namespace

// plainSections_ is set before the table is built, because createIndexTable reads it. The call is
// made in this class's constructor, so it already reaches the overrides of this class.
HlpFile::HlpFile(const std::string& fileStub, const std::string& extension)
    : IndxFile(fileStub + (extension.empty() ? ".ipf" : extension)),
      plainSections_(plat::equalsNoCase(extension, ".wzf")) {
  createIndexTable();
}

// Has to accept the same line forms as newSectionBegins. A form known there but not here would go
// unescaped and split a user's text.
bool HlpFile::sectionShaped(const std::string& line) const {
  return startsWith(line, kUserDoc) || startsWith(line, kEndUserDoc) || startsWith(line, ".im ") ||
         !headingResource(line).empty();
}

std::string HlpFile::newSectionBegins(const std::string& line) {
  if (startsWith(line, kUserDoc)) return kUserDoc;
  if (startsWith(line, kEndUserDoc)) return kEndUserDoc;
  // The imbed lines all share one section name, so a lookup by name finds just the first;
  // renameFileName walks the table for that reason.
  if (startsWith(line, ".im ")) return kImbed;
  return headingResource(line);
}

// IPF's own symbols for the first character, so the compiled help shows
// the line as the user wrote it.
std::string HlpFile::escapeFirst(char c) const {
  // The ampersand is in the list for lines that already begin with a symbol: a typed "&colon.h1
  // res=5." is stored as "&amp.colon.h1 res=5." and comes back as typed.
  switch (c) {
    case ':':
      return "&colon.";
    case '.':
      return "&per.";
    case '&':
      return "&amp.";
    default:
      return std::string(1, c);
  }
}

bool HlpFile::unescapeFirst(const std::string& line, char& c, std::size_t& length) const {
  static const struct {
    const char* symbol;
    char c;
  } symbols[] = {{"&colon.", ':'}, {"&per.", '.'}, {"&amp.", '&'}};
  for (const auto& s : symbols) {
    if (startsWith(line, s.symbol)) {
      c = s.c;
      length = std::string_view(s.symbol).size();
      return true;
    }
  }
  return false;
}

void HlpFile::createIndexTable() {
  IndxFile::createIndexTable();
  auto& sections = table();
  hasUserDoc_ = !sections.empty() && startsWith(sections.front().name, kUserDoc);
  // Moving comments applies to the .wzf form, and takes at least two sections.
  if (!plainSections_ || sections.size() < 2) return;
  // Comment lines written above a panel's heading move to that panel.
  for (auto it = std::prev(sections.end()); it != sections.begin(); --it) {
    IndexHeader& previous = *std::prev(it);
    std::string moved;
    while (true) {
      std::string& text = previous.text;
      std::size_t end = text.size();
      // Steps over the closing line feed, so that the search backwards finds the start of the last
      // line and not its end.
      if (end > 0 && text[end - 1] == '\n') --end;
      const std::size_t start = end == 0 ? 0 : text.rfind('\n', end - 1) + 1;  // npos + 1 == 0
      if (start == 0) break;  // the section's first line stays
      if (text.compare(start, 2, ".*") != 0) break;
      std::string line = text.substr(start);
      if (line.back() != '\n') line += '\n';
      // Lines are taken from the bottom up, so each one is put in front of those already taken and
      // their order is kept. The first line that is no comment, a blank one included, ends the
      // run.
      moved = line + moved;
      text.erase(start);
    }
    it->text = moved + it->text;
  }
}

std::string HlpFile::extract(const std::string& name) {
  // Panels are named by number; the frame sections, such as the imbeds, can't be fetched this way.
  if (!allDigits(name)) return {};
  const std::string text = IndxFile::extract(name);
  // In this form the caller gets the heading as well. The first line was not escaped on saving, so
  // it is left alone here too.
  if (plainSections_) return unescapeText(text, 1);
  const std::size_t first = text.find('\n');
  if (text.empty() || first == text.size() - 1) return {};
  if (first == std::string::npos) return text;
  const std::size_t second = text.find('\n', first + 1);
  if (second == std::string::npos) return text;
  // Drops the heading and paragraph lines that save puts in front: ":h1 res=7.Title\n:p.\nHello"
  // gives "Hello".
  return unescapeText(text.substr(second + 1));
}

int HlpFile::save(const std::string& text, const std::string& title, const std::string& name) {
  // In the plain form the text brings its own heading as its first line, which must stay unescaped
  // to be recognized. In the other form the heading is written here, so the whole user text is
  // escaped.
  const std::string stored = plainSections_ ? escapeText(text, 1)
                                            : ":h1 res=" + name + "." + title + "\n:p.\n" + escapeText(text);
  if (!hasUserDoc_) return IndxFile::save(stored, name);
  // In a framed document the trailing imbed and ":euserdoc." stay last.
  const auto& sections = table();
  const IndexHeader* before = nullptr;
  // With the four sections of a new master source (user document, two imbeds, end), the new panel
  // goes between the two imbeds. With fewer than three sections it is appended.
  if (sections.size() >= 3) before = &*std::prev(sections.end(), 2);
  return saveAt(stored, name, before);
}

// Writes a master source that imbeds the project's .ipm and .wzf files. An existing file is left
// as it is and counts as success.
bool HlpFile::createMasterHelpSource(const std::string& fileStub) {
  const std::string file = plat::fileAsNamed(fileStub + ".ipf").string();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return true;
  std::string project = fileStub;
  const std::size_t sep = project.find_last_of("/\\");
  if (sep != std::string::npos) project = project.substr(sep + 1);
  const std::string text = std::string(kUserDoc) + "\n:h1. " + project + "\n:p. " + project + ".\n.im " + project +
                           ".ipm\n.im " + project + ".wzf\n" + kEndUserDoc + kEndMark;
  try {
    plat::replaceFile(file, text);
  } catch (const plat::Error&) {
    return false;
  }
  return true;
}

// Returns 1 for A, 3 for "c:\help" and 0 for a path that doesn't begin with a drive letter and a
// colon.
int HlpFile::getDriveNameFromFileName(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return 0;
  return std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1;
}

// Splits at the last separator and changes its argument: "C:\app\help" returns "help" and leaves
// "C:\app". Without a separator the whole path is the name and the directory becomes empty.
std::string HlpFile::stripProjectNameFromFileName(std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  if (sep == std::string::npos) {
    std::string name = path;
    path.clear();
    return name;
  }
  std::string name = path.substr(sep + 1);
  path.erase(sep);
  return name;
}

// Rewrites the names inside the old source and then renames the file. The result is 0 for success,
// 1 if the new file exists, 2 if the old one has no sections, 3 if an imbed or the user document
// section isn't found, 5 if writing fails and 4 if the renaming fails. Up to result 3 the sections
// on disk are unchanged; at 4 the old file already holds the new names.
int HlpFile::renameFileName(const std::string& oldStub, const std::string& newStub) {
  std::error_code ec;
  if (std::filesystem::exists(newStub + ".ipf", ec)) return 1;
  HlpFile help(oldStub, ".ipf");
  if (help.sections().empty()) return 2;
  std::string oldDir = oldStub, newDir = newStub;
  const std::string oldName = stripProjectNameFromFileName(oldDir);
  const std::string newName = stripProjectNameFromFileName(newDir);
  int replaced = 0;
  for (auto& h : help.table()) {
    if (replaced == 2) break;
    if (h.name != kImbed) continue;
    std::string line = h.text;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // The names are compared without regard to case, while the new line takes newName as given.
    // The line feed dropped here is added again on writing.
    line = lower(line);
    if (line == ".im " + lower(oldName) + ".wzf") {
      h.text = ".im " + newName + ".wzf";
      ++replaced;
    } else if (line == ".im " + lower(oldName) + ".ipm") {
      h.text = ".im " + newName + ".ipm";
      ++replaced;
    }
  }
  if (replaced < 2) return 3;
  IndexHeader* userDoc = help.getHeader(kUserDoc);
  if (userDoc == nullptr) return 3;
  // The whole section is replaced, so other lines that stood below the old title go with it.
  userDoc->text = std::string(kUserDoc) + " \n:h1. " + newName + "\n:p. " + newName + "\n";
  if (!help.writeToFile()) return 5;
  // An empty directory means the stub was a bare name, so the file lies in the current directory.
  const std::filesystem::path dir = oldDir.empty() ? std::filesystem::path(".") : std::filesystem::path(oldDir);
  std::filesystem::rename(dir / (oldName + ".ipf"), dir / (newName + ".ipf"), ec);
  return ec ? 4 : 0;
}

// ---- notebook texts

namespace {
constexpr const char* kTextMarker = "&$%";
}

TxcFile::TxcFile(const std::string& fileStub) : IndxFile(fileStub + ".txc") { createIndexTable(); }

bool TxcFile::sectionShaped(const std::string& line) const {
  std::string body = line;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  // The marker alone passes too, since the digit test holds for an empty rest.
  return body.size() >= 3 && startsWith(body, kTextMarker) && std::all_of(body.begin() + 3, body.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

std::string TxcFile::newSectionBegins(const std::string& line) {
  if (!sectionShaped(line)) return {};
  std::string body = line;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  // The name is the heading line without its line feed, that is the marker and the number, which
  // is how extract, save and remove look it up.
  return body;
}

std::string TxcFile::extract(const std::string& id) {
  if (!allDigits(id)) return {};
  const IndexHeader* h = getHeader(kTextMarker + id);
  if (h == nullptr) return {};
  const std::size_t first = h->text.find('\n');
  if (first == std::string::npos || first < 3) return {};
  // The section's first line is its heading, so the user text starts after the first line feed.
  return unescapeText(h->text.substr(first + 1));
}

int TxcFile::save(const std::string& text, const std::string& id) {
  if (!allDigits(id)) return 0;
  // An unchanged text counts as saved. An empty text for an unknown number also matches what
  // extract returns, so no section is made for it.
  if (extract(id) == text) return 1;
  const std::string name = kTextMarker + id;
  return IndxFile::save(name + "\n" + escapeText(text), name);
}

void TxcFile::remove(const std::string& id) { IndxFile::remove(kTextMarker + id); }
