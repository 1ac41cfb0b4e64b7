// helpcompile: the stand-in of the help compiler. The designer's help source
// holds panels, each started by a line ".panel NUMBER [TITLE]" and running to
// the next one, and lines ".im NAME" that include another help source in
// place (relative to the including file's folder). The tagged form the
// designer writes is read too: a heading ":hN res=NUMBER.[TITLE]" starts
// panel NUMBER, a heading without a number starts a section kept out of the
// library (no panel can be asked for by it), ":userdoc." and ":euserdoc."
// frame the document, ".*" starts a comment line, ":p." a paragraph, and
// "&colon.", "&per." and "&amp." at a line's start stand for the character
// the user typed. The output is the help library the platform's help window
// reads: the panels with every include put in place. A panel number that is
// no number or comes twice, an include that cannot be read or that includes
// itself again, and text before the first panel are errors, each with its
// file and line; nothing is written then.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: helpcompile SOURCE -o LIBRARY\n"
    "Compiles a help source (\".panel NUMBER [TITLE]\" panels, \".im NAME\" includes)\n"
    "into the help library LIBRARY.\n"
    "Exit status: 0 written, 1 errors in the source (nothing written), 2 bad\n"
    "command line, a source that cannot be read or a library not written.\n";

const plat::ProgramUsage kProgram{"helpcompile", kUsage};

struct Compiler {
  std::string out;
  std::vector<std::string> errors;
  std::set<long> panels;
  std::vector<fs::path> open;    // the includes being read, outermost first
  std::vector<fs::path> inputs;  // every file read
  bool inPanel = false;
  bool unnumbered = false;  // in a tagged section without a panel number

  // A tagged heading ":hN ..." (N a digit): the panel number and title it
  // gives, the number empty for a heading without "res=".
  static bool taggedHeading(const std::string& line, std::string& number, std::string& title) {
    if (line.size() < 3 || line.compare(0, 2, ":h") != 0 || !std::isdigit(static_cast<unsigned char>(line[2])))
      return false;
    const std::size_t dot = line.find('.', 3);
    const std::string attributes = line.substr(3, dot == std::string::npos ? std::string::npos : dot - 3);
    title = dot == std::string::npos ? "" : behindBlanks(line, dot + 1);
    number.clear();
    if (const std::size_t res = attributes.find("res="); res != std::string::npos)
      number = firstWord(attributes, res + 4);
    return true;
  }
  // The line as the help window shows it: a paragraph's tag dropped, a
  // first character the designer wrote as its symbol put back (but never
  // so that the line would read as a panel's start).
  static std::string plainText(std::string line) {
    if (line.rfind(":p.", 0) == 0) line = behindBlanks(line, 3);
    static const struct {
      const char* symbol;
      char c;
    } kSymbols[] = {{"&colon.", ':'}, {"&per.", '.'}, {"&amp.", '&'}};
    for (const auto& symbol : kSymbols) {
      const std::string name = symbol.symbol;
      if (line.rfind(name, 0) != 0) continue;
      const std::string plain = symbol.c + line.substr(name.size());
      if (plain.rfind(".panel", 0) != 0 && plain.rfind(".im ", 0) != 0) line = plain;
      break;
    }
    return line;
  }

  static std::string firstWord(const std::string& text, std::size_t from) {
    const std::size_t start = text.find_first_not_of(" \t", from);
    if (start == std::string::npos) return "";
    const std::size_t end = text.find_first_of(" \t", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  static std::string behindBlanks(const std::string& text, std::size_t from) {
    const std::size_t start = text.find_first_not_of(" \t", from);
    return start == std::string::npos ? "" : text.substr(start);
  }
  void error(const fs::path& file, int line, const std::string& text) {
    errors.push_back(file.string() + ":" + std::to_string(line) + ": error: " + text);
  }
  bool read(const fs::path& file, const fs::path& from, int fromLine) {
    const fs::path whole = fs::absolute(file).lexically_normal();
    for (const fs::path& p : open)
      if (p == whole) {
        error(from, fromLine, "the include " + file.string() + " includes itself");
        return false;
      }
    std::string text;
    try {
      text = plat::readFileBytes(whole);
    } catch (const std::exception& e) {
      if (open.empty()) throw;
      error(from, fromLine, std::string("the include cannot be read: ") + e.what());
      return false;
    }
    open.push_back(whole);
    inputs.push_back(whole);
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(".im ", 0) == 0 || line.rfind(".IM ", 0) == 0) {
        const std::string name = firstWord(line, 4);
        if (name.empty()) error(whole, number, "an include names no file");
        else read(whole.parent_path() / name, whole, number);
        continue;
      }
      if (line == ":userdoc." || line == ":euserdoc." || line.rfind(".*", 0) == 0) continue;
      std::string tagNumber, tagTitle;
      const bool tagged = taggedHeading(line, tagNumber, tagTitle);
      if (tagged && tagNumber.empty()) {
        unnumbered = true;
        continue;
      }
      if (tagged) line = ".panel " + tagNumber + (tagTitle.empty() ? "" : " " + tagTitle);
      if (line.rfind(".panel", 0) == 0 && (line.size() == 6 || line[6] == ' ' || line[6] == '\t')) {
        unnumbered = false;
        const std::string word = firstWord(line, 6);
        char* stop = nullptr;
        const long panel = word.empty() ? -1 : std::strtol(word.c_str(), &stop, 10);
        if (word.empty() || *stop != '\0' || panel < 0) {
          error(whole, number, "the panel number \"" + word + "\" is no number");
        } else if (!panels.insert(panel).second) {
          error(whole, number, "the panel " + word + " is there twice");
        }
        inPanel = true;
      } else if (unnumbered) {
        continue;
      } else {
        line = plainText(line);
        if (!inPanel && line.find_first_not_of(" \t") != std::string::npos)
          error(whole, number, "text before the first panel");
      }
      out += line + "\n";
    }
    open.pop_back();
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  fs::path source, library;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) library = fs::absolute(argv[++i]);
    else if (!a.empty() && a[0] == '-') return plat::unknownOption(kProgram, a);
    else if (source.empty()) source = fs::absolute(a);
    else return plat::badCommandLine(kProgram, "one source only");
  }
  if (source.empty()) return plat::badCommandLine(kProgram, "a help source is needed");
  if (library.empty()) return plat::badCommandLine(kProgram, "-o LIBRARY is needed");
  Compiler compiler;
  try {
    compiler.read(source, source, 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "helpcompile: %s\n", e.what());
    return 2;
  }
  if (plat::inputNamedBy(library, compiler.inputs)) {
    std::fprintf(stderr, "helpcompile: %s is an input; nothing was written\n", library.string().c_str());
    return 2;
  }
  for (const std::string& e : compiler.errors) std::printf("%s\n", e.c_str());
  if (!compiler.errors.empty()) return 1;
  try {
    plat::replaceFile(library, compiler.out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "helpcompile: %s\n", e.what());
    return 2;
  }
  std::printf("%s: %zu panels\n", library.string().c_str(), compiler.panels.size());
  return 0;
}
