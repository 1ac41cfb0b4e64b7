// The end-of-run checks of the output lines: once every definition is known,
// the remembered record and field lines are read back in order; each field
// line's type rules, printed length, end position (relative ones resolved
// against the previous field) and the record's length limit are checked.
#include <algorithm>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr int kNameAt = 29, kNameWidth = 14;
constexpr int kEditCodeAt = 43;
constexpr int kDataFormatAt = 51;
constexpr int kConstantAt = 52, kConstantWidth = 28;
// Stands when the record's entry cannot be resolved, is neither a format nor a file, or names a
// file whose record length is 0.
constexpr std::uint32_t kDefaultLimit = 9999;

// A bit of a field line's kFieldErrors, unlike the next one. It condemns only the line's constant,
// so the rest of the line is still checked.
constexpr std::uint8_t kConstantErrorBit = 0x80;
constexpr std::uint8_t kExceptErrorBit = 0x10;  // of a record line's errors
constexpr int kExceptAt = 29, kExceptWidth = 10;

// What one field line is while it is checked.
struct line_state {
  // A working copy of the stored record. Changes made here last only if check_output_lines writes
  // the copy back with rewrite_intermediate_record.
  position_record r;
  std::uint32_t statement = 0;
  dict_entry* field = nullptr;
  dict_entry* constant = nullptr;
  std::string name;
  int edit_code = 0;
  int data_class = 0;      // of the data format given, 0 none
  int format = 0;
  int class_of_field = 0;  // the field's own class
  std::uint32_t length = 0;
  int decimals = 0;
  bool is_float = false;
  bool in_error = false;
  bool constant_in_error = false;
};

// Carried from one record line through the field lines under it. start_record sets it up afresh;
// index_check must stay the first member, because start_record passes it on by position.
struct record_state {
  output_index_check index_check = nullptr;
  // 0 means that the end positions are not held against a limit.
  std::uint32_t limit = kDefaultLimit;
  // End of the last field line that passed without error, the base for the next relative end
  // position.
  std::int64_t previous_end = 0;
  // Stops growing at the first *PLACE, so it keeps the width of the fields written before it.
  std::int64_t largest_end = 0;
  std::int64_t place_end = 0;
  bool place_seen = false;
  int date_format = 0, time_format = 0;
  unsigned char date_separator = 0, time_separator = 0;
};

// The number of values sent follows from which strings are non-empty, so a lone value must be
// passed as first. Column and length 0 are used for messages that point at no column.
void report(const line_state& l, std::uint32_t message, int column, int length, const std::string& first = {},
            const std::string& second = {}) {
  const char* values[2] = {first.c_str(), second.c_str()};
  const int count = second.empty() ? (first.empty() ? 0 : 1) : 2;
  issue_message(message, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length), l.statement, count,
                count > 0 ? values : nullptr);
}

// Sets both the flag and the record's own error field: the flag stops the position checks of this
// run, the stored field tells later readers of the record.
void mark_in_error(line_state& l) {
  l.in_error = true;
  l.r.put16(outdesc::kError, 1);
}

// Leaves in_error alone, so the line still gets its length and end position. The bit is OR-ed in
// to keep the other error bits of the byte.
void mark_constant(line_state& l) {
  l.constant_in_error = true;
  l.r.put8(outdesc::kFieldErrors, static_cast<std::uint8_t>(l.r.get8(outdesc::kFieldErrors) | kConstantErrorBit));
}

bool special_word(const std::string& name) {
  return (!name.empty() && name[0] == '*') || is_special_name(name.data(), static_cast<std::uint16_t>(name.size()));
}

