// Compile-time data sections: finds the array or table a section belongs to
// (by name in the named form, by order of definition in the unnamed form),
// cuts each data record into entries by the array's layout (entries per
// record, entry width, alternating array, graphic shift characters), has
// each entry checked, and reports records with too much or too little data.
// Nothing of the data is kept beyond the checks.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// Smallest size of the working record and of the kept previous entries. Layouts that need more get
// larger buffers in load_ctdata_array.
constexpr int kWorkingRecord = 200;
constexpr int kNameColumn = 9;  // column 10
constexpr std::size_t kMaxName = 71;
constexpr unsigned char kDbcsBlank[2] = {0x81, 0x40};

// State that lasts from one section to the next, until reset_ctdata_state. The cursor moves only
// with unnamed sections, so they take the list's items in order; repeated_data is set when a named
// section meets an array already loaded.
struct ctdata_state {
  std::vector<ct_list_item> list;
  bool built = false;
  std::size_t cursor = 0;
  bool cursor_set = false;
  bool ucs2_note = false;
  bool repeated_data = false;
};

ctdata_state& cs() {
  static ctdata_state s;
  return s;
}

// Negative columns and lengths become 0 before the cast, since they would otherwise wrap to large
// 16-bit values. The value array is passed on only when there is a value, with a count of 1.
void mark(std::uint32_t message, int column, int length, const char* value = nullptr) {
  const char* values[] = {value};
  issue_message(message, static_cast<std::uint16_t>(std::max(column, 0)),
                static_cast<std::uint16_t>(std::max(length, 0)), current_statement_number(), value ? 1 : 0,
                value ? values : nullptr);
}

// Reads the next record of the source (the reader lists it); the markers of
// the record before come first.
void next_record() {
  list_error_markers();
  state().line_ready = false;
  read_ctdata_record();
}

// Bytes one entry takes in the working record, without shift characters. A graphic length of 5
// gives 10, a numeric length of 5 with external format L or R gives 6, and a UCS-2 length of 5
// gives 20 with format C and otherwise 5.
std::uint32_t width_of(const ct_array& a) {
  switch (a.data_class) {
    case CLASS_GRAPHIC:
      return 2 * a.length;
    case CLASS_UCS2:
      return a.extfmt == 'C' ? 4 * a.length : a.length;
    case CLASS_NUMERIC:
      if (a.intfmt == FMT_FLOAT) return entry_converted_length(a.entry);
      if (a.extfmt == 'L' || a.extfmt == 'R') return a.length + 1;
      return a.length;
    default:
      return a.length;
  }
}

// Gathers what the checks need about one array. If the alias resolves to nothing, the result keeps
// its defaults and a null entry, which later code tests for.
ct_array describe(dict_entry* e) {
  ct_array a;
  e = resolve_alias_entry(e);
  a.entry = e;
  if (!e) return a;
  a.name.assign(e->name, e->namelen);
  const field_member& f = e->field();
  a.data_class = f.data_class;
  a.intfmt = f.intfmt;
  a.length = f.length;
  a.bytes = entry_byte_size(e, 0);
  a.decimals = f.decimals;
  a.date_format = f.intfmt;
  a.separator = f.separator;
  a.indicator = f.data_class == CLASS_CHARACTER && f.intfmt == FMT_INDICATOR;
  a.table = f.shape == SHAPE_TABLE;
  array_facts facts{};
  if (find_array_facts(e, facts)) {
    a.extfmt = facts.extfmt;
    a.sequence = facts.sequence;
  }
  // Must come last: the width depends on the data class, the length and the external format set
  // above.
  a.width = width_of(a);
  return a;
}

