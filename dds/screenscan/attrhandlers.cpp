// Parameter handler of the attribute-group keywords CHCAVAIL, CHCSLT,
// CHCUNAVAIL, ENTFLDATR, MNUBARSEP, WDWBORDER and WDWTITLE: groups such as
// (*COLOR BLU), (*DSPATR HI RI), (*CHAR '...:::.:') and (*TEXT 'Title'),
// and single options (*CURSOR, *LEFT, *TOP ...). The list is read first,
// each group kept as its raw text; then every group is taken apart into a
// group node with its values below it.
#include <algorithm>
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

constexpr int kMostDspatrValues = 6;

// Where a keyword's lists start in its value table, and its *CHAR/*TEXT
// length and default characters.
struct GroupLayout {
  const par_table* table;
  int groupsAt;
  int dspatrAt;
  int colorsAt;
  int literalLength;
  const char* defaultChars;
};

bool layoutOf(unsigned token, GroupLayout* layout) {
  switch (token) {
    case TK_CHCAVAIL: case TK_CHCSLT: case TK_CHCUNAVAIL:
      *layout = {chcavail_par, 0, 3, 10, 0, nullptr};
      return true;
    case TK_ENTFLDATR:
      *layout = {entfldatr_par, 0, 5, 12, 0, nullptr};
      return true;
    case TK_MNUBARSEP:
      *layout = {wdwborder_par, 0, 4, 11, 1, "-"};
      return true;
    case TK_WDWBORDER:
      *layout = {wdwborder_par, 0, 4, 11, 8, "...:::.:"};
      return true;
    case TK_WDWTITLE:
      *layout = {wdwtitle_par, 6, 10, 17, 132, nullptr};
      return true;
    default:
      return false;
  }
}

// The option families of which one value may be given: the cursor pair,
// the horizontal and the vertical placement of a title.
int optionFamily() {
  if (valueIs("*CURSOR") || valueIs("*NOCURSOR")) return 0;
  if (valueIs("*LEFT") || valueIs("*CENTER") || valueIs("*RIGHT")) return 1;
  if (valueIs("*TOP") || valueIs("*BOTTOM")) return 2;
  return -1;
}

}  // namespace

// Text helpers over a group's raw text.

// Moves `index` over blanks (not past the last character) when `skipBlanks`;
// 1 when an item starts there (neither the end of the text nor ")").
static int MoreGroupItems(const std::string& text, size_t& index, int skipBlanks) {
  if (skipBlanks)
    while (index + 1 < text.size() && text[index] == ' ') ++index;
  return index < text.size() && text[index] != ')' && text[index] != ' ' ? 1 : 0;
}

// The index of the last character of the item starting at `start`: in word
// mode the character before the first blank or ")"; in literal mode the
// closing apostrophe of a quoted literal (doubled apostrophes passed over),
// setting `closed` when the literal is properly closed.
static size_t FindGroupItemEnd(int wordMode, const std::string& text, size_t start, int* closed) {
  if (closed) *closed = 0;
  if (start >= text.size()) return text.size();
  if (wordMode) {
    size_t i = start;
    while (i < text.size() && text[i] != ' ' && text[i] != ')') ++i;
    return i > start ? i - 1 : start;
  }
  if (text[start] != '\'') {
    size_t i = start;
    while (i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != ')') ++i;
    return i;
  }
  for (size_t i = start + 1; i < text.size(); ++i) {
    if (text[i] != '\'') continue;
    if (i + 1 < text.size() && text[i + 1] == '\'') {
      ++i;
      continue;
    }
    if (closed) *closed = 1;
    return i;
  }
  return text.size() - 1;
}

// Rewrites a quoted literal with every doubled apostrophe inside it reduced
// to one.
static void CollapseQuotes(std::string& literal) {
  if (literal.size() < 2) return;
  std::string inner = literal.substr(1, literal.size() - 2);
  std::string out;
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
  }
  literal = "'" + out + "'";
}

namespace {

// The state of taking one keyword's groups apart.
class GroupReader {
public:
  GroupReader(ND_Keyword* keyword, const GroupLayout& layout) : keyword_(keyword), layout_(layout) {}

