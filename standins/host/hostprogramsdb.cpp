// Field descriptions from DDS sources, message files and the CCSID table of
// the stand-in host.
#include "standins/host/hostprogramsdb.h"
#include "standins/host/hostprograms.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace hostsim {
namespace {

// DDS columns, counted from 1 as on the source line.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  // Guards substr, which throws when it starts beyond the end. A line that ends early gives what
  // it has: columns 19 to 28 of a 22-character line are its last 4 characters.
  if (line.size() < first) return {};
  return line.substr(first - 1, std::min(line.size(), last) - (first - 1));
}

int number(const std::string& text, int fallback) {
  const std::string t = trim(text);
  // Checked in full first, because stoi would throw on a word and read "12A" as 12. A sign also
  // leads to the fallback.
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return fallback;
  return std::stoi(t);
}

// The values of KEYWORD(...) in a keyword area: quoted texts unquoted
// ('' stands for one quote), other words as written.
std::optional<std::vector<std::string>> keywordValues(const std::string& area, const std::string& keyword) {
  const std::string spec = upper(area);
  std::size_t at = 0;
  // Only whole words count. Looking for SFL in "SFLCTL(X) SFL", the hit at 0 is followed by "C"
  // and skipped; the one at 10 is taken.
  while ((at = spec.find(keyword, at)) != std::string::npos) {
    const bool starts = at == 0 || spec[at - 1] == ' ';
    const std::size_t after = at + keyword.size();
    if (!starts || (after < spec.size() && spec[after] != '(' && spec[after] != ' ')) {
      at = after;
      continue;
    }
    std::vector<std::string> values;
    // A keyword without parentheses gives an empty list, not nullopt, so callers can test for mere
    // presence, as for ALWNULL.
    if (after >= spec.size() || spec[after] != '(') return values;
    std::size_t i = after + 1;
    std::string word;
    // inWord is kept apart from the word's length so that a quoted empty text still counts as a
    // value; callers therefore check for an empty value before taking its first character.
    bool quoted = false, inWord = false;
    for (; i < area.size(); ++i) {
      const char c = area[i];
      if (quoted) {
        // The pair has to be tested before the single quote, which would end the text: 'IT''S'
        // becomes IT'S.
        if (c == '\'' && i + 1 < area.size() && area[i + 1] == '\'') {
          word += '\'';
          ++i;
        } else if (c == '\'') {
          quoted = false;
        } else {
          word += c;
        }
      } else if (c == '\'') {
        quoted = inWord = true;
      } else if (c == ' ' || c == ')') {
        if (inWord) values.push_back(word);
        word.clear();
        inWord = false;
        if (c == ')') break;
      } else {
        word += c;
        inWord = true;
      }
    }
    return values;
  }
  return std::nullopt;
}

// The values of KEYWORD(...) as written: quoted texts keep their quotes.
std::optional<std::vector<std::string>> writtenValues(const std::string& area, const std::string& keyword) {
  const std::string spec = upper(area);
  // Unlike keywordValues, this needs the parenthesis right behind the name; a keyword without one
  // counts as absent.
  for (std::size_t at = spec.find(keyword + "("); at != std::string::npos;
       at = spec.find(keyword + "(", at + 1)) {
    if (at != 0 && spec[at - 1] != ' ') continue;
    std::vector<std::string> values;
    std::string word;
    bool quoted = false;
    for (std::size_t i = at + keyword.size() + 1; i < area.size(); ++i) {
      const char c = area[i];
      // A doubled quote switches twice and so leaves the state as it was, and both characters stay
      // in the value. Blanks and parentheses between quotes do not end it.
      if (c == '\'') quoted = !quoted;
      if (!quoted && (c == ' ' || c == ')')) {
        if (!word.empty()) values.push_back(word);
        word.clear();
        if (c == ')') break;
        continue;
      }
      word += c;
    }
    return values;
  }
  return std::nullopt;
}

