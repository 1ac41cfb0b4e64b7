// Name and number checks of DDS statements, and the name tables of the
// uniqueness check.
#include "dds/ddsverify/namecheck.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scancore.h"
#include "forms/formextract/formextract.h"

namespace {

// The character sets of names. The national characters @, $ and # depend on
// the source's code page: they are translated in place once per process.
char gFirstSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@$#";
char gNameSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$#_";
char gDottedSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$#_.";
char gFileSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$#_()";
char gQuotedFileSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$#_()'";
char gNationalSet[] = "@$#";
// Stays false while no source file is open, so the sets can be used untranslated first and be
// translated by a later call.
bool gSetsTranslated = false;

const char kHexDigits[] = "0123456789ABCDEF";
const char kUpperLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kDocumentSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/_";
const char kLongNameSet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

void translateSetsOnce() {
  if (gSetsTranslated || !scanRun.FilePtrDfsn) return;
  LUMO_SpecialCharsXlate(scanRun.FilePtrDfsn->codePage, 6, gFirstSet, gNameSet, gDottedSet, gFileSet,
                         gQuotedFileSet, gNationalSet);
  gSetsTranslated = true;
}

// Membership tables of the two sets every name check asks about, rebuilt
// when the sets are translated.
struct SetTables {
  // Needed beside `translated`: before the first build both flags read false and would look up to
  // date.
  bool ready = false;
  bool translated = false;
  uint8_t first[256] = {};
  uint8_t name[256] = {};
} gSetTables;

// Clears both tables first, since a translation can move a national character to another byte and
// the old one must stop being a member. Byte 0 is never a member, because the loops stop at the
// terminator.
void buildSetTables() {
  SetTables& t = gSetTables;
  std::memset(t.first, 0, sizeof t.first);
  std::memset(t.name, 0, sizeof t.name);
  // The cast keeps the index within 0 to 255; a translated character may lie above 0x7F, which a
  // signed char would turn into a negative index.
  for (const char* c = gFirstSet; *c; ++c) t.first[static_cast<unsigned char>(*c)] = 1;
  for (const char* c = gNameSet; *c; ++c) t.name[static_cast<unsigned char>(*c)] = 1;
  t.ready = true;
  t.translated = gSetsTranslated;
}

// Callers that depend on the source's code page call translateSetsOnce first; this function only
// notices that the flag has changed since the last build.
const SetTables& setTables() {
  if (!gSetTables.ready || gSetTables.translated != gSetsTranslated) buildSetTables();
  return gSetTables;
}

// The set is recognised by its address, not its content: gFirstSet and gNameSet go to the tables,
// the other sets are searched.
bool inSet(char c, const char* set) {
  if (set == gFirstSet || set == gNameSet)
    return (set == gFirstSet ? setTables().first : setTables().name)[static_cast<unsigned char>(c)] != 0;
  // strchr also finds the terminator, so without the test for 0 a zero byte would count as a
  // member of every set.
  return c != 0 && std::strchr(set, c) != nullptr;
}

// Checks positions `from` up to but not including `to`, cut off at the end of the text. An empty
// range passes: for "A" from 1 to 3 nothing is looked at, so callers test the length themselves.
bool allIn(const std::string& text, size_t from, size_t to, const char* set) {
  for (size_t i = from; i < to && i < text.size(); ++i)
    if (!inSet(text[i], set)) return false;
  return true;
}

void severe(unsigned long number) {
  if (ddsDiags) ddsDiags->severeError(number);
}

// Collects the failures of one name: each failure after the first reports
// the one before it, and the last is returned.
class Failures {
public:
  Failures(const char* line, int position) : line_(line), position_(position) {}
  // The order of the checks therefore decides which message the caller gets: the last failure is
  // returned, the earlier ones are already reported.
  void fail(unsigned long message) {
    if (pending_) ddscheck::report(pending_, position_, line_, IString(), 1);
    pending_ = message;
  }
  // 0 when no check failed.
  unsigned long result() const { return pending_; }

private:
  const char* line_;
  int position_;
  unsigned long pending_ = 0;
};

// One to eight characters, optionally '.' and one to three more.
bool isFileName(const std::string& name, const char* set) {
  // Splits at the first dot, so a second one falls into the extension, where the file sets refuse
  // it: "A.B.C" fails on "B.C". "A." fails on its empty extension.
  const size_t dot = name.find('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  if (stem.empty() || stem.size() > 8 || !allIn(stem, 0, stem.size(), set)) return false;
  if (dot == std::string::npos) return true;
  const std::string ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= 3 && allIn(ext, 0, ext.size(), set);
}

// Apostrophe quoting of local names (kinds 3, 4, 5, 10). Gives the text
// inside and whether it was quoted; reports the quoting faults.
std::string unquote(const std::string& text, bool* quoted, Failures& failures) {
  *quoted = !text.empty() && text[0] == '\'';
  if (!*quoted) return text;
  // The size test catches a lone apostrophe, which is both first and last character and would
  // otherwise pass as closed.
  if (text.size() < 2 || text.back() != '\'') {
    failures.fail(ddsmsg::kMsgUnclosedLiteral);
    // The rest of the text is still returned and checked by the caller, so a later failure can
    // replace this one.
    return text.substr(1);
  }
  std::string inner = text.substr(1, text.size() - 2);
  if (inner.empty()) failures.fail(ddsmsg::kMsgEmptyLiteral);
  return inner;
}

// The file sets contain parentheses, so isFileName alone would accept them; callers use this to
// refuse them in names without quotes.
bool hasParentheses(const std::string& text) {
  return text.find('(') != std::string::npos || text.find(')') != std::string::npos;
}

// Two forms: in double quotes one to eight characters, nearly all allowed; without quotes up to
// ten from the name sets, dots allowed after the first. An unclosed or empty quoted name ends the
// check at once, as there is nothing sensible left to test.
void checkObjectName(const std::string& name, Failures& f) {
  if (!name.empty() && name[0] == '"') {
    if (name.size() < 2 || name.back() != '"') {
      f.fail(ddsmsg::kMsgQuotedNotClosed);
      return;
    }
    const std::string inner = name.substr(1, name.size() - 2);
    if (inner.empty()) {
      f.fail(ddsmsg::kMsgQuotedEmpty);
      return;
    }
    if (inner.size() > 8) f.fail(ddsmsg::kMsgTooLong);
    // Stops at the first bad character, so a name gives this message once however many it holds.
    for (char c : inner)
      if (static_cast<unsigned char>(c) < 0x21 || std::strchr("*? '\"", c)) {
        f.fail(ddsmsg::kMsgQuotedChar);
        break;
      }
    return;
  }
  if (name.size() > 10) f.fail(ddsmsg::kMsgTooLong);
  // An empty name fails here; the check of the later characters passes on it.
  if (name.empty() || !inSet(name[0], gFirstSet)) f.fail(ddsmsg::kMsgUnquotedFirst);
  if (!allIn(name, 1, name.size(), gDottedSet)) f.fail(ddsmsg::kMsgUnquotedChar);
}

NameHashTable gRecordTable;
NameHashTable gKeyTable;

// The buckets each table of this file has filled, so that emptying a table
// (the field and key tables at every record) visits only those.
struct UsedBuckets {
  // The table's address, by which usedOf finds the record that belongs to it.
  const NameHashEntry* const* table;
  int count = 0;                 // buckets noted; past the room, all are visited
  // A bucket is noted when its chain goes from empty to filled, so none appears twice between two
  // emptyings. Bucket numbers must fit in 16 bits.
  uint16_t bucket[64] = {};
};
UsedBuckets gUsed[3] = {{gRecordTable}, {gKeyTable}, {FldHashTab}};

// Null for a table not listed in gUsed; FreeHashTab then visits all its buckets.
UsedBuckets* usedOf(NameHashEntry* const* table) {
  for (UsedBuckets& u : gUsed)
    if (u.table == table) return &u;
  return nullptr;
}

// Entries with names of up to kPooledName characters are kept for reuse
// when a table is emptied (the field and key tables at every record), so a
// name costs no allocation once the tables have grown.
constexpr int kPooledName = 15;
NameHashEntry* gFreeEntries = nullptr;

// Each pooled entry has room for kPooledName characters, so the first free one fits any short
// name. A reused entry still holds its old fields, and the caller must set them all. Null when
// memory runs out.
NameHashEntry* newEntry(int length) {
  if (length <= kPooledName && gFreeEntries) {
    NameHashEntry* e = gFreeEntries;
    gFreeEntries = e->next;
    return e;
  }
  // One byte more for the terminator: a name of 10 gets 16 bytes after the entry, a name of 20
  // gets 21.
  const size_t room = static_cast<size_t>(length <= kPooledName ? kPooledName : length) + 1;
  return static_cast<NameHashEntry*>(std::malloc(sizeof(NameHashEntry) + room));
}

void releaseEntry(NameHashEntry* e) {
  // Must divide entries by the same limit as newEntry; a long entry put on the free list would be
  // harmless, but a shorter block than promised would not.
  if (e->length <= kPooledName) {
    e->next = gFreeEntries;
    gFreeEntries = e;
  } else {
    std::free(e);
  }
}

// Only look-ups see the buckets (nothing walks a table in order), so any
// hash serves: one of the name's two end words, not a step a character.
// The bucket is the hash's top bits, which every character reaches (names
// of one file often differ only in their last characters).
unsigned bucketOf(const char* name, int length) {
  const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
  const uint64_t hash = ddstext::hashOfEnds(ddstext::textEnds(name, n), n);
  // Scales a 32-bit hash to 0 up to NAME_HASH_BUCKETS - 1 without a division: 0x80000000 lands in
  // the middle bucket. The index stays in range only while the hash is below 2^32.
  return static_cast<unsigned>((hash * NAME_HASH_BUCKETS) >> 32);
}

// Byte order of an entry's name against (name, length).
int compareEntry(const NameHashEntry* e, const char* name, int length) {
  const int entryLength = e->length;
  const int common = entryLength < length ? entryLength : length;
  const int c = std::memcmp(e->name, name, static_cast<size_t>(common));
  if (c != 0) return c;
  // With an equal start the shorter name comes first: "AB" against "ABC" gives -1. UniqueName
  // relies on this order to keep its chains sorted.
  return entryLength - length;
}

// The caller guarantees digits only and few enough not to overflow; an empty range gives 0.
long decimalValue(const char* text, int from, int to) {
  long value = 0;
  for (int i = from; i < to; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// Visible outside this file, unlike the other two tables. Entries added other than through
// UniqueName would not be noted in gUsed, and FreeHashTab could pass over their buckets.
NameHashTable FldHashTab;

extern "C" {

// Cuts trailing blanks off and hands the shorter length back through *length, even when the name
// then proves invalid. *position is only read.
int VerName(const char* text, NameType kind, int* position, int* length, const char* lineNumber) {
  const int start = *position;
  int len = *length;
  auto report = [lineNumber](unsigned long message) {
    ddscheck::report(message, 18, lineNumber, IString(), 10);
  };
  int blanks = 0;
  while (blanks < len && text[start + blanks] == ' ') ++blanks;
  // A length of 0 ends here too, so the code below has at least one character to look at.
  if (blanks == len) {
    report(ddsmsg::kMsgNameBlank);
    return 0;
  }
  while (len > 0 && text[start + len - 1] == ' ') --len;
  *length = len;
  if (kind > NAME_KEY) {
    severe(ddsmsg::kMsgSevereEnd);
    return 1;
  }
  translateSetsOnce();
  // Must come before the character checks, which would refuse the asterisk.
  if (kind == NAME_KEY && len - blanks >= 5 && std::strncmp(text + start + blanks, "*NONE", 5) == 0 &&
      len - blanks == 5)
    return 1;
  const SetTables& sets = setTables();
  // Looks at the first column, not the first non-blank: " ABC" is refused here.
  if (!sets.first[static_cast<unsigned char>(text[start])]) {
    report(ddsmsg::kMsgNameFirstChar);
    return 0;
  }
  for (int i = 1; i < len; ++i)
    if (!sets.name[static_cast<unsigned char>(text[start + i])]) {
      report(ddsmsg::kMsgNameChar);
      return 0;
    }
  return 1;
}

// Nothing is trimmed, so a trailing blank makes the name invalid.
int VerFldName(const char* name, int length, int) {
  if (length > 10 || length < 1) return 0;
  translateSetsOnce();
  const SetTables& sets = setTables();
  if (!sets.first[static_cast<unsigned char>(name[0])]) return 0;
  for (int i = 1; i < length; ++i)
    if (!sets.name[static_cast<unsigned char>(name[i])]) return 0;
  return 1;
}

unsigned long VerKwdObjName(const char* name, NameType kind, int length, const char* lineNumber,
                            int position) {
  translateSetsOnce();
  // A null name is checked as an empty one.
  const std::string text(name ? name : "", name ? static_cast<size_t>(length) : 0);
  Failures f(lineNumber, position);
  switch (kind) {
    case NAME_RECORD:
    case NAME_FIELD:
      // The three tests are independent. "1ABCDEFGHIJ" has 11 characters: the length failure is
      // reported, and the first-character message is returned.
      if (text.size() > 10) f.fail(ddsmsg::kMsgTooLong);
      if (text.empty() || !inSet(text[0], gFirstSet)) f.fail(ddsmsg::kMsgParmNameFirstChar);
      if (!allIn(text, 1, text.size(), gNameSet)) f.fail(ddsmsg::kMsgParmNameChar);
      break;
    case NAME_LOCAL_PATH: {
      bool quoted;
      const std::string inner = unquote(text, &quoted, f);
      if (!quoted && hasParentheses(inner)) f.fail(ddsmsg::kMsgValueNotAllowed);
      const char* set = quoted ? gQuotedFileSet : gFileSet;
      size_t from = 0;
      // Every piece between slashes must be a file name of its own: "DIR/SUB/A.DDS" gives three. A
      // leading, trailing or doubled slash makes an empty piece, which isFileName refuses.
      for (;;) {
        const size_t slash = inner.find('/', from);
        const std::string piece = inner.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!isFileName(piece, set)) {
          f.fail(ddsmsg::kMsgValueNotAllowed);
          break;
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
      }
      if (inner.size() > 63) f.fail(ddsmsg::kMsgValueNotAllowed);
      break;
    }
    case NAME_LOCAL_FILE: {
      bool quoted;
      const std::string inner = unquote(text, &quoted, f);
      if (!quoted && hasParentheses(inner)) f.fail(ddsmsg::kMsgValueNotAllowed);
      if (!isFileName(inner, quoted ? gQuotedFileSet : gFileSet)) f.fail(ddsmsg::kMsgValueNotAllowed);
      break;
    }
    case NAME_SHORT_VALUE: {
      bool quoted;
      const std::string inner = unquote(text, &quoted, f);
      if (!quoted && hasParentheses(inner)) f.fail(ddsmsg::kMsgValueNotAllowed);
      if (inner.size() >= 11) f.fail(ddsmsg::kMsgValueNotAllowed);
      if (inner.empty() || !inSet(inner[0], gFirstSet)) f.fail(ddsmsg::kMsgValueNotAllowed);
      // Starts at 1 because the first character has its own test above. Later characters are only
      // searched for separators, and for an apostrophe when the value is not quoted.
      if (inner.find_first_of(quoted ? ", " : ", '", 1) != std::string::npos) f.fail(ddsmsg::kMsgValueNotAllowed);
      break;
    }
    case NAME_LIBRARY:
      // Accepted before the general check, which refuses a leading asterisk; NAME_OBJECT has no
      // such exception.
      if (text == "*LIBL" || text == "*CURLIB") break;
      checkObjectName(text, f);
      break;
    case NAME_OBJECT:
      checkObjectName(text, f);
      break;
    case NAME_MSGID:
      // One name-start character, two name characters and four upper-case hexadecimal digits:
      // "CPF12AB" passes, "CPF12ab" does not. The size test comes first, so text[0] exists.
      if (text.size() != 7 || !inSet(text[0], gFirstSet) || !allIn(text, 1, 3, gNameSet) ||
          !allIn(text, 3, 7, kHexDigits))
        f.fail(ddsmsg::kMsgBadMessageId);
      break;
    case NAME_MSG_PREFIX:
      if (text.size() != 3)
        f.fail(ddsmsg::kMsgValueNotAllowed);
      else if (!inSet(text[0], gFirstSet) || !allIn(text, 1, 3, gNameSet))
        f.fail(ddsmsg::kMsgBadMessageId);
      break;
    case NAME_DOCUMENT: {
      bool quoted;
      const std::string inner = unquote(text, &quoted, f);
      // Leaves with the precise message; the next test would also fail on the empty text and
      // replace it.
      if (f.result() == ddsmsg::kMsgEmptyLiteral) break;
      if (inner.empty() || !inSet(inner[0], kUpperLetters)) f.fail(ddsmsg::kMsgParmNameFirstChar);
      // Looks at the first 32 characters only; anything beyond is left to the length test.
      if (!allIn(inner, 0, 32, kDocumentSet)) f.fail(ddsmsg::kMsgParmNameChar);
      if (!quoted && inner.find_first_of("/_") != std::string::npos) f.fail(ddsmsg::kMsgSlashOrUnderscore);
      if (inner.size() > 32) f.fail(ddsmsg::kMsgTooLong);
      break;
    }
    case NAME_HEX4:
      if (text.size() != 4)
        f.fail(ddsmsg::kMsgValueNotAllowed);
      else if (!allIn(text, 0, 4, kHexDigits))
        f.fail(ddsmsg::kMsgBadMessageId);
      break;
    case NAME_LONG:
      if (text.empty() || !inSet(text[0], kUpperLetters)) f.fail(ddsmsg::kMsgParmNameFirstChar);
      if (!allIn(text, 0, 30, kLongNameSet)) f.fail(ddsmsg::kMsgParmNameChar);
      if (text.size() > 30) f.fail(ddsmsg::kMsgTooLong);
      break;
    case NAME_NOT_SPECIAL:
      if (!text.empty() && text[0] == '*') f.fail(ddsmsg::kMsgStartsWithStar);
      if (text.size() > 8) f.fail(ddsmsg::kMsgTooLong);
      break;
    case NAME_SHORT_PREFIXED:
      // The character at index 0 is not tested; the name rules apply from index 1.
      if (text.size() < 2 || text.size() > 8) f.fail(ddsmsg::kMsgSizeNameLength);
      if (text.size() >= 2 && !inSet(text[1], gFirstSet)) f.fail(ddsmsg::kMsgNameFirstChar);
      if (!allIn(text, 2, 8, gNameSet)) f.fail(ddsmsg::kMsgNameChar);
      break;
    default:
      severe(ddsmsg::kMsgSevereEnd);
      return ddsmsg::kMsgSevereEnd;
  }
  return f.result();
}

int UniqueName(const char* name, int length, NameType kind, int insert, ND_Field** owner) {
  NameHashEntry** table = nullptr;
  switch (kind) {
    case NAME_RECORD:
      // Happens at every call with this kind, also when the name proves a duplicate or is only
      // looked up.
      FreeHashTab(FldHashTab);
      FreeHashTab(gKeyTable);
      table = gRecordTable;
      break;
    case NAME_FIELD: table = FldHashTab; break;
    case NAME_KEY: table = gKeyTable; break;
    default: return 1;
  }
  const unsigned bucket = bucketOf(name, length);
  // Points at the pointer to the current entry, so that inserting at the head of a chain and in
  // its middle is the same assignment.
  NameHashEntry** link = &table[bucket];
  while (*link) {
    const int order = compareEntry(*link, name, length);
    if (order == 0) {
      // An owner the caller already holds is kept.
      if (owner && !*owner) *owner = (*link)->owner;
      return 0;
    }
    // Chains ascend, so the first greater entry proves the name absent, and `link` is where it
    // belongs.
    if (order > 0) break;
    link = &(*link)->next;
  }
  if (insert) {
    // The entry and its name in one block.
    NameHashEntry* entry = newEntry(length);
    if (!entry) return 1;
    char* copy = reinterpret_cast<char*>(entry + 1);
    std::memcpy(copy, name, static_cast<size_t>(length));
    copy[length] = 0;
    entry->name = copy;
    entry->length = length;
    entry->owner = owner ? *owner : nullptr;
    entry->next = *link;
    // Must be asked before the entry is linked in, while an empty chain still shows as null.
    if (!table[bucket]) {
      UsedBuckets* used = usedOf(table);
      if (used && used->count < static_cast<int>(sizeof used->bucket / sizeof used->bucket[0]))
        used->bucket[used->count] = static_cast<uint16_t>(bucket);
      // Counts on past the room of the array; that excess tells FreeHashTab that the notes are
      // incomplete.
      if (used) ++used->count;
    }
    *link = entry;
  }
  return 1;
}

void FreeHashTab(NameHashEntry** table) {
  auto empty = [table](int b) {
    NameHashEntry* e = table[b];
    while (e) {
      // Read before the release, which overwrites `next` or frees the entry.
      NameHashEntry* next = e->next;
      releaseEntry(e);
      e = next;
    }
    table[b] = nullptr;
  };
  UsedBuckets* used = usedOf(table);
  if (used && used->count <= static_cast<int>(sizeof used->bucket / sizeof used->bucket[0])) {
    for (int i = 0; i < used->count; ++i) empty(used->bucket[i]);
  } else {
    for (int b = 0; b < NAME_HASH_BUCKETS; ++b) empty(b);
  }
  // The noted buckets are empty now; keeping the count would note them again on their next use.
  if (used) used->count = 0;
}

void FreeAllHashTab(void) {
  FreeHashTab(gRecordTable);
  FreeHashTab(gKeyTable);
  FreeHashTab(FldHashTab);
}

int VerNumber(const char* text, int start, int length, long* value, unsigned long message) {
  *value = 0;
  // By example: "  12" gives 0 and "12  " gives 6, both with the value 12; "1 2" gives 1 and an
  // empty field 3, both with the value 0.
  int first = start;
  const int end = start + length;
  while (first < end && text[first] == ' ') ++first;
  if (first == end) return 3;
  // One pass: the digits, then only blanks up to the end.
  long number = 0;
  int last = first;
  for (; last < end && text[last] >= '0' && text[last] <= '9'; ++last) number = number * 10 + (text[last] - '0');
  for (int i = last; i < end; ++i)
    if (text[i] != ' ') {
      // A message number of 0 asks for the result without a report.
      if (message) ddscheck::report(message, start, "", IString(), static_cast<unsigned>(length));
      return 1;
    }
  *value = number;
  return last < end ? 6 : 0;
}

// The sign is handed back apart from the value: "-5" gives 5 and SIGN_MINUS.
int VerSnumber(const char* text, int start, int length, unsigned long message, long* value,
               SignType* sign) {
  *sign = SIGN_NONE;
  *value = 0;
  const int end = start + length;
  // The usual unsigned entry ends here; *value is untouched when this fails.
  if (PlainNumberColumns(text, start, length, value)) return 0;
  int i = start;
  while (i < end && text[i] == ' ') ++i;
  if (i == end) return 3;
  const int signAt = i;
  if (text[i] == '+' || text[i] == '-') {
    *sign = text[i] == '+' ? SIGN_PLUS : SIGN_MINUS;
    ++i;
  }
  const int rc = VerNumber(text, i, end - i, value, message);
  if (rc == 3 || rc == 0) return rc;
  int signs = 0;
  bool counting = true;
  // Looks again from the first sign to refine the result. Only signs before the first digit count:
  // "--5" gives 2. A foreign character ends the scan with VerNumber's own result, so "5A" stays 1.
  for (int j = signAt; j < end; ++j) {
    const char c = text[j];
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-')) return signs >= 2 ? 2 : rc;
    if (counting) {
      if (c == '+' || c == '-')
        ++signs;
      else if (c != ' ')
        counting = false;
    }
  }
  return signs >= 2 ? 2 : 6;
}

int VerFreeFmtNumber(const char* text, int16_t length, long* value, SignType* sign, int* decimal,
                     int strict) {
  *value = 0;
  *decimal = 0;
  *sign = SIGN_NONE;
  int i = 0;
  bool leadingPoint = false;
  if (length > 0 && (text[0] == '+' || text[0] == '-' || text[0] == '.')) {
    if (text[0] == '.') {
      *decimal = 1;
      leadingPoint = true;
    } else {
      *sign = text[0] == '+' ? SIGN_PLUS : SIGN_MINUS;
    }
    i = 1;
    if (length == 1) return 1;
  }
  // Leading zeros do not count towards the length limit in strict mode: "0000012" gives 12, but 4
  // without it. A text of zeros only is a valid 0; `z > i` keeps an empty text from passing as
  // one.
  if (strict && !leadingPoint) {
    int z = i;
    while (z < length && text[z] == '0') ++z;
    if (z == length && z > i) return 0;
    i = z;
  }
  const int digitsFrom = i;
  // A leading point is already behind the scan, so it is noted here and a second point ends the
  // loop.
  int pointAt = leadingPoint ? 0 : -1;
  bool sawDigit = false;
  int k = i;
  for (; k < length; ++k) {
    const char c = text[k];
    if (c == '.') {
      if (pointAt >= 0) break;
      pointAt = k;
      *decimal = 1;
      continue;
    }
    if (c < '0' || c > '9') break;
    sawDigit = true;
  }
  if (k == length) {
    if (!sawDigit) return 1;
    // Counts all characters left, a point among them included, which also keeps the value well
    // inside a long.
    if (length - digitsFrom > 5) return 4;
    // Only the digits before the point make the value: "12.5" gives 12 with *decimal set, ".5" and
    // "-.5" give 0. Unlike VerSnumber, a minus is applied to the value.
    const int intEnd = pointAt > digitsFrom ? pointAt : (pointAt >= 0 ? digitsFrom : length);
    long v = decimalValue(text, digitsFrom, intEnd);
    *value = *sign == SIGN_MINUS ? -v : v;
    return 0;
  }
  if (pointAt < 0) {
    // Tells a misplaced sign from other characters: "12-3" gives 5, "12A" gives 1. The test for 0
    // is needed because strchr matches the terminator.
    for (int j = digitsFrom; j < length; ++j)
      if (!std::strchr("1234567890+-", text[j]) || text[j] == 0) return 1;
    return 5;
  }
  return 1;
}

// Works in place and shortens *length by two for each pair removed: "ABC"/X of 7 characters
// becomes ABC/X of 5.
void StripQuotes(char* text, int* length) {
  translateSetsOnce();
  int i = 0;
  while (i < *length) {
    if (text[i] != '"') {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < *length && text[j] != '"') ++j;
    // A quotation mark without a partner stays, with all that follows it.
    if (j >= *length) break;
    bool plain = j > i + 1 && inSet(text[i + 1], gFirstSet);
    for (int k = i + 2; plain && k < j; ++k) plain = inSet(text[k], gDottedSet);
    if (!plain) {
      // Goes on behind the closing mark, which would otherwise be taken for an opening one.
      i = j + 1;
      continue;
    }
    // First the name moves left by one over the opening mark, then the rest by two; the other
    // order would overwrite the name's last character.
    std::memmove(text + i, text + i + 1, static_cast<size_t>(j - i - 1));
    std::memmove(text + j - 1, text + j + 1, static_cast<size_t>(*length - j - 1));
    *length -= 2;
    text[*length] = 0;
    i = j - 1;
  }
}

char* ExtractRootName(const char* text, int16_t kind) {
  if (!text) return nullptr;
  std::string s(text);
  std::string root;
  if (kind == 2) {
    const size_t open = s.rfind('(');
    // The member is all between the last "(" and the final character, which is taken to be the
    // ")": "LIB/FILE(MBR)" gives "MBR". Without a "(" the root is empty.
    if (open != std::string::npos && s.size() >= 1 && open + 1 <= s.size() - 1)
      root = s.substr(open + 1, s.size() - 1 - (open + 1));
  } else {
    // Either separator: the workspace hands Windows-style and Linux paths.
    const size_t sep = s.find_last_of("\\/");
    root = sep == std::string::npos ? s : s.substr(sep + 1);
    // Only the last extension goes: "src/pay.v2.dds" gives "PAY.V2".
    const size_t dot = root.rfind('.');
    if (dot != std::string::npos) root.resize(dot);
  }
  // Member names are upper case on the host, whatever case the file's name
  // has here; record names are compared with that.
  for (char& c : root) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // An empty root still gets a block with an empty string; null means no text was given or no
  // memory was left.
  auto* block = static_cast<char*>(nd_alloc(static_cast<unsigned>(root.size()) + 1, DLL_ALLOC_TEXT));
  if (!block) return nullptr;
  std::memcpy(block, root.c_str(), root.size() + 1);
  return block;
}

void ResetNameCharSets(void) { gSetsTranslated = false; }

}  // extern "C"
