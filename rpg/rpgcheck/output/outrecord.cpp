// Output record lines and their AND and OR condition lines: the file or
// record format written, fetch overflow or release, ADD or DEL, spacing and
// skipping of printer records, the conditioning indicators and the
// exception-output name.
#include <cctype>
#include <cstring>

#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr int kFileAt = 6, kFileWidth = 10;      // columns 7-16
constexpr int kTypeAt = 16;                      // column 17
constexpr int kFetchAt = 17;                     // column 18
constexpr int kAddDelAt = 17, kAddDelWidth = 3;  // columns 18-20
constexpr int kIndicatorsAt = 20, kIndicatorsWidth = 9;  // columns 21-29
constexpr int kExceptAt = 29, kExceptWidth = 10;         // columns 30-39
constexpr int kSpacingAt = 39, kSpacingWidth = 12;       // columns 40-51

char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

void blank_columns(int start, int count) {
  char* line = state().line;
  for (int i = start; i < start + count && i < kLineColumns; ++i) line[i] = ' ';
}

dict_entry* current_file() {
  dict_entry* f = resolve_alias_entry(output_state().current_file);
  return f && f->type == FILE_NAME ? f : nullptr;
}

bool is_printer(dict_entry* f) { return f && file_of(f).device == kDevicePrinter; }

void mark_in_error(position_record& r, int error_offset, std::uint8_t bit) {
  r.put16(outdesc::kError, 1);
  if (error_offset >= 0) r.put8(error_offset, static_cast<std::uint8_t>(r.get8(error_offset) | bit));
}

void reference(dict_entry* e, bool generated) {
  if (e == nullptr) return;
  e->flags |= REFERENCED;
  if (!generated && xref_wanted() && e->namelen > 0) add_xref_reference(e, current_statement_number(), XREF_PLAIN);
}

// Columns 18-20 against blank, DEL and ADD: 0 blank, 1 DEL, 2 ADD; -1 other.
int parse_add_del(position_record& r, int bits_offset, int shift) {
  dict_entry* f = current_file();
  const char a = upper_at(kAddDelAt), b = upper_at(kAddDelAt + 1), c = upper_at(kAddDelAt + 2);
  int found = -1;
  if (a == ' ' && b == ' ' && c == ' ') found = 0;
  else if (a == 'D' && b == 'E' && c == 'L') found = 1;
  else if (a == 'A' && b == 'D' && c == 'D') found = 2;
  auto set_bits = [&](int value) {
    r.put8(bits_offset, static_cast<std::uint8_t>((r.get8(bits_offset) & ~(3 << shift)) | (value << shift)));
  };
  set_bits(0);
  if (f == nullptr || found < 0) return found;
  file_member& fm = file_of(f);
  dict_entry* format = output_state().externally_described ? output_state().current_format : nullptr;
  const bool format_allows = format && format_of(format).add_delete_allowed;
  if (found == 0) {
    if (fm.type == kFileUpdate || fm.type == kFileCombined) return 0;
    if (fm.addition) {
      set_bits(2);
      fm.usage |= kFileRecordsAdded;
      output_report(rpgmsg::kAddAssumed, kAddDelAt, kAddDelWidth);
    }
    return 0;
  }
  const bool allowed = found == 1 ? (fm.type == kFileUpdate || (fm.external && format_allows))
                                  : (((f->flags & IN_ERROR) == 0 && fm.addition) || (fm.external && format_allows));
  if (!allowed) {
    output_report(rpgmsg::kAddDelNotAllowed, kAddDelAt, kAddDelWidth);
    blank_columns(kAddDelAt, kAddDelWidth);
    return 0;
  }
  set_bits(found);
  fm.usage |= found == 1 ? kFileRecordsDeleted : kFileRecordsAdded;
  return found;
}

// Column 18: 0 blank or refused, 1 fetch overflow, 2 release.
int parse_fetch_release() {
  const char c = upper_at(kFetchAt);
  if (c == ' ') return 0;
  if (c != 'F' && c != 'R') {
    output_report(rpgmsg::kFetchReleaseEntry, kFetchAt, 1);
    return 0;
  }
  dict_entry* f = current_file();
  if (c == 'R') {
    if (f && file_of(f).device == kDeviceWorkstn && file_of(f).device_controls > 0) {
      file_of(f).usage |= kFileReleased;
      return 2;
    }
    output_report(rpgmsg::kReleaseNotAllowed, kFetchAt, 1);
    return 0;
  }
  if (f && file_of(f).device == kDevicePrinter && file_of(f).overflow != 0 &&
      indicator_table()[file_of(f).overflow].indicator_class == kIndicatorOverflow)
    return 1;
  output_report(rpgmsg::kFetchNotAllowed, kFetchAt, 1);
  return 0;
}

