#include "forms/formworkspace/sourceimage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "forms/formworkspace/formworkspace.h"
#include "platform/codepage/codepage.h"

namespace wsimage {

namespace {

constexpr std::size_t kPrefixWidth = 12;  // sequence number and date
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text of a line as DDS columns count it: no CR, no prefix.
std::string_view columns(const std::string& line) {
  std::string_view text(line);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

char at(std::string_view text, std::size_t column) { return column <= text.size() ? text[column - 1] : ' '; }

bool blankFrom(std::string_view text, std::size_t first, std::size_t last) {
  for (std::size_t c = first; c <= last && c <= text.size(); ++c)
    if (!std::isspace(static_cast<unsigned char>(text[c - 1]))) return false;
  return true;
}

// Lines the reader skips (only white space) or keeps as comments ("*" in
// column 7): neither is part of a statement's text.
bool isStatementLine(std::string_view text) {
  if (blankFrom(text, 1, text.size())) return false;
  return at(text, 7) != '*';
}

// A line of conditioning indicators alone: the statement it conditions
// begins there.
bool isConditioningOnly(std::string_view text) {
  return isStatementLine(text) && !blankFrom(text, 7, 16) && blankFrom(text, 17, text.size());
}

struct Statement {
  const void* node;
  const ND_Comment* comments;
};

// The statements of the design with a line of their own, and their
// comment chains.
std::vector<Statement> statementsOf(const ND_File* file) {
  std::vector<Statement> out;
  for (const ND_Record* r = file->firstRecord; r; r = r->next) {
    out.push_back({r, r->recComments});
    for (const ND_Join* j = r->recJoins; j; j = j->next) out.push_back({j, j->joinComments});
    for (const ND_Help* h = r->recHelps; h; h = h->next) out.push_back({h, h->helpCmt});
    for (const ND_Field* f = r->recFields; f; f = f->next) out.push_back({f, f->fieldComments});
    for (const ND_Key* k = r->recKeyFields; k; k = k->next) out.push_back({k, k->keyComments});
    for (const ND_Sltomt* s = r->recSelectOmits; s; s = s->next) out.push_back({s, s->soComments});
  }
  return out;
}

std::size_t lineOf(const void* node) {
  const char* number = static_cast<const anynode*>(node)->linenum;
  std::size_t n = 0;
  for (std::size_t i = 0; i < ND_LINENUM_LEN && number[i] >= '0' && number[i] <= '9'; ++i) n = n * 10 + (number[i] - '0');
  return n;
}

std::string statementText(ND_File* file, const void* node, StatementEntry statement) {
  const unsigned needed = statement(file, node, nullptr, 0);
  if (needed <= 1) return std::string();
  std::string text(needed, '\0');
  statement(file, node, text.data(), needed);
  text.resize(needed - 1);
  return text;
}

NodeLines entryOf(ND_File* file, const void* node, const ND_Comment* comments, StatementEntry statement) {
  NodeLines e;
  e.node = node;
  e.nodeType = static_cast<const anynode*>(node)->nodeType;
  e.linenum = static_cast<const anynode*>(node)->linenum;
  e.statement = statementText(file, node, statement);
  e.comments = chainText(comments);
  return e;
}

// The UTF-8 characters of a line.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The runs of characters of a UTF-8 line that the workstation's code page
// lacks, each with the characters on either side of it: as the reader made
// them ("?" for each) and as they stood.
void lostRuns(std::string_view text, std::vector<std::pair<std::string, std::string>>& lost) {
  if (codepage::sameInUtf8(text, ND_SHIFT_OUT) ||
      codepage::utf8ToWorkstation(text, false, ND_SHIFT_OUT, ND_SHIFT_IN).badCount == 0) return;
  const std::vector<std::string_view> chars = characters(text);
  auto bad = [&](std::size_t i) {
    return chars[i].size() > 1 && codepage::utf8ToWorkstation(chars[i], false, ND_SHIFT_OUT, ND_SHIFT_IN).badCount > 0;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (!bad(i)) {
      ++i;
      continue;
    }
    std::string held = i > 0 ? std::string(chars[i - 1]) : std::string();
    std::string read = held;
    for (; i < chars.size() && bad(i); ++i) {
      held += '?';
      read += chars[i];
    }
    if (i < chars.size()) {
      held += chars[i];
      read += chars[i];
    }
    lost.emplace_back(held, read);
  }
}

// ---- the keywords of a statement's lines
constexpr std::size_t kFunctionsColumn = 44;  // where columns 45- (the keywords) begin

// A keyword (or a constant's literal) of a statement: its name, its text
// with the continuations taken out and the blanks outside quotes made one,
// and where it stands in the lines (byte offsets, the end exclusive).
struct Keyword {
  std::string name;  // upper case; "'" for a literal
  std::string text;
  std::size_t firstLine = 0, firstColumn = 0, lastLine = 0, endColumn = 0;
};

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '_'; }

// The keywords of a statement's lines (comment lines among them passed
// over). A "+" or "-" last in a line's keywords continues it on the next.
std::vector<Keyword> keywordsOf(const std::vector<std::string>& lines) {
  std::vector<Keyword> out;
  Keyword current;
  bool open = false, quoted = false, naming = false;
  int depth = 0;
  char carried = 0;  // the continuation mark of the line before
  auto finish = [&](std::size_t line, std::size_t column) {
    while (!current.text.empty() && current.text.back() == ' ') current.text.pop_back();
    current.lastLine = line;
    current.endColumn = column;
    out.push_back(std::move(current));
    current = Keyword();
    open = quoted = naming = false;
    depth = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view l = columns(lines[i]);
    if (!isStatementLine(l)) continue;
    std::size_t end = l.size();
    while (end > kFunctionsColumn && std::isspace(static_cast<unsigned char>(l[end - 1]))) --end;
    char mark = 0;
    if (end > kFunctionsColumn && (l[end - 1] == '+' || l[end - 1] == '-')) mark = l[--end];
    std::size_t j = kFunctionsColumn;
    // "+" goes on at the next line's first character, "-" at its column 45.
    if (carried == '+' || !quoted)
      while (j < end && std::isspace(static_cast<unsigned char>(l[j]))) ++j;
    for (; j < end; ++j) {
      const char c = l[j];
      const bool blank = std::isspace(static_cast<unsigned char>(c));
      if (!open) {
        if (blank) continue;
        open = true;
        current.firstLine = i;
        current.firstColumn = j;
        naming = c != '\'';
        if (!naming) current.name = "'";
      }
      if (quoted) {
        current.text += c;
        if (c == '\'') quoted = false;
        continue;
      }
      if (blank) {
        if (depth <= 0) {
          finish(i, j);
          continue;
        }
        if (!current.text.empty() && current.text.back() != ' ' && current.text.back() != '(') current.text += ' ';
        continue;
      }
      if (naming && nameCharacter(c)) current.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else naming = false;
      if (c == '\'') quoted = true;
      else if (c == '(') ++depth;
      else if (c == ')') {
        --depth;
        if (!current.text.empty() && current.text.back() == ' ') current.text.pop_back();
      }
      current.text += c;
    }
    carried = mark;
    if (open && !mark) finish(i, end);
  }
  if (open) finish(lines.empty() ? 0 : lines.size() - 1, columns(lines.back()).size());
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// The keywords of the statement's lines `body` that the compiler's text of
// the statement does not hold as they were written. The compiler writes a
// statement's keywords in their order; each keyword read is paired with the
// compiler's first one of its name not yet paired.
void refusedOf(NodeLines& e, const SourceImage& image) {
  std::vector<std::string> read;
  for (std::size_t i : e.body) read.emplace_back(columns(image.lines[i]));
  const std::vector<Keyword> written = keywordsOf(read);
  const std::vector<Keyword> compiled = keywordsOf(splitLines(inSourceEncoding(&image, e.statement)));
  std::vector<bool> paired(compiled.size(), false);
  std::size_t place = 0;
  for (const Keyword& k : written) {
    std::size_t match = compiled.size();
    for (std::size_t c = 0; c < compiled.size() && match == compiled.size(); ++c)
      if (!paired[c] && compiled[c].name == k.name) match = c;
    if (match < compiled.size()) {
      paired[match] = true;
      ++place;
      if (compiled[match].text == k.text) continue;
    }
    RefusedKeyword r;
    r.compiled = match < compiled.size() ? compiled[match].text : std::string();
    r.place = match < compiled.size() ? 0 : place;
    const std::string_view first(read[k.firstLine]);
    r.ownLine = k.firstLine > 0 && blankFrom(first, kFunctionsColumn + 1, k.firstColumn) && blankFrom(first, 17, 44);
    for (std::size_t i = k.firstLine; i <= k.lastLine; ++i) {
      if (!isStatementLine(read[i])) continue;
      std::string piece = read[i].substr(0, i == k.lastLine ? k.endColumn : std::string::npos);
      if (i == k.firstLine && !r.ownLine) piece.erase(0, k.firstColumn);
      r.lines.push_back(std::move(piece));
    }
    e.refused.push_back(std::move(r));
  }
}

// The lines first..last-1 split into the statement's (from its first
// statement line to its last) and what stands before it.
void claim(NodeLines& e, const SourceImage& image, std::size_t first, std::size_t last, std::size_t start) {
  std::size_t end = start;
  for (std::size_t i = start; i < last; ++i)
    if (isStatementLine(columns(image.lines[i]))) end = i + 1;
  for (std::size_t i = first; i < start; ++i) e.lead.push_back(i);
  for (std::size_t i = start; i < end; ++i) {
    e.body.push_back(i);
    if (!isStatementLine(columns(image.lines[i]))) e.interior.push_back(i);
    else if (image.utf8) lostRuns(columns(image.lines[i]), e.lost);
  }
  if (!e.body.empty()) refusedOf(e, image);
}

std::mutex& registryLock() {
  static std::mutex lock;
  return lock;
}

std::map<const ND_File*, std::unique_ptr<SourceImage>>& registry() {
  static std::map<const ND_File*, std::unique_ptr<SourceImage>> images;
  return images;
}

}  // namespace

// Every line has at least the prefix and it is digits (a host member saved
// with its sequence numbers and dates).
bool allPrefixed(const std::vector<std::string>& lines) {
  bool any = false;
  for (const std::string& line : lines) {
    const std::string_view text = columns(line);
    if (text.empty()) continue;
    if (text.size() < kPrefixWidth) return false;
    for (std::size_t i = 0; i < kPrefixWidth; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    any = true;
  }
  return any;
}

const NodeLines* SourceImage::find(const void* node) const {
  const auto* n = static_cast<const anynode*>(node);
  for (const NodeLines& e : nodes)
    if (e.node == node && e.nodeType == n->nodeType && (n->nodeType == NT_FILE || e.linenum == n->linenum)) return &e;
  return nullptr;
}

std::string chainText(const ND_Comment* chain) {
  std::string text;
  for (const ND_Comment* c = chain; c; c = c->next) {
    text += c->commentText;
    text += '\n';
  }
  return text;
}

void restoreLost(std::string& text, const std::vector<std::pair<std::string, std::string>>& lost) {
  std::size_t from = 0;
  for (const auto& [held, read] : lost) {
    const std::size_t at = text.find(held, from);
    if (at == std::string::npos) continue;
    text.replace(at, held.size(), read);
    from = at + read.size();
  }
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else if (c >= 0x80) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

std::string inSourceEncoding(const SourceImage* image, const std::string& text) {
  const bool utf8 = !image || image->utf8;
  if (utf8 && !codepage::sameInUtf8(text, ND_SHIFT_OUT)) return codepage::workstationToUtf8(text, ND_SHIFT_OUT, ND_SHIFT_IN);
  return text;
}

void restoreRefused(std::string& text, const std::vector<RefusedKeyword>& refused, const char* eol) {
  std::vector<std::string> lines = splitLines(text);
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  if (lines.empty()) return;
  const std::vector<Keyword> keywords = keywordsOf(lines);
  // A line of keywords alone, with the statement's form type.
  std::string blankLead = lines.front().substr(0, 6);
  blankLead.resize(6, ' ');
  blankLead.resize(kFunctionsColumn, ' ');
  auto keywordLine = [&](const std::string& piece) { return blankLead + piece; };
  // The edits, each the lines first..last (inclusive; last + 1 == first
  // inserts) that `with` takes the place of, made from the last up.
  struct Edit {
    std::size_t first, last;
    std::vector<std::string> with;
  };
  std::vector<Edit> edits;
  std::vector<bool> taken(keywords.size(), false);
  for (const RefusedKeyword& r : refused) {
    if (r.lines.empty()) continue;
    if (!r.compiled.empty()) {
      std::size_t k = 0;
      while (k < keywords.size() && (taken[k] || keywords[k].text != r.compiled)) ++k;
      if (k == keywords.size()) continue;  // the user changed it or took it away
      taken[k] = true;
      const Keyword& at = keywords[k];
      Edit edit{at.firstLine, at.lastLine, {}};
      std::string head = lines[at.firstLine].substr(0, at.firstColumn);
      std::vector<std::string> body = r.lines;
      if (r.ownLine) body.front().erase(0, std::min(body.front().size(), kFunctionsColumn));
      body.front().insert(0, head);
      while (!body.front().empty() && body.front().back() == ' ') body.front().pop_back();
      edit.with = std::move(body);
      const std::string rest = lines[at.lastLine].substr(std::min(at.endColumn, lines[at.lastLine].size()));
      if (rest.find_first_not_of(' ') != std::string::npos) edit.with.push_back(keywordLine(rest.substr(rest.find_first_not_of(' '))));
      edits.push_back(std::move(edit));
      continue;
    }
    // Dropped whole: where it stood among the compiler's keywords.
    const std::string& first = lines.front();
    if (r.place == 0 && !r.ownLine && first.find_first_not_of(' ', kFunctionsColumn) == std::string::npos) {
      std::vector<std::string> with = r.lines;
      std::string head = first;
      head.resize(kFunctionsColumn, ' ');
      with.front().insert(0, head);
      edits.push_back({0, 0, std::move(with)});
      continue;
    }
    const std::size_t after = r.place == 0 || keywords.empty()
                                  ? 0
                                  : keywords[std::min(r.place, keywords.size()) - 1].lastLine;
    std::vector<std::string> with = r.lines;
    if (!r.ownLine) with.front() = keywordLine(with.front());
    edits.push_back({after + 1, after, std::move(with)});
  }
  if (edits.empty()) return;
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.first > b.first; });
  std::size_t floor = lines.size();  // the first line an edit made so far took
  for (Edit& e : edits) {
    const bool replaces = e.first <= e.last;
    if (replaces && e.last >= floor) continue;  // two refused keywords on one line: the first stays as written
    if (replaces) floor = e.first;
    const auto from = lines.begin() + static_cast<std::ptrdiff_t>(e.first);
    lines.erase(from, lines.begin() + static_cast<std::ptrdiff_t>(e.last + 1));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(e.first), e.with.begin(), e.with.end());
  }
  text.clear();
  for (const std::string& l : lines) {
    text += l;
    text += eol;
  }
}

std::unique_ptr<SourceImage> build(ND_File* file, const std::string& bytes, StatementEntry statement) {
  auto image = std::make_unique<SourceImage>();
  std::string_view rest(bytes);
  if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    image->byteOrderMark = true;
    rest.remove_prefix(kByteOrderMark.size());
  }
  image->utf8 = validUtf8(rest);
  image->finalNewline = rest.empty() || rest.back() == '\n';
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    image->lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  image->crlf = !image->lines.empty() && !image->lines.front().empty() && image->lines.front().back() == '\r';
  image->prefixed = allPrefixed(image->lines);
  if (image->prefixed) {
    for (std::string& line : image->lines) {
      const std::size_t n = std::min(kPrefixWidth, columns(line).size());
      image->prefixes.push_back(line.substr(0, n));
      line.erase(0, n);
    }
  }
  const std::size_t count = image->lines.size();