// The loading of one array and its alternating array.
struct ctdata_load {
  ct_list_item* item = nullptr;
  // The index runs on across records, so it tells how many elements have been filled so far, not
  // the position within a record.
  std::uint32_t elements = 0, index = 0;
  std::uint32_t width = 0, alt_width = 0;
  std::vector<char> previous, alt_previous;
  // True until an entry has been accepted for the sequence check; that entry has no predecessor
  // and is only stored.
  bool first = true, alt_first = true;
  bool suppressed = false, alt_suppressed = false;
  bool data_seen = false, all_filled = false, full_given = false;
  std::vector<char> record;  // the working record
};

bool is_graphic(const ct_array& a) { return a.data_class == CLASS_GRAPHIC; }

// Copies the graphic characters of one entry from the record at position
// into target; the bytes taken.
int take_graphic_chars(const char* source, int position, char* target, int length) {
  int taken = 2 * length;
  for (int copied = 0; copied < 2 * length; copied += 2) {
    const unsigned char b0 = static_cast<unsigned char>(source[position + copied]);
    const unsigned char b1 = static_cast<unsigned char>(source[position + copied + 1]);
    // A shift-in ends the entry early and is not counted, so the caller finds it at the new
    // position. With length 3 and two characters before the shift-in the result is 4; an immediate
    // shift-in gives 0. The rest of target keeps the graphic blanks put there by
    // copy_ctdata_record.
    if (is_shift_in(b0)) return copied;
    if (is_shift_out(b0) || is_shift_out(b1) || is_shift_in(b1)) {
      mark(rpgmsg::kShiftCharacters, position, 2 * length);
      // After a misplaced shift character the full width is reported as taken, so that the next
      // entry is read from its regular place.
      return taken;
    }
    target[copied] = static_cast<char>(b0);
    target[copied + 1] = static_cast<char>(b1);
  }
  return taken;
}

// One graphic entry in its own shift characters; the bytes taken.
int take_bracketed_graphic(const char* source, int position, char* target, int length) {
  // Two bytes per character plus the shift-out and shift-in: length 3 makes a field of 8.
  const int field = 2 * length + 2;
  if (!is_shift_out(static_cast<unsigned char>(source[position]))) mark(rpgmsg::kShiftCharacters, position, field);
  for (int copied = 0; copied < 2 * length; copied += 2) {
    const unsigned char b0 = static_cast<unsigned char>(source[position + 1 + copied]);
    const unsigned char b1 = static_cast<unsigned char>(source[position + 2 + copied]);
    // Counts both shift characters. With length 3 and two characters the result is 6 of 8, and an
    // empty pair gives 2, which split_graphic_mixed reports.
    if (is_shift_in(b0)) return copied + 2;
    if (is_shift_out(b0) || is_shift_out(b1) || is_shift_in(b1)) {
      mark(rpgmsg::kShiftCharacters, position, field);
      return field;
    }
    target[copied] = static_cast<char>(b0);
    target[copied + 1] = static_cast<char>(b1);
  }
  if (!is_shift_in(static_cast<unsigned char>(source[position + 1 + 2 * length])))
    mark(rpgmsg::kShiftCharacters, position, field);
  return field;
}

// The source record, padded with blanks to the working record's size.
std::vector<char> padded_line(std::size_t size) {
  // The four extra bytes let the splitting code look at shift characters just past the layout
  // without leaving the buffer. No more than kLineColumns bytes come from the source line; the
  // rest stays blank.
  std::vector<char> line(size + 4, ' ');
  std::memcpy(line.data(), state().line, std::min<std::size_t>(size, kLineColumns));
  return line;
}