// The printed length of a constant written without a field: a graphic
// literal takes two bytes a character and its shift-out and shift-in, a
// UCS-2 literal two bytes for four hexadecimal digits.
std::uint32_t constant_length(dict_entry* c) {
  // Three graphic characters give 3 * 2 + 2 = 8, and a UCS-2 literal of eight hexadecimal digits
  // gives 8 / 2 = 4. A hexadecimal literal counts its decoded bytes, not its digits.
  switch (c->type) {
    case CHAR_LITERAL:
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL:
      return literal_of(c).value_length;
    case GRAPHIC_LITERAL:
      return literal_of(c).value_length * 2 + 2;
    case UCS2_LITERAL:
      return literal_of(c).value_length / 2;
    case HEX_LITERAL:
      return static_cast<std::uint32_t>(literal_value(c).size());
    default:
      return 0;
  }
}

bool empty_string_literal(dict_entry* c) {
  return (c->type == CHAR_LITERAL || c->type == GRAPHIC_LITERAL || c->type == UCS2_LITERAL) &&
         literal_of(c).value_length == 0;
}

// A one-character asterisk or currency symbol written with an edit code
// fills the edited value; a floating currency symbol takes one position
// more.
std::uint32_t fill_positions(const line_state& l) {
  if (l.constant == nullptr || l.constant->type != CHAR_LITERAL || l.constant_in_error || l.edit_code == 0) return 0;
  const std::string text = literal_value(l.constant);
  if (text.size() != 1) return 0;
  // The asterisk only fills positions the edited value already has, so it adds nothing, even where
  // it is also the currency symbol.
  if (text[0] == '*') return 0;
  return text[0] == compile_options().currency ? 1 : 0;
}

// Takes the field's attributes (step 4); false ends the line.
bool take_field(line_state& l, const record_state& rec) {
  dict_entry* e = l.field;
  // No message is issued here for an undefined field; the line is only marked. Returning false
  // makes check_field stop before it stores a length or moves the previous end.
  if ((e->flags & DEFINED) == 0) {
    mark_in_error(l);
    return false;
  }
  // A named constant is written like a field, with class, length and decimals taken from its
  // value. Only one whose attributes cannot be found is reported.
  if (e->type == CONSTANT_NAME) {
    constant_attributes a;
    if (!constant_value_attributes(e, a)) {
      report(l, rpgmsg::kNotAField, kNameAt, kNameWidth, l.name);
      mark_in_error(l);
      return false;
    }
    l.class_of_field = a.data_class;
    l.is_float = a.is_float;
    l.length = a.length;
    l.decimals = a.decimals;
    return true;
  }
  if (e->type != FIELD_NAME) {
    // A special word ends the line without a message and without an error mark.
    if (special_word(l.name)) return false;
    report(l, rpgmsg::kNotAField, kNameAt, kNameWidth, l.name);
    mark_in_error(l);
    return false;
  }
  const field_member& f = e->field();
  l.class_of_field = f.data_class;
  l.length = f.length;
  l.decimals = f.decimals;
  l.is_float = f.data_class == CLASS_NUMERIC && f.intfmt == FMT_FLOAT;
  if (f.data_class == CLASS_DATE || f.data_class == CLASS_TIME || f.data_class == CLASS_TIMESTAMP) {
    // Without its own data format of the field's type, the line writes the
    // file's or the program's format.
    if (l.data_class != f.data_class || l.format == 0) {
      l.data_class = f.data_class;
      if (f.data_class == CLASS_DATE) {
        l.format = rec.date_format;
        l.r.put8(outdesc::kFieldSeparator, rec.date_separator);
      } else if (f.data_class == CLASS_TIME) {
        l.format = rec.time_format;
        l.r.put8(outdesc::kFieldSeparator, rec.time_separator);
      } else {
        l.format = 9;
      }
    }
    // The digit count is passed as 0 because the size comes from class, format and separator, not
    // from the field's defined length. This has to follow the choice of format above.
    l.length = bytes_from_digits(0, f.data_class, l.format, l.r.get8(outdesc::kFieldSeparator));
  }
  return true;
}