  // Each statement begins at its node's line, or at the conditioning lines
  // just before it; nodes without a line of their own, or sharing one with
  // another, are written from the design.
  struct Start {
    std::size_t line;
    Statement statement;
  };
  std::vector<Start> starts;
  std::vector<std::size_t> seen;
  for (const Statement& s : statementsOf(file)) {
    const std::size_t line = lineOf(s.node);
    if (line == 0 || line > count || !isStatementLine(columns(image->lines[line - 1]))) continue;
    std::size_t first = line - 1;
    while (first > 0 && isConditioningOnly(columns(image->lines[first - 1]))) --first;
    if (std::find(seen.begin(), seen.end(), first) != seen.end()) continue;
    seen.push_back(first);
    starts.push_back({first, s});
  }
  std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.line < b.line; });

  // The file's own statement: the keyword lines before the first record.
  const std::size_t firstStart = starts.empty() ? count : starts.front().line;
  NodeLines fileLines = entryOf(file, file, file->fileComments, statement);
  std::size_t fileFirst = firstStart;
  for (std::size_t i = 0; i < firstStart; ++i)
    if (isStatementLine(columns(image->lines[i]))) {
      fileFirst = i;
      break;
    }
  std::size_t leadFrom = 0;
  if (fileFirst < firstStart) {
    claim(fileLines, *image, 0, firstStart, fileFirst);
    leadFrom = fileLines.body.back() + 1;
  } else {
    // No file keywords: what stands before the first record is the file's.
    for (std::size_t i = 0; i < firstStart; ++i) fileLines.lead.push_back(i);
    leadFrom = firstStart;
  }
  image->nodes.push_back(std::move(fileLines));

  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t last = k + 1 < starts.size() ? starts[k + 1].line : count;
    NodeLines e = entryOf(file, starts[k].statement.node, starts[k].statement.comments, statement);
    claim(e, *image, leadFrom, last, starts[k].line);
    leadFrom = e.body.empty() ? starts[k].line : e.body.back() + 1;
    image->nodes.push_back(std::move(e));
  }
  for (std::size_t i = leadFrom; i < count; ++i) image->tail.push_back(i);
  image->trailing = chainText(file->trailingComments);
  return image;
}

bool writtenByDesigner(const std::string& line, DDS_TYPES kind) {
  const std::string_view text = columns(line);
  if (at(text, 7) != '*' || at(text, 8) != '%' || at(text, 9) != '%' || at(text, 10) == '%') return false;
  const std::string tag{at(text, 10), at(text, 11)};
  for (const char* t : {"EC", "FD", "HP", "CP", "CS", "IN", "GP", "WB"})
    if (tag == t) return true;
  if (tag == "RI") return kind == DDS_PRTF || kind == DDS_DSPF;
  if (kind == DDS_PRTF)
    for (const char* t : {"PR", "SS", "SN"})
      if (tag == t) return true;
  return false;
}

void keep(ND_File* file, std::unique_ptr<SourceImage> image) {
  std::lock_guard<std::mutex> guard(registryLock());
  registry()[file] = std::move(image);
}

const SourceImage* of(const ND_File* file) {
  std::lock_guard<std::mutex> guard(registryLock());
  const auto it = registry().find(file);
  return it == registry().end() ? nullptr : it->second.get();
}

void forget(const ND_File* file) {
  std::lock_guard<std::mutex> guard(registryLock());
  registry().erase(file);
}

}  // namespace wsimage
