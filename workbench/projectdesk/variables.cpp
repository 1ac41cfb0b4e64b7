// Action variables: "&" and a letter (on some levels two) in an action's
// command, replaced by a row's values, the project's options and constants.
//
// The command is scanned once from left to right and the result built as
// it goes, so a value put in is never scanned again: a description holding
// "&N" stays as it is. Each value goes in as its target requires: for the
// host's command syntax quoted unless it is a plain name, or with its
// apostrophes doubled inside a quoted string of the command; for the
// workstation's interpreter as a whole argument.
#include "workbench/projectdesk/projectmodel.h"

#include <cctype>
#include <functional>
#include <optional>

namespace {

struct Found {
  std::string value;
  size_t length = 2;     // characters of the variable in the command
  bool keep = false;     // the variable stays as written, no further table
  bool hostReady = false;  // already in the host's quoted form
  bool path = false;       // the directory of a local file (&FP)
  std::string plain{};     // a host-ready value as it is, for a quoted string
};
using Lookup = std::optional<Found>;

Found value(std::string text, size_t length = 2) { return Found{std::move(text), length}; }
Found keep(size_t length = 2) { return Found{std::string(), length, true}; }

std::string orNull(const std::string& text) { return text.empty() ? "*NULL" : text; }
std::string yesNo(int flag) { return flag ? "*YES" : "*NO"; }
std::string beforeSlash(const std::string& text) {
  const size_t slash = text.find('/');
  return slash == std::string::npos ? text : text.substr(0, slash);
}
std::string afterSlash(const std::string& text, const std::string& none) {
  const size_t slash = text.find('/');
  return slash == std::string::npos ? none : text.substr(slash + 1);
}
std::string withoutStar(const std::string& type) {
  if (type.empty()) return "*NULL";
  return type[0] == '*' ? type.substr(1) : type;
}
std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string doubledApostrophes(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// What the tables read of a row and its window.
struct Source {
  const projDetailsObject& row;
  const ActionContext& context;
  CommandTarget target;

  Found described() const {
    const std::string& text = row.description;
    if (target == CommandTarget::local) return value(text);
    Found f = value("'" + doubledApostrophes(text) + "'");
    f.hostReady = true;
    f.plain = text;
    return f;
  }
  std::string listingKey() const { return row.list ? std::string(row.list->key) : std::string(); }
  std::string scanned() const {
    return listingKey().find("SCAN(*NO)") != std::string::npos ? "*NO" : "*YES";
  }
  std::string keyedPartList() const {
    const std::string key = listingKey();
    const size_t open = key.find("PARTL(");
    if (open == std::string::npos) return "*NONE";
    const size_t close = key.find(')', open + 6);
    return close == std::string::npos ? "*NONE" : key.substr(open + 6, close - open - 6);
  }
  Found scope() const {
    const char* word = buildScopeWord(context.options.BUILDSCOPE);
    return *word ? value(word, 3) : keep(3);
  }
};

// Variables of the project's options, which the row levels and the
// project level share.
Lookup optionTable(char letter, char second, const ActionContext& context) {
  const ProjectOptions& o = context.options;
  switch (letter) {
    case 'E': return value(yesNo(o.BATCHRUN));
    case 'G': {
      const std::string job = o.BATCHJOB;
      return value(job.find('/') == std::string::npos ? std::string() : beforeSlash(job));
    }
    case 'H': return value(afterSlash(o.BATCHJOB, o.BATCHJOB));
    case 'J': return value(o.BATCHJOB);
    case 'O': return value("*NULL");
    case 'P':
      if (second == 'Z') return value(context.projectServer, 3);
      return value(yesNo(o.BATCHCOMP));
    case 'R': return value(yesNo(o.REPLACE));
    case 'V': return value("ZOLTYPES.WAC");
    case 'W': return value(context.settingsDirectory);
    default: return std::nullopt;
  }
}

// Variables every row level knows.
Lookup commonTable(char letter, char second, const Source& s) {
  const projDetailsObject& r = s.row;
  const ProjectOptions& o = s.context.options;
  switch (letter) {
    case 'A': {
      const std::string attribute = r.attribute;
      const size_t dash = attribute.find('-');
      if (dash != std::string::npos) {
        const std::string tail = upper(attribute.substr(dash + 1));
        if (tail == "USR" || tail == "SYS" || tail == "CUR" || tail == "PRD")
          return value(attribute.substr(0, dash));
      }
      return value(orNull(attribute));
    }
    case 'C':
      if (second == 'F') return value(s.context.collectFile, 3);
      return std::nullopt;
    case 'D': return value(orNull(r.changed));
    case 'L':
      if (second == 'D') return value(o.LOCALDIR, 3);
      return std::nullopt;
    case 'S': return value(withoutStar(r.type));
    case 'T': return value(orNull(r.type));
    case 'X': return s.described();
    case 'Z': return value(r.hostName);
    default: return optionTable(letter, second, s.context);
  }
}

Lookup memberTable(char letter, char, const Source& s) {
  const std::string name = s.row.name;
  switch (letter) {
    case 'B': return value("M");
    case 'F': return value(afterSlash(name, name));
    case 'L': return value(beforeSlash(name));
    case 'N': return value(s.row.displayName());
    case 'U': return value("ZOLACTFM.WAC");
    default: return std::nullopt;
  }
}

Lookup objectTable(char letter, char, const Source& s) {
  switch (letter) {
    case 'B': return value("O");
    case 'F': return value("*NULL");
    case 'L': return value(s.row.name);
    case 'N': return value(s.row.displayName());
    case 'U': return value("ZOLACTFO.WAC");
    default: return std::nullopt;
  }
}

Lookup libraryTable(char letter, char, const Source& s) {
  switch (letter) {
    case 'B': return value("L");
    case 'F': return value("*NULL");
    case 'L': return value("QSYS");
    case 'N': return value(s.row.displayName());
    case 'U': return value("ZOLACTFO.WAC");
    default: return std::nullopt;
  }
}

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }
size_t firstSeparator(const std::string& path) { return path.find_first_of("/\\"); }

Lookup localTable(char letter, char second, const Source& s) {
  const std::string full = s.row.qualifiedName();
  switch (letter) {
    case 'B': return value("F");
    case 'L': return value(s.row.name);
    case 'N': return value(IString::strip(s.row.displayName()));
    case 'U': return value("actionfile.WAC");
    case 'F':
      switch (second) {
        case 'D': {
          const size_t sep = lastSeparator(full);
          return value(sep == std::string::npos ? full : full.substr(0, sep), 3);
        }
        case 'E': {
          const size_t dot = full.rfind('.');
          return value(dot == std::string::npos ? std::string() : full.substr(dot + 1), 3);
        }
        case 'N': {
          const size_t dot = full.rfind('.');
          return value(dot == std::string::npos ? full : full.substr(0, dot), 3);
        }
        case 'R': {
          const size_t dot = full.rfind('.');
          std::string stem = dot == std::string::npos ? full : full.substr(0, dot);
          const size_t sep = lastSeparator(stem);
          return value(sep == std::string::npos ? stem : stem.substr(sep + 1), 3);
        }
        case 'P': {
          const size_t first = firstSeparator(full);
          Found path = value("\\", 3);
          if (first != std::string::npos) {
            const std::string rest = full.substr(first);
            const size_t last = lastSeparator(rest);
            path.value = last == 0 ? rest.substr(0, 1) : rest.substr(0, last);
          }
          path.path = true;
          return path;
        }
        case 'L': {
          const size_t first = firstSeparator(full);
          if (first == std::string::npos || first == 0) return value(full, 3);
          return value(full.substr(0, first - 1), 3);
        }
        default: return value(full);
      }
    default: return std::nullopt;
  }
}

Lookup plxProjectTable(char letter, char second, const Source& s) {
  const ProjectOptions& o = s.context.options;
  switch (letter) {
    case 'B': return value("R");
    case 'L':
      if (second == 'D') return value(o.LOCALDIR, 3);
      return std::nullopt;
    case 'N': return value(s.row.displayName());
    case 'O': return value("*NULL");
    case 'U': return value("ZOLACTFJ.WAC");
    case 'F': return keep();
    case 'Z':
      switch (second) {
        case 'A': case 'G': case 'L': case 'Y': return value("*NULL", 3);
        case 'H': return value("*YES", 3);
        case 'N': case 'P': return value(s.row.displayName(), 3);
        case 'O': return s.scope();
        case 'S': return value(o.SEARCHPATH, 3);
        case 'T': return value("PRJ", 3);
        case 'X': { Found f = s.described(); f.length = 3; return f; }
        case 'Z': return value(s.row.hostNameOf(), 3);
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

Lookup plxGroupTable(char letter, char second, const Source& s) {
  const ProjectOptions& o = s.context.options;
  switch (letter) {
    case 'B': return value("G");
    case 'F': return value("*NULL");
    case 'L':
      if (second == 'D') return value(o.LOCALDIR, 3);
      return value(s.row.groupLibrary);
    case 'N': case 'O': return value(s.row.groupLibrary);
    case 'S': return value("LIB");
    case 'T': return value("*LIB");
    case 'U': return value("ZOLACTFG.WAC");
    case 'Z':
      switch (second) {
        case 'A': case 'G': case 'L': return value("*NULL", 3);
        case 'Y': return value(s.keyedPartList(), 3);
        case 'H': return value(s.scanned(), 3);
        case 'N': return value(s.row.displayName(), 3);
        case 'O': return s.scope();
        case 'P': return value(s.row.name, 3);
        case 'S': return value(o.SEARCHPATH, 3);
        case 'T': return value("GRP", 3);
        case 'X': { Found f = s.described(); f.length = 3; return f; }
        case 'Z': return value(s.row.hostNameOf(), 3);
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

Lookup plxPartTable(char letter, char second, const Source& s) {
  const projDetailsObject& r = s.row;
  const ProjectOptions& o = s.context.options;
  const std::string location = r.partHostLocation;
  switch (letter) {
    case 'A': return value(orNull(r.partHostAttribute));
    case 'B': return value("P");
    case 'C':
      if (second == 'F') return value(s.context.collectFile, 3);
      return std::nullopt;
    case 'F': return value(afterSlash(location, std::string()));
    case 'L':
      if (second == 'D') return value(o.LOCALDIR, 3);
      return value(beforeSlash(location));
    case 'O': return value(beforeSlash(location));
    case 'N': return value(r.displayName());
    case 'S': return value(withoutStar(r.partHostType));
    case 'T': return value(orNull(r.partHostType));
    case 'U': return value("ZOLACTFP.WAC");
    case 'Z': {
      const std::string name = r.name;
      switch (second) {
        case 'A': return value(r.attribute, 3);
        case 'L': return value(r.partField2, 3);
        case 'T': return value(r.type, 3);
        case 'X': { Found f = s.described(); f.length = 3; return f; }
        case 'P': return value(beforeSlash(name), 3);
        case 'G': {
          const size_t first = name.find('/');
          if (first == std::string::npos) return value(std::string(), 3);
          const size_t next = name.find('/', first + 1);
          if (next == std::string::npos) return value(std::string(), 3);
          return value(name.substr(first + 1, next - first - 1), 3);
        }
        case 'H': return value(s.scanned(), 3);
        case 'N': return value(r.displayName(), 3);
        case 'Y': return value(r.partList(), 3);
        case 'Z': return value(r.hostNameOf(), 3);
        case 'O': return s.scope();
        case 'S': return value(o.SEARCHPATH, 3);
        default: return std::nullopt;
      }
    }
    default: return std::nullopt;
  }
}

using Table = Lookup (*)(char, char, const Source&);

// The tables of a level in the order they are asked.
std::vector<Table> tablesOf(FilterType kind) {
  switch (kind) {
    case kFilterLoc: return {commonTable, localTable};
    case kFilterLib: return {commonTable, libraryTable};
    case kFilterObj: return {commonTable, objectTable};
    case kFilterMbr: return {commonTable, memberTable};
    case kFilterPrj: return {plxProjectTable, commonTable};
    case kFilterGrp: return {plxGroupTable, commonTable};
    case kFilterPrt: case kFilterPrl: return {plxPartTable, commonTable};
    default: return {commonTable};
  }
}

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '#' || c == '@' ||
         c == '_' || c == '.' || c == '/' || c == '*';
}

// Scans `command` once and puts in what `lookup` finds; `raw` receives the
// values as they are, the result as the target wants them. Counts the
// variables replaced.
using Resolver = std::function<Lookup(const std::string& command, size_t at)>;

int substituteOnce(const std::string& command, const Resolver& resolve, CommandTarget target,
                   std::string& result) {
  int replaced = 0;
  result.clear();
  // Inside a quoted string of a host command a value goes in with its
  // apostrophes doubled, so that it stays in that string; outside one it
  // comes in quoted unless it is a plain name. A doubled apostrophe inside a
  // string turns the state twice.
  bool inString = false;
  for (size_t i = 0; i < command.size();) {
    if (command[i] != '&' || i + 1 >= command.size()) {
      if (command[i] == '\'') inString = !inString;
      result += command[i++];
      continue;
    }
    const Lookup found = resolve(command, i);
    if (!found || found->keep) {
      const size_t length = found ? found->length : 1;
      result.append(command, i, length);
      i += length;
      continue;
    }
    if (target != CommandTarget::host)
      result += found->value;
    else if (inString)
      result += doubledApostrophes(found->hostReady ? found->plain : found->value);
    else
      result += found->hostReady ? found->value : hostCommandValue(found->value);
    i += found->length;
    ++replaced;
  }
  return replaced;
}

// The resolver that also notes whether a local directory was put in.
Resolver notingPath(const Resolver& resolve, bool& pathPut) {
  return [&resolve, &pathPut](const std::string& text, size_t at) -> Lookup {
    Lookup found = resolve(text, at);
    if (found && found->path) pathPut = true;
    return found;
  };
}

// A browser named by the command's first word is given the rest of the
// command, with a local directory put in, as one address written with "/".
bool namesBrowser(const std::string& command) {
  return command.substr(0, command.find(' ')).find("netscape") != std::string::npos;
}
std::string browserAddress(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// Local commands: the command's words are kept as the action's author wrote
// them; a word that takes in a value becomes one argument of the
// interpreter as a whole, so no value is ever read as the interpreter's
// syntax.
std::string substituteLocal(const std::string& command, const Resolver& resolve) {
  bool pathPut = false;
  const Resolver noting = notingPath(resolve, pathPut);
  std::string out;
  std::string first;  // the first word as it goes out
  std::string rest;   // the words after it, values as they are, blanks between
  size_t i = 0;
  while (i < command.size()) {
    if (command[i] == ' ') {
      rest += command[i];
      out += command[i++];
      continue;
    }
    std::string word;
    std::string bare;  // the word without the author's quotes
    char quote = 0;    // the author's quote that is open, double or single
    while (i < command.size() && (quote || command[i] != ' ')) {
      const char c = command[i];
      if (!quote && (c == '"' || c == '\''))
        quote = c;
      else if (c == quote)
        quote = 0;
      else
        bare += c;
      word += command[i++];
    }
    std::string substituted;
    const bool put = substituteOnce(bare, noting, CommandTarget::local, substituted) != 0;
    const std::string argument = put ? shellArgument(substituted) : word;
    if (out.find_first_not_of(' ') == std::string::npos) {
      first = argument;
      rest.clear();
    } else {
      rest += put ? substituted : bare;
    }
    out += argument;
  }
  if (pathPut && namesBrowser(command)) {
    const size_t from = rest.find_first_not_of(' ');
    return first + " " + shellArgument(browserAddress(from == std::string::npos ? std::string() : rest.substr(from)));
  }
  return out;
}

char upperAt(const std::string& text, size_t at) {
  return at < text.size() ? char(std::toupper(static_cast<unsigned char>(text[at]))) : '\0';
}

IString substitute(const std::string& command, const Resolver& resolve, CommandTarget target) {
  if (target == CommandTarget::local) return IString(substituteLocal(command, resolve));
  bool pathPut = false;
  const Resolver noting = notingPath(resolve, pathPut);
  std::string result;
  substituteOnce(command, noting, target, result);
  if (pathPut && namesBrowser(command)) {
    const size_t blank = result.find(' ');
    const size_t from = blank == std::string::npos ? std::string::npos : result.find_first_not_of(' ', blank);
    result = result.substr(0, blank) + " \"" +
             browserAddress(from == std::string::npos ? std::string() : result.substr(from)) + "\"";
  }
  return IString(result);
}

}  // namespace

std::string hostCommandValue(const std::string& value) {
  bool plain = true;
  for (size_t i = 0; i < value.size(); ++i) plain = plain && isNameCharacter(value[i]);
  if (plain) return value;
  return "'" + doubledApostrophes(value) + "'";
}

std::string shellArgument(const std::string& value) {
  bool plain = !value.empty();
  for (char c : value)
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::string("_./:@%+=,-").find(c) != std::string::npos);
  if (plain) return value;
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

IString projDetailsObject::substituteVariables(const IString& command, const ActionContext& context,
                                               CommandTarget target) const {
  const Source source{*this, context, target};
  const std::vector<Table> tables = tablesOf(kind());
  const Resolver resolve = [&](const std::string& text, size_t at) -> Lookup {
    const char letter = upperAt(text, at + 1);
    const char second = upperAt(text, at + 2);
    for (Table table : tables) {
      if (Lookup found = table(letter, second, source)) return found;
    }
    // The action's name, in the same pass, so that no value put in is
    // taken for a variable afterwards.
    if (letter == 'C' && !context.actionName.isEmpty()) return value(context.actionName);
    return std::nullopt;
  };
  return substitute(command, resolve, target);
}

IString substituteProjectVariables(const IString& command, const ActionContext& context,
                                   CommandTarget target) {
  const ProjectOptions& o = context.options;
  const std::string server = context.projectServer;
  const Resolver resolve = [&](const std::string& text, size_t at) -> Lookup {
    const char letter = upperAt(text, at + 1);
    const char second = upperAt(text, at + 2);
    const char rawSecond = at + 2 < text.size() ? text[at + 2] : '\0';
    switch (letter) {
      case 'B': return value("J");
      case 'C': return value(context.actionName);
      case 'L':
        if (rawSecond == 'D') return value(o.LOCALDIR, 3);
        return std::nullopt;
      case 'U': return value("ZOLACTPR.WAC");
      case 'Z':
        switch (second) {
          case 'O': {
            const char* word = buildScopeWord(o.BUILDSCOPE);
            return *word ? value(word, 3) : keep(3);
          }
          case 'H': return value("*YES", 3);
          case 'S': return value(o.SEARCHPATH, 3);
          case 'Z': return value(server + "/PLX", 3);
          default: return value(server);
        }
      default: return optionTable(letter, second, context);
    }
  };
  return substitute(command, resolve, target);
}