// A space or skip entry of three columns: -1 blank, else the value checked
// against low..255.
std::int16_t spacing_value(int at, int low, std::uint32_t message) {
  if (columns_blank(at, 3)) return -1;
  long long value = 0;
  const int result = parse_column_number(at, 3, 0, value);
  if (result != 1 || value < low || value > 255) {
    output_report(message, at, 3);
    return -2;
  }
  return static_cast<std::int16_t>(value);
}

void parse_space_entries(std::int16_t& before, std::int16_t& after) {
  if (current_file() == nullptr) return;
  if (!is_printer(current_file())) {
    if (!columns_blank(kSpacingAt, kSpacingWidth)) {
      output_report(rpgmsg::kSpacingNotPrinter, kSpacingAt, kSpacingWidth);
      before = after = 0;
    }
    return;
  }
  before = spacing_value(kSpacingAt, 0, rpgmsg::kOutputSpaceValue);
  after = spacing_value(kSpacingAt + 3, 0, rpgmsg::kOutputSpaceValue);
  if (before == -2) before = 0;
  if (after == -2) after = 0;
}

void parse_skip_entries(std::int16_t& before, std::int16_t& after, std::int16_t& space_after, bool default_wanted) {
  before = after = -1;
  dict_entry* f = current_file();
  if (!is_printer(f)) {
    before = after = 0;
    return;
  }
  if (!columns_blank(kSpacingAt, kSpacingWidth)) {
    const int form = file_of(f).form_length;
    for (int i = 0; i < 2; ++i) {
      const int at = kSpacingAt + 6 + 3 * i;
      std::int16_t v = spacing_value(at, 1, rpgmsg::kSkipValue);
      if (v == -2) v = -1;
      if (v > 0 && form > 0 && v > form) {
        output_report(rpgmsg::kSkipBeyondForm, at, 3);
        v = -1;
      }
      (i == 0 ? before : after) = v;
    }
    return;
  }
  if (!default_wanted) return;
  if (file_of(f).prtctl == nullptr) {
    output_report(rpgmsg::kNoSpacing, kSpacingAt, kSpacingWidth);
    space_after = 1;
  } else {
    file_of(f).prtctl->flags |= REFERENCED;
  }
}

void parse_record_indicators(position_record& r, int first_offset, int error_offset, int line_kind, bool generated) {
  std::uint8_t error_byte = r.get8(error_offset);
  for (int i = 0; i < 3; ++i) {
    std::uint8_t result[2] = {0, 0};
    parse_output_indicator(line_kind, kIndicatorsAt + 3 * i, kIndicatorsAt + 3 * i + 1,
                           static_cast<std::uint8_t>(1 << (i + 1)), result, error_byte, generated);
    r.put8(first_offset + 2 * i, result[0]);
    r.put8(first_offset + 2 * i + 1, result[1]);
  }
  r.put8(error_offset, error_byte);
  if ((error_byte & 0x0E) != 0) r.put16(outdesc::kError, 1);
}

void chain_except_name(dict_entry* e) {
  output_pass_state& s = output_state();
  except_member& m = except_of(e);
  if (m.chained) return;
  m.chained = 1;
  if (s.except_last) except_of(s.except_last).chain_next = e;
  else s.except_first = e;
  s.except_last = e;
}