// Step 5-7: the edit and data format rules. False ends the line.
bool check_types(line_state& l, const edit_word_description*& edit_word) {
  const bool numeric = l.class_of_field == CLASS_NUMERIC;
  if (!numeric) {
    // Clearing the edit code and, through the reference, the caller's edit word makes
    // output_length fall back to the unedited size instead of editing a value that is not numeric.
    if (l.edit_code != 0 || edit_word != nullptr) {
      report(l, rpgmsg::kEditNotNumeric, kNameAt, kNameWidth, l.name);
      l.edit_code = 0;
      edit_word = nullptr;
      mark_constant(l);
    }
  } else {
    if (l.format == FMT_VARYING) {
      report(l, rpgmsg::kVaryingNumeric, kConstantAt, kConstantWidth);
      l.format = 0;
    }
    // The length is cut to 9 so that the remaining steps have a usable value: a 12-digit field is
    // reported and then measured as 9 digits. The line is in error, so its end position is not
    // checked.
    if (l.data_class == CLASS_NUMERIC && l.format == FMT_BINARY && l.length > 9) {
      report(l, rpgmsg::kOutputBinaryDigits, kNameAt, kNameWidth, l.name);
      l.length = 9;
      mark_in_error(l);
    }
    if (l.is_float) {
      // With class and format both cleared, output_length uses the printed form of a float, 14 or
      // 23 characters.
      if (l.data_class != 0 && l.format != FMT_FLOAT) {
        report(l, rpgmsg::kFloatFormat, kNameAt, kNameWidth, l.name);
        l.data_class = l.format = 0;
      }
      if (l.edit_code != 0) {
        report(l, rpgmsg::kFloatEditCode, kEditCodeAt, 1);
        l.edit_code = 0;
      }
      // Applies to each constant beside a float field, whether or not it was accepted as an edit
      // word. One already marked is not reported again.
      if (l.constant != nullptr && !l.constant_in_error) {
        report(l, rpgmsg::kFloatEditWord, kConstantAt, kConstantWidth);
        edit_word = nullptr;
        mark_constant(l);
      }
    }
    // Lengths 3 to 9 are accepted. Outside that range the code is dropped and the field is
    // measured as if it had none.
    if (l.edit_code == kEditY && (l.length < 3 || l.length > 9)) {
      report(l, rpgmsg::kEditYDigits, kNameAt, kNameWidth, l.name);
      l.edit_code = 0;
    }
  }
  // The data format given must suit the field.
  if (l.data_class == 0) return true;
  // An unsuitable format is reported and dropped, but the line is not marked in error, so its
  // length and end position are still checked.
  bool suits = true;
  switch (l.data_class) {
    case CLASS_NUMERIC:
      if (!numeric) {
        report(l, rpgmsg::kNumericFormat, kNameAt, kNameWidth, l.name);
        suits = false;
      } else if (l.format == FMT_FLOAT && !l.is_float) {
        report(l, rpgmsg::kFloatNeedsFloat, kNameAt, kNameWidth, l.name);
        suits = false;
      }
      break;
    case CLASS_CHARACTER:
      if (l.class_of_field != CLASS_CHARACTER) {
        report(l, rpgmsg::kCharacterFormat, kDataFormatAt, 1);
        // Only reported: suits stays true, so the indicator format is kept for the length
        // calculation.
        suits = false;
      } else if (l.format == FMT_INDICATOR && l.length > 1) {
        report(l, rpgmsg::kOutputIndicatorLength, kNameAt, kNameWidth, l.name, std::to_string(l.length));
      }
      break;
    case CLASS_GRAPHIC:
      if (l.class_of_field != CLASS_GRAPHIC) report(l, rpgmsg::kGraphicFormat, kNameAt, kNameWidth, l.name), suits = false;
      break;
    case CLASS_UCS2:
      if (l.class_of_field != CLASS_UCS2) report(l, rpgmsg::kUcs2Format, kNameAt, kNameWidth, l.name), suits = false;
      break;
    case CLASS_DATE:
    case CLASS_TIME:
    case CLASS_TIMESTAMP:
      if (l.class_of_field != l.data_class) {
        const std::uint32_t message = l.data_class == CLASS_DATE   ? rpgmsg::kOutputDateFormat
                                      : l.data_class == CLASS_TIME ? rpgmsg::kOutputTimeFormat
                                                                   : rpgmsg::kTimestampFormat;
        report(l, message, kDataFormatAt, 1);
        suits = false;
      }
      break;
    default:
      break;
  }
  if (!suits) l.data_class = l.format = 0;
  // A graphic or UCS-2 field written without a CCSID of its own takes the
  // program's.
  if (l.field != nullptr && l.field->type == FIELD_NAME && l.r.get32(outdesc::kFieldCcsid) == 0 &&
      (l.class_of_field == CLASS_GRAPHIC || l.class_of_field == CLASS_UCS2)) {
    // The field's own CCSID comes first if it is above 0; the program's default for graphic or
    // UCS-2 is the fallback.
    const std::int32_t own = l.field->field().ccsid;
    const std::int32_t ccsid =
        own > 0 ? own : l.class_of_field == CLASS_GRAPHIC ? default_graphic_ccsid() : default_ucs2_ccsid();
    l.r.put32(outdesc::kFieldCcsid, static_cast<std::uint32_t>(ccsid));
  }
  return true;
}

