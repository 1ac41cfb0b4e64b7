/*
 * Loads texts by number, puts shift markers into double-byte text and takes them out, splits host
 * file names, and makes directories and events file names. The text classes add no data to
 * IString: a method that changes the text builds a new string and assigns it through the base. The
 * double-byte methods share one lead-byte test, so they agree on where a character starts. A
 * failed text lookup arrives as an IException, which orEmpty() and isUntitledFile() turn into a
 * plain result.
 */
#include "forms/formshell/strings.h"

#include "forms/formshell/basicdialog.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/paths.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {
// The base name of a new file that has no name yet.
constexpr unsigned kUntitledBaseText = 10037;

IString userResourceText(unsigned int id) { return designerResources().loadString(id); }
}  // namespace

const IString ddsSourceTypes("DSPF PF PRTF");
const IString ddsFilterName("<DDS>");
// Repeats the two texts above by hand, so a type added to ddsSourceTypes has to be added here too.
const IString ddsFilterGroup("<DDS> DSPF PF PRTF");

RString::RString(unsigned int id) : IString(userResourceText(id)) {}

RString::RString(unsigned int id, const char* library)
    : IString(IResourceLibrary(library).loadString(id)) {}

IString RString::orEmpty(unsigned int id) {
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

RString::~RString() = default;

RString& RString::subString(int n) {
  if (n == 3) sub3();
  return *this;
}

RString& RString::sub3() {
  const std::string& text = *this;
  // A bare "E " is too short and stays. Two blanks replace two bytes, so the text keeps its length
  // and column: "E No file" becomes "  No file".
  if (text.size() > 2 && (text[0] == 'E' || text[0] == 'I' || text[0] == 'W') && text[1] == ' ')
    *static_cast<IString*>(this) = IString("  " + text.substr(2));
  return *this;
}

namespace {
// Lead bytes of the double-byte workstation page (943).
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // All-blank text has to leave here, since substr() throws when it starts at npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

DString::~DString() = default;

bool DString::holdsDoubleByte() const {
  const std::string& text = *this;
  // Stops before the last byte: a lead byte there has no second byte and counts as single.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (isLeadByte(static_cast<unsigned char>(text[i]))) return true;
  return false;
}

bool DString::isPureDoubleByte() const {
  std::string text = *this;
  if (!text.empty() && text.front() == shiftOut) text.erase(0, 1);
  if (!text.empty() && text.back() == shiftIn) text.pop_back();
  // Text made of markers alone is empty by now and fails too.
  if (text.empty() || text.size() % 2) return false;
  for (std::size_t i = 0; i < text.size(); i += 2)
    if (!isLeadByte(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// With A a single byte and XX and YY double-byte characters, AXXYY at limit 5 becomes A, start,
// XX, end. At limit 4 the end marker no longer fits, so only A remains.
DString& DString::addShiftOutInChar(unsigned long limit) {
  if (!holdsDoubleByte()) return *this;
  const std::string in = *this;
  // The text with markers, and for each character whether it is a byte of a
  // double-byte character (1 first, 2 second) or a marker / single byte (0).
  std::string out;
  std::vector<int> kind;
  bool inRun = false;
  for (std::size_t i = 0; i < in.size();) {
    // The output is full. The rest goes on unmarked only to push the length past the limit and so
    // trigger the cut below, which drops it again.
    if (out.size() >= limit) {
      out.append(in, i, std::string::npos);
      kind.resize(out.size(), 0);
      break;
    }
    const unsigned char c = static_cast<unsigned char>(in[i]);
    const bool doubleByte = isLeadByte(c) && i + 1 < in.size();
    if (doubleByte && !inRun) {
      out += shiftOut;
      kind.push_back(0);
      inRun = true;
    } else if (!doubleByte && inRun) {
      out += shiftIn;
      kind.push_back(0);
      inRun = false;
    }
    if (doubleByte) {
      out += in.substr(i, 2);
      kind.push_back(1);
      kind.push_back(2);
      i += 2;
    } else {
      out += in[i];
      kind.push_back(0);
      ++i;
    }
  }
  // When the output exactly fills the limit, this marker goes one byte over and the cut below
  // settles it.
  if (inRun && limit >= out.size()) {
    out += shiftIn;
    kind.push_back(0);
    inRun = false;
  }
  if (out.size() > limit) {
    // Room for a closing marker when the kept text ends inside a run.
    std::size_t cut = limit;
    auto endsInRun = [&](std::size_t at) {
      for (std::size_t i = at; i-- > 0;) {
        if (out[i] == shiftIn && kind[i] == 0) return false;
        if (out[i] == shiftOut && kind[i] == 0) return true;
      }
      return false;
    };
    // A step back can expose another bad end, so the checks repeat. For A, start and the two bytes
    // of XX at limit 4, the cut goes 4, 3, 2, 1.
    for (;;) {
      while (cut > 0 && (kind[cut - 1] == 1 || (out[cut - 1] == shiftOut && kind[cut - 1] == 0))) --cut;
      // The closing marker needs one more place, so this holds only while the cut is at the limit
      // itself.
      if (cut > 0 && endsInRun(cut) && cut + 1 > limit) {
        --cut;
        continue;
      }
      break;
    }
    const bool close = endsInRun(cut);
    out.resize(cut);
    if (close) out += shiftIn;
  }
  *static_cast<IString*>(this) = IString(out);
  return *this;
}

DString& DString::removeShiftOutInChar() {
  if (!holdsDoubleByte()) return *this;
  const std::string& text = *this;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Copies the pair whole and steps over its second byte, which is therefore never tested as a
    // marker.
    if (isLeadByte(c) && i + 1 < text.size()) {
      out += text.substr(i++, 2);
    } else if (text[i] != shiftOut && text[i] != shiftIn) {
      out += text[i];
    }
  }
  *static_cast<IString*>(this) = IString(out);
  return *this;
}

MessageId::~MessageId() = default;

TarsinFileName::TarsinFileName(const char* file, const char* library)
    : IString(library && *library ? std::string(library) + "/" + (file ? file : "")
                                  : std::string(file ? file : "")) {}

TarsinFileName::~TarsinFileName() = default;

IString TarsinFileName::library() const {
  const std::string& text = *this;
  const auto slash = text.find('/');
  return slash == std::string::npos ? IString() : IString(trimmed(text.substr(0, slash)));
}

IString TarsinFileName::fileName() const {
  const std::string& text = *this;
  const auto slash = text.find('/');
  return slash == std::string::npos ? IString(text) : IString(trimmed(text.substr(slash + 1)));
}

void makeSound(Sounds sound) {
  if (sound == warningSound || sound == informationSound) IApplication::beep();
}

int createNewDirectory(IString path) {
  // Trailing slashes must go: the parent of "a/b/" is "a/b", which the recursion would create, and
  // the final step would then report 0.
  std::string dir = plat::toLinuxPath(path.str());
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) return 0;
  std::error_code error;
  const std::filesystem::path target(dir);
  if (std::filesystem::is_directory(target, error)) return 0;  // as the system: it exists
  const std::filesystem::path parent = target.parent_path();
  // Missing parents are made from the top down, one call each. A failure returns 0 but leaves the
  // directories already made.
  if (!parent.empty() && parent != target && !std::filesystem::exists(parent, error)) {
    if (!createNewDirectory(IString(parent.string()))) return 0;
  }
  return std::filesystem::create_directory(target, error) && !error ? 1 : 0;
}

// If the base text can't be loaded, no name counts as untitled. The search is case-sensitive.
int isUntitledFile(IString name) {
  IString base;
  try {
    base = RString(kUntitledBaseText);
  } catch (const IException&) {
    return 0;
  }
  const std::string needle = "\\" + base.str() + ".";
  return name.str().find(needle) != std::string::npos ? 1 : 0;
}

// "list.lst" becomes "list.evt" and "lst/a.txt" becomes "lst/a.txt.EVT"; an empty name stays
// empty.
std::string eventsFileNameFor(const std::string& listingFile) {
  std::string name = listingFile;
  const std::size_t slash = name.find_last_of("/\\");
  std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  bool changed = false;
  for (; at + 3 <= name.size(); ++at) {
    const std::string three = name.substr(at, 3);
    auto is = [&three](int i, char c) { return std::toupper(static_cast<unsigned char>(three[i])) == c; };
    if (is(0, 'L') && is(1, 'S') && is(2, 'T')) {
      const char* to = "EVT";
      for (int i = 0; i < 3; ++i)
        name[at + i] = std::islower(static_cast<unsigned char>(three[i]))
                           ? static_cast<char>(std::tolower(static_cast<unsigned char>(to[i])))
                           : to[i];
      at += 2;
      changed = true;
    }
  }
  if (!changed && !name.empty()) name += ".EVT";
  return name;
}