// One shift-out section holds every graphic entry of the record.
void split_graphic_run(ctdata_load& l) {
  const ct_list_item& it = *l.item;
  const std::vector<char> src = padded_line(l.record.size());
  // Without its shift-out the record is still read from its second byte,
  // so its other shift faults are reported too.
  if (!is_shift_out(static_cast<unsigned char>(src[0]))) mark(rpgmsg::kShiftCharacters, 0, 1);
  // Position counts source bytes and starts after the shift-out; offset counts bytes of the
  // working record, which holds no shift characters. Position moves by the bytes taken, offset by
  // the full entry width, so a short entry still leaves the next one aligned.
  int position = 1, offset = 0;
  std::uint32_t count = 0, index = l.index;
  int last_taken = 0, last_alt_taken = 0;
  bool stopped = false;
  while (count < it.perrcd && index < l.elements) {
    last_taken = take_graphic_chars(src.data(), position, l.record.data() + offset, static_cast<int>(it.array.length));
    last_alt_taken = 0;
    position += last_taken;
    offset += static_cast<int>(l.width);
    // Tested after every entry, including the last one that fits, so a correctly closed full
    // record also leaves the loop here with count not yet raised.
    if (is_shift_in(static_cast<unsigned char>(src[position]))) {
      stopped = true;
      break;
    }
    if (it.has_alternating && is_graphic(it.alternating)) {
      last_alt_taken =
          take_graphic_chars(src.data(), position, l.record.data() + offset, static_cast<int>(it.alternating.length));
      position += last_alt_taken;
      offset += static_cast<int>(l.alt_width);
      if (is_shift_in(static_cast<unsigned char>(src[position]))) {
        stopped = true;
        break;
      }
    }
    ++count;
    ++index;
  }
  // Reached without a shift-in when the layout is used up but the section is not closed at that
  // point.
  if (!is_shift_in(static_cast<unsigned char>(src[position]))) {
    mark(rpgmsg::kShiftCharacters, position, 1);
    return;
  }
  // A shift-in without a stop means the loop never ran, for instance because all elements were
  // already filled, so there is no cut entry to account for.
  if (!stopped) return;
  // The shift-in follows the shift-out directly: the section holds no character at all.
  if (last_taken == 0 && count == 0) {
    mark(rpgmsg::kShiftCharacters, position, 1);
    return;
  }
  // The entry cut by the shift-in counts; the rest of the layout is blank.
  ++count;
  ++index;
  // Entries that could still have followed, limited by both the record layout and the elements
  // left. The inner minimums keep the unsigned subtractions from wrapping.
  const std::uint32_t remaining =
      std::min(it.perrcd - std::min(count, it.perrcd), l.elements - std::min(index, l.elements));
  long blanks;
  if (it.has_alternating && is_graphic(it.alternating)) {
    blanks = static_cast<long>((l.width + l.alt_width) * (remaining + 1)) - last_taken - last_alt_taken;
  } else {
    // The unused part of the cut entry plus the entries after it. With width 4, five entries per
    // record and a shift-in after the second full entry, remaining is 3 and blanks is 4 * 3 + 4 -
    // 4 = 12.
    blanks = static_cast<long>(l.width * remaining + l.width) - last_taken;
  }
  // Starts at 1 because position is the shift-in itself. One mark is enough, so the first
  // non-blank ends the check.
  for (long i = 1; i <= blanks && position + i < static_cast<long>(src.size()); ++i) {
    if (src[static_cast<std::size_t>(position + i)] != ' ') {
      mark(rpgmsg::kShiftCharacters, static_cast<int>(position + i), 1);
      return;
    }
  }
}