// The elements of an array field written: each index given is one (and
// must lie in the array; one that does not puts the line in error), each
// index position left out the whole dimension.
std::uint32_t elements_written(line_state& l, const record_state& rec) {
  // Everything that is not an array counts as one element, so the caller can use the result
  // without a special case.
  if (l.field == nullptr || l.field->type != FIELD_NAME || l.field->field().shape != SHAPE_ARRAY) return 1;
  const def_info* info = find_info(l.field);
  if (info == nullptr) return 1;
  std::uint32_t count = 1;
  // The record is read for at most three indexes, four bytes apart. For a 5 by 10 array with the
  // first index given and the second left out, the count is 1 * 10 = 10.
  for (int d = 0; d < info->dim_count && d < 3; ++d) {
    dict_entry* index = output_entry_of(l.r.get32(outdesc::kFieldIndex + 4 * d));
    if (index == nullptr) {
      // A dimension of 0 counts as 1, so the product cannot collapse to 0.
      count *= std::max<std::uint32_t>(info->dims[d], 1);
      continue;
    }
    const source_position at{l.statement, kNameAt, kNameWidth};
    // Dimensions are numbered from 1 for the callback. Marking the line here comes before
    // check_field tests the end position, so a bad index suppresses those messages.
    if (rec.index_check != nullptr && rec.index_check(index, at, l.field, d + 1) != 0) mark_in_error(l);
  }
  return count;
}

// Step 8: the characters the line prints.
std::uint32_t output_length(line_state& l, const record_state& rec, const edit_word_description* edit_word) {
  std::uint32_t base = 0;
  // The length is in characters of two bytes. Ten characters give 20, or 22 when varying.
  if (l.class_of_field == CLASS_GRAPHIC || l.class_of_field == CLASS_UCS2) {
    base = l.length * 2;
    if (l.format == FMT_VARYING) {
      base += 2;
      // Setting the class keeps a varying field from also getting the two shift positions added
      // further down.
      if (l.data_class == 0) l.data_class = l.class_of_field;
    }
  } else {
    base = bytes_from_digits(l.length, l.data_class != 0 ? l.data_class : l.class_of_field,
                             l.data_class != 0 ? l.format : 0, l.r.get8(outdesc::kFieldSeparator));
  }
  std::uint32_t length = base;
  if (edit_word != nullptr && !l.constant_in_error) {
    // The edit word must have room for the whole value. If it has not, the constant is marked and
    // the length stays at the unedited size; fill_positions then adds nothing for it either.
    if (base > static_cast<std::uint32_t>(edit_word->digits)) {
      report(l, rpgmsg::kEditWordShort, kConstantAt, kConstantWidth, std::to_string(edit_word->digits),
             std::to_string(base));
      mark_constant(l);
    } else {
      length = static_cast<std::uint32_t>(edit_word->body + edit_word->status + edit_word->expansion);
    }
  } else if (l.is_float && l.format != FMT_FLOAT) {
    length = l.length == 4 ? 14 : 23;
  } else if (l.class_of_field == CLASS_NUMERIC && l.data_class == 0) {
    length = edited_length_quiet(l.length, l.decimals, l.edit_code);
  }
  length += fill_positions(l);
  // Without a data format a graphic value is written between shift-out and
  // shift-in.
  if (l.class_of_field == CLASS_GRAPHIC && l.data_class == 0) length += 2;
  const std::uint32_t elements = elements_written(l, rec);
  // Edited elements are separated by two positions, with none after the last. Five elements of 6
  // positions take 5 * (6 + 2) - 2 = 38 with an edit code and 5 * 6 = 30 without.
  if (elements > 1) length = l.edit_code != 0 ? elements * (length + 2) - 2 : elements * length;
  return length;
}

