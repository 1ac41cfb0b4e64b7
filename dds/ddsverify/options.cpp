#include "dds/ddsverify/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/sourcereader.h"

namespace {

// An argument of its own that ends the options: every later argument is one
// whole file name.
constexpr const char* kEndOfOptions = "--";

constexpr unsigned long kExcNoSource = kDdsExcNoSource;
constexpr unsigned long kExcHelpShown = kDdsExcHelpShown;

// The usual help options of a Linux program, beside "-?".
constexpr const char* kHelpOptions[] = {"-h", "-H", "--help"};

// Positions of the command.
enum Position { posSource = 0, posIrep = 1, posObject = 2, posListing = 3, posEvents = 4, posDone = 5 };

struct OptionEntry {
  const char* name;
  optionid id;
  int32_t value;
};

constexpr OptionEntry kOptionTable[] = {
    {"?", OPT_HELP, 0},          {"LC", OPT_LINECNT, 0},      {"PF", OPT_PF, 0},
    {"LF", OPT_LF, 0},           {"ICF", OPT_ICF, 0},         {"SRC", OPT_SOURCE, 1},
    {"UOM", OPT_UOM, 0},         {"DSPF", OPT_DSPF, 1},       {"LIST", OPT_LIST, 1},
    {"PRTF", OPT_PRTF, 0},       {"DBCS", OPT_DBCS, 0},       {"MAINT", OPT_MAINT, 0},
    {"NOSRC", OPT_SOURCE, 0},    {"SHARE", OPT_SHARE, 1},     {"GENLVL", OPT_GENLEVEL, 0},
    {"IGCDTA", OPT_IGCDTA, 1},   {"LVLCHK", OPT_LVLCHK, 1},   {"NOLIST", OPT_LIST, 0},
    {"NOTERM", OPT_TERMINAL, 0}, {"OVRFLW", OPT_OVRFLOW, 0},  {"RSTDSP", OPT_RSTDSP, 1},
    {"SECLVL", OPT_SECLEVEL, 1}, {"SOURCE", OPT_SOURCE, 1},   {"DEVTYPE", OPT_DEVTYPE, 0},
    {"NOSHARE", OPT_SHARE, 0},   {"GENLEVEL", OPT_GENLEVEL, 0}, {"NOIGCDTA", OPT_IGCDTA, 0},
    {"NOLVLCHK", OPT_LVLCHK, 0}, {"NORSTDSP", OPT_RSTDSP, 0}, {"NOSECLVL", OPT_SECLEVEL, 0},
    {"NOSOURCE", OPT_SOURCE, 0}, {"PAGESIZE", OPT_PAGESIZE, 0}, {"SECLEVEL", OPT_SECLEVEL, 1},
    {"LINECOUNT", OPT_LINECNT, 0}, {"TARSINFILE", OPT_TARSIN, 1}, {"NOSECLEVEL", OPT_SECLEVEL, 0},
    {"NOTTARSINFILE", OPT_TARSIN, 0},
};

const OptionEntry* findOption(const std::string& upperName) {
  for (const OptionEntry& e : kOptionTable)
    if (upperName == e.name) return &e;
  return nullptr;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

enum class TokenKind { End, Digits, Word, Option, OpenParen, CloseParen, Comma, Colon, Semicolon };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // for an option: the name after "/", upper case
};

// The parser state, process-wide like the option store.
struct ParserState {
  char* cursor = nullptr;
  int position = posSource;
  int nameSeen = 0;
  // Names after "--" are taken exactly as given (no extension is added, to
  // the source or an output).
  bool wholeNames = false;
};
ParserState parser;

std::istream* promptInput = nullptr;
std::ostream* promptOutput = nullptr;
std::istream& in() { return promptInput ? *promptInput : std::cin; }
std::ostream& out() { return promptOutput ? *promptOutput : std::cout; }
// Prompts and pauses only where someone can answer: a terminal, or the
// input a caller set.
bool interactive() { return promptInput != nullptr || ::isatty(STDIN_FILENO) == 1; }

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
// Characters that end an option name.
bool endsOption(char c) {
  return c == '\0' || c == '(' || c == ')' || c == '/' || c == '-' || c == ',' || c == ';' ||
         c == ':' || isSpace(c);
}
// Characters that end a word (a file name or a value). A colon, "/" and "-"
// do not: file names hold them.
bool endsWord(char c) {
  return c == '\0' || c == '(' || c == ')' || c == ',' || c == ';' || isSpace(c);
}

Token nextOptionToken() {
  Token t;
  char*& p = parser.cursor;
  while (*p && isSpace(*p)) ++p;
  if (!*p) return t;  // the end is a token of its own; nothing beyond it is read
  char* start = p;
  switch (*p) {
    case '(': ++p; t.kind = TokenKind::OpenParen; t.text = "("; return t;
    case ')': ++p; t.kind = TokenKind::CloseParen; t.text = ")"; return t;
    case ',': ++p; t.kind = TokenKind::Comma; t.text = ","; return t;
    case ':': ++p; t.kind = TokenKind::Colon; t.text = ":"; return t;
    case ';': ++p; t.kind = TokenKind::Semicolon; t.text = ";"; return t;
    default: break;
  }
  if (*p == '"' || *p == '\'') {
    // A quoted name is taken as it is, blanks, commas, semicolons and
    // parentheses included; a doubled quote stands for one.
    const char quote = *p++;
    while (*p) {
      if (*p == quote && p[1] == quote) {
        t.text += quote;
        p += 2;
        continue;
      }
      if (*p == quote) {
        ++p;
        break;
      }
      t.text += *p++;
    }
    t.kind = TokenKind::Word;
    return t;
  }
  if (*p == '-' || *p == '/') {
    char* q = p + 1;
    while (!endsOption(*q)) ++q;
    const std::string name = upper(std::string(p + 1, q));
    // "-NAME" is always an option; "/NAME" only when the table has NAME and
    // no "/" follows it, otherwise it begins a file name ("/src/pay.dds").
    if (*p == '-' || (findOption(name) && *q != '/')) {
      *p = '/';
      for (char* c = p + 1; c < q; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
      p = q;
      t.kind = TokenKind::Option;
      t.text = name;
      return t;
    }
  }
  if (std::isdigit(static_cast<unsigned char>(*p))) {
    char* q = p;
    while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
    // Digits followed by other characters of a word are a name ("2024.dds").
    if (endsWord(*q) || *q == ':' ) {
      p = q;
      t.kind = TokenKind::Digits;
      t.text.assign(start, q);
      return t;
    }
  }
  while (!endsWord(*p)) ++p;
  t.kind = TokenKind::Word;
  t.text.assign(start, p);
  return t;
}

// The file kind that a kind option sets, -1 for the other options.
int kindOf(optionid id) {
  switch (id) {
    case OPT_DSPF: return 0;
    case OPT_PRTF: return 1;
    case OPT_ICF: return 2;
    case OPT_LF: return 3;
    case OPT_PF: return 4;
    default: return -1;
  }
}

bool isPrinterOrIcf(uint8_t fileType) {
  return fileType == 1 || fileType == 6 || fileType == 2 || fileType == 7;
}
bool isDisplay(uint8_t t) { return t == 0 || t == 5; }
bool isPrinter(uint8_t t) { return t == 1 || t == 6; }
bool isIcf(uint8_t t) { return t == 2 || t == 7; }
bool isLogical(uint8_t t) { return t == 3 || t == 8; }
bool isPhysical(uint8_t t) { return t == 4 || t == 9; }

// Where a command-line program shows the messages of its command line, and
// its name that leads each line; none unless the program asked.
std::ostream* echoStream = nullptr;
std::string echoProgram;

// Shows a message's text on the program's terminal line.
void echo(int number, const std::string& insert1, const std::string& insert2 = std::string(),
          const std::string& insert3 = std::string()) {
  // The message that ends option reading is the program's to report.
  if (echoStream && number != ddsmsg::kMsgNoSource)
    *echoStream << echoProgram << ": " << getDDSMsgText3(number, insert1, insert2, insert3).str() << std::endl;
}

void issue(int number, const std::string& insert1 = std::string(), const std::string& insert2 = std::string(),
           const std::string& insert3 = std::string()) {
  putDDSMsg3(number, IString(insert1), IString(insert2), IString(insert3));
  echo(number, insert1, insert2, insert3);
}

[[noreturn]] void noSource() {
  issue(ddsmsg::kMsgNoSource);
  throw ExcInfo(kExcNoSource, IString(), IString(), IString(), IString(), __FILE__, __LINE__,
                IException::recoverable);
}

// The file-name part of a path: after its last "/" (or "\").
std::string fileNamePart(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string withDefaultExtension(const std::string& name, const char* extension) {
  if (parser.wholeNames) return name;
  return fileNamePart(name).find('.') == std::string::npos ? name + extension : name;
}

// The listing's and the events file's names when they were made by adding
// the extension to a name given for them that is there but no regular file
// (a device such as /dev/full, a folder), with that name: the run refuses
// them rather than make a file beside it. Empty otherwise.
struct NamedAfter {
  std::string output, given;
};
NamedAfter listingAfter, eventsAfter;

NamedAfter namedAfter(const std::string& given, const std::string& output) {
  struct stat st {};
  if (output == given || ::stat(given.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return {output, given};
}

bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The extension of a name's file-name part, upper case ("" for none).
std::string extensionOf(const std::string& name) {
  const std::string file = fileNamePart(name);
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : upper(file.substr(dot));
}

// An output named with the other output's extension (".EVT" given as the
// listing) is written all the same, with a warning.
void warnOnOutputExtension(const std::string& name, const char* kind, const char* otherExtension,
                           const char* otherKind) {
  if (extensionOf(name) == otherExtension) issue(ddsmsg::kMsgOutputExtension, kind, name, otherKind);
}

// The source's name: ".DDS" is added to a name without an extension, unless
// the name is taken as given (after "--") or names a file that exists. The
// other names derive from the file-name part of the local path.
void nameSource(ddsFileInfo* info, const std::string& name) {
  const std::string path = localSourcePath(name);
  const std::string file = fileNamePart(path);
  const std::size_t dot = file.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  const bool asGiven = parser.wholeNames || exists(path);
  info->sourceName = extension.size() < 2 && !asGiven ? name + ".DDS" : name;
  const std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  info->baseName = base;
  info->irepName = base + ".EXR";
  info->objectName = base + ".OBJ";
  info->listingName = base + ".LST";
  info->eventsName = base + ".EVT";
}

// Gives the open position its default name and moves on.
void takeDefault(ddsFileInfo* info) {
  const std::string base = info->baseName.str();
  switch (parser.position) {
    case posSource: noSource();
    case posIrep:
      info->irepName = base + ".EXR";
      parser.position = isPrinterOrIcf(info->fileType) ? posListing : posObject;
      break;
    case posObject: info->objectName = base + ".OBJ"; parser.position = posListing; break;
    case posListing:
      info->listingName = base + ".LST";
      listingAfter = {};
      parser.position = posEvents;
      break;
    case posEvents:
      info->eventsName = base + ".EVT";
      eventsAfter = {};
      parser.position = posDone;
      break;
    default: break;
  }
}

void takeName(ddsFileInfo* info, const std::string& name) {
  switch (parser.position) {
    case posSource: nameSource(info, name); parser.position = posIrep; break;
    case posIrep:
      info->irepName = withDefaultExtension(name, ".EXR");
      parser.position = isPrinterOrIcf(info->fileType) ? posListing : posObject;
      break;
    case posObject: info->objectName = withDefaultExtension(name, ".OBJ"); parser.position = posListing; break;
    case posListing:
      info->listingName = withDefaultExtension(name, ".LST");
      listingAfter = namedAfter(name, info->listingName.str());
      warnOnOutputExtension(info->listingName.str(), "listing", ".EVT", "events");
      parser.position = posEvents;
      break;
    case posEvents:
      info->eventsName = withDefaultExtension(name, ".EVT");
      eventsAfter = namedAfter(name, info->eventsName.str());
      warnOnOutputExtension(info->eventsName.str(), "events", ".LST", "listing");
      parser.position = posDone;
      break;
    default: issue(ddsmsg::kMsgExcessName, name); break;
  }
  parser.nameSeen = 1;
}

bool numeric(const Token& t) { return t.kind == TokenKind::Digits; }
long numberOf(const Token& t) {
  long value = 0;
  for (char c : t.text) {
    value = value * 10 + (c - '0');
    if (value > 1000000) break;  // far beyond every range checked
  }
  return value;
}

// Tokens that a refused value must not pass over.
bool mustStay(const Token& t) { return t.kind == TokenKind::Semicolon || t.kind == TokenKind::End; }

// This program's part of the help: its usage, names with blanks, "--", the
// option file, the exit status.
void printProgramHelp(std::ostream& o) {
  o << "Usage: ddsverify [options] <source>[,<irep>[,<object>],<listing>,<events>] ;\n"
    << "       ddsverify [options] -- <source> [<irep> [<object>] <listing> <events>]\n"
    << "Verifies the DDS source of a display, printer, physical or logical file and\n"
    << "writes a listing and an events file with every diagnostic.\n"
    << "    -DSPF, -PRTF, -PF, -LF, -ICF   the file kind (display by default; a\n"
    << "                   communications file has no scanner and is not verified)\n"
    << "    -?, -h, --help this text (after a kind option: that kind's options)\n"
    << "    --version      the program's name and version\n"
    << "    --             every later argument is one whole file name\n"
    << "  A file name without an extension gets the default one, unless the source\n"
    << "  exists as named or the name follows --; the defaults are <base> and the\n"
    << "  extension, <base> the source's file name without directory and extension,\n"
    << "  in the current directory. A name holds blanks, commas and semicolons when\n"
    << "  quoted ('my file.dds' or \"my file.dds\") or after --. A closing ; ends the\n"
    << "  names; without it, on a terminal, the missing names are asked for. A\n"
    << "  source <SERVER>path is a local copy of a host source: its REF and REFFLD\n"
    << "  references are looked up on the host server SERVER. An option that is not\n"
    << "  known is ignored with a message. \"/NAME\" is an option only when NAME is\n"
    << "  one, otherwise it begins a path.\n"
    << "Options may also stand in the file RAVEZUZI.CNF of the current directory,\n"
    << "one line of command text each (* starts a comment line).\n"
    << "\n"
    << "Exit status: 0 no message of severity 20 or more, 1 errors, 2 a terminal\n"
    << "error, or the verify could not run (no source, a file that cannot be read\n"
    << "or written).\n";
}

// The compiler's own help text of the file kind `fileType`: the kind's
// command form, its file names and default extensions, the common options
// and those of the kind. Where someone can answer (`pauses`) it waits for a
// key after the file names.
void printCompilerHelp(std::ostream& o, uint8_t fileType, bool pauses) {
  const bool display = isDisplay(fileType), printer = isPrinter(fileType), icf = isIcf(fileType);
  const bool logical = isLogical(fileType), physical = isPhysical(fileType);
  const bool hasObject = !isPrinterOrIcf(fileType);
  const char* command = display ? "crtdspf" : printer ? "crtprtf" : icf ? "crticff" : physical ? "crtpf" : "crtlf";
  if (fileType <= 9)
    o << command << (hasObject ? " <source>,<irep>,<object>,<listing>,<events> ;\n"
                               : " <source>,<irep>,<listing>,<events> ;\n");
  o << "  where\n"
    << "    <source>  is the name of the source file\n"
    << "    <irep>    is the name of the irep file\n";
  if (hasObject) o << "    <object>  is the name of the object file\n";
  o << "    <listing> is the name of the source listing\n"
    << "\n"
    << "    <events>  is the name of the events file\n"
    << "\n"
    << "All filenames may be fully qualified including disk, path, and\n"
    << "extension. The default extensions are as follows:\n"
    << "    <source>  .DDS\n"
    << "    <irep>    .EXR\n"
    << "    <listing> .LST\n"
    << "    <events>  .EVT\n";
  if (hasObject) o << "    <object>  .OBJ\n";
  o.flush();
  if (pauses) in().get();
  o << "\n"
    << "Options are delimited by / or -\n"
    << "Unsupported options are prefixed by *\n"
    << "Current DDS options are:\n"
    << "Common Options:\n"
    << "    /?           gives you this help text\n"
    << "    /tarsinfile   source file is Tarsin file       /nottarsinfile\n"
    << "    /genlevel:n  n={0,10,20,30}                  /genlevel:20\n"
    << "    /genlvl:n    n={0,10,20,30}                  /genlvl:20\n"
    << "    /linecount:n lines per page on listing file  /linecount:60\n"
    << "    /lc:n        lines per page on listing file  /lc:60\n"
    << "    /seclevel    generate second level messages  /noseclevel\n"
    << "    /seclvl      generate second level messages  /noseclvl\n";
  if (display)
    o << "DSPF specific options:\n"
      << "    /igcdta      contain IGC data                /noigcdta\n"
      << "    /lvlchk      level check                     /lvlchk\n"
      << "    /rstdsp      restore display file            /norstdsp\n"
      << "    /share       file is shared                  /noshare\n"
      << "\n";
  if (printer)
    o << "PRTF specific options:\n"
      << "    /devtype:x   device type, x={SCS,IPDS,AFPDS} /devtype:scs\n"
      << "    /igcdta      contain IGC data                /noigcdta\n"
      << "    /pagesize:x,y x=length, y=width              /pagesize:66,132\n"
      << "    /uom:x       x={ROWCOL, INCH, CM}            /uom:rowcol\n"
      << "    /ovrflw:x    number of lines to overflow     /ovrflw:60\n";
  if (physical)
    o << "PF specific options:\n"
      << "    /maint:x     access path: immed, rebld, dly  /maint:immed\n";
  if (logical)
    o << "LF specific options:\n"
      << "    None\n";
  if (icf)
    o << "ICF specific options:\n"
      << "    None\n"
      << "(Note: * = unsupported as yet)\n";
  o << "\n"
    << "Current debug options are:\n"
    << "    /dumpopt     list all options used by the DDS compiler\n";
}

// The help: for "-?" the compiler's text, then the program's; for the usual
// "-h" and "--help" (`programFirst`) the program's usage first. With
// `pause`, where someone can answer, it waits for a key at its end as well.
void printHelp(uint8_t fileType, bool pause, bool programFirst) {
  std::ostream& o = out();
  const bool pauses = pause && interactive();
  if (programFirst) {
    printProgramHelp(o);
    o << "\n";
  }
  printCompilerHelp(o, fileType, pauses);
  if (!programFirst) {
    o << "\n";
    printProgramHelp(o);
  }
  o.flush();
  if (pauses) in().get();
}

// Reads ":" and the value of an option; message 86 when the colon is missing
// (the token in hand is then the value).
Token valueOf(const char* optionName) {
  Token t = nextOptionToken();
  if (t.kind == TokenKind::Colon) return nextOptionToken();
  issue(ddsmsg::kMsgNoColon, optionName);
  return t;
}

// Passes over ":value" of an option refused for the file kind, so that the
// value does not become a file name.
Token skipRefusedValue() {
  Token t = nextOptionToken();
  if (t.kind != TokenKind::Colon) return t;
  t = nextOptionToken();
  if (mustStay(t)) return t;
  return nextOptionToken();
}

// An option the table does not hold: message 91 without an insert, and
// reading goes on past its value, if any. The terminal line names the
// option, which the message itself does not.
Token unknownOption(const std::string& name) {
  putDDSMsg3(ddsmsg::kMsgUnsupported, IString(), IString(), IString());
  echo(ddsmsg::kMsgUnsupported, "-" + name);
  return skipRefusedValue();
}

// Handles one option; answers the token to go on with.
Token handleOption(ddsFileInfo* info, const Token& option) {
  ddsOptionStore& o = ddsOptions();
  const OptionEntry* e = findOption(option.text);
  if (!e) return unknownOption(option.text);
  const uint8_t kind = info->fileType;
  auto refusedForKind = [&](const char* name) {
    issue(ddsmsg::kMsgUnsupported, name);
    return skipRefusedValue();
  };
  auto afterValue = [&](const Token& value, bool accepted) {
    return (!accepted && mustStay(value)) ? value : nextOptionToken();
  };
  // A value out of a fixed list stores its index; a refused one stores 0.
  auto choose = [&](const char* name, std::initializer_list<const char*> choices, uint8_t& field,
                    void (*refuse)(const std::string&)) {
    const Token v = valueOf(name);
    const std::string value = upper(v.text);
    int index = 0;
    int found = -1;
    for (const char* choice : choices) {
      if (v.kind == TokenKind::Word && value == choice) found = index;
      ++index;
    }
    field = static_cast<uint8_t>(found < 0 ? 0 : found);
    if (found < 0) refuse(value);
    return afterValue(v, found >= 0);
  };
  switch (e->id) {
    case OPT_HELP:
      printHelp(info->fileType, true, false);
      throw ExcInfo(kExcHelpShown, IString(), IString(), IString(), IString(), __FILE__, __LINE__,
                    IException::recoverable);
    case OPT_TARSIN: o.TARSIN = e->value; break;
    case OPT_GENLEVEL: {
      const Token v = valueOf("GENLEVEL");
      const bool ok = numeric(v) && numberOf(v) <= 50;
      if (ok) o.GENLEVEL = static_cast<int32_t>(numberOf(v)); else issue(ddsmsg::kMsgGenLevelValue);
      return afterValue(v, ok);
    }
    case OPT_LIST: o.LIST = e->value; break;
    case OPT_IGCDTA:
      if (!isDisplay(kind) && !isPrinter(kind)) return refusedForKind("IGCDTA");
      o.IGCDTA = e->value;
      break;
    case OPT_LINECNT: {
      const Token v = valueOf("LINECOUNT");
      const bool ok = numeric(v) && numberOf(v) >= 5 && numberOf(v) <= 255;
      if (ok) o.LINECNT = static_cast<int32_t>(numberOf(v)); else issue(ddsmsg::kMsgLineCountValue);
      return afterValue(v, ok);
    }
    case OPT_SECLEVEL: issue(ddsmsg::kMsgUnsupported, "SECLVL"); break;
    case OPT_SOURCE: o.SOURCE = e->value; break;
    case OPT_TERMINAL: o.TERMINAL = 0; break;
    case OPT_DBCS: o.DBCS = 1; break;
    case OPT_DSPF:
    case OPT_PRTF:
    case OPT_ICF:
    case OPT_LF:
    case OPT_PF: info->fileType = static_cast<uint8_t>(kindOf(e->id)); break;
    case OPT_LVLCHK:
      if (!isDisplay(kind)) return refusedForKind("LVLCHK");
      o.LVLCHK = e->value;
      break;
    case OPT_RSTDSP:
      if (!isDisplay(kind)) return refusedForKind("RSTDSP");
      o.RSTDSP = e->value;
      break;
    case OPT_SHARE:
      if (!isDisplay(kind)) return refusedForKind("SHARE");
      o.SHARE = e->value;
      break;
    case OPT_DEVTYPE: {
      if (!isPrinter(kind)) return refusedForKind("DEVTYPE");
      return choose("DEVTYPE", {"SCS", "IPDS", "AFPDS"}, o.DEVTYPE,
                    [](const std::string&) { issue(ddsmsg::kMsgDevTypeValue); });
    }
    case OPT_PAGESIZE: {
      if (!isPrinter(kind)) return refusedForKind("PAGESIZE");
      const Token length = valueOf("PAGESIZE");
      const bool lengthOk = numeric(length) && numberOf(length) >= 1 && numberOf(length) <= 255;
      if (lengthOk) o.PAGESIZE[0] = static_cast<int32_t>(numberOf(length)); else issue(ddsmsg::kMsgPageLengthValue);
      if (!lengthOk && mustStay(length)) return length;
      Token width = nextOptionToken();
      if (width.kind == TokenKind::Comma) {
        width = nextOptionToken();
      } else {
        issue(ddsmsg::kMsgNoComma, "PAGESIZE");
      }
      const bool widthOk = numeric(width) && numberOf(width) >= 1 && numberOf(width) <= 378;
      if (widthOk) o.PAGESIZE[1] = static_cast<int32_t>(numberOf(width)); else issue(ddsmsg::kMsgPageWidthValue);
      return afterValue(width, widthOk);
    }
    case OPT_UOM: {
      if (!isPrinter(kind)) return refusedForKind("UOM");
      return choose("UOM", {"ROWCOL", "INCH", "CM"}, o.UOM,
                    [](const std::string& value) { issue(ddsmsg::kMsgUnsupported, value); });
    }
    case OPT_OVRFLOW: {
      if (!isPrinter(kind)) return refusedForKind("OVRFLW");
      const Token v = valueOf("OVRFLW");
      const bool ok = numeric(v);
      if (ok) o.OVRFLOW = static_cast<int32_t>(numberOf(v)); else issue(ddsmsg::kMsgOverflowValue);
      return afterValue(v, ok);
    }
    case OPT_MAINT: {
      if (!isPhysical(kind) || !o.TARSIN) return refusedForKind("MAINT");
      return choose("MAINT", {"IMMED", "REBLD", "DLY"}, o.MAINT,
                    [](const std::string&) { issue(ddsmsg::kMsgMaintValue); });
    }
    default: return unknownOption(option.text);
  }
  return nextOptionToken();
}

// The file kind that the kind options among the first `count` arguments
// name (the last one decides), display when none does.
uint8_t kindNamedBefore(char** argv, int count) {
  uint8_t kind = 0;
  for (int i = 0; i < count; ++i) {
    if (!argv[i] || (argv[i][0] != '-' && argv[i][0] != '/')) continue;
    const OptionEntry* e = findOption(upper(argv[i] + 1));
    if (e && kindOf(e->id) >= 0) kind = static_cast<uint8_t>(kindOf(e->id));
  }
  return kind;
}

// Writes the prompt and reads one answer; false at the end of the input.
bool ask(const IString& text, const std::string& suffix, std::string& answer) {
  out() << text.str() << suffix;
  out().flush();
  if (!std::getline(in(), answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

// The arguments after "--": each one whole is the name of the next open
// position, whatever characters it holds; an empty one takes the position's
// default. The command ends with them, as with a ";".
void takeWholeNames(ddsFileInfo* info, int count, char** names) {
  parser.wholeNames = true;
  for (int i = 0; i < count; ++i) {
    const std::string name = names[i] ? names[i] : "";
    if (!name.empty())
      takeName(info, name);
    else if (parser.position != posDone)
      takeDefault(info);
  }
  while (parser.position != posSource && parser.position != posDone) takeDefault(info);
}

}  // namespace

ddsOptionStore& ddsOptions() {
  static ddsOptionStore store;
  return store;
}

void setOptionMessageEcho(std::ostream* stream, const char* program) {
  echoStream = stream;
  echoProgram = program ? program : "";
}

std::string nonFileNamingOutput(const std::string& output) {
  for (const NamedAfter* after : {&listingAfter, &eventsAfter})
    if (!output.empty() && output == after->output) return after->given;
  return {};
}

void setOptionStreams(std::istream* input, std::ostream* output) {
  promptInput = input;
  promptOutput = output;
}

int parseOptionText(ddsFileInfo* info, char* text) {
  if (!text) return 1;
  parser.cursor = text;
  Token t = nextOptionToken();
  while (true) {
    switch (t.kind) {
      case TokenKind::End: return 1;
      case TokenKind::Comma:
      case TokenKind::Semicolon:
        if (!parser.nameSeen) takeDefault(info);
        if (t.kind == TokenKind::Semicolon) {
          parser.position = posDone;
          return 0;
        }
        parser.nameSeen = 0;
        t = nextOptionToken();
        break;
      case TokenKind::Option: t = handleOption(info, t); break;
      default:
        if (!t.text.empty()) takeName(info, t.text);
        t = nextOptionToken();
        break;
    }
  }
}

void readOptionFile(ddsFileInfo* info) {
  std::ifstream file(kOptionFileName, std::ios::binary);
  if (!file) return;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '*') continue;
    if (parseOptionText(info, line.data()) == 0) break;
  }
}

void promptForNames(ddsFileInfo* info) {
  // Without anyone to answer, the open positions keep their defaults (a
  // source that was not named stays missing).
  if (!interactive()) {
    while (parser.position != posSource && parser.position != posDone) takeDefault(info);
    return;
  }
  std::string answer;
  while (parser.position == posSource) {
    if (!ask(getDDSMsgText3(ddsmsg::kMsgPromptSource), " [.DDS]: ", answer)) return;
    if (answer.empty()) continue;
    if (parseOptionText(info, answer.data()) == 0) parser.position = posDone;
  }
  struct Prompt {
    int position;
    unsigned long message;
    IString ddsFileInfo::*name;
  };
  const Prompt prompts[] = {{posIrep, ddsmsg::kMsgPromptIrep, &ddsFileInfo::irepName},
                            {posObject, ddsmsg::kMsgPromptObject, &ddsFileInfo::objectName},
                            {posListing, ddsmsg::kMsgPromptListing, &ddsFileInfo::listingName},
                            {posEvents, ddsmsg::kMsgPromptEvents, &ddsFileInfo::eventsName}};
  for (const Prompt& p : prompts) {
    if (parser.position != p.position) continue;
    const bool answered = ask(getDDSMsgText3(p.message), " [" + (info->*p.name).str() + "]: ", answer);
    if (!answered || answer.empty()) {
      // The default stays; the position moves on.
      parser.nameSeen = 0;
      takeDefault(info);
      continue;
    }
    if (parseOptionText(info, answer.data()) == 0) parser.position = posDone;
  }
}

void readCommandOptions(ddsFileInfo* info, int argc, char** argv) {
  info->fileType = 0;
  info->runMode = 3;
  parser.position = posSource;
  parser.nameSeen = 0;
  parser.wholeNames = false;
  listingAfter = eventsAfter = {};
  for (int i = 0; i < argc && argv[i] && std::strcmp(argv[i], kEndOfOptions) != 0; ++i) {
    for (const char* help : kHelpOptions) {
      if (std::strcmp(argv[i], help) != 0) continue;
      printHelp(kindNamedBefore(argv, i), false, true);
      throw ExcInfo(kExcHelpShown, IString(), IString(), IString(), IString(), __FILE__, __LINE__,
                    IException::recoverable);
    }
  }
  readOptionFile(info);
  for (int i = 0; i < argc; ++i) {
    if (argv[i] && std::strcmp(argv[i], kEndOfOptions) == 0) {
      takeWholeNames(info, argc - i - 1, argv + i + 1);
      break;
    }
    if (parseOptionText(info, argv[i]) == 0) break;
  }
  promptForNames(info);
  if (parser.position == posSource) noSource();

  const ddsOptionStore& o = ddsOptions();
  info->dbcs = o.DBCS;
  info->echoToTerminal = o.TERMINAL;
  info->listSource = o.LIST;
  info->listExpanded = o.LIST;
  // The command always names an events file (its default is derived from
  // the source), so the run writes it.
  info->writeEvents = info->eventsName.isEmpty() ? 0 : 1;
  info->linesPerPage = o.LINECNT;
  if (isPrinter(info->fileType)) {
    info->printerProps.deviceType = static_cast<char>('1' + o.DEVTYPE);
    info->printerProps.pageLength = static_cast<uint16_t>(o.PAGESIZE[0]);
    info->printerProps.pageWidth = static_cast<uint16_t>(o.PAGESIZE[1]);
    info->printerProps.unitFlag = o.UOM == 2 ? 0 : 1;
  }
}

int ckoptval(optionid id) {
  const ddsOptionStore& o = ddsOptions();
  switch (id) {
    case OPT_GENLEVEL: return o.GENLEVEL;
    case OPT_LINECNT: return o.LINECNT;
    case OPT_DEVTYPE: return o.DEVTYPE;
    case OPT_PAGELENGTH: return o.PAGESIZE[0];
    case OPT_PAGEWIDTH: return o.PAGESIZE[1];
    case OPT_UOM: return o.UOM;
    case OPT_OVRFLOW: return o.OVRFLOW;
    case OPT_MAINT: return o.MAINT;
    default:
      out() << "ckoptval: unrecognized option " << static_cast<int>(id) << "\n";
      return 0;
  }
}

int ckoptbol(optionid id) {
  const ddsOptionStore& o = ddsOptions();
  switch (id) {
    case OPT_TARSIN: return o.TARSIN;
    case OPT_LIST: return o.LIST;
    case OPT_IGCDTA: return o.IGCDTA;
    case OPT_SECLEVEL: return o.SECLEVEL;
    case OPT_SOURCE: return o.SOURCE;
    case OPT_TERMINAL: return o.TERMINAL;
    case OPT_TEST: return o.TEST;
    case OPT_DBCS: return o.DBCS;
    case OPT_LVLCHK: return o.LVLCHK;
    case OPT_RSTDSP: return o.RSTDSP;
    case OPT_SHARE: return o.SHARE;
    case OPT_DEVTYPE: return o.DEVTYPE;
    default:
      out() << "ckoptbol: unrecognized option " << static_cast<int>(id) << "\n";
      return 0;
  }
}