// One graphic and one non-graphic array: each graphic entry in its own
// shift characters.
void split_graphic_mixed(ctdata_load& l, bool main_graphic) {
  const ct_list_item& it = *l.item;
  const std::vector<char> src = padded_line(l.record.size());
  // Source and working record advance differently here: a graphic entry takes its width plus 2 in
  // the source. With a graphic length of 3 beside a character length of 5, each pair uses 13
  // source columns but 11 bytes of the record.
  int position = 0, offset = 0;
  std::uint32_t count = 0, index = l.index;
  while (count < it.perrcd && index < l.elements) {
    for (int side = 0; side < 2; ++side) {
      const bool graphic = (side == 0) == main_graphic;
      const ct_array& a = side == 0 ? it.array : it.alternating;
      const int width = static_cast<int>(side == 0 ? l.width : l.alt_width);
      if (graphic) {
        const int field = 2 * static_cast<int>(a.length) + 2;
        const int taken =
            take_bracketed_graphic(src.data(), position, l.record.data() + offset, static_cast<int>(a.length));
        if (taken == 2) {
          mark(rpgmsg::kShiftCharacters, position, field);
        } else if (taken < field) {
          // The field has a fixed size, so a short entry must be followed by blanks up to the
          // field's end.
          for (int i = position + taken; i < position + field; ++i) {
            if (src[static_cast<std::size_t>(i)] != ' ') {
              mark(rpgmsg::kShiftCharacters, i, 1);
              break;
            }
          }
        }
        // Moves by the whole field whatever was taken, which keeps later entries in their columns
        // after a short or faulty one.
        position += field;
      } else {
        std::memcpy(l.record.data() + offset, src.data() + position, static_cast<std::size_t>(width));
        position += width;
      }
      offset += width;
    }
    ++count;
    ++index;
  }
}

// Fills l.record from the current source line in the layout take_entry expects: entries side by
// side at their full widths, main before alternating, with shift characters removed.
void copy_ctdata_record(ctdata_load& l) {
  // Graphic blanks are laid down first because the splitting functions write only the characters
  // they find. Without this, a short entry would keep bytes of the record before.
  for (std::size_t i = 0; i + 1 < l.record.size(); i += 2) {
    l.record[i] = static_cast<char>(kDbcsBlank[0]);
    l.record[i + 1] = static_cast<char>(kDbcsBlank[1]);
  }
  // load_ctdata_array also loads after the data has ended, to run through the elements left; the
  // record then holds graphic blanks only.
  if (!ctdata_record_is_data()) return;
  const ct_list_item& it = *l.item;
  const bool main_graphic = is_graphic(it.array);
  const bool alt_graphic = it.has_alternating && is_graphic(it.alternating);
  if (!main_graphic && !alt_graphic) {
    const std::vector<char> src = padded_line(l.record.size());
    std::memcpy(l.record.data(), src.data(), l.record.size());
  } else if (main_graphic && (alt_graphic || !it.has_alternating)) {
    // Covers a graphic array alone or with a graphic alternating array; both share a single pair
    // of shift characters. A pair of which just one is graphic goes to split_graphic_mixed.
    split_graphic_run(l);
  } else {
    split_graphic_mixed(l, main_graphic);
  }
}

// A result of 0 lets take_entry go on to the sequence check. Graphic entries fall to the default,
// as their shift characters were examined while the record was split.
int check_entry(char* text, int offset, int width, const ct_array& a) {
  switch (a.data_class) {
    case CLASS_NUMERIC:
      return check_numeric_entry(text, offset, width, a);
    case CLASS_CHARACTER:
      return a.indicator ? check_indicator_entry(text, offset) : check_char_entry(text, offset, width);
    case CLASS_DATE:
    case CLASS_TIME:
    case CLASS_TIMESTAMP:
      return check_datetime_entry(text, offset, width, a);
    case CLASS_UCS2:
      return check_ucs2_entry(text, offset, width, a);
    default:
      return 0;
  }
}

// Checks one entry of the working record and keeps it for the sequence check.
void take_entry(ctdata_load& l, int offset, bool alternating) {
  const ct_array& a = alternating ? l.item->alternating : l.item->array;
  const int width = static_cast<int>(alternating ? l.alt_width : l.width);
  std::vector<char>& previous = alternating ? l.alt_previous : l.previous;
  bool& first = alternating ? l.alt_first : l.first;
  const bool suppressed = alternating ? l.alt_suppressed : l.suppressed;
  char* text = l.record.data() + offset;
  // The L and R forms are read one position further on, once normalised.
  const int result = check_entry(text, offset, width, a);
  // A rejected entry is neither compared nor kept, so the next one is compared with the last
  // accepted entry. UCS-2 entries take no part in the sequence check.
  if (result == 0 && a.data_class != CLASS_UCS2) {
    if (!suppressed) {
      if (first)
        first = false;
      else
        check_entry_sequence(text, offset, width, previous.data(), a);
    }
    // Kept even when the check is suppressed. The buffer is at least one byte longer than the
    // width, which leaves room for the terminator.
    std::memcpy(previous.data(), text, static_cast<std::size_t>(width));
    previous[static_cast<std::size_t>(width)] = '\0';
  }
}