void check_field(line_state& l, record_state& rec) {
  const edit_word_description* edit_word = nullptr;
  // Fetched before the type rules, since check_types may withdraw it. A constant already in error
  // is not offered as an edit word.
  if (l.constant != nullptr && l.constant->type == CHAR_LITERAL && !l.constant_in_error)
    edit_word = validated_edit_word(l.constant);
  std::uint32_t length = 0;
  const bool place = l.name == "*PLACE";
  if (l.field != nullptr && l.field->type == FIELD_NAME) {
    // Pointers, procedure pointers and objects have no printed form, so the line stops before any
    // length is worked out.
    const int c = l.field->field().data_class;
    if (c == CLASS_POINTER || c == CLASS_PROCPTR || c == CLASS_OBJECT) {
      report(l, rpgmsg::kNotOutput, kNameAt, kNameWidth, l.name);
      mark_in_error(l);
      return;
    }
  }
  // A named constant still standing here has no value to write; an empty
  // literal writes nothing and places nothing.
  if (l.constant != nullptr && l.constant->type == CONSTANT_NAME) {
    mark_in_error(l);
    return;
  }
  // The line goes on after the mark: its length of 0 is stored, but the mark keeps it from moving
  // the previous or largest end.
  if (l.constant != nullptr && empty_string_literal(l.constant)) mark_in_error(l);
  if (l.field == nullptr) {
    if (l.constant == nullptr) return;
    length = constant_length(l.constant);
  } else {
    if (!place) {
      if (!take_field(l, rec)) return;
      if (!check_types(l, edit_word)) return;
      length = output_length(l, rec, edit_word);
    }
  }
  // The stored value is read as signed, then widened to 64 bits so that the sums below cannot
  // wrap.
  std::int64_t end = static_cast<std::int32_t>(l.r.get32(outdesc::kFieldEnd));
  if (place) {
    // The copy needs room after what is already there. With fields ending at 20, the first *PLACE
    // must end at 40 or beyond; if it ends at 40, the next needs 40 + 20 = 60.
    const std::int64_t needed = rec.place_seen ? rec.place_end + rec.largest_end : 2 * rec.largest_end;
    if (end < needed) {
      report(l, rpgmsg::kPlaceEnd, 0, 0, std::to_string(end), std::to_string(rec.place_seen ? rec.place_end : rec.largest_end));
      mark_constant(l);
    }
    rec.place_seen = true;
    // Taken over even when the position was reported, so a following *PLACE is measured from what
    // was written on this line.
    rec.place_end = end;
  }
  l.r.put32(outdesc::kFieldOutputLength, length);
  // A relative end position follows the previous field line.
  const int form = l.r.get16(outdesc::kFieldEndForm);
  // With the previous end at 10 and a length of 5, a distance of 2 gives 17 in form 1, leaving two
  // positions free, and 13 in form 2, overlapping two.
  if (form == 1) end = rec.previous_end + length + end;
  else if (form == 2) end = rec.previous_end + length - end;
  // The resolved position replaces the relative one and the form is cleared together with it, so a
  // later reader does not add the distance a second time.
  if (form != 0) {
    l.r.put32(outdesc::kFieldEnd, static_cast<std::uint32_t>(end));
    l.r.put16(outdesc::kFieldEndForm, 0);
  }
  if (!l.in_error && !place) {
    // A field that ends before its own length would begin left of position 1, for example a length
    // of 8 ending at 5.
    if (end < static_cast<std::int64_t>(length)) {
      report(l, rpgmsg::kEndTooSmall, 0, 0, std::to_string(length), std::to_string(end));
      mark_in_error(l);
    } else if (rec.limit != 0 && end > static_cast<std::int64_t>(rec.limit)) {
      report(l, rpgmsg::kBeyondRecord, 0, 0, std::to_string(end), std::to_string(rec.limit));
      mark_in_error(l);
    }
  }
  // Lines in error leave the positions alone, so the next relative line counts from the last good
  // one and a single mistake does not cause a chain of messages.
  if (!l.in_error) {
    rec.previous_end = end;
    if (!rec.place_seen) rec.largest_end = std::max(rec.largest_end, end);
  }
}

