// Attributes of defined names: a (re)definition is checked against what the
// entry holds, the limits of each data class are enforced with a corrected
// value so that the analysis goes on, and LIKE copies the attributes of
// another entry, waiting for it when it is defined later in the source.
#include <cstring>
#include <string>

#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {

namespace {

// These limits are applied when a name is first defined: a length beyond one is reported and
// replaced by the limit, so later steps work with a usable value.
constexpr std::uint32_t kMaxDigits = 30;
constexpr std::uint32_t kMaxBinaryDigits = 9;
constexpr std::uint32_t kMaxCharacters = 65535;
constexpr std::uint32_t kMaxDoubleByte = 16383;
constexpr std::uint32_t kPointerBytes = 16;
// This limit is tested on the element size times the dimension or occurrence count, in
// define_it_defer. Going over it is only reported; the size is left as computed.
constexpr unsigned long long kMaxTotalBytes = 16773104;

// The text is built from namelen and does not depend on a terminator in the entry; a null entry
// gives an empty name.
std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

void report(std::uint32_t message, const source_position& at, const dict_entry* e) {
  const std::string name = name_of(e);
  const char* values[] = {name.c_str()};
  issue_message(message, at.column, at.length, at.statement, 1, values);
}

void report_two(std::uint32_t message, const source_position& at, const dict_entry* a, const dict_entry* b) {
  const std::string first = name_of(a), second = name_of(b);
  const char* values[] = {first.c_str(), second.c_str()};
  issue_message(message, at.column, at.length, at.statement, 2, values);
}

void report_plain(std::uint32_t message, const source_position& at) {
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// Byte size implied by a digit count for the byte-only redefinitions of a
// packed or binary field.
std::uint32_t implied_bytes(int format, std::uint32_t digits, bool above_nine_is_zero) {
  // The flag is passed only for the length an entry already holds. A held length of 10 digits in a
  // format other than packed gives 0, while packed is sized from its digits whatever their number.
  if (format != FMT_PACKED && above_nine_is_zero && digits > 9) return 0;
  return bytes_from_digits(digits, CLASS_NUMERIC, format == FMT_PACKED ? FMT_PACKED : FMT_BINARY);
}

bool is_date_time_class(int c) { return c == CLASS_DATE || c == CLASS_TIME || c == CLASS_TIMESTAMP; }

bool is_varying(const field_member& f) { return f.intfmt == FMT_VARYING; }

// The entry is an indicator data structure or one of its subfields.
bool in_indicator_structure(dict_entry* e) {
  // Asking through find_info instead of info_of keeps a plain question from creating a record,
  // apart from the one *IN gets.
  if (def_info* i = find_info(e); i && (i->marks & MARK_INDICATOR_DS)) return true;
  dict_entry* owner = e->field().owner;
  if (!owner) return false;
  def_info* o = find_info(owner);
  return o && (o->marks & MARK_INDICATOR_DS);
}

// Indicators, and whatever lies in an indicator data structure, start as
// "0"; other character entries as blanks.
void set_initial_fill(dict_entry* e, bool indicator) {
  // The condition covers the whole "or", so either reason is enough for "0".
  e->field().initial_fill = indicator || in_indicator_structure(e) ? '0' : ' ';
}

std::uint32_t dimension_product(const def_info& i) {
  std::uint32_t n = 1;
  // A dimension still held as 0, because its DIM constant is not known yet, counts as 1 and does
  // not wipe out the product: 10 and 0 give 10. With no dimensions the result is 1.
  for (int d = 0; d < i.dim_count; ++d) n *= i.dims[d] ? i.dims[d] : 1;
  return n;
}

// This and the two functions below give the deferred checks one common signature for
// queue_deferred_check. Here the first position is that of the LIKE keyword and the second that of
// the definition; swapping them would put messages in the wrong place.
void run_define_like(dict_entry* target, dict_entry* entry, source_position first, source_position second,
                     std::int32_t adjustment, std::int32_t mode) {
  define_like(target, entry, first, second, adjustment, mode);
}

void run_chk_numeric_def(dict_entry* target, dict_entry* entry, source_position first, source_position second,
                         std::int32_t length, std::int32_t decimals) {
  chk_numeric_def(target, entry, first, second, length, decimals);
}

// Only one position matters to this check, so the second position and both numbers are dropped;
// define_it_defer queues itself with zeros for them.
void run_define_it_defer(dict_entry* target, dict_entry* entry, source_position first, source_position,
                         std::int32_t, std::int32_t) {
  define_it_defer(target, entry, first);
}

}  // namespace

namespace {

// The indicator array *IN, which the scanner makes on first sight: its 99
// elements are in its record from the start.
bool indicator_array(dict_entry* entry) {
  const field_member& f = entry->field();
  // The length must be exactly three, so a single indicator such as *IN01 does not match.
  return entry->namelen == 3 && std::memcmp(entry->name, "*IN", 3) == 0 && f.shape == SHAPE_ARRAY &&
         (f.item_flags & ITEM_NAMED_INDICATOR) != 0;
}

}  // namespace

// Gives the live record, so marks changed through the pointer last. Null means that the entry is
// not a field or has no record yet, and callers must test for it.
def_info* find_info(dict_entry* entry) {
  entry = resolve_alias_entry(entry);
  if (!entry || entry->type != FIELD_NAME) return nullptr;
  // *IN is the one case where a lookup creates the record, because its 99 elements must be visible
  // even if nobody has asked for the record before. info_of does not call back here, so there is
  // no recursion.
  if (!entry->field().shape_record && indicator_array(entry)) return &info_of(entry);
  return static_cast<def_info*>(entry->field().shape_record);
}

// Creates the record on first request and stores it in the field, so later calls return the same
// one. Use find_info when absence has a meaning.
def_info& info_of(dict_entry* entry) {
  entry = resolve_alias_entry(entry);
  if (!entry || entry->type != FIELD_NAME) {
    // Only fields carry the record; anything else reads as empty.
    static def_info scratch;
    // The scratch record is shared and emptied on each such call, so whatever a caller writes into
    // it is lost by the next one.
    scratch = def_info{};
    return scratch;
  }
  void*& slot = entry->field().shape_record;
  if (!slot) {
    slot = verifier_alloc(sizeof(def_info));
    if (indicator_array(entry)) {
      auto* i = static_cast<def_info*>(slot);
      i->dim_count = 1;
      i->dims[0] = 99;
    }
  }
  return *static_cast<def_info*>(slot);
}

std::int32_t default_graphic_ccsid() { return compile_options().graphic_ccsid; }
std::int32_t default_ucs2_ccsid() { return compile_options().ucs2_ccsid; }

// Every deferred handler waits while its target is undefined: it queues
// itself with its own arguments and returns.
void complete_definition(dict_entry* entry) {
  if (entry == nullptr || (entry->flags & DEFINED) != 0) return;
  // The flag must go up before the queued checks run: they test it again on their target, and
  // without it they would queue themselves once more instead of finishing.
  entry->flags |= DEFINED;
  run_deferred_checks(entry);
}

// Entries that are defined or wait for their digits are compared with the new attributes; others
// are filled in, with bad values corrected. The caller's entry is replaced by the resolved or
// converted one. A result of 0 is not always an error: a first definition also returns 0 while its
// size waits for a DIM constant or its numeric format for another definition.
int apply_def_attributes(dict_entry*& entry, const source_position& at, int data_class, int format, int separator,
                         std::int32_t length, int decimals, int bytes_only) {
  dict_entry* e = resolve_alias_entry(entry);
  entry = e;
  const bool defined = (e->flags & DEFINED) != 0;
  const bool pending = (e->flags & SIZE_PENDING) != 0;
  // An entry with SIZE_PENDING has its class and byte size but not its digits, so it is compared
  // like a defined one although DEFINED is not set.
  if (defined || pending) {
    if (e->type != FIELD_NAME) {
      report(rpgmsg::kNotField, at, e);
      return 0;
    }
    field_member& f = e->field();
    if (f.data_class != data_class) {
      report(rpgmsg::kClassDiffers, at, e);
      return 0;
    }
    if (defined && bytes_only) {
      const std::uint32_t wanted = implied_bytes(format, static_cast<std::uint32_t>(length), false);
      const std::uint32_t have = implied_bytes(format, f.length, true);
      if (wanted != have) {
        report(rpgmsg::kLengthDiffers, at, e);
        return 0;
      }
      if (f.intfmt == FMT_DEFAULT) {
        f.intfmt = static_cast<std::uint8_t>(format);
        f.byte_size = wanted;
      }
    } else if (defined) {
      if (f.length != static_cast<std::uint32_t>(length)) {
        report(rpgmsg::kLengthDiffers, at, e);
        return 0;
      }
      if (is_varying(f) != (format == FMT_VARYING)) {
        report(rpgmsg::kClassDiffers, at, e);
        return 0;
      }
    }
    if (pending && !defined) {
      // The digits supplied now must fit the byte size recorded earlier. A packed field known to
      // take 3 bytes accepts 4 or 5 digits, since both occupy 3 bytes.
      if (implied_bytes(f.intfmt, static_cast<std::uint32_t>(length), false) != f.byte_size) {
        report(rpgmsg::kLengthDiffers, at, e);
        return 0;
      }
    }
    // Decimals are not compared when either side is float, because a float entry holds a fixed 1
    // there and not a real count.
    if (data_class == CLASS_NUMERIC && f.intfmt != FMT_FLOAT && format != FMT_FLOAT && f.decimals != decimals) {
      report(rpgmsg::kDecimalsDiffer, at, e);
      return 0;
    }
    if (is_date_time_class(data_class) && (f.intfmt != format || f.separator != separator)) {
      report(rpgmsg::kClassDiffers, at, e);
      return 0;
    }
    // An entry without a format of its own takes the new one. Otherwise a different format is a
    // conflict, except that default and zoned are accepted as saying nothing specific; dates and
    // times were compared in full above.
    if (f.intfmt == FMT_DEFAULT) {
      if (format != FMT_DEFAULT) {
        f.intfmt = static_cast<std::uint8_t>(format);
        f.separator = static_cast<std::uint8_t>(separator);
      }
    } else if (format != f.intfmt && format != FMT_DEFAULT && format != FMT_ZONED &&
               !is_date_time_class(data_class)) {
      report(rpgmsg::kClassDiffers, at, e);
      return 0;
    }
    if (pending && !bytes_only) {
      // Until now the length field held the byte count; the digit count replaces it before the
      // size is worked out again.
      f.length = static_cast<std::uint32_t>(length);
      finish_entry_size(e, at);
      e->flags &= static_cast<std::uint8_t>(~SIZE_PENDING);
    }
    return 1;
  }

  // A first definition.
  if (e->flags & DECLARED) {
    if (e->type != FIELD_NAME) {
      report(rpgmsg::kNotField, at, e);
      return 0;
    }
    if (e->field().shape == SHAPE_AGGREGATE && data_class != CLASS_CHARACTER) {
      report(rpgmsg::kClassDiffers, at, e);
      return 0;
    }
    // A special word has to be numeric: another class rejects the definition, while decimals are
    // reported and set to 0 so that it can go on.
    if (def_info* i = find_info(e); i && (i->marks & MARK_SPECIAL_WORD)) {
      if (data_class != CLASS_NUMERIC) {
        report(rpgmsg::kSpecialWordClass, at, e);
        return 0;
      }
      if (decimals != 0) {
        report(rpgmsg::kSpecialWordDecimals, at, e);
        decimals = 0;
      }
    }
  } else if (e->type != FIELD_NAME) {
    // The conversion hands back the entry to use from here on, so both the local pointer and the
    // caller's reference must follow it.
    e = change_entry_kind(e, FIELD_NAME);
    entry = e;
  }
  field_member& f = e->field();
  // This has to precede the conversion to unsigned, where a length of -1 would turn into
  // 4294967295 and be reported as too long instead of too short.
  if (length < 1) {
    report(rpgmsg::kLengthBelowOne, at, e);
    length = 1;
  }
  std::uint32_t len = static_cast<std::uint32_t>(length);
  switch (data_class) {
    case CLASS_NUMERIC:
      if (format == FMT_ZONED || format == FMT_PACKED || format == FMT_DEFAULT) {
        if (len > kMaxDigits) {
          report(rpgmsg::kDigitsTooMany, at, e);
          len = kMaxDigits;
        }
      } else if (format == FMT_BINARY) {
        if (len > kMaxBinaryDigits) {
          report(rpgmsg::kBinaryDigits, at, e);
          len = kMaxBinaryDigits;
        }
      } else if (format == FMT_FLOAT) {
        if (len != 4 && len != 8) {
          report(rpgmsg::kFloatLength, at, e);
          len = 8;
        }
        // Float has no decimal positions, so the caller's value is overwritten with a fixed 1 that
        // the comparisons elsewhere skip.
        decimals = 1;
      } else if (format == FMT_INTEGER || format == FMT_UNSIGNED) {
        // Integers are declared by digits and just these four lengths exist. Any other becomes 20,
        // so 7 digits are reported and go on as 20.
        if (len != 3 && len != 5 && len != 10 && len != 20) {
          report(rpgmsg::kIntegerLength, at, e);
          len = 20;
        }
        if (decimals != 0) {
          report(rpgmsg::kIntegerDecimals, at, e);
          decimals = 0;
        }
      }
      // This runs after the length was corrected: packed with 40 digits and 35 decimals is first
      // cut to 30 digits, then to 30 decimals.
      if (format != FMT_FLOAT && static_cast<std::uint32_t>(decimals) > len) {
        report(rpgmsg::kDecimalsAboveLength, at, e);
        decimals = static_cast<int>(len);
      }
      break;
    case CLASS_CHARACTER:
      // Entries without a name are exempt from this limit.
      if (len > kMaxCharacters && e->namelen > 0) {
        report(rpgmsg::kCharTooLong, at, e);
        len = kMaxCharacters;
      }
      // A character entry whose name starts with *IN becomes an indicator unless it came with
      // another specific format, and its length is forced to 1. The fill below depends on this
      // format, so it must be set afterwards.
      if (e->namelen >= 3 && std::memcmp(e->name, "*IN", 3) == 0 &&
          (format == FMT_ZONED || format == FMT_DEFAULT)) {
        format = FMT_INDICATOR;
        if (len != 1) {
          report_plain(rpgmsg::kIndicatorLength, at);
          len = 1;
        }
      }
      set_initial_fill(e, format == FMT_INDICATOR);
      // Only 0 and -2 are replaced. Any other value stays, which is how the one define_like copied
      // beforehand survives.
      if (f.ccsid == 0 || f.ccsid == -2) f.ccsid = -3;
      break;
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
      if (len > kMaxDoubleByte) {
        report(data_class == CLASS_GRAPHIC ? rpgmsg::kGraphicTooLong : rpgmsg::kUcs2TooLong, at, e);
        len = kMaxDoubleByte;
      }
      if (f.ccsid == 0 || f.ccsid == -2)
        f.ccsid = data_class == CLASS_GRAPHIC ? default_graphic_ccsid() : default_ucs2_ccsid();
      f.initial_fill = ' ';
      break;
    case CLASS_POINTER:
    case CLASS_PROCPTR:
      if (len != kPointerBytes) {
        report_plain(rpgmsg::kPointerLength, at);
        len = kPointerBytes;
      }
      break;
    case CLASS_DATE: {
      // The defaults from the control specification must be in place before the expected length is
      // computed, since that depends on both format and separator.
      if (format == FMT_DEFAULT) {
        format = compile_options().date_format;
        separator = compile_options().date_separator;
      }
      const int expected = date_length(format, static_cast<unsigned char>(separator));
      if (static_cast<int>(len) != expected) {
        const std::string length_text = std::to_string(expected);
        const std::string format_text = date_format_text(format, static_cast<unsigned char>(separator));
        const char* values[] = {length_text.c_str(), format_text.c_str()};
        issue_message(rpgmsg::kDateLength, at.column, at.length, at.statement, 2, values);
        len = static_cast<std::uint32_t>(expected);
      }
      // For dates, times and timestamps the decimals field carries the digit count of the numeric
      // form, replacing what the caller passed.
      decimals = date_numeric_digits(format);
      break;
    }
    case CLASS_TIME: {
      if (format == FMT_DEFAULT) {
        format = compile_options().time_format;
        separator = compile_options().time_separator;
      }
      const int expected = time_length(format, static_cast<unsigned char>(separator));
      if (static_cast<int>(len) != expected) {
        const std::string length_text = std::to_string(expected);
        const std::string format_text = date_format_text(format, static_cast<unsigned char>(separator));
        const char* values[] = {length_text.c_str(), format_text.c_str()};
        issue_message(rpgmsg::kTimeLength, at.column, at.length, at.statement, 2, values);
        len = static_cast<std::uint32_t>(expected);
      }
      decimals = time_numeric_digits(format);
      break;
    }
    case CLASS_TIMESTAMP: {
      if (format == FMT_DEFAULT) format = FMT_ISO;
      const int expected = timestamp_length(format, 0);
      if (static_cast<int>(len) != expected) {
        report_plain(rpgmsg::kTimestampLength, at);
        len = static_cast<std::uint32_t>(expected);
      }
      decimals = timestamp_numeric_digits();
      break;
    }
    case CLASS_OBJECT:
      if (f.owner) report_plain(rpgmsg::kObjectSubfield, at);
      // The basing pointer is removed after the message so that later steps treat the object as
      // not based. A subfield object is only reported.
      if (f.basing_pointer) {
        report_plain(rpgmsg::kObjectBased, at);
        f.basing_pointer = nullptr;
      }
      break;
    default:
      break;
  }

  f.data_class = static_cast<std::uint16_t>(data_class);
  f.separator = static_cast<std::uint8_t>(separator);
  f.length = len;
  // A negative count would wrap in the unsigned byte, -1 to 255, so it is stored as 0.
  f.decimals = static_cast<std::uint8_t>(decimals < 0 ? 0 : decimals);
  e->def_stmt = at.statement;
  e->def_col = at.column;
  e->def_len = at.length;

  if (f.owner) {
    def_info* o = find_info(f.owner);
    // One subfield that is not an indicator ends the indicator status of the whole data structure.
    // Clearing the mark keeps the next such subfield from repeating the message, and
    // in_indicator_structure no longer answers yes through this owner.
    if (o && (o->marks & MARK_INDICATOR_DS) &&
        !(data_class == CLASS_CHARACTER && (format == FMT_ZONED || format == FMT_INDICATOR))) {
      const source_position first{e->ref_stmt ? e->ref_stmt : at.statement, e->ref_stmt ? e->ref_col : at.column,
                                  e->ref_stmt ? e->ref_len : at.length};
      report_two(rpgmsg::kIndicatorDsSubfield, first, e, f.owner);
      o->marks &= ~MARK_INDICATOR_DS;
    }
  }

  if (data_class == CLASS_NUMERIC && format == FMT_DEFAULT) {
    def_info* i = find_info(e);
    // With both a definition and a LIKE on record, the numeric format is left to them. The length
    // and decimals given here are queued as a check on the entry itself, to be compared once it is
    // defined.
    if (i && (i->marks & MARK_DEF_BY_DEFINITION) && (i->marks & MARK_LIKE)) {
      chk_numeric_def(e, nullptr, at, source_position{}, static_cast<std::int32_t>(len), decimals);
      return 0;
    }
    // Without an explicit format, a subfield is zoned and a standalone field packed.
    format = f.owner ? FMT_ZONED : FMT_PACKED;
  }
  f.intfmt = static_cast<std::uint8_t>(format);
  if (format == FMT_INDICATOR) {
    f.item_flags |= ITEM_NAMED_INDICATOR;
    info_of(e).marks |= MARK_NO_ALTSEQ;
    set_initial_fill(e, true);
  }
  // Only the byte size is known, so the entry stays undefined until a later call brings the digits
  // or release_pending_digits settles it. Checks waiting for it keep waiting.
  if (bytes_only) {
    f.byte_size = static_cast<std::uint32_t>(length);
    e->flags |= SIZE_PENDING;
    return 1;
  }
  finish_entry_size(e, at);
  return (e->flags & DEFINED) ? 1 : 0;
}

// Copies at once from a defined source, or from an indicator not yet defined, and otherwise queues
// itself to run again from the top. The steps before the source is examined must therefore stay
// repeatable.
void define_like(dict_entry* source, dict_entry* entry, source_position keyword_at, source_position def_at,
                 std::int32_t adjustment, std::int32_t mode) {
  // Completing one entry runs the definitions waiting for it, which come back here, so a long
  // chain of LIKE references nests this deeply.
  check_stack_depth();
  entry = resolve_alias_entry(entry);
  if (entry->type != FIELD_NAME) {
    if (entry->flags & (DEFINED | DECLARED)) {
      report(rpgmsg::kNotField, def_at, entry);
      return;
    }
    entry = change_entry_kind(entry, FIELD_NAME);
  }
  entry->flags |= DECLARED;
  info_of(entry).marks |= MARK_LIKE;
  dict_entry* src = resolve_alias_entry(source);
  if (src && src->type == PROTOTYPE_NAME) {
    // A procedure stands for its return value.
    dict_entry* value = prototype_return_value(src);
    if (!value) {
      report(rpgmsg::kLikeNotField, keyword_at, src);
      return;
    }
    src = value;
  }
  if (src && (src->flags & DEFINED) && src->type == FIELD_NAME) {
    field_member& s = src->field();
    field_member& f = entry->field();
    def_info& ei = info_of(entry);
    int format = f.intfmt;
    if (adjustment != 0 && is_date_time_class(s.data_class)) {
      report_plain(rpgmsg::kDateLikeAdjust, keyword_at);
      adjustment = 0;
    }
    switch (s.data_class) {
      case CLASS_NUMERIC:
        // The LIKE keyword takes over the format of the source. In the other modes a numeric entry
        // gets the default format for its place, unless it is already defined or waits for digits,
        // when it keeps its own.
        if (mode == LIKE_KEYWORD) {
          format = s.intfmt;
        } else {
          if (s.intfmt == FMT_FLOAT) {
            report_two(rpgmsg::kLikeFloatDefault, keyword_at, src, entry);
            entry->flags |= IN_ERROR;
            return;
          }
          if ((ei.marks & MARK_DEF_BY_DEFINITION) && (ei.marks & MARK_LIKE)) {
            report_plain(rpgmsg::kNameDefined, def_at);
          }
          if ((entry->flags & DEFINED) && f.intfmt == FMT_FLOAT) {
            report(rpgmsg::kClassDiffers, def_at, entry);
            return;
          }
          if (!(entry->flags & DEFINED) && !(entry->flags & SIZE_PENDING)) format = f.owner ? FMT_ZONED : FMT_PACKED;
        }
        if (s.intfmt == FMT_FLOAT && adjustment != 0) {
          report(rpgmsg::kFloatLikeAdjust, keyword_at, entry);
          adjustment = 0;
        }
        break;
      case CLASS_CHARACTER:
      case CLASS_GRAPHIC:
      case CLASS_UCS2:
        format = s.intfmt;
        if (mode == LIKE_FORCE_DEFAULT && s.intfmt == FMT_VARYING) {
          report_two(rpgmsg::kLikeVaryingDefault, keyword_at, src, entry);
          entry->flags |= IN_ERROR;
          return;
        }
        // An indicator has length 1, so an adjusted copy can no longer be one and becomes an
        // ordinary character field.
        if (s.intfmt == FMT_INDICATOR && adjustment != 0) {
          report_two(rpgmsg::kIndicatorAdjust, keyword_at, src, entry);
          format = FMT_ZONED;
        }
        // This must happen before apply_def_attributes, which would otherwise fill an unset value
        // with the default of the class.
        if ((ei.marks & MARK_LIKE) && (f.ccsid == 0 || f.ccsid == -2)) f.ccsid = s.ccsid;
        break;
      case CLASS_DATE:
      case CLASS_TIME:
      case CLASS_TIMESTAMP:
        format = s.intfmt;
        break;
      case CLASS_OBJECT:
        if (mode == LIKE_FORCE_DEFAULT) {
          report_two(rpgmsg::kLikeObjectDefault, keyword_at, src, entry);
          entry->flags |= IN_ERROR;
          return;
        }
        f.class_reference = s.class_reference;
        if (adjustment != 0) {
          report(rpgmsg::kObjectLikeAdjust, keyword_at, entry);
          adjustment = 0;
        }
        break;
      default:
        break;
    }
    // Decimals given on the entry itself win over those of the source.
    const int decimals = (ei.marks & MARK_DECIMALS_GIVEN) ? f.decimals : s.decimals;
    // A packed source of 7 digits and 2 decimals with an adjustment of +2 gives 9 and 2. With -7
    // the length comes out as 0, which is reported and becomes 1, and the decimals are then cut to
    // 1 as well.
    apply_def_attributes(entry, def_at, s.data_class, format, s.separator,
                         static_cast<std::int32_t>(s.length) + adjustment, decimals, 0);
    return;
  }
  if (src && (src->flags & DEFINED)) {
    report(rpgmsg::kLikeNotField, keyword_at, src);
    entry->flags |= IN_ERROR;
    return;
  }
  // An indicator's attributes are fixed, one character, so there is no need to wait for its
  // definition. An adjustment of 2 gives a plain character field of length 3.
  if (src && src->type == FIELD_NAME && (src->field().item_flags & ITEM_NAMED_INDICATOR)) {
    def_info& ei = info_of(entry);
    if (mode == LIKE_FORCE_DEFAULT && (ei.marks & MARK_DEF_BY_DEFINITION) && (ei.marks & MARK_LIKE)) {
      report_plain(rpgmsg::kNameDefined, def_at);
      return;
    }
    int format = FMT_INDICATOR;
    if (adjustment != 0) {
      report_two(rpgmsg::kIndicatorAdjust, keyword_at, src, entry);
      format = FMT_ZONED;
    }
    apply_def_attributes(entry, def_at, CLASS_CHARACTER, format, 0, 1 + adjustment, 0, 0);
    return;
  }
  if (!src) return;
  // A refused request is taken as a circle, such as A like B and B like A. The flag limits the
  // message to one for each entry.
  if (!queue_deferred_check(run_define_like, "define_like", src, entry, keyword_at, &def_at, adjustment, mode)) {
    if (!(entry->flags2 & CIRCLE_REPORTED)) {
      report_two(rpgmsg::kLikeCircle, def_at, entry, src);
      entry->flags2 |= CIRCLE_REPORTED;
    }
  }
}

// Compares a definition with an expected length and decimals without changing it, waiting while
// the target is undefined. Only the first difference is reported, in the order class, length,
// decimals.
void chk_numeric_def(dict_entry* target, dict_entry* entry, source_position at, source_position,
                     std::int32_t length, std::int32_t decimals) {
  dict_entry* t = resolve_alias_entry(target);
  if (!(t->flags & DEFINED)) {
    queue_deferred_check(run_chk_numeric_def, "chk_numeric_def", t, entry ? entry : t, at, nullptr, length,
                         decimals);
    return;
  }
  if (t->type != FIELD_NAME) {
    report(rpgmsg::kNotField, at, t);
    return;
  }
  const field_member& f = t->field();
  if (f.data_class != CLASS_NUMERIC || f.intfmt == FMT_FLOAT) {
    report(rpgmsg::kClassDiffers, at, t);
  } else if (f.length != static_cast<std::uint32_t>(length)) {
    report(rpgmsg::kLengthDiffers, at, t);
  } else if (f.decimals != decimals) {
    report(rpgmsg::kDecimalsDiffer, at, t);
  }
}

// Marks the entry as defined and settles its size, but only once the target, if there is one, is
// defined. Until then the entry itself stays undefined, and so do those that wait for it.
void define_it_defer(dict_entry* target, dict_entry* entry, source_position at) {
  if (target) {
    dict_entry* t = resolve_alias_entry(target);
    if (!(t->flags & DEFINED)) {
      queue_deferred_check(run_define_it_defer, "define_it_defer", t, entry, at, nullptr, 0, 0);
      return;
    }
  }
  entry = resolve_alias_entry(entry);
  // Checks waiting for the entry run inside this call, before its dimension and byte size are
  // settled below, so on a first definition they must not rely on either.
  complete_definition(entry);
  if (entry->type != FIELD_NAME) return;
  field_member& f = entry->field();
  // A first dimension of 0 marks one still to be taken from the constant; a value already there is
  // left alone.
  if (def_info* i = find_info(entry);
      i && i->dim_entry && i->dims[0] == 0 && (resolve_alias_entry(i->dim_entry)->flags & DEFINED)) {
    // The named constant of DIM is defined now.
    long double value = 0;
    // The value must be whole and from 1 to 32767, so 12.5 and 0 are rejected. The range tests
    // come first, which keeps the conversion to an integer within bounds.
    const bool valid = literal_number_value(i->dim_entry, value) && value >= 1 && value <= 32767 &&
                       value == static_cast<long double>(static_cast<long long>(value));
    if (!valid) issue_message(rpgmsg::kDimValue, at.column, at.length, at.statement, 0, nullptr);
    // The substitute 1 lets the size be computed and, not being 0, keeps this step from running
    // again and repeating the message.
    i->dims[0] = valid ? static_cast<std::uint32_t>(value) : 1;
  }
  f.byte_size = entry_byte_size(entry, 0);
  unsigned long long total = f.byte_size;
  if (def_info* i = find_info(entry)) {
    if (f.shape == SHAPE_AGGREGATE && i->occurs > 1) total *= i->occurs;
    // With elements of 65535 bytes, 255 of them make 16711425 bytes and pass, while 256 make
    // 16776960 and are reported.
    if (f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE) total *= dimension_product(*i);
  }
  if (total > kMaxTotalBytes) {
    const std::string name = name_of(entry), text = std::to_string(total);
    const char* values[] = {name.c_str(), text.c_str()};
    issue_message(rpgmsg::kTotalSize, at.column, at.length, at.statement, 2, values);
  }
}

void finish_entry_size(dict_entry* entry, const source_position& at) {
  entry = resolve_alias_entry(entry);
  def_info* i = find_info(entry);
  // Only arrays and tables wait for their DIM constant; other shapes are completed at once.
  if (i && i->dim_entry && (entry->field().shape == SHAPE_ARRAY || entry->field().shape == SHAPE_TABLE)) {
    define_it_defer(i->dim_entry, entry, at);
    return;
  }
  define_it_defer(nullptr, entry, at);
}

// Settles the subfields for which only a byte size was given and no digits followed. Messages go
// to the position of the subfield's own definition.
void release_pending_digits() {
  for (dict_entry* ds = data_structure_list_head(); ds; ds = info_of(ds).next_ds) {
    for (dict_entry* sub = info_of(ds).first_sub; sub; sub = info_of(sub).next_sub) {
      dict_entry* s = resolve_alias_entry(sub);
      if (s->flags & SIZE_PENDING) {
        finish_entry_size(s, source_position{s->def_stmt, s->def_col, s->def_len});
        s->flags &= static_cast<std::uint8_t>(~SIZE_PENDING);
      }
    }
  }
}

int redefine_entry_kind(dict_entry*& entry, int kind, const source_position& at, std::uint32_t message) {
  dict_entry* e = resolve_alias_entry(entry);
  // A conflict is reported, but the change of kind still goes ahead so that the latest definition
  // counts. A message number of 0 does the same silently, and an entry merely declared with the
  // same kind is no conflict.
  if ((e->flags & DEFINED) || ((e->flags & DECLARED) && e->type != kind)) {
    if (message != 0) report(message, at, e);
  }
  if (e->type != kind) e = change_entry_kind(e, kind);
  e->def_stmt = at.statement;
  e->def_col = at.column;
  e->def_len = at.length;
  // Kind and position must be set by now, because the waiting checks look at them: a LIKE waiting
  // for this name reports an error if it turns out to be neither a field nor a prototype.
  complete_definition(e);
  entry = e;
  return 1;
}

}  // namespace rpgcheck