// The validity checks of a keyword area, in the order the host reports them.
void applyValidityChecks(HostField& f, const std::string& area) {
  // The position in the table gives the check's number, so the order must not change: CHECK(ME FE)
  // adds checks 2 and 3.
  static const char* const checkCodes[] = {"AB", "ME", "FE", "MF", "M10", "M11", "M10F", "M11F", "VN", "VNE"};
  static const char* const operators[] = {"GT", "GE", "EQ", "NE", "LE", "LT", "NL", "NG"};
  if (auto v = writtenValues(area, "CHECK"))
    for (const std::string& value : *v)
      for (int i = 0; i < 10; ++i)
        if (upper(value) == checkCodes[i]) f.checks.push_back({1 + i, {}});
  // Needs exactly its two limits; with another count no check is added.
  if (auto v = writtenValues(area, "RANGE"); v && v->size() == 2) f.checks.push_back({11, *v});
  if (auto v = writtenValues(area, "VALUES"); v && !v->empty()) f.checks.push_back({12, *v});
  if (auto v = writtenValues(area, "CHKMSGID"); v && !v->empty()) {
    // Identifier, message file and library (the file written LIB/FILE).
    std::vector<std::string> values{(*v)[0]};
    if (v->size() > 1) {
      const std::string& file = (*v)[1];
      const auto slash = file.find('/');
      values.push_back(slash == std::string::npos ? file : file.substr(slash + 1));
      values.push_back(slash == std::string::npos ? "*LIBL" : file.substr(0, slash));
    }
    for (std::size_t i = 2; i < v->size(); ++i) values.push_back((*v)[i]);
    f.checks.push_back({13, values});
  }
  // Both spellings give the same checks, numbered 14 to 21 by the operator's place in the table:
  // COMP(GE 5) becomes check 15 with the value 5.
  for (const char* name : {"COMP", "CMP"})
    if (auto v = writtenValues(area, name); v && v->size() == 2)
      for (int i = 0; i < 8; ++i)
        if (upper((*v)[0]) == operators[i]) f.checks.push_back({14 + i, {(*v)[1]}});
  if (auto v = writtenValues(area, "DFT"); v && v->size() == 1) f.checks.push_back({22, *v});
}

void applyKeywords(HostField& f, const std::string& area) {
  // Runs once for the field's own line and once for each keyword line below it. Checks add up over
  // these calls, while a value given again replaces the earlier one.
  applyValidityChecks(f, area);
  if (auto v = keywordValues(area, "RENAME"); v && !v->empty()) f.renames = upper((*v)[0]);
  if (auto v = keywordValues(area, "TEXT"); v && !v->empty()) f.text = (*v)[0];
  // Headings beyond the third are ignored.
  if (auto v = keywordValues(area, "COLHDG"))
    for (std::size_t i = 0; i < v->size() && i < 3; ++i) f.headings[i] = (*v)[i];
  if (auto v = keywordValues(area, "EDTCDE"); v && !v->empty() && !(*v)[0].empty()) {
    f.editCode = (*v)[0][0];
    if (v->size() > 1 && !(*v)[1].empty()) f.editModifier = (*v)[1][0];
  }
  if (auto v = keywordValues(area, "EDTWRD"); v && !v->empty()) f.editWord = (*v)[0];
  if (keywordValues(area, "ALWNULL")) f.allowNull = true;
  if (auto v = keywordValues(area, "REFSHIFT"); v && !v->empty() && !(*v)[0].empty())
    f.shift = static_cast<char>(std::toupper(static_cast<unsigned char>((*v)[0][0])));
  // Presence alone makes the field variable in length; the allocated length is set only when a
  // value is given.
  if (auto v = keywordValues(area, "VARLEN")) {
    f.varlen = true;
    if (!v->empty()) f.allocated = number((*v)[0], 0);
  }
  if (auto v = keywordValues(area, "CCSID"); v && !v->empty()) f.ccsid = number((*v)[0], 0);
  if (auto v = keywordValues(area, "ALIAS"); v && !v->empty()) f.alias = upper((*v)[0]);
  // Any value other than *DOUBLE gives 'E'.
  if (auto v = keywordValues(area, "FLTPCN"); v && !v->empty()) f.precision = upper((*v)[0]) == "*DOUBLE" ? 'D' : 'E';
  // Date and time formats and separators, by the field query's codes.
  struct Format {
    const char* name;
    int date, time;
  };
  // A -1 marks a format that does not exist for that keyword, so TIMFMT(*MDY) sets no code. *ISO
  // is 3 as a date format and 4 as a time format.
  static const Format formats[] = {{"*JOB", 0, -1}, {"*USA", 1, 2}, {"*ISO", 3, 4}, {"*EUR", 5, 6},
                                   {"*JIS", 7, 8},  {"*MDY", 23, -1}, {"*DMY", 24, -1}, {"*YMD", 25, -1},
                                   {"*JUL", 26, -1}, {"*HMS", -1, 27}};
  for (const char* keyword : {"DATFMT", "TIMFMT"}) {
    // The first letter tells the date keyword from the time keyword and so picks the column of the
    // table and the flag. An area with none of the four keywords here and below sets 0x80, 0x08,
    // 0x20 and 0x02, together 0xAA.
    const bool date = keyword[0] == 'D';
    if (auto v = keywordValues(area, keyword); v && !v->empty()) {
      for (const Format& format : formats)
        if (upper((*v)[0]) == format.name && (date ? format.date : format.time) >= 0)
          f.formatCode = date ? format.date : format.time;
      if (date && upper((*v)[0]) == "*JOB") f.dateTimeFlags |= 0x40;
    } else {
      f.dateTimeFlags |= date ? 0x80 : 0x08;
    }
  }
  for (const char* keyword : {"DATSEP", "TIMSEP"}) {
    const bool date = keyword[0] == 'D';
    if (auto v = keywordValues(area, keyword); v && !v->empty()) {
      const std::string value = (*v)[0];
      // A separator is taken only when it is a single character; a longer value other than *JOB
      // changes nothing.
      if (upper(value) == "*JOB") f.dateTimeFlags |= date ? 0x10 : 0x01;
      else if (value.size() == 1) f.separator = value[0];
    } else {
      f.dateTimeFlags |= date ? 0x20 : 0x02;
    }
  }
  // DFT(value): the value as written, quotes kept.
  const std::string spec = upper(area);
  // Scanned by hand because the text between the parentheses is kept unsplit, blanks included. A
  // ")" between quotes does not end it: DFT('A)') gives 'A)' with its quotes. Only the first DFT
  // found as a word is used.
  for (std::size_t at = spec.find("DFT("); at != std::string::npos; at = spec.find("DFT(", at + 4)) {
    if (at != 0 && spec[at - 1] != ' ') continue;
    bool quoted = false;
    for (std::size_t i = at + 4; i < area.size(); ++i) {
      if (area[i] == '\'') quoted = !quoted;
      if (area[i] == ')' && !quoted) {
        f.defaultValue = area.substr(at + 4, i - at - 4);
        break;
      }
    }
    break;
  }
}

}  // namespace