  // Takes the group node apart; false when it is in error.
  bool takeApart(ND_Parm* group, int firstValueColumn);
  // The errors the last group reported: each counts one group less.
  int errors() const { return errors_; }

private:
  bool fail(ND_Parm* group, unsigned number, int column, const IString& insert1 = IString(),
            const IString& insert2 = IString()) {
    report(number, column, group->linenum, insert1, insert2);
    ++errors_;
    return false;
  }
  int columnOf(const ND_Parm* group, size_t index) const {
    const int c = group->column + static_cast<int>(index);
    return c > KW_AREA_END - 1 ? KW_AREA_END - 1 : c;
  }
  // The opening every group kind shares: one group of its kind per keyword,
  // and a value after the group name. False after reporting.
  bool openGroup(ND_Parm* group, size_t& index, bool& seen, const char* groupName) {
    if (seen) {
      hardFlag(group);
      return fail(group, ddsmsg::kMsgValueNotAllowed, group->column);
    }
    seen = true;
    if (!MoreGroupItems(raw_, index, 1)) {
      hardFlag(group);
      return fail(group, ddsmsg::kMsgGroupWithoutValue, group->column, keywordName(keyword_->token), IString(groupName));
    }
    return true;
  }
  // A sub-parameter holding `text` (a token value when `code` is not 0).
  ND_Parm* newSub(const ND_Parm* group, const std::string& text, int column, uint16_t code);
  bool readColor(ND_Parm* group, size_t index);
  bool readDspatr(ND_Parm* group, size_t index);
  bool readLiteral(ND_Parm* group, size_t index, const char* groupName);
  // A colour or attribute that was not found: a number or literal, or a
  // name outside the table.
  unsigned notFoundNumber(const std::string& value) const {
    const char c = value.empty() ? ' ' : value[0];
    return (c >= '0' && c <= '9') || std::strchr("+-.,)'", c) ? ddsmsg::kMsgWrongValueKind : ddsmsg::kMsgValueNotAllowed;
  }