// An exception name that no EXCEPT operation uses.
void check_except_name(const position_record& r) {
  // A name already marked in error is passed over, so it does not draw a second message.
  if ((r.get8(outdesc::kRecordErrors) & kExceptErrorBit) != 0) return;
  dict_entry* name = output_entry_of(r.get32(outdesc::kExceptName));
  if (name == nullptr || name->type != EXCEPT_NAME || (name->flags & DEFINED) == 0) return;
  if ((name->flags & REFERENCED) != 0) return;
  const std::uint32_t statement = r.get32(0);
  // An unnamed exception line has no name to show, so it gets a message of its own without values.
  if (except_of(name).unnamed) {
    issue_message(rpgmsg::kUnnamedExceptUnused, kExceptAt, kExceptWidth, statement, 0, nullptr);
    return;
  }
  const std::string text(name->name, name->namelen);
  const char* values[1] = {text.c_str()};
  issue_message(rpgmsg::kExceptUnused, kExceptAt, kExceptWidth, statement, 1, values);
}

// A field of a described format defined after the output specifications
// is held against its external description once every definition is known.
void check_described_field(line_state& l) {
  if ((l.r.get8(outdesc::kFieldBits) & 0x01) == 0 || l.field == nullptr || l.field->type != FIELD_NAME) return;
  if ((l.field->flags & DEFINED) == 0) return;
  const field_member& f = l.field->field();
  // Arrays and fields still without a class are left out, as a plain length comparison would not
  // fit them.
  if (f.shape != SHAPE_SCALAR || f.data_class == 0) return;
  const int external_class = l.r.get8(outdesc::kFieldClass);
  if (external_class == CLASS_DATE || external_class == CLASS_TIME || external_class == CLASS_TIMESTAMP) return;
  // Float is kept apart from the other numeric formats, so it is not compared as a numeric field
  // with digits and decimals.
  const bool numeric = external_class == CLASS_NUMERIC && l.r.get8(outdesc::kFieldFormat) != FMT_FLOAT;
  if (external_size_differs(l.statement, f.length, l.r.get32(outdesc::kFieldExtLength), numeric, f.decimals,
                            l.r.get8(outdesc::kFieldExtDecimals)))
    mark_in_error(l);
}