void check_except_name(position_record& r, bool generated) {
  output_pass_state& s = output_state();
  constexpr std::uint8_t kExceptErrorBit = 0x10;
  operand_desc op;
  const bool blank = columns_blank(kExceptAt, kExceptWidth) != 0;
  if (!blank) parse_operand_at(kExceptAt, kExceptWidth, false, false, false, op);
  const bool is_e = s.record_type == kRecordE;
  if (!blank && op.kind == kOperandName && op.entry && op.entry->type >= FILE_NAME &&
      op.entry->type <= PLACEHOLDER_NAME) {
    dict_entry* e = resolve_alias_entry(op.entry);
    if (!is_e) {
      output_report(rpgmsg::kExceptNotE, kExceptAt, kExceptWidth);
      r.put8(outdesc::kRecordErrors, static_cast<std::uint8_t>(r.get8(outdesc::kRecordErrors) | kExceptErrorBit));
      return;
    }
    if (e->type != EXCEPT_NAME && ((e->flags & (DEFINED | DECLARED)) != 0)) {
      if (e->type >= FILE_NAME && e->type <= PLACEHOLDER_NAME)
        issue_message(rpgmsg::kExceptDefined, op.position, op.length, current_statement_number(), 0, nullptr);
      else
        output_report(rpgmsg::kExceptKind, kExceptAt, kExceptWidth);
      mark_in_error(r, outdesc::kRecordErrors, kExceptErrorBit);
      return;
    }
    if (e->type != EXCEPT_NAME) e = change_entry_kind(e, EXCEPT_NAME);
    if ((e->flags & DEFINED) == 0) {
      complete_definition(e);
      e->def_stmt = current_statement_number();
      e->def_col = op.position;
      e->def_len = op.length;
      chain_except_name(e);
    }
    r.put_entry(outdesc::kExceptName, e);
    if (!generated && xref_wanted()) add_xref_reference(e, current_statement_number(), XREF_DEFINE);
    return;
  }
  if (blank) {
    if (!is_e) return;
    dict_entry*& e = s.unnamed_except;
    if (e == nullptr) {
      e = lookup_symbol("", 0, EXCEPT_NAME);
      // Defined here; used by an EXCEPT operation without a name.
      e->flags = static_cast<std::uint8_t>((e->flags & ~REFERENCED) | DEFINED);
      e->def_stmt = current_statement_number();
      e->def_col = kExceptAt;
      e->def_len = kExceptWidth;
      except_of(e).unnamed = 1;
      chain_except_name(e);
    }
    if (s.overflow_conditioned) e->flags |= REFERENCED;
    r.put_entry(outdesc::kExceptName, e);
    return;
  }
  if (is_e) {
    output_report(rpgmsg::kExceptKind, kExceptAt, kExceptWidth);
    mark_in_error(r, outdesc::kRecordErrors, kExceptErrorBit);
  } else {
    output_report(rpgmsg::kExceptNotE, kExceptAt, kExceptWidth);
    r.put8(outdesc::kRecordErrors, static_cast<std::uint8_t>(r.get8(outdesc::kRecordErrors) | kExceptErrorBit));
  }
}

void check_output_file(position_record& r) {
  dict_entry* f = current_file();
  if (f == nullptr || (f->flags & DEFINED) == 0 || (f->flags & IN_ERROR) != 0) {
    if (f == nullptr || (f->flags & DEFINED) == 0) output_report(rpgmsg::kNotFileOrFormat, kFileAt, kFileWidth);
    mark_in_error(r, outdesc::kRecordErrors, 0x01);
    if (f) f->flags |= REFERENCED;
    return;
  }
  if (file_of(f).type == kFileInput && !file_of(f).addition) {
    output_report(rpgmsg::kInputFileNoAdd, kFileAt, kFileWidth);
    mark_in_error(r, -1, 0);
  }
  f->flags |= REFERENCED;
}

void remember_spacing(const std::int16_t values[4]) {
  for (int i = 0; i < 4; ++i) output_state().spacing[i] = values[i];
}

void finish_record_line(position_record& r) {
  output_pass_state& s = output_state();
  dict_entry* f = current_file();
  const bool overflow = s.overflow_conditioned != 0;
  r.put16(outdesc::kGroup, output_group_of(s.record_type, overflow));
  if (s.record_type == kRecordE && r.get16(outdesc::kError) == 0) {
    dict_entry* name = output_entry_of(r.get32(outdesc::kExceptName));
    if (name && name->type == EXCEPT_NAME) {
      except_member& m = except_of(name);
      if (overflow) ++m.overflow_uses;
      else ++m.normal_uses;
      if (m.file == nullptr && f && file_of(f).type != kFileInput) m.file = f;
    }
  }
  if (f && s.record_type == kRecordT && file_of(f).type == kFileUpdate &&
      file_of(f).designation != kDesignationFullProcedural && (r.get8(outdesc::kAddDel) & 3) == 0) {
    output_report(rpgmsg::kTotalToUpdate, kTypeAt, 1);
    r.put16(outdesc::kError, 1);
  }
  if (f) {
    if (file_of(f).datfmt) {
      s.date_format = file_of(f).datfmt;
      s.date_separator = file_of(f).datsep;
    }
    if (file_of(f).timfmt) {
      s.time_format = file_of(f).timfmt;
      s.time_separator = file_of(f).timsep;
    }
  }
  if (!is_printer(f)) return;
  std::int16_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = r.get16(outdesc::kRecordSpacing + 2 * i);
  const bool any = v[0] >= 0 || v[1] >= 0 || v[2] >= 0 || v[3] >= 0;
  if (any) {
    for (auto& x : v)
      if (x < 0) x = 0;
  } else if (file_of(f).prtctl == nullptr) {
    v[0] = 0;
    v[1] = 1;
    v[2] = 0;
    v[3] = 0;
  }
  for (int i = 0; i < 4; ++i) r.put16(outdesc::kRecordSpacing + 2 * i, v[i]);
  remember_spacing(v);
}