// Takes up to perrcd entries, or pairs of entries, from one record and advances l.index. With
// perrcd 0 the index does not move, so callers must not loop on it in that case.
std::uint32_t load_ctdata_record(ctdata_load& l) {
  copy_ctdata_record(l);
  const ct_list_item& it = *l.item;
  int offset = 0;
  std::uint32_t count = 0;
  if (it.perrcd > 0 && l.index < l.elements) {
    do {
      take_entry(l, offset, false);
      offset += static_cast<int>(l.width);
      if (it.has_alternating) {
        take_entry(l, offset, true);
        offset += static_cast<int>(l.alt_width);
      }
      ++count;
      ++l.index;
    } while (count < it.perrcd && l.index < l.elements);
  }
  // Once the last element is filled, the rest of the record's layout must be blank. With width 5,
  // ten entries per record and three taken from this record, remaining is 7 and columns 15 to 49
  // (from 0) are examined.
  if (l.index == l.elements && ctdata_record_is_data()) {
    const std::uint32_t remaining = it.perrcd - count;
    long start = offset;
    long width = static_cast<long>(l.width * remaining + l.alt_width * remaining);
    const bool main_graphic = is_graphic(it.array);
    const bool alt_graphic = it.has_alternating && is_graphic(it.alternating);
    if (main_graphic && (!it.has_alternating || alt_graphic)) {
      // Offset counts working-record bytes, so the source's shift characters are added back: one
      // pair for a shared section, and in the mixed cases below one pair for each graphic entry.
      start += 2;
    } else if (main_graphic) {
      width = static_cast<long>((l.width + 2) * remaining + l.alt_width * remaining);
      start += 2 * count;
    } else if (alt_graphic) {
      width = static_cast<long>(l.width * remaining + (l.alt_width + 2) * remaining);
      start += 2 * count;
    }
    // Sized to reach the end of the examined range, which can lie beyond the usual working record.
    const std::vector<char> src = padded_line(static_cast<std::size_t>(std::max<long>(start + width, kWorkingRecord)));
    for (long i = start; i < start + width; ++i) {
      if (src[static_cast<std::size_t>(i)] != ' ') {
        mark(rpgmsg::kDataAfterLast, static_cast<int>(start), static_cast<int>(width));
        break;
      }
    }
  }
  return l.index;
}

// Message 2458 when the sequence of a character array is known only at run
// time.
bool sequence_unknown(const ct_array& a) {
  // Only a character array with a sequence, and not an indicator array, can depend on the sort
  // sequence. A true result has already issued the message and makes take_entry skip the
  // comparison.
  if (a.sequence == 0 || a.data_class != CLASS_CHARACTER || a.indicator) return false;
  if (!(compile_options().altseq_src || compile_options().altseq_ext) || !sort_sequence_unresolved()) return false;
  mark(rpgmsg::kArraySequenceAtRunTime, 0, 0, a.name.c_str());
  return true;
}

