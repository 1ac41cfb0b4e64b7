// Printer sample text: the "SN", "SD" and "SS" special comments gathered
// into sample records, handed to the record's fields and fitted to them.
#include <algorithm>
#include <cstring>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"
#include "dds/ddsverify/formglobals.h"

namespace {

// Offsets in the comment text, which starts at column 8.
constexpr unsigned short kContinuationOffset = 4;  // column 12
constexpr unsigned short kNameOffset = 5;          // columns 13-22
constexpr unsigned short kNameLength = 10;
constexpr unsigned short kSnTextOffset = 16;       // columns 24-78
constexpr unsigned short kSnTextLength = 55;
constexpr unsigned short kSdTextOffset = 6;        // columns 14-75
constexpr unsigned short kSdTextLength = 62;
constexpr unsigned short kSsOffset = 9;            // columns 17-78
constexpr unsigned short kSsLength = 62;
// One step is enough for any single take: at most 63 characters and a terminator are added to a
// buffer whose used part already fits.
constexpr unsigned short kBufferStep = 500;

// Bits of ND_Fldtext::textFlags.
constexpr uint8_t kDiffersFromDefault = 0x01;
constexpr uint8_t kHasDecimals = 0x02;
// Carried by the first sample of each set after the record's first one; LinkSDSampleNodes clears
// it once it has gone back to the first field.
constexpr uint8_t kStartsNewSet = 0x04;
// Travels only on the head of a record's chain, from resetSampleGathering to AdjustSampleText,
// because the gathering state that knew the form is cleared in between.
constexpr uint8_t kNameForm = 0x08;

constexpr uint8_t kKindZoned = FT_ZONED;
constexpr uint8_t kKindGraphic = FT_GRAPHIC;

// The length test comes first, so a comment too short to reach the continuation column simply
// counts as not continued.
bool continued(const char* text) { return std::strlen(text) > kContinuationOffset && text[kContinuationOffset] == '+'; }

// Allocates the larger of the requested room and the value with its terminator, so a room that is
// too small cannot cut the text. Returns null when the allocation fails.
char* newText(ND_File* file, const std::string& value, size_t room) {
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(std::max(room, value.size() + 1))));
  if (!block) return nullptr;
  std::memcpy(block, value.data(), value.size());
  block[value.size()] = 0;
  return block;
}

// Frees the node with its text and name but does not unlink it, so a caller walking a chain must
// fetch the next pointer first.
void deleteSample(ND_File* file, ND_Fldtext* sample) {
  if (sample->text) ND_Dlt(file, sample->text);
  if (sample->name) ND_Dlt(file, sample->name);
  ND_Dlt(file, sample);
}

}  // namespace

// Appends one line's slice of text to the gathering buffer, behind whatever earlier continued
// lines left there. When the character right after the slice is neither blank nor a shift-in, the
// slice grows by one: an SD text starting at offset 6 with 62 characters then also takes offset
// 68. If the buffer cannot grow, the line is dropped and the text gathered so far stays as it was.
void ddsSourceInfo::ReadSampleString(char* text, unsigned short start, unsigned short length, int) {
  SampleGathering& g = sample_;
  const size_t available = std::strlen(text);
  if (start + length < available) {
    const char next = text[start + length];
    if (next != ddscheck::kShiftIn && next != 0 && next != ' ') ++length;
  }
  if (g.used + length + 1 > g.size) {
    void* grown = ND_Rsz(file_, g.buffer, static_cast<unsigned short>(g.size + kBufferStep));
    if (!grown) return;
    g.buffer = static_cast<char*>(grown);
    g.size = static_cast<unsigned short>(g.size + kBufferStep);
  }
  unsigned short copied = 0;
  // A short line ends the copy early, without padding; AdjustSampleText later brings the text to
  // the field's size.
  for (; copied < length && start + copied < available; ++copied) g.buffer[g.used + copied] = text[start + copied];
  g.used = static_cast<unsigned short>(g.used + copied);
  g.buffer[g.used] = 0;
}