std::optional<std::vector<HostField>> parseDatabaseSource(const std::vector<std::string>& lines) {
  std::vector<HostField> fields;
  std::string record, basedOn;
  // Points into the vector, which may move its elements when it grows, so it is set again after
  // each push_back. It is null while no field can take keyword lines.
  HostField* current = nullptr;
  bool keysStarted = false;
  for (const std::string& line : lines) {
    // An asterisk in column 7 marks a comment line; shorter lines cannot hold an entry.
    if (line.size() < 7 || line[6] == '*') continue;
    const char kind = line.size() >= 17 ? line[16] : ' ';
    const std::string name = trim(columns(line, 19, 28));
    const std::string keywords = columns(line, 45, 80);
    if (kind == 'R') {
      record = upper(name);
      // A record format does not inherit the PFILE of the one before it.
      basedOn.clear();
      if (auto v = keywordValues(keywords, "PFILE"); v && !v->empty()) basedOn = upper((*v)[0]);
      current = nullptr;
      continue;
    }
    if (kind == 'K' || kind == 'S' || kind == 'O' || kind == 'J') {
      // Stays set to the end of the source: named lines after the first of these entries add no
      // fields.
      keysStarted = true;
      current = nullptr;
      continue;
    }
    // A line without a name continues the field above it. Before a record's first field it can
    // still supply the record's PFILE.
    if (name.empty()) {
      if (current) applyKeywords(*current, keywords);
      else if (auto v = keywordValues(keywords, "PFILE"); v && !v->empty() && !record.empty()) basedOn = upper((*v)[0]);
      continue;
    }
    if (keysStarted || record.empty()) continue;
    HostField f;
    f.record = record;
    f.basedOn = basedOn;
    f.name = upper(name);
    f.length = number(columns(line, 30, 34), 0);
    const std::string type = trim(columns(line, 35, 35));
    // Kept as text because number() turns both blank and "0" into 0, yet they decide the type:
    // without a type letter "0" makes a packed field, blank a character field.
    const std::string decimals = trim(columns(line, 36, 37));
    f.decimals = number(decimals, 0);
    // Without a letter, decimal positions make a packed field.
    f.type = !type.empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])))
                           : (decimals.empty() ? 'A' : 'P');
    const std::string usage = trim(columns(line, 38, 38));
    if (!usage.empty()) f.usage = usage[0];
    // Dates, times and timestamps have the lengths of their formats.
    if (f.type == 'L' && f.length == 0) f.length = 10;
    if (f.type == 'T' && f.length == 0) f.length = 8;
    // 26 is the length of YYYY-MM-DD-hh.mm.ss.mmmmmm: 10 for the date, 8 for the time, 6 for the
    // fraction and 2 separators. A length given in the source is kept.
    if (f.type == 'Z' && f.length == 0) f.length = 26;
    fields.push_back(f);
    current = &fields.back();
    // Applied to the stored element, since f was copied into the vector and changes to it would be
    // lost.
    applyKeywords(*current, keywords);
  }
  // A source without usable fields gives nullopt, so a returned list has at least one field.
  if (fields.empty()) return std::nullopt;
  return fields;
}