  ND_Keyword* keyword_;
  GroupLayout layout_;
  bool colorSeen_ = false;
  bool dspatrSeen_ = false;
  bool literalSeen_ = false;
  std::string raw_;
  int errors_ = 0;
};

ND_Parm* GroupReader::newSub(const ND_Parm* group, const std::string& text, int column, uint16_t code) {
  ND_Parm* sub = CrtParm(0, code ? 0 : static_cast<int>(text.size()), static_cast<int16_t>(column), group->linenum);
  if (!sub) return nullptr;
  sub->parmForm = NAME_PAR;
  if (code) {
    sub->parmType = PAR_SPECIAL_VALUE;
    sub->parmValue.token = code;
  } else if (sub->parmValue.text) {
    std::memcpy(sub->parmValue.text, text.data(), text.size());
    sub->parmValue.text[text.size()] = 0;
  }
  return sub;
}

bool GroupReader::readColor(ND_Parm* group, size_t index) {
  if (!openGroup(group, index, colorSeen_, "*COLOR")) return false;
  const IString name = keywordName(keyword_->token);
  const size_t end = FindGroupItemEnd(1, raw_, index, nullptr);
  const std::string value = raw_.substr(index, end - index + 1);
  const par_table* found = Schpmtab(value.c_str(), layout_.table + layout_.colorsAt);
  ND_Parm* sub = newSub(group, value, columnOf(group, index), found ? found->token : 0);
  group->subParms = sub;
  if (!found) {
    hardFlag(group);
    hardFlag(sub);
    return fail(group, notFoundNumber(value), group->column);
  }
  index = end + 1;
  if (MoreGroupItems(raw_, index, 1)) {
    softFlag(group);
    return fail(group, ddsmsg::kMsgGroupTooManyValues, group->column, name, IString("*COLOR"));
  }
  return true;
}

bool GroupReader::readDspatr(ND_Parm* group, size_t index) {
  if (!openGroup(group, index, dspatrSeen_, "*DSPATR")) return false;
  const IString name = keywordName(keyword_->token);
  ND_Parm** link = &group->subParms;
  bool ok = true;
  int count = 0;
  for (; count < kMostDspatrValues && MoreGroupItems(raw_, index, 1); ++count) {
    const size_t end = FindGroupItemEnd(1, raw_, index, nullptr);
    const std::string value = raw_.substr(index, end - index + 1);
    const par_table* found = Schpmtab(value.c_str(), layout_.table + layout_.dspatrAt);
    ND_Parm* sub = newSub(group, value, columnOf(group, index), found ? found->token : 0);
    if (sub) {
      *link = sub;
      link = &sub->next;
    }
    index = end + 1;
    if (!found) {
      hardFlag(group);
      hardFlag(sub);
      fail(group, notFoundNumber(value), group->column);
      ok = false;
    } else if (findSpecialValue(group->subParms, found->token) != sub) {
      hardFlag(sub);
      softFlag(group);
      fail(group, ddsmsg::kMsgGroupWithoutValue, group->column, name, IString(value));
      ok = false;
    }
  }
  if (MoreGroupItems(raw_, index, 1)) {
    softFlag(group);
    fail(group, ddsmsg::kMsgGroupTooManyValues, group->column, name, IString("*DSPATR"));
    ok = false;
  }
  return ok;
}

bool GroupReader::readLiteral(ND_Parm* group, size_t index, const char* groupName) {
  if (!openGroup(group, index, literalSeen_, groupName)) return false;
  const IString name = keywordName(keyword_->token);
  const int subColumn = columnOf(group, index);
  bool ok = true;
  size_t end = 0;
  if (raw_[index] == '&') {
    end = FindGroupItemEnd(1, raw_, index, nullptr);
    const std::string field = raw_.substr(index, end - index + 1);
    ND_Parm* sub = newSub(group, field, subColumn, 0);
    group->subParms = sub;
    if (sub) {
      std::memcpy(scanRun.KeywdData, field.data(), field.size());
      scanRun.KeywdData[field.size()] = 0;
      scanRun.LenKeywdData = static_cast<int>(field.size());
      const unsigned rc = ParValidate(68, &sub, subColumn, 0, NAME_PAR);
      if (rc) {
        hardFlag(group);
        hardFlag(sub);
        return fail(group, rc, subColumn);
      }
    }
  } else {
    int closed = 0;
    end = FindGroupItemEnd(0, raw_, index, &closed);
    std::string literal = raw_.substr(index, end - index + 1);
    if (!closed) {
      ND_Parm* sub = newSub(group, literal, subColumn, 0);
      group->subParms = sub;
      hardFlag(group);
      hardFlag(sub);
      return fail(group, ddsmsg::kMsgWrongValueKind, subColumn);
    }
    CollapseQuotes(literal);
    std::string inner = literal.substr(1, literal.size() - 2);
    const size_t wanted = static_cast<size_t>(layout_.literalLength);
    const bool isChar = !std::strcmp(groupName, "*CHAR");
    if (isChar && inner.size() != wanted) {
      report(ddsmsg::kMsgCharLength, subColumn, group->linenum, name);
      ++errors_;
      ok = false;
    }
    if (inner.size() > wanted) inner.resize(wanted);
    if (isChar && layout_.defaultChars && inner.size() < wanted)
      inner += std::string(layout_.defaultChars).substr(inner.size(), wanted - inner.size());
    literal = "'" + inner + "'";
    ND_Parm* sub = newSub(group, literal, subColumn, 0);
    group->subParms = sub;
    if (sub) {
      sub->parmType = PAR_CHAR_LITERAL;
      sub->parmForm = CHAR_PAR;
      sub->parmFlags2 |= PF2_LITERAL;
    }
    if (!ok) {
      group->nodeFlags |= ND_IN_ERROR | ND_KEPT;
      if (sub) sub->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    }
  }
  size_t after = end + 1;
  if (MoreGroupItems(raw_, after, 1)) {
    softFlag(group);
    fail(group, ddsmsg::kMsgGroupTooManyValues, group->column, name, IString(groupName));
    ok = false;
  }
  return ok;
}

bool GroupReader::takeApart(ND_Parm* group, int firstValueColumn) {
  errors_ = 0;
  raw_ = group->parmValue.text ? std::string(group->parmValue.text) : std::string();
  size_t index = 1;
  const par_table* found = nullptr;
  std::string groupName;
  if (!raw_.empty() && raw_[0] == '(' && MoreGroupItems(raw_, index, 1)) {
    const size_t end = FindGroupItemEnd(1, raw_, index, nullptr);
    groupName = raw_.substr(index, end - index + 1);
    if (groupName[0] == '*') found = Schpmtab(groupName.c_str(), layout_.table + layout_.groupsAt);
    index = end + 1;
  }
  if (!found) {
    hardFlag(group);
    return fail(group, ddsmsg::kMsgValueNotAllowed, firstValueColumn);
  }
  // The group node becomes the group's code; its raw text is not kept.
  if (group->parmValue.text) nd_free(group->parmValue.text);
  group->parmValue.text = nullptr;
  group->parmTextLength = 0;
  std::memcpy(scanRun.KeywdData, groupName.data(), groupName.size());
  scanRun.KeywdData[groupName.size()] = 0;
  scanRun.LenKeywdData = static_cast<int>(groupName.size());
  ParValidate(PAR_SPECIAL_VALUE, &group, group->column, found->token, NAME_PAR);

  switch (found->token) {
    case TK_STAR_COLOR: return readColor(group, index);
    case TK_STAR_DSPATR: return readDspatr(group, index);
    case TK_STAR_CHAR: return readLiteral(group, index, "*CHAR");
    case TK_STAR_TEXT: return readLiteral(group, index, "*TEXT");
    default:
      hardFlag(group);
      return fail(group, ddsmsg::kMsgValueNotAllowed, group->column);
  }
}

}  // namespace