// Expects the section's own line to be current and reads the data itself. It returns with the
// first record that is not data, or the end of the file, as the current one.
void load_ctdata_array(ct_list_item& it) {
  ctdata_load l;
  l.item = &it;
  l.width = it.array.width;
  l.alt_width = it.has_alternating ? it.alternating.width : 0;
  // The 4 bytes per pair allow for two pairs of shift characters. Three pairs of widths 6 and 5
  // need 45 bytes, so the minimum of 200 applies.
  const std::size_t needed = static_cast<std::size_t>(it.perrcd) * (l.width + l.alt_width + 4);
  l.record.assign(std::max<std::size_t>(kWorkingRecord, needed) + 4, ' ');
  l.previous.assign(std::max<std::size_t>(kWorkingRecord, l.width) + 1, '\0');
  l.alt_previous.assign(std::max<std::size_t>(kWorkingRecord, l.alt_width) + 1, '\0');
  init_sequence_value(l.previous.data(), static_cast<int>(l.width), it.array);
  list_ctdata_heading(it.array, it.has_alternating ? &it.alternating : nullptr);
  if (it.has_alternating) init_sequence_value(l.alt_previous.data(), static_cast<int>(l.alt_width), it.alternating);
  l.elements = it.elements;
  l.index = 0;
  next_record();
  // Asked only when there is data, so an empty section gives no message about an unknown sequence.
  if (ctdata_record_is_data()) {
    l.suppressed = sequence_unknown(it.array);
    l.alt_suppressed = it.has_alternating && sequence_unknown(it.alternating);
  }
  while (ctdata_record_is_data()) {
    l.data_seen = true;
    // Reported for the first surplus record only; later ones are still loaded, so their contents
    // are checked for data after the last element.
    if (l.all_filled && !l.full_given) {
      mark(rpgmsg::kRecordAfterFull, 0, 0);
      l.full_given = true;
    }
    load_ctdata_record(l);
    if (l.index >= l.elements) l.all_filled = true;
    next_record();
  }
  // Runs through the elements the data did not reach. The perrcd test prevents an endless loop,
  // and all_filled is left alone so that the shortage is still reported below.
  if (it.perrcd > 0) {
    while (l.index < l.elements) load_ctdata_record(l);
  }
  if (l.data_seen) {
    if (!l.all_filled && l.elements > 0) mark(rpgmsg::kTooFewEntries, 0, 0);
  } else {
    // Without any data there is no record to point at, so the message goes to the array's
    // definition statement when the entry is known.
    issue_message(rpgmsg::kTooFewEntries, 0, 0, it.array.entry ? it.array.entry->def_stmt : current_statement_number(), 0,
                  nullptr);
  }
}

void add_section_reference(const ct_list_item& it) {
  if (state().flags.xref && it.array.entry && it.array.entry->namelen > 0)
    add_xref_reference(it.array.entry, current_statement_number(), XREF_CHANGE);
}

void begin_named_section() {
  ctdata_state& s = cs();
  s.repeated_data = false;
  const char* line = state().line;
  std::string name;
  // The name ends at a blank, a null, the end of the line or 71 characters. It is folded to upper
  // case because the search below compares exactly.
  for (int i = kNameColumn; i < kLineColumns && line[i] != ' ' && line[i] != '\0' && name.size() < kMaxName; ++i)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  const int length = static_cast<int>(name.size());
  if (name.empty() || !is_valid_name(name.data(), name.size(), false)) {
    // The length is at least 1 so that a missing name still has a column to mark.
    mark(rpgmsg::kBadName, kNameColumn, std::max(length, 1));
    return;
  }
  ct_list_item* match = nullptr;
  for (ct_list_item& it : s.list)
    if (it.array.name == name) {
      match = &it;
      break;
    }
  if (!match) {
    mark(rpgmsg::kNoSuchArray, kNameColumn, length);
    return;
  }
  // Added before the tests below, so a repeated section or one for an array of another kind is
  // cross-referenced too.
  add_section_reference(*match);
  if (match->loaded) {
    s.repeated_data = true;
    mark(rpgmsg::kAlreadyLoaded, 0, 0);
    return;
  }
  // Kind 2 is the one loaded from the source; other kinds get the heading and a message, and none
  // of their records are read here.
  if (match->kind != 2) {
    list_ctdata_heading(match->array, match->has_alternating ? &match->alternating : nullptr);
    mark(rpgmsg::kNotCompileTime, 0, 0);
    return;
  }
  load_ctdata_array(*match);
  match->loaded = true;
}