HostFileDescription parseFileDescription(const std::vector<std::string>& lines) {
  HostFileDescription d;
  bool recordHead = false;  // between an R line and its first field
  for (const std::string& line : lines) {
    if (line.size() < 7 || line[6] == '*') continue;
    const char kind = line.size() >= 17 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[16]))) : ' ';
    const std::string name = upper(trim(columns(line, 19, 28)));
    const std::string keywords = columns(line, 45, 80);
    if (kind == 'R') {
      // Starts as "RECORD" until a subfile or USRDFN keyword says otherwise. There is no continue
      // here, so that the keywords on the R line itself are read below.
      d.formats.push_back(HostRecordFormat{name, "RECORD", "", {}});
      recordHead = true;
    } else if (kind == 'K' && !d.formats.empty()) {
      // Key lines are collected wherever they stand below a format and leave recordHead as it is.
      d.formats.back().keys.push_back(HostKeyField{name, keywordValues(keywords, "DESCEND").has_value()});
      continue;
    } else if (!name.empty() || kind != ' ') {
      // The first named line ends the format's own keywords; otherwise a field's TEXT would
      // replace the format's.
      recordHead = false;
      continue;
    }
    // Before the first R line the keywords belong to the file, and only INDARA is of interest.
    if (d.formats.empty()) {
      if (keywordValues(keywords, "INDARA")) d.indicatorArea = true;
      continue;
    }
    if (!recordHead) continue;
    HostRecordFormat& f = d.formats.back();
    if (auto v = keywordValues(keywords, "TEXT"); v && !v->empty()) f.text = (*v)[0];
    // The first keyword found in this order decides. A line with none of them keeps the kind set
    // by an earlier line of the same head.
    if (keywordValues(keywords, "SFLCTL")) f.kind = "SFLCTL";
    else if (keywordValues(keywords, "SFLMSGRCD")) f.kind = "SFLMSG";
    else if (keywordValues(keywords, "SFL")) f.kind = "SFL";
    else if (keywordValues(keywords, "USRDFN")) f.kind = "USRDFN";
    // Only *VAR sets the flag; a fixed line number leaves it alone.
    if (auto v = keywordValues(keywords, "SLNO"); v && !v->empty() && upper(trim((*v)[0])) == "*VAR")
      f.variableStart = true;
  }
  return d;
}

std::optional<HostMessage> findMessage(const std::filesystem::path& path, const std::string& id) {
  std::ifstream in(path);
  // A file that cannot be opened gives no lines, and so the same nullopt as an unknown identifier.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splitting by position keeps empty fields, also the last one, so "ID", "40" and an empty text
    // still make the three parts required below.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    // Identifiers are compared without regard to case, and the first matching line wins.
    if (parts.size() < 3 || upper(parts[0]) != upper(id)) continue;
    HostMessage m;
    m.id = upper(parts[0]);
    // A severity that is not a plain number becomes 0 and does not reject the message.
    m.severity = static_cast<unsigned>(number(parts[1], 0));
    m.first = parts[2];
    if (parts.size() > 3) m.second = parts[3];
    return m;
  }
  return std::nullopt;
}

bool knownCcsid(unsigned ccsid) {
  static const unsigned known[] = {37,   256,  273,  277,  278,  280,  284,  285,  290,  297,
                                   420,  424,  500,  833,  836,  838,  870,  871,  875,  880,
                                   905,  918,  930,  933,  935,  937,  939,  1025, 1026, 1027,
                                   1112, 1122, 1123, 1140, 1141, 1142, 1143, 1144, 1145, 1146,
                                   1147, 1148, 1149, 1200, 1208, 4396, 5026, 5035, 13488, 65535};
  // The search is linear, so an added number may stand anywhere in the table.
  return std::find(std::begin(known), std::end(known), ccsid) != std::end(known);
}

}  // namespace hostsim