extern "C" {

int HandleAttrKwds(ND_Keyword* keyword, keyword_table* entry) {
  GroupLayout layout{};
  if (!keyword || !entry || !layoutOf(keyword->token, &layout)) return ddsmsg::kMsgParameterMissing;
  const int savedPass1 = scanRun.Pass1;
  struct RestorePass1 {
    int value;
    ~RestorePass1() { scanRun.Pass1 = value; }
  } restore{savedPass1};
  scanRun.Pass1 = 0;
  scanRun.ParCnt = 0;
  Value v;
  if (const int rc = openList(v, false)) return rc;

  // Phase 1: options become nodes, groups are kept as raw text.
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  const int firstValueColumn = v.pos;
  bool familyGiven[3] = {false, false, false};
  int result = 0;
  for (int guard = 0; !listEnded() && scanRun.ParCnt < entry->maxParms && guard < KEYWD_DATA_SIZE; ++guard) {
    const int family = optionFamily();
    if (family >= 0) {
      const par_table* option = Schpmtab(scanRun.KeywdData, layout.table);
      if (!option || familyGiven[family]) {
        report(ddsmsg::kMsgValueNotAllowed, v.pos);
        result = kReported;
      } else {
        scanRun.Pass1 = 1;
        const unsigned rc = store(PAR_SPECIAL_VALUE, slot, v, option->token);
        scanRun.Pass1 = 0;
        if (rc) {
          report(rc, v.pos);
          result = kReported;
        } else {
          familyGiven[family] = true;
          ++scanRun.ParCnt;
        }
      }
    } else {
      scanRun.ErrInKwParm = 0;
      ND_Parm* raw = CrtParm(PAR_VALUE_LITERAL, scanRun.LenKeywdData, static_cast<int16_t>(v.pos), scanRun.LineNum);
      if (!raw) return kStatementEnded;
      std::memcpy(raw->parmValue.text, scanRun.KeywdData, static_cast<size_t>(scanRun.LenKeywdData));
      raw->parmValue.text[scanRun.LenKeywdData] = 0;
      raw->parmForm = v.kind;
      *slot = raw;
      slot = &raw->next;
      ++scanRun.ParCnt;
    }
    // A value beyond the maximum is left for the count check.
    if (scanRun.ParCnt >= entry->maxParms) break;
    if (readValue(v)) return kStatementEnded;
  }

  // Phase 2: every group node is taken apart.
  int goodGroups = scanRun.ParCnt;
  GroupReader reader(keyword, layout);
  for (ND_Parm* p = keyword->firstParm; p; p = p->next) {
    if (p->parmType == PAR_SPECIAL_VALUE) continue;
    if (!reader.takeApart(p, firstValueColumn)) {
      goodGroups -= std::max(1, reader.errors());
      result = kReported;
    }
  }
  if (goodGroups <= 0 && scanRun.ParCnt > 0) scanRun.ErrInKwParm = 1;
  return result;
}

}  // extern "C"
