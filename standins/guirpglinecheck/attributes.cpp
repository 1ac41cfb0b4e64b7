// %SETATR and %GETATR calls in the extended factor 2 (columns 36-80) of the
// lines of a calculation statement. A call is read to the ")" that closes
// it, over continuation lines: its arguments are counted at the top level
// of its parentheses, quoted literals skipped. A call the statement leaves
// open is not this checker's: the RPG checker reports what it finds there.
#include "standins/guirpglinecheck/attributes.h"

#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpglinecheck/linemessages.h"
#include "standins/guirpglinecheck/columns.h"

namespace guirpg {

namespace linemsg = rlc::linemsg;

namespace {

using namespace columns;

constexpr std::size_t kFirst = kExtendedFactor2.first - 1;  // 0-based
constexpr std::size_t kEnd = kExtendedFactor2.last;         // one past the last
constexpr int kMostLines = 100;  // lines of a statement read above and below a line

bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '#' || c == '$' || c == '@' || c == '_';
}

struct Place {
  std::size_t line;
  std::size_t column;  // 0-based
};

struct Call {
  AttributeCode code;
  Place start;  // the "%"
  Place close;  // the ")" that closes it
  bool closed;
  int arguments;
  bool emptyArgument;
};

// The end of the quoted literal that opens at `i` (one past its closing
// quote; a doubled quote stays inside), or `end` when it stays open.
std::size_t literalEnd(std::string_view line, std::size_t i, std::size_t end) {
  for (std::size_t j = i + 1; j < end; ++j) {
    if (line[j] != '\'') continue;
    if (j + 1 < end && line[j + 1] == '\'') {
      ++j;
      continue;
    }
    return j + 1;
  }
  return end;
}

// A line of the expression: a calculation line (comment lines and other
// lines between hold none of it).
std::string_view expressionOf(std::string_view line) { return isCalculation(line) ? line : std::string_view{}; }

// The function name at `i` ("%" and SETATR or GETATR, then "(" after blanks);
// `open` is set one past the "(".
AttributeCode callAt(std::string_view line, std::size_t i, std::size_t end, std::size_t* open) {
  if (i + 7 > end || (i > kFirst && nameChar(line[i - 1]))) return AttributeCode::None;
  const std::string_view word = line.substr(i + 1, 6);
  AttributeCode code = AttributeCode::None;
  if (sameWord(word, "SETATR")) code = AttributeCode::Set;
  else if (sameWord(word, "GETATR")) code = AttributeCode::Get;
  else return AttributeCode::None;
  std::size_t j = i + 7;
  if (j < end && nameChar(line[j])) return AttributeCode::None;
  while (j < end && line[j] == ' ') ++j;
  if (j >= end || line[j] != '(') return AttributeCode::None;
  *open = j + 1;
  return code;
}

// Every call of the statement's lines, in order.
std::vector<Call> callsOf(const std::vector<std::string_view>& lines) {
  std::vector<Call> calls;
  bool inCall = false;
  int depth = 0;
  bool content = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = expressionOf(lines[n]);
    const std::size_t end = std::min(line.size(), kEnd);
    for (std::size_t i = kFirst; i < end; ++i) {
      const char c = line[i];
      if (c == '\'') {
        i = literalEnd(line, i, end) - 1;
        content = true;
        continue;
      }
      if (!inCall) {
        std::size_t open = 0;
        const AttributeCode code = c == '%' ? callAt(line, i, end, &open) : AttributeCode::None;
        if (code == AttributeCode::None) continue;
        calls.push_back({code, {n, i}, {}, false, 1, false});
        inCall = true;
        depth = 0;
        content = false;
        i = open - 1;
        continue;
      }
      Call& call = calls.back();
      if (c == '(') {
        ++depth;
        content = true;
      } else if (c == ')' && depth > 0) {
        --depth;
      } else if (c == ')' || (c == ':' && depth == 0)) {
        if (!content) call.emptyArgument = true;
        content = false;
        if (c == ':') {
          ++call.arguments;
          continue;
        }
        call.close = {n, i};
        call.closed = true;
        inCall = false;
      } else if (c != ' ') {
        content = true;
      }
    }
  }
  return calls;
}

Finding atCall(std::uint16_t number, const Call& call) {
  return {number, static_cast<std::uint16_t>(call.start.column), 7};
}

// The first character of the statement after `from`, or 0 at its end.
char nextAfter(const std::vector<std::string_view>& lines, Place from) {
  for (std::size_t n = from.line; n < lines.size(); ++n) {
    const std::string_view line = expressionOf(lines[n]);
    const std::size_t end = std::min(line.size(), kEnd);
    for (std::size_t i = n == from.line ? from.column + 1 : kFirst; i < end; ++i)
      if (line[i] != ' ') return line[i];
  }
  return 0;
}