// Turns the gathered text into a node at the end of the record's chain and empties the buffer.
// With nothing gathered it does nothing, so callers need not test first.
void ddsSourceInfo::CreateSampleNode(int newSet) {
  SampleGathering& g = sample_;
  if (g.used == 0 || !g.buffer) return;
  auto* sample = static_cast<ND_Fldtext*>(ND_Crt(file_, sizeof(ND_Fldtext)));
  if (!sample) return;
  sample->nodeType = NT_FLDTEXT;
  if (!g.head) {
    g.head = g.tail = sample;
  } else {
    // Only a node with a predecessor is marked. The first set therefore goes unmarked, and
    // counting marks gives the number of sets beyond the first.
    if (newSet == 1) sample->textFlags |= kStartsNewSet;
    g.tail->next = sample;
    sample->prev = g.tail;
    g.tail = sample;
  }
  g.used = StripTrailingBlanks(g.buffer);
  sample->text = newText(file_, std::string(g.buffer, g.used), g.used + 1u);
  sample->length = sample->allocLength = g.used;
  if (g.nameFormSeen) sample->name = newText(file_, g.name, ND_NAME_LEN);
  g.used = 0;
  g.buffer[0] = 0;
}

// Gathers a named sample. The first such comment of a record throws away the position-form samples
// collected so far, and from then on ReadSDcom ignores its input.
void ddsSourceInfo::ReadSNcom(char* text) {
  SampleGathering& g = sample_;
  if (!g.nameFormSeen) {
    // Position-form samples of the record give way to the name form.
    while (g.head) {
      ND_Fldtext* next = g.head->next;
      deleteSample(file_, g.head);
      g.head = next;
    }
    g.tail = nullptr;
    g.nameFormSeen = 1;
  }
  // A continuation line carries only more text; the name read from the first line stays in force
  // until the sample is complete.
  if (!g.continuingSN) {
    std::string name = std::strlen(text) > kNameOffset ? std::string(text + kNameOffset) : std::string();
    name = name.substr(0, kNameLength);
    // For a name of blanks only, the search yields npos, and npos + 1 wraps to 0, so the whole
    // name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    std::memset(g.name, 0, sizeof g.name);
    std::memcpy(g.name, name.data(), name.size());
  }
  ReadSampleString(text, kSnTextOffset, kSnTextLength, 0);
  if (continued(text)) {
    g.continuingSN = 1;
    return;
  }
  if (g.name[0]) CreateSampleNode(g.newSet);
  std::memset(g.name, 0, sizeof g.name);
  g.newSet = 0;
  g.continuingSN = 0;
}

// Gathers a sample that is matched to a field by position. A continued line only adds to the
// buffer; the node is made by the first line without a '+'.
void ddsSourceInfo::ReadSDcom(char* text) {
  SampleGathering& g = sample_;
  if (g.nameFormSeen) return;
  ReadSampleString(text, kSdTextOffset, kSdTextLength, 0);
  if (continued(text)) {
    g.continuingSD = 1;
    return;
  }
  CreateSampleNode(g.newSet);
  g.newSet = 0;
  g.continuingSD = 0;
}

// Starts a new set. Text still pending from the current set becomes a sample first, so that it is
// not counted to the new set.
void ddsSourceInfo::ReadSScom(char* text) {
  SampleGathering& g = sample_;
  if (g.newSet == 0) CreateSampleNode(0);
  if (g.used + kSsLength + 1 > g.size) {
    void* grown = ND_Rsz(file_, g.buffer, static_cast<unsigned short>(g.size + kBufferStep));
    if (grown) {
      g.buffer = static_cast<char*>(grown);
      g.size = static_cast<unsigned short>(g.size + kBufferStep);
    }
  }
  if (g.buffer && g.used + kSsLength + 1 <= g.size) {
    const size_t available = std::strlen(text);
    for (unsigned short i = 0; i < kSsLength; ++i)
      g.buffer[g.used + i] = static_cast<size_t>(kSsOffset + i) < available ? text[kSsOffset + i] : 0;
    g.used = static_cast<unsigned short>(g.used + kSsLength);
    g.buffer[g.used] = 0;
  }
  // The text of this comment does not become a sample: its last line empties the buffer again, and
  // what remains is the new-set mark for the next sample.
  if (!continued(text)) g.used = 0;
  g.newSet = 1;
}