void parse_record_common(position_record& r, bool generated) {
  output_pass_state& s = output_state();
  if (columns_blank(kIndicatorsAt, kIndicatorsWidth)) {
    s.record_indicators = 0;
    dict_entry* f = current_file();
    if (f && file_of(f).first_page_restricted && (s.record_type == kRecordH || s.record_type == kRecordD)) {
      output_report(rpgmsg::kUnconditionedFirstPage, kIndicatorsAt, kIndicatorsWidth);
      r.put16(outdesc::kError, 1);
    }
  } else {
    s.record_indicators = 1;
    parse_record_indicators(r, outdesc::kRecordIndicators, outdesc::kRecordErrors, kOutputRecord, generated);
  }
  check_except_name(r, generated);
}

}  // namespace

int output_group_of(std::int32_t record_type, bool overflow) {
  switch (record_type) {
    case kRecordT: return overflow ? kGroupTotalOverflow : kGroupTotal;
    case kRecordE: return overflow ? kGroupExceptionOverflow : kGroupException;
    default: return overflow ? kGroupHeadingDetailOverflow : kGroupHeadingDetail;
  }
}

void parse_output_indicator(int line_kind, int n_column, int indicator_column, std::uint8_t error_bit,
                            std::uint8_t result[2], std::uint8_t& error_byte, bool generated) {
  output_pass_state& s = output_state();
  result[0] = result[1] = 0;
  if (indicator_column <= 0) return;
  int number = 0;
  const int parsed = parse_indicator_at(indicator_column, number);
  const char n = upper_at(n_column);
  if (parsed == 2) {
    if (n != ' ') output_report(rpgmsg::kOutputNotWithoutIndicator, n_column, 1);
    return;
  }
  bool error = false;
  if (parsed != 1) {
    output_report(rpgmsg::kNotIndicator, indicator_column, 2);
    error = true;
  } else {
    result[1] = static_cast<std::uint8_t>(number);
    indicator_record& ind = indicator_table()[number];
    if (!generated) mark_indicator_used(number, current_statement_number(), static_cast<std::uint16_t>(indicator_column), 2);
    dict_entry* f = current_file();
    const bool overflow = ind.indicator_class == kIndicatorOverflow;
    auto refuse = [&](std::uint32_t message) {
      output_report(message, indicator_column, 2);
      error = true;
    };
    if (s.externally_described && overflow) refuse(rpgmsg::kExternalOverflow);
    if (ind.indicator_class == kIndicatorFirstPage) {
      if (s.record_type == kRecordT || s.record_type == kRecordE) refuse(rpgmsg::kFirstPageOnTotal);
      if (f && file_of(f).first_page_restricted) refuse(rpgmsg::kFirstPageRestricted);
    }
    if ((line_kind == kOutputRecord || line_kind == kOutputOr) && overflow && !error) {
      const bool own = f && file_of(f).overflow == number && (!file_of(f).overflow_assigned || generated);
      if (!own) {
        refuse(rpgmsg::kOverflowNotFiles);
      } else if (upper_at(kFetchAt) == 'F') {
        // The file's own overflow indicator fetches already.
        output_report(rpgmsg::kFetchWithOverflow, kFetchAt, 1);
        if (line_kind == kOutputRecord) position_record_of(0).put8(outdesc::kFetchRelease, 0);
        else position_record_of(1).put8(outdesc::kConditionFetch, 0);
      }
    }
    if (line_kind == kOutputAnd && overflow) output_report(rpgmsg::kOverflowOnAnd, indicator_column, 2);
  }
  if (error) error_byte = static_cast<std::uint8_t>(error_byte | error_bit);
  if (n != ' ' && n != 'N') output_report(rpgmsg::kOutputNotColumn, n_column, 1);
  result[0] = n == ' ' ? 0 : 1;
  if (parsed == 1) {
    const indicator_record& ind = indicator_table()[number];
    if (!error && ind.indicator_class == kIndicatorOverflow && result[0] == 0) s.overflow_conditioned = 1;
    if (!error && ind.entry) ind.entry->flags |= REFERENCED;
    if (!generated && xref_wanted()) add_indicator_xref(number, current_statement_number(), XREF_PLAIN);
  }
}