// A line that may stand inside a statement after its first line: a
// continuation of its extended factor 2, a comment or a blank line.
bool continues(std::string_view l) {
  if (l.size() > 6 && l[6] == '*') return true;
  const std::size_t first = l.find_first_not_of(' ', 5);
  if (first == std::string_view::npos) return true;
  if (!isCalculation(l)) return false;
  const std::size_t after = l.find_first_not_of(' ', 6);
  return after == std::string_view::npos || after >= kFirst;
}

bool textAt(QuilletCONTEXT* document, tele* at, std::string* text) {
  unsigned short length = 0;
  char* chars = nullptr;
  if (!at || EditQueryText(document, at, &length, &chars) != 0 || !chars) return false;
  text->assign(chars, length);
  return true;
}

// The lines of the statement of `line` (whose text is `text`), read through
// the editor: up to its first line with an operation code and down over its
// continuation lines; `*index` is set to the place of `line`.
std::vector<std::string> statementAround(std::string_view text, QuilletCONTEXT* document, tele* line,
                                         std::size_t* index) {
  std::vector<std::string> above;
  std::string l;
  if (continues(text)) {
    tele* at = line;
    for (int i = 0; i < kMostLines; ++i) {
      do at = EditPreviousLine(document, at);
      while (at && EditIsShowLine(at));  // message lines between
      if (!textAt(document, at, &l)) break;
      above.push_back(l);
      if (!continues(l)) break;
    }
  }
  std::vector<std::string> lines(above.rbegin(), above.rend());
  *index = lines.size();
  lines.emplace_back(text);
  tele* at = line;
  for (int i = 0; i < kMostLines; ++i) {
    do at = at->next;
    while (at && EditIsShowLine(at));
    if (!textAt(document, at, &l) || !continues(l)) break;
    lines.push_back(l);
  }
  return lines;
}

}  // namespace

void maskAttributeCalls(char* columns, int count, QuilletCONTEXT* document, tele* line) {
  if (count <= 0) return;
  const std::string_view text(columns, static_cast<std::size_t>(count));
  if (!isCalculation(text)) return;
  std::size_t current = 0;
  const std::vector<std::string> owned = statementAround(text, document, line, &current);
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(count), kEnd);
  for (const Call& call : callsOf(lines)) {
    if (!call.closed || call.close.line < current || call.start.line > current) continue;
    // This line's part of the call: "%SETATR('W':'P':'A')" reads as
    // "SETATR" and blanks, its parts on continuation lines as blanks.
    const std::size_t from = call.start.line == current ? call.start.column : kFirst;
    const std::size_t to = call.close.line == current ? call.close.column + 1 : end;
    std::memset(columns + from, ' ', to - from);
    if (call.start.line == current)
      std::memcpy(columns + from, call.code == AttributeCode::Set ? "SETATR" : "GETATR", 6);
  }
}

void maskMessageReference(char* columns, int count) {
  const std::string_view text(columns, static_cast<std::size_t>(std::max(count, 0)));
  bool extender = false;
  if (!isCalculation(text) || !sameWord(opcodeWord(text, &extender), "DSPLY")) return;
  const std::string_view factor1 = trimmed(of(text, kFactor1));
  const std::size_t at = kFactor1.first - 1;
  if (factor1.size() != 8 || text[at] != '*' || !sameWord(factor1.substr(0, 4), "*MSG")) return;
  for (char c : factor1.substr(4))
    if (!std::isdigit(static_cast<unsigned char>(c))) return;
  // "*MSG0003" reads as "MSG0003_".
  std::memmove(columns + at, columns + at + 1, 7);
  columns[at + 7] = '_';
}

std::vector<LineFinding> checkAttributeCalls(const std::vector<std::string_view>& lines, bool evalTarget) {
  std::vector<LineFinding> out;
  if (lines.empty()) return out;
  const std::string_view factor2 = of(lines[0], kExtendedFactor2);
  const std::size_t lead = factor2.find_first_not_of(' ');
  for (const Call& call : callsOf(lines)) {
    if (!call.closed) continue;
    auto add = [&](std::uint16_t number) { out.push_back({call.start.line, atCall(number, call)}); };
    if (call.arguments < 3 || call.emptyArgument) add(linemsg::kTooFewArguments);
    else if (call.arguments > 3) add(linemsg::kTooManyArguments);
    // The target: the statement's first operand, an "=" after it.
    const bool target = evalTarget && call.start.line == 0 && lead != std::string_view::npos &&
                        call.start.column == kFirst + lead && nextAfter(lines, call.close) == '=';
    if (call.code == AttributeCode::Set && !target) add(linemsg::kBuiltinNotAllowed);
    if (call.code == AttributeCode::Get && target) add(linemsg::kTargetExpected);
  }
  return out;
}

}  // namespace guirpg