// Closes the gathering for a record: flushes pending text, hands the chain to the last record read
// and clears the state for the next one. The buffer itself is kept for reuse.
void ddsSourceInfo::resetSampleGathering() {
  SampleGathering& g = sample_;
  CreateSampleNode(g.newSet);
  g.newSet = 1;
  if (g.head) {
    if (g.nameFormSeen) g.head->textFlags |= kNameForm;
    else g.head->textFlags &= static_cast<uint8_t>(~kNameForm);
  }
  if (ND_Record* record = LastRec()) record->samples = g.head;
  g.head = g.tail = nullptr;
  g.used = 0;
  if (g.buffer) g.buffer[0] = 0;
  std::memset(g.name, 0, sizeof g.name);
  g.nameFormSeen = 0;
}

// The given field is itself a candidate, so a caller that wants the following one passes its next
// pointer. Dropped fields and kinds below FT_CHARACTER are passed over.
ND_Field* ddsSourceInfo::NextSampleField(ND_Field* field) {
  for (ND_Field* f = field; f; f = f->next)
    if (!(f->nodeFlags & ND_DROPPED) && f->fieldKind >= FT_CHARACTER) return f;
  return nullptr;
}

// Rewrites a number whose last character carries both digit and minus sign: "12K" becomes "122-",
// as K stands at index 2 of the table. Returns 1 when it changed the text, otherwise 0. The text
// grows by one character, so the buffer needs room for that and the terminator.
int ddsSourceInfo::RPGtoDDUnumber(char* text) {
  if (!text || !text[0]) return 0;
  static const char kNegativeDigits[] = "}JKLMNOPQR";
  const size_t last = std::strlen(text) - 1;
  const char* found = std::strchr(kNegativeDigits, text[last]);
  if (!found || !*found) return 0;
  text[last] = static_cast<char>('0' + (found - kNegativeDigits));
  text[last + 1] = '-';
  text[last + 2] = 0;
  return 1;
}

namespace {

// Appends a sample to the end of a field's sample chain.
void appendSample(ND_Field* field, ND_Fldtext* sample) {
  sample->owner = field;
  sample->next = nullptr;
  if (!field->fieldText) {
    field->fieldText = sample;
    sample->prev = nullptr;
    return;
  }
  auto* end = static_cast<ND_Fldtext*>(CH_End(field->fieldText));
  end->next = sample;
  sample->prev = end;
}

int chainLength(const ND_Fldtext* sample) {
  int n = 0;
  for (; sample; sample = sample->next) ++n;
  return n;
}

// The field's default display text fitted to the target length.
std::string defaultDisplayText(ND_File* file, ND_Field* field, long target) {
  std::string text;
  if (char* block = CrtFldDspText(file, field)) {
    text = block;
    ND_Dlt(file, block);
  }
  // Pads with blanks or cuts to the target; without any default text the result is all blanks.
  text.resize(static_cast<size_t>(target), ' ');
  return text;
}

}  // namespace

// Moves each named sample to its field and deletes those whose name matches none. The result is
// the largest number of samples that preceded a newly added one, so three samples on a field
// without earlier ones give 2, the sets beyond the first.
short ddsSourceInfo::LinkSNSampleNodes(ND_Record* record) {
  short most = 0;
  ND_Fldtext* sample = record->samples;
  while (sample) {
    // Fetched before the sample is relinked or deleted, as appendSample clears its next pointer.
    ND_Fldtext* next = sample->next;
    ND_Field* field = sample->name ? QryFldPtr(record, sample->name) : nullptr;
    if (sample->name) {
      ND_Dlt(file_, sample->name);
      sample->name = nullptr;
    }
    if (!field) {
      deleteSample(file_, sample);
    } else {
      const short before = static_cast<short>(chainLength(field->fieldText));
      if (before > most) most = before;
      appendSample(field, sample);
    }
    sample = next;
  }
  return most;
}