void start_record(const position_record& r, record_state& rec) {
  check_except_name(r);
  const control_options& o = compile_options();
  // Resets the limit and all positions from the previous record, so that relative ends start from
  // 0 again. Only the callback is carried over.
  rec = record_state{rec.index_check};
  // The program's date and time formats are the starting point; a file with its own replaces them
  // below.
  rec.date_format = o.date_format;
  rec.date_separator = o.date_separator;
  rec.time_format = o.time_format;
  rec.time_separator = o.time_separator;
  dict_entry* e = output_entry_of(r.get32(outdesc::kRecordEntry));
  e = e != nullptr ? resolve_alias_entry(e) : nullptr;
  if (e == nullptr) return;
  if (e->type == FORMAT_NAME) {
    dict_entry* file = format_of(e).file;
    // A format without a file, or whose file has length 0, switches the limit check off. Under a
    // file name, below, a length of 0 keeps the default of 9999 instead.
    rec.limit = file != nullptr ? file_of(file).record_length : 0;
  } else if (e->type == FILE_NAME) {
    const file_member& f = file_of(e);
    if (f.record_length != 0) rec.limit = f.record_length;
    // Format and separator are replaced as a pair, since a separator belongs to its format.
    if (f.datfmt != 0) rec.date_format = f.datfmt, rec.date_separator = f.datsep;
    if (f.timfmt != 0) rec.time_format = f.timfmt, rec.time_separator = f.timsep;
  }
}

}  // namespace

void check_output_lines(output_index_check index_check) {
  set_intermediate_procedure(nullptr);
  seek_intermediate_kind(kRecordPositions);
  record_state rec;
  rec.index_check = index_check;
  // The loop overwrites the current statement for each field line it checks; the value is put back
  // at the end for the caller.
  const std::uint32_t saved_statement = state().statement;
  const std::uint8_t* data = nullptr;
  while (const std::uint16_t size = next_intermediate_record(&data)) {
    // Built anew for each record, so no flag or name survives from the line before. What must
    // survive is kept in rec.
    line_state l;
    // Cleared first because a stored record may be shorter than the buffer: the fields beyond its
    // end then read as 0. A longer one is cut to the buffer size.
    std::memset(l.r.bytes, 0, sizeof l.r.bytes);
    std::memcpy(l.r.bytes, data, std::min<std::size_t>(size, sizeof l.r.bytes));
    const int kind = l.r.get16(16);
    // A record line only sets up rec for the field lines that follow, so the records must be read
    // in their stored order.
    if (kind == 0) {
      start_record(l.r, rec);
      continue;
    }
    if (kind != 2) continue;
    const std::uint8_t bits = l.r.get8(outdesc::kFieldBits);
    const std::uint8_t bits2 = l.r.get8(outdesc::kFieldBits2);
    // Lines in error and format-name lines are passed over.
    if (l.r.get16(outdesc::kError) != 0 || (bits2 & 0x08) != 0) continue;
    l.statement = l.r.get32(0);
    state().statement = l.statement;
    dict_entry* field = output_entry_of(l.r.get32(outdesc::kFieldEntry));
    if ((bits2 & 0x10) != 0) {
      // The lines of a described format take their layout from the
      // description; only their sizes are compared.
      l.field = field != nullptr ? resolve_named_entry(field) : nullptr;
      check_described_field(l);
      // Written back only when the comparison set the error mark, as nothing else in the record
      // can have changed.
      if (l.in_error) rewrite_intermediate_record(l.r.bytes);
      continue;
    }
    dict_entry* constant = output_entry_of(l.r.get32(outdesc::kFieldConstant));
    l.field = field != nullptr ? resolve_named_entry(field) : nullptr;
    l.constant = constant != nullptr ? resolve_alias_entry(constant) : nullptr;
    l.name = l.field != nullptr ? std::string(l.field->name, l.field->namelen) : std::string();
    // The edit code is the five bits above the lowest two: a byte of 0x14 gives 5.
    l.edit_code = (bits >> 2) & 0x1F;
    l.constant_in_error = (l.r.get8(outdesc::kFieldErrors) & kConstantErrorBit) != 0;
    // A format keyword (*VAR) may stand without a data format.
    if ((bits & 0x80) == 0) l.data_class = l.r.get8(outdesc::kFieldClass);
    l.format = l.r.get8(outdesc::kFieldFormat);
    check_field(l, rec);
    // Done even if check_field returned early, because error marks and separators may already have
    // been put into the copy.
    rewrite_intermediate_record(l.r.bytes);
  }
  state().statement = saved_statement;
}

}  // namespace rpgcheck