void check_record_line(dict_entry* entry, int operand_kind, bool generated) {
  output_pass_state& s = output_state();
  position_record& r = position_record_of(0);
  s.current_format = nullptr;
  if (operand_kind == kOperandName && entry && (entry->type == FILE_NAME || entry->type == FORMAT_NAME)) {
    dict_entry* file = entry->type == FORMAT_NAME ? format_of(entry).file : entry;
    r.put_entry(outdesc::kRecordEntry, entry);
    s.current_file = file;
    if (file && file->type == FILE_NAME && file_of(file).external) {
      output_report(rpgmsg::kExternallyDescribedFile, kFileAt, kFileWidth);
      mark_in_error(r, outdesc::kRecordErrors, 0x01);
    }
    check_output_file(r);
    reference(entry, generated);
  } else if (operand_kind == kOperandBlank) {
    r.put_entry(outdesc::kRecordEntry, s.current_file);
    if (s.current_file == nullptr) {
      output_report(rpgmsg::kNoPreviousFile, kFileAt, kFileWidth);
      mark_in_error(r, outdesc::kRecordErrors, 0x01);
    }
  } else {
    // A name that could be a record format of a file whose description was
    // not delivered says so rather than calling the name wrong.
    dict_entry* undescribed = file_without_description();
    if (operand_kind == kOperandName && entry && undescribed && (entry->flags & DEFINED) == 0) {
      const std::string name(entry->name, entry->namelen);
      const char* value = name.c_str();
      issue_message(rpgmsg::kDescriptionNotDelivered, kFileAt, kFileWidth, current_statement_number(), 1, &value);
      s.externally_described = 1;
    } else {
      output_report(rpgmsg::kNotFileOrFormat, kFileAt, kFileWidth);
      // The name is reported here; the end-of-run check of undefined names leaves it.
      if (operand_kind == kOperandName && entry && (entry->flags & DEFINED) == 0) entry->flags2 |= UNDEF_REPORTED;
    }
    mark_in_error(r, outdesc::kRecordErrors, 0x01);
    s.current_file = nullptr;
    if (operand_kind == kOperandName) reference(entry, generated);
  }
  std::int16_t spacing[4] = {-1, -1, -1, -1};
  // Fetch overflow, release and spacing share columns with ADD and DEL.
  if (parse_add_del(r, outdesc::kAddDel, 0) <= 0) {
    r.put8(outdesc::kFetchRelease, static_cast<std::uint8_t>(parse_fetch_release()));
    parse_space_entries(spacing[0], spacing[1]);
  }
  parse_skip_entries(spacing[2], spacing[3], spacing[1], true);
  for (int i = 0; i < 4; ++i) r.put16(outdesc::kRecordSpacing + 2 * i, spacing[i]);
  parse_record_common(r, generated);
  if (!columns_blank(51, 29)) output_report(rpgmsg::kEntriesBeyond, 51, 29);
  finish_record_line(r);
}

void check_ext_record_line(dict_entry* entry, int operand_kind, bool generated) {
  output_pass_state& s = output_state();
  position_record& r = position_record_of(0);
  if (operand_kind == kOperandName && entry && entry->type == FORMAT_NAME) {
    r.put_entry(outdesc::kRecordEntry, entry);
    s.current_format = entry;
    s.current_file = format_of(entry).file;
    reset_format_field_marks(entry);
    reference(entry, generated);
  } else if (s.current_format) {
    r.put_entry(outdesc::kRecordEntry, s.current_format);
    reset_format_field_marks(s.current_format);
  }
  if (current_file() == nullptr) {
    // The record of a format whose file's description was not delivered
    // was reported at its first record line.
    if (s.current_format != nullptr || file_without_description() == nullptr)
      output_report(rpgmsg::kNotFileOrFormat, kFileAt, kFileWidth);
    mark_in_error(r, outdesc::kRecordErrors, 0x01);
    return;
  }
  if (s.current_format) s.current_format->flags |= REFERENCED;
  check_output_file(r);
  if (parse_add_del(r, outdesc::kAddDel, 0) <= 0) {
    const int fetch = parse_fetch_release();
    r.put8(outdesc::kFetchRelease, static_cast<std::uint8_t>(fetch));
    if (fetch == 1) output_report(rpgmsg::kExternalFetch, kFetchAt, 1);
  }
  parse_record_common(r, generated);
  if (!columns_blank(39, 41)) output_report(rpgmsg::kEntriesBeyond, 39, 41);
  finish_record_line(r);
}