// Deals the samples to the eligible fields in order. With fields A and B and samples 1, 2, 3 and a
// set-starting 4, A gets 1, B gets 2, 3 is deleted for want of a field, and 4 goes to A again; the
// result is 1.
short ddsSourceInfo::LinkSDSampleNodes(ND_Record* record) {
  short sets = 0;
  ND_Field* current = NextSampleField(record->recFields);
  ND_Fldtext* sample = record->samples;
  while (sample) {
    ND_Fldtext* next = sample->next;
    if (sample->textFlags & kStartsNewSet) {
      sample->textFlags &= static_cast<uint8_t>(~kStartsNewSet);
      ++sets;
      current = NextSampleField(record->recFields);
    }
    if (!current) {
      deleteSample(file_, sample);
    } else {
      appendSample(current, sample);
      current = NextSampleField(current->next);
    }
    sample = next;
  }
  return sets;
}

// Spreads the record's samples over its fields, then evens the chains out so that each field has
// one node per set. A set count already in the record wins over the one just found.
short ddsSourceInfo::LinkSampleNodes(ND_Record* record) {
  const bool nameForm = sample_.nameFormSeen;
  short n = nameForm ? LinkSNSampleNodes(record) : LinkSDSampleNodes(record);
  if (record->sampleSetCount == 0) record->sampleSetCount = static_cast<uint16_t>(n);
  else n = static_cast<short>(record->sampleSetCount);
  for (ND_Field* f = record->recFields; f; f = f->next) {
    int count = 0;
    ND_Fldtext* last = nullptr;
    for (ND_Fldtext* s = f->fieldText; s; s = s->next) {
      s->owner = f;
      if (++count == n + 1) last = s;
    }
    if (last && last->next) {
      // Samples beyond the record's sets are deleted from the node after the last one kept.
      LL_Dlt(file_, last->next, nullptr);
      last->next = nullptr;
    }
    // Missing sets get nodes without text, which AdjustSampleText fills with the field's default.
    // With n = 2, a field holding one sample receives two such nodes.
    for (; count < n + 1; ++count) {
      auto* empty = static_cast<ND_Fldtext*>(ND_Crt(file_, sizeof(ND_Fldtext)));
      if (!empty) break;
      empty->nodeType = NT_FLDTEXT;
      appendSample(f, empty);
    }
  }
  return n;
}