void begin_unnamed_section() {
  ctdata_state& s = cs();
  while (!state().end_of_file) {
    if (s.cursor < s.list.size()) {
      // The cursor moves before the kind is tested, so an item that cannot be loaded still uses up
      // this section and the next section gets the next item.
      ct_list_item& it = s.list[s.cursor++];
      list_error_markers();
      if (it.kind == 2) {
        load_ctdata_array(it);
        it.loaded = true;
      } else {
        mark(rpgmsg::kNotCompileTime, 0, 0);
      }
      return;
    }
    // No item is left. The loop reports and skips this section and all after it until the end of
    // the file, since the cursor can no longer find an item.
    next_record();
    mark(rpgmsg::kNoArrayLeft, 0, 0);
    skip_to_next_section();
    if (!state().end_of_file) {
      list_error_markers();
      continue;
    }
  }
}

}  // namespace

// Built on the first call and then reused, so the loaded marks persist. Entries that do not
// resolve or are in error are left out and cannot be matched by a section.
std::vector<ct_list_item>& ctdata_list() {
  ctdata_state& s = cs();
  if (!s.built) {
    s.built = true;
    for (dict_entry* e : compile_time_arrays()) {
      e = resolve_alias_entry(e);
      if (!e || (e->flags & IN_ERROR)) continue;
      ct_list_item it;
      // An array without facts keeps the item's default kind and entries per record.
      it.array = describe(e);
      array_facts facts{};
      if (find_array_facts(e, facts)) {
        it.kind = facts.kind;
        it.perrcd = facts.perrcd;
        if (facts.alternating) {
          it.has_alternating = true;
          it.alternating = describe(facts.alternating);
          array_facts partner{};
          it.alternating_marked = find_array_facts(facts.alternating, partner) && partner.alternating_mark;
        }
      }
      it.elements = dimension_elements(e);
      s.list.push_back(std::move(it));
    }
  }
  return s.list;
}

// Replaces the whole state, so the next ctdata_list call builds the list anew. References to items
// of the old list must not be used afterwards.
void reset_ctdata_state() { cs() = ctdata_state{}; }

// The loop condition for all reading of sections: false at the end of the file and on a line of
// another kind, such as the start of the next section.
bool ctdata_record_is_data() {
  const run_state& st = state();
  return !st.end_of_file && st.kind == kLineCtdataRecord;
}

// Returns whether the note was already taken and marks it as taken. The first call in a section
// gives false and later ones true, until begin_ctdata_section clears it.
bool take_ucs2_note() {
  const bool given = cs().ucs2_note;
  cs().ucs2_note = true;
  return given;
}

// Does nothing without a listing. The block kind is 2 for a table and 1 for an array, and the
// second name is empty when there is no alternating array.
void list_ctdata_heading(const ct_array& array, const ct_array* alternating) {
  if (!state().listing) return;
  list_name_pair_block(array.table ? 2 : 1, array.name, alternating ? alternating->name : std::string());
}

void skip_to_next_section() {
  while (ctdata_record_is_data()) next_record();
}

void begin_ctdata_section(bool named) {
  ctdata_state& s = cs();
  // Called for its effect: the list must exist before either form searches it.
  ctdata_list();
  s.ucs2_note = false;
  // The cursor is set to the start for the first section only; resetting it each time would give
  // every unnamed section the first array.
  if (!s.cursor_set) {
    s.cursor_set = true;
    s.cursor = 0;
  }
  if (named)
    begin_named_section();
  else
    begin_unnamed_section();
}

}  // namespace rpgcheck