void check_and_or_line(int kind, bool generated) {
  output_pass_state& s = output_state();
  position_record& c = position_record_of(1);
  const position_record& record = position_record_of(0);
  static const int kReserved[][2] = {{6, 9}, {18, 2}, {29, 10}, {51, 29}};
  for (const auto& span : kReserved)
    if (!columns_blank(span[0], span[1])) output_report(rpgmsg::kAndOrColumns, span[0], span[1]);
  const char a = upper_at(kAddDelAt), b = upper_at(kAddDelAt + 1), d = upper_at(kAddDelAt + 2);
  const bool add_del = (a == 'D' && b == 'E' && d == 'L') || (a == 'A' && b == 'D' && d == 'D');
  std::int16_t spacing[4] = {-1, -1, -1, -1};
  if (kind == kOutputAnd) {
    c.put8(outdesc::kConditionBits, static_cast<std::uint8_t>(c.get8(outdesc::kConditionBits) & ~1));
    if (add_del) output_report(rpgmsg::kAddDelOnCondition, kAddDelAt, kAddDelWidth);
    if (!columns_blank(kSpacingAt, kSpacingWidth)) output_report(rpgmsg::kAndSpacing, kSpacingAt, kSpacingWidth);
  } else {
    std::uint8_t bits = static_cast<std::uint8_t>(c.get8(outdesc::kConditionBits) | 1);
    if (a == ' ' && b == ' ' && d == ' ') bits = static_cast<std::uint8_t>(bits | ((record.get8(outdesc::kAddDel) & 3) << 1));
    c.put8(outdesc::kConditionBits, bits);
    if (add_del) output_report(rpgmsg::kAddDelOnCondition, kAddDelAt, kAddDelWidth);
    else c.put8(outdesc::kConditionFetch, static_cast<std::uint8_t>(parse_fetch_release()));
    if (s.externally_described) {
      if (!columns_blank(kSpacingAt, kSpacingWidth)) output_report(rpgmsg::kExternalOrSpacing, kSpacingAt, kSpacingWidth);
    } else if (is_printer(current_file())) {
      parse_space_entries(spacing[0], spacing[1]);
      parse_skip_entries(spacing[2], spacing[3], spacing[1], false);
    } else if (!columns_blank(kSpacingAt, kSpacingWidth)) {
      output_report(rpgmsg::kSpacingNotPrinter, kSpacingAt, kSpacingWidth);
    }
  }
  if (columns_blank(kIndicatorsAt, kIndicatorsWidth)) {
    output_report(rpgmsg::kConditionNoIndicators, kIndicatorsAt, kIndicatorsWidth);
    c.put16(outdesc::kError, 1);
  } else {
    parse_record_indicators(c, outdesc::kConditionIndicators, outdesc::kConditionErrors, kind, generated);
  }
  if (kind != kOutputOr) return;
  // An OR line is a record of its own in the output groups.
  c.put16(outdesc::kGroup, output_group_of(s.record_type, s.overflow_conditioned != 0));
  if (s.record_type == kRecordE && c.get16(outdesc::kError) == 0) {
    dict_entry* name = output_entry_of(record.get32(outdesc::kExceptName));
    if (name && name->type == EXCEPT_NAME) {
      if (s.overflow_conditioned) ++except_of(name).overflow_uses;
      else ++except_of(name).normal_uses;
    }
  }
  if (!is_printer(current_file())) return;
  const bool any = spacing[0] >= 0 || spacing[1] >= 0 || spacing[2] >= 0 || spacing[3] >= 0;
  if (!any) {
    for (int i = 0; i < 4; ++i) spacing[i] = s.spacing[i];
  } else {
    for (auto& x : spacing)
      if (x < 0) x = 0;
    remember_spacing(spacing);
  }
  for (int i = 0; i < 4; ++i) c.put16(outdesc::kConditionSpacing + 2 * i, spacing[i]);
}

}  // namespace rpgcheck