// Runs after the source is read, for printer files only. It links each record's samples to the
// fields, then shapes each text in a fixed order: unwrap double-byte data, fit the length, resolve
// the sign, fall back to the default, insert the decimal separator, convert to double byte.
void ddsSourceInfo::AdjustSampleText() {
  if (!file_ || !isPRTF()) return;
  for (ND_Record* record = file_->firstRecord; record; record = record->next) {
    if (record->samples) {
      // Restores the form noted at the end of the record's gathering, since LinkSampleNodes
      // chooses its way of matching by it.
      sample_.nameFormSeen = (record->samples->textFlags & kNameForm) ? 1 : 0;
      record->samples->textFlags &= static_cast<uint8_t>(~kNameForm);
    }
    LinkSampleNodes(record);
    // The nodes now belong to the fields or are deleted, so the record must not keep pointing at
    // them.
    record->samples = nullptr;
    for (ND_Field* f = record->recFields; f; f = f->next) {
      char code = ' ', option = ' ';
      ND_Keyword* edtwrd = nullptr;
      ND_Keyword* edtcde = nullptr;
      QryEdtKwds(f, 0, &code, &option, &edtwrd, &edtcde);
      // Edited and zoned fields are fitted to their digit count, the others to their display
      // length.
      const bool digitsTarget = edtwrd || edtcde || f->fieldKind == kKindZoned;
      const bool decimals = ddscheck::hasDecimals(f);
      const char* valid = QryValidInpChrs(f);
      long fieldTarget = digitsTarget ? f->length : f->dspLength;
      if (fieldTarget < 0) fieldTarget = 0;
      const std::string dflt = defaultDisplayText(file_, f, fieldTarget);
      // Double-byte conversion: the reader runs with double-byte support and
      // the field asks for alphanumeric-to-double-byte conversion.
      const bool convert = dbcsLevel_ != 0 && QueryKwd(f->fieldKeywords, TK_PRTF_IGCANKCNV);
      const bool graphic = f->fieldKind == kKindGraphic;
      const bool wantsDbcs = f->fieldShiftChar == 'J' || f->fieldShiftChar == 'G';
      for (ND_Fldtext* s = f->fieldText; s; s = s->next) {
        // Taken afresh for each sample, because a sign or a conversion below may lengthen it.
        long target = fieldTarget;
        s->owner = f;
        if (decimals) s->textFlags |= kHasDecimals;
        bool defaulted = !s->text;
        std::string text = defaulted ? dflt : std::string(s->text, s->length);
        if (!defaulted && convert && !text.empty() && text[0] == ddscheck::kShiftOut) {
          std::string single(text.size() + 1, '\0');
          DB2SB(text.c_str(), single.data());
          text = single.c_str();
        }
        if (graphic && !text.empty() && text[0] == ddscheck::kShiftOut && text.size() >= 2)
          text = text.substr(1, text.size() - 2);
        if (static_cast<long>(text.size()) > target) {
          // A double-byte text is cut so that it keeps its closing shift.
          std::string cut = text;
          if (graphic) TruncNoShfStr(cut.data(), static_cast<int>(target));
          else TruncString(cut.data(), static_cast<int>(target));
          text = cut.c_str();
        }
        // A short zoned sample is filled up with '6', so "12" in a five-digit field becomes
        // "12666"; other texts get blanks.
        if (static_cast<long>(text.size()) < target)
          text.append(static_cast<size_t>(target) - text.size(), f->fieldKind == kKindZoned && !defaulted ? '6' : ' ');
        std::string stored = text;
        if (!defaulted && f->fieldKind == kKindZoned) {
          std::string work = stored;
          // Two extra bytes give RPGtoDDUnumber its place for the '-' and the new terminator.
          work.resize(work.size() + 2, 0);
          if (RPGtoDDUnumber(work.data())) {
            stored = work.c_str();
            ++target;
          }
        }
        // A sample that a double-byte field cannot show, or that holds a
        // character the field does not accept, shows the default text instead.
        if (!defaulted && ((wantsDbcs && !IsAllDBCS(stored.c_str())) || (valid && strnchr(stored.c_str(), valid)))) {
          defaulted = true;
          target = fieldTarget;
          stored = dflt;
        }
        if (!defaulted && decimals && f->fieldKind != FT_FLOAT_SINGLE && f->fieldKind != FT_FLOAT_DOUBLE) {
          // For length 7 with 2 decimals this is 5, which turns "1234567" into "12345.67".
          const long integer = f->length - f->decimals;
          if (integer >= 0 && integer <= static_cast<long>(stored.size())) {
            const char separator = file_->decimalSeparator ? file_->decimalSeparator : '.';
            stored.insert(static_cast<size_t>(integer), 1, separator);
          }
          s->textFlags |= kHasDecimals;
        }
        // Compared before the conversion below, while both texts are still in single-byte form.
        const bool differs = !defaulted && stored != dflt;
        size_t room = static_cast<size_t>(target) + 3;
        if (convert && !IsAllDBCS(stored.c_str())) {
          // Sized for two bytes per character, with three more to spare for the shift characters
          // and the terminator.
          std::string wide(2 * std::max(stored.size(), static_cast<size_t>(target)) + 3, '\0');
          SB2DB(stored.c_str(), wide.data(), 1);
          stored = wide.c_str();
          room = 2 * static_cast<size_t>(target) + 3;
          target = static_cast<long>(stored.size());
        }
        if (s->text) ND_Dlt(file_, s->text);
        s->text = newText(file_, stored, std::max(room, stored.size() + 1));
        s->length = static_cast<uint16_t>(target);
        s->allocLength = static_cast<uint16_t>(target + 2);
        if (differs) s->textFlags |= kDiffersFromDefault;
        else s->textFlags &= static_cast<uint8_t>(~kDiffersFromDefault);
      }
      // Conversion can change the shown length, so the field takes over that of its first sample
      // before it is edited.
      if (convert && f->fieldText) f->dspLength = static_cast<int16_t>(f->fieldText->length);
      EditField(file_, f);
    }
  }
}
