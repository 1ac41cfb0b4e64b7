/*
 * Builds the compile listing line by line in one shared, blank-filled buffer and hands finished
 * lines to the page writer. A source record is numbered, may be held back, and is then laid out in
 * fixed columns; messages pending under it follow as marker lines and message lines, and these
 * feed the counts that the closing summaries print. Options must be set before listing_setup,
 * which fetches the heading texts that fit them and installs the message hooks. Most routines
 * overwrite the shared buffer, so a caller with a line waiting in it has to save that line before
 * listing anything else. Without a listing the output routines return early, yet statements are
 * still numbered and mapped.
 */
#include "rpg/rpgcheck/listing/listing.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/message/msgtexts.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {
namespace {

// The first index is the heading set (0 to 2), the second the upper or lower heading line. The two
// tables must keep the same shape, since listing_setup picks one of them by the srcstmt option.
constexpr std::uint32_t kMsgHeadings[3][2] = {{571, 573}, {575, 577}, {579, 580}};        // RNT2005-RNT2010
constexpr std::uint32_t kMsgHeadingsSrcstmt[3][2] = {{923, 924}, {925, 926}, {927, 928}}; // RNT3005-RNT3010
constexpr std::uint32_t kMsgDescriptionTexts[2] = {rpgmsg::kTypeWords, rpgmsg::kUsageWords};

constexpr int kTitleLength = 87;
constexpr int kPageNumberColumn = 126;  // five characters, right-aligned
constexpr int kMarkerArea = 75;
// Message text starts in column 28, so 59 characters end in column 86, clear of the member
// reference that list_message puts in column 90. Summary text starts in column 20 and ends in
// column 80.
constexpr int kMessageWrap = 59;
constexpr int kSummaryWrap = 61;
constexpr std::size_t kTextBufferSize = 592;
// Statement numbers above this are returned by srcstmt_number as they are, without a lookup in the
// line map.
constexpr std::uint32_t kLargestPlainStatement = 2100000000;

using line_text = char[kListingWidth + 1];

// The whole state of the listing, held once for the program by ls(). The line buffers are one
// longer than the listing width for the closing null.
struct listing_state {
  listing_options options;
  line_text line{};
  line_text heading1{};
  line_text title{};
  line_text empty_heading{};
  line_text column_headings[3][2]{};
  line_text description_texts[2]{};
  bool title_set = false;
  // 0 to 2 choose a pair of column headings for the pages that start from now on; 3 means pages
  // without column headings.
  int heading_set = 0;
  // Mind the direction: 0 means records are being excluded, and a nonzero value means they are
  // listed.
  int exclusion = 1;
  long excluded_count = 0;
  // The highest statement number given or seen so far; the next record without a number gets one
  // more.
  std::uint32_t statement_counter = 0;
  bool first_line = true;
  bool later_diagnostics = false;
  listing_record_counts counts;
  std::string xref_words[2] = {"CONST", ""};
};

listing_state& ls() {
  static listing_state s;
  return s;
}

bool wanted() { return ls().options.listing; }

// Fills the full width with blanks and ends it with a null. Texts are placed by column afterwards,
// so this has to come first or remains of the previous line show between them.
void blank(line_text& text) {
  std::memset(text, ' ', kListingWidth);
  text[kListingWidth] = 0;
}

// Columns count from 1. A column outside the line is ignored and a text too long is cut at the
// right edge. No null is written, so whatever stands to the right of the text stays.
void put(line_text& text, int column, std::string_view value) {
  if (column < 1 || column > kListingWidth) return;
  const std::size_t room = static_cast<std::size_t>(kListingWidth - column + 1);
  std::memcpy(text + column - 1, value.data(), std::min(room, value.size()));
}

// A number right-aligned in width columns; more digits keep the last ones.
std::string right_aligned(long long value, int width) {
  // For width 6, 42 becomes four blanks and "42", while 1234567 loses its first digit and becomes
  // "234567". The result is always exactly width characters, which keeps neighbouring columns
  // intact.
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) digits = digits.substr(digits.size() - static_cast<std::size_t>(width));
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// Pads with zeros and, like right_aligned, keeps the last digits: in width 2, 7 gives "07" and 123
// gives "23".
std::string zero_padded(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  std::string s = text;
  return s.size() > static_cast<std::size_t>(width) ? s.substr(s.size() - static_cast<std::size_t>(width)) : s;
}

// A message's text wrapped at width: the lines, the severity and the id.
struct wrapped_text {
  std::vector<std::string> lines;
  int severity = 0;
  std::string id;
};

// Fetches a message with at most eight values; further ones are dropped. A width of 0 or less
// gives the text as one unwrapped line. Otherwise the buffer is read as consecutive slots of width
// characters.
wrapped_text fetch_wrapped(std::uint32_t message, const message_values* values, int width) {
  char buffer[kTextBufferSize];
  message_request request{};
  std::string_view parts[8];
  request.message = message;
  if (values != nullptr && values->count > 0) {
    const unsigned count = std::min<std::uint32_t>(values->count, 8);
    for (unsigned i = 0; i < count; ++i) {
      parts[i] = value_at(*values, i);
      request.values[i] = parts[i].data();
    }
    request.value_count = static_cast<std::uint16_t>(count);
  }
  request.line_width = width;
  request.buffer = buffer;
  request.buffer_size = sizeof buffer;
  fetch_message(kMessageFileName, request);
  wrapped_text out;
  out.severity = request.severity;
  out.id.assign(request.id, strnlen(request.id, 7));
  // A reported count of zero still yields one line, so a message without text keeps its line in
  // the listing.
  const int count = std::max(request.line_count, 1);
  if (width <= 0) {
    out.lines.emplace_back(buffer, strnlen(buffer, sizeof buffer));
    return out;
  }
  // Slot i starts at i * width, and a slot that would pass the end of the buffer is not read. With
  // 592 bytes that allows ten lines of 59 characters (590) or nine of 61 (549).
  for (int i = 0; i < count && static_cast<std::size_t>((i + 1) * width) <= sizeof buffer; ++i) {
    std::string part(buffer + static_cast<std::ptrdiff_t>(i) * width, static_cast<std::size_t>(width));
    const std::size_t end = part.find('\0');
    // A null inside the slot ends the text there; trailing blanks are then dropped, so an empty
    // slot becomes an empty line.
    if (end != std::string::npos) part.resize(end);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    out.lines.push_back(part);
  }
  return out;
}

// Width 0 makes fetch_wrapped return exactly one line, so front() always has something to return.
std::string plain_text(std::uint32_t message, const message_values* values = nullptr) {
  return fetch_wrapped(message, values, 0).lines.front();
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void put_page_number() {
  // Adds one because this runs just before the new page is started, while the page writer still
  // reports the previous number.
  put(ls().heading1, kPageNumberColumn, right_aligned(listing_page_number() + 1, 5));
}

// Collects pointers into the shared state, not copies. The most there can be is five: the title,
// the first heading, the empty line and two column headings. With heading set 3 and no title only
// two remain, so callers must pass on the returned count.
int heading_lines(const char* lines[5]) {
  listing_state& s = ls();
  int n = 0;
  if (s.title_set) lines[n++] = s.title;
  lines[n++] = s.heading1;
  lines[n++] = s.empty_heading;
  if (s.heading_set >= 0 && s.heading_set < 3) {
    lines[n++] = s.column_headings[s.heading_set][0];
    lines[n++] = s.column_headings[s.heading_set][1];
  }
  return n;
}

// Starts a page while a line is waiting in the buffer. The line is put back afterwards because
// write_listing_line still has to write it.
void begin_page_keeping_line() {
  listing_state& s = ls();
  line_text saved;
  std::memcpy(saved, s.line, sizeof saved);
  put_page_number();
  const char* lines[5];
  const int n = heading_lines(lines);
  listing_new_page(lines, n);
  std::memcpy(s.line, saved, sizeof saved);
}

// Lays out a source record's line in the line buffer.
void layout_source_line(const source_record& record, const char* source) {
  listing_state& s = ls();
  const listing_options& o = s.options;
  blank(s.line);
  // Always returns to - from + 1 characters: a missing source, columns past the end and null
  // characters all give blanks. The comparisons with blank strings below depend on that exact
  // length.
  auto src = [&](int from, int to) {  // source columns from..to (1-based)
    std::string text;
    for (int c = from; c <= to; ++c) {
      const char ch = source != nullptr && c - 1 < kSourceLineLength ? source[c - 1] : ' ';
      text += ch == 0 ? ' ' : ch;
    }
    return text;
  };
  const line_map_entry where = line_map_record(record.statement);
  const source_entry* origin = record.source;
  const int text_column = listing_prefix(s.line, record, where, o.srcstmt, false);
  // For these records under heading set 1 the source text is left out, and just the prefix and the
  // origin columns are filled.
  const bool sequence_columns_only = (record.kind == 7 || record.kind == kRecordComment) && s.heading_set == 1;
  bool show_sequence = true;
  if (record.kind == kRecordCtdataHeader || record.kind == kRecordCtdata) {
    put(s.line, text_column, src(1, 100));
  } else if (record.kind == kRecordCalculation && o.indent && !o.indent_chars.empty()) {
    put(s.line, text_column, src(6, 25));
    int level = record.nesting_level;
    // Records with role B, E or X stand one step further out: at nesting level 1 they get no
    // indent, while other records at level 1 get one step.
    if (level > 0 && (record.role == 'B' || record.role == 'E' || record.role == 'X')) --level;
    const bool two = o.indent_chars.size() >= 2;
    const int per_level = two ? 2 : 1;
    // The indent may fill columns 28 to 44. Two-character steps fit eight times (16 columns),
    // single characters 17 times. Anything deeper is drawn as 16 characters and a "+" in column
    // 44, so level 18 with one character per level uses 17 columns, the same as level 17.
    const int max_levels = two ? 8 : 17;
    std::string indent;
    const int shown = level > max_levels ? (two ? max_levels : 16) : level;
    for (int i = 0; i < shown; ++i) indent += o.indent_chars.substr(0, static_cast<std::size_t>(per_level));
    put(s.line, 28, indent);
    int used = static_cast<int>(indent.size());
    if (level > max_levels) {
      put(s.line, 44, "+");
      used = 44 - 28 + 1;
    }
    // Tells draw_marker_line how far the text was shifted, so that the markers below this line can
    // be shifted with it.
    pending_messages().cut_column = used;
    const bool free_line = src(6, 7) == "  ";
    // A line with blank columns 6 and 7 moves right as one block. In other lines only columns 26
    // to 35 move; even with the widest indent of 17 they end in column 54, just before the rest,
    // which starts at the fixed column 55.
    if (free_line) {
      put(s.line, 28 + used, src(26, 80));
    } else {
      put(s.line, 28 + used, src(26, 35));
      put(s.line, 55, src(36, 100));
    }
  } else if ((record.kind == 2 || record.kind == 3 || record.kind == 5) && record.description != nullptr) {
    put(s.line, text_column, src(6, 100));
    // A blank first character means there is no note. Records from a generated source do not show
    // theirs.
    if (record.kind != 2 && record.note[0] != ' ' && (origin == nullptr || origin->kind != kSourceGenerated)) {
      put(s.line, 33, std::string(record.note, 5));
    }
    const std::string text(record.description, strnlen(record.description, 50));
    put(s.line, 83, text);
    // A description of 38 characters starting in column 83 reaches column 120. From that length
    // on, the origin columns are left out, as they would overwrite its end.
    show_sequence = text.size() < 38;
  } else {
    if (!sequence_columns_only) {
      put(s.line, text_column, src(6, 100));
      if (record.kind == kRecordCalculation && record.nesting_level > 0) {
        // Shows role and depth together, such as "B01", in columns 104 to 106. The source text
        // before it ends in column 102, and source columns 1 to 5 follow in 108 to 112, just
        // before the origin columns.
        put(s.line, 104, std::string(1, record.role) + zero_padded(record.nesting_level, 2));
      }
      if (record.kind == kRecordCalculation) put(s.line, 108, src(1, 5));
    }
  }
  // Free-form lines and extended factor 2 have no indicator columns.
  const bool fixed_calc = record.kind == kRecordCalculation && src(6, 7) != "  " &&
                          !takes_extended_factor2(trimmed(src(26, 35)));
  // Applies when at least one of the three indicator pairs is used. With only "20" in source
  // columns 73 and 74, hyphens go to the pairs at 71 and 75.
  if (fixed_calc && !record.keep_blank_indicators && src(71, 76) != "      ") {
    // Blank resulting indicators show as hyphens so that the used ones stand out.
    const bool indented = o.indent && !o.indent_chars.empty();
    for (int c = 71; c <= 75; c += 2) {
      // Source column 6 is listed in column 8, hence the 2. In an indented line source column 36
      // is listed in column 55, hence the 19.
      if (src(c, c + 1) == "  ") put(s.line, indented ? c + 19 : c + 2, "--");
    }
  }
  // The origin columns go in last because the text of an indented line can run to column 119, and
  // from column 113 on the origin takes precedence.
  if (show_sequence) listing_prefix(s.line, record, where, o.srcstmt, true);
  mend_double_byte_cut(s.line, kListingWidth);
}

// Fills a marker line for the pending entries that fit on it; false when
// none was left to draw.
bool draw_marker_line() {
  listing_state& s = ls();
  pending_table& p = pending_messages();
  // The mask has one bit for each entry whose marker is still to be drawn. A call clears the bits
  // it deals with and leaves overlapping entries for the next line.
  if (p.marker_mask == 0) return false;
  char area[kMarkerArea + 20];
  std::memset(area, ' ', sizeof area);
  // Offset 0 of the area stands for source column 6. Lines that were not shifted use 75 positions;
  // shifted ones use all 95, up to source column 100.
  const int area_size = p.cut_column < 0 ? kMarkerArea : 95;
  bool drawn = false;
  for (unsigned i = 0; i < p.count && i < 32; ++i) {
    if ((p.marker_mask & (1u << i)) == 0) continue;
    const pending_message& e = p.entries[i];
    const int from = e.column;
    const int to = std::min<int>(e.column + e.length, area_size);
    if (from >= to) {
      // Nothing of it falls inside the marker area: its message still lists.
      p.marker_mask &= ~(1u << i);
      continue;
    }
    // An entry is drawn only if its whole span is still blank. With spans 10 to 14, 12 to 16 and
    // 20 to 22, the first and third share this line and the second waits for the next.
    bool free = true;
    for (int c = from; c < to && free; ++c) free = area[c] == ' ';
    if (!free) continue;
    std::memset(area + from, e.marker, static_cast<std::size_t>(to - from));
    p.marker_mask &= ~(1u << i);
    drawn = true;
  }
  if (!drawn) return false;
  blank(s.line);
  put(s.line, 1, "======>");
  if (p.cut_column < 0) {
    put(s.line, 8, std::string_view(area, kMarkerArea));
  } else {
    // Splits the area the way layout_source_line split a fixed-form line: source columns 6 to 25
    // at column 8, 26 to 35 after the indent, and 36 to 100 at column 55. With a shift of 4, a
    // marker for source column 26 appears in column 32. The two layouts must be changed together.
    const int c = p.cut_column;
    put(s.line, 8, std::string_view(area, 20));
    put(s.line, 28 + c, std::string_view(area + 20, 10));
    put(s.line, 55, std::string_view(area + 30, 65));
  }
  write_listing_line(1);
  return true;
}

}  // namespace

// Fills one of two groups of columns: the statement number and source mark on the left, or with
// origin set the change date, source id and line number on the right. It writes over what is there
// and does not blank the line or end it with a null. Both ways return 8, the column where source
// text starts.
int listing_prefix(char* line, const source_record& record, const line_map_entry& where, bool srcstmt,
                   bool origin) {
  assert(line != nullptr);
  auto write = [line](int column, std::string_view text) {  // columns from 1, cut at the line's end
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kListingWidth; ++i)
      line[column - 1 + static_cast<int>(i)] = text[i];
  };
  if (!origin) {
    if (srcstmt)
      write(1, std::string_view(where.sequence, sizeof where.sequence));
    else
      write(1, right_aligned(record.statement, 6));
    write(7, std::string(1, record.source != nullptr ? static_cast<char>(record.source->listing_mark) : ' '));
    return 8;
  }
  const std::string_view date(where.change_date, sizeof where.change_date);
  // A blank date is skipped so that no bare slashes appear. Otherwise "240315" becomes "24/03/15"
  // and a blank, in columns 113 to 121.
  if (date.find_first_not_of(' ') != std::string_view::npos) {
    char text[10];
    std::snprintf(text, sizeof text, "%c%c/%c%c/%c%c ", date[0], date[1], date[2], date[3], date[4], date[5]);
    write(113, text);
  }
  // The four-column id starts in column 121, over the blank that ends the date; the line number
  // follows in 125 to 130.
  if (where.source_id != 0) write(121, right_aligned(where.source_id, 4));
  write(125, zero_padded(where.line, 6));
  return 8;
}

std::string listing_message_text(std::uint32_t message, const message_values* values) {
  return trimmed(plain_text(message, values));
}

// Call this before listing_setup: the heading texts are fetched there according to srcstmt and are
// not fetched again when the options change.
void set_listing_options(const listing_options& options) {
  ls().options = options;
  set_listing_wanted(options.listing);
}
const listing_options& current_listing_options() { return ls().options; }

// Gives out the shared buffer itself; its contents last only until the next routine that lists
// something.
char* listing_line() { return ls().line; }
void blank_listing_line() { blank(ls().line); }
void put_listing_text(int column, std::string_view text) { put(ls().line, column, text); }

void listing_setup(const std::string& heading_line1, const std::string& title) {
  listing_state& s = ls();
  // The counters are reset even when no listing is wanted, because list_source_record numbers
  // statements in either case.
  reset_message_state();
  s.exclusion = 1;
  s.excluded_count = 0;
  s.statement_counter = 0;
  set_listed_line(0);
  s.first_line = true;
  s.later_diagnostics = false;
  s.counts = {};
  s.heading_set = 0;
  set_listing_wanted(s.options.listing);
  if (!s.options.listing) return;
  blank(s.line);
  blank(s.heading1);
  put(s.heading1, 1, heading_line1);
  blank(s.title);
  s.title_set = !title.empty();
  put(s.title, 2, title.substr(0, kTitleLength));
  blank(s.empty_heading);
  for (int set = 0; set < 3; ++set) {
    for (int i = 0; i < 2; ++i) {
      blank(s.column_headings[set][i]);
      const std::uint32_t m = s.options.srcstmt ? kMsgHeadingsSrcstmt[set][i] : kMsgHeadings[set][i];
      put(s.column_headings[set][i], 1, plain_text(m));
    }
  }
  for (int i = 0; i < 2; ++i) {
    blank(s.description_texts[i]);
    put(s.description_texts[i], 1, plain_text(kMsgDescriptionTexts[i]));
  }
  set_marker_characters(plain_text(rpgmsg::kMarkerCharacters));
  // Without these options the words keep the values they had, at first "CONST" and an empty
  // string.
  if (s.options.xref || s.options.ext) {
    s.xref_words[0] = plain_text(rpgmsg::kXrefConstWord).substr(0, 18);
    s.xref_words[1] = plain_text(rpgmsg::kXrefBlankWord).substr(0, 18);
  }
  set_listing_hooks({&list_error_markers,
                     // The end-of-program checks list their messages as they
                     // find them: the first one opens the later-diagnostics page.
                     [](std::uint32_t m, const message_values* v, std::uint32_t line) {
                       begin_later_diagnostics();
                       list_message(m, v, line, ' ');
                     },
                     [] {
                       // Pending messages belong above the line that is waiting, but listing them
                       // reuses the buffer. The line is therefore saved, restored and then written
                       // with spacing 2.
                       listing_state& ls_state = ls();
                       line_text saved;
                       std::memcpy(saved, ls_state.line, sizeof saved);
                       list_error_markers();
                       std::memcpy(ls_state.line, saved, sizeof saved);
                       write_listing_line(2);
                     }});
}

// Writes the shared buffer. A spacing of 0 or less first starts a new page and then writes with
// spacing 1, which is how callers ask for a page of their own.
void write_listing_line(int spacing) {
  if (!wanted()) return;
  listing_state& s = ls();
  if (spacing <= 0) {
    begin_page_keeping_line();
    spacing = 1;
  }
  if (listing_write_line(s.line, kListingWidth, spacing) != 0) return;
  // A zero result calls for a new page. If the position on the page is then 0, the line has
  // already been taken and must not be written twice; otherwise it is written at the top of the
  // new page.
  const bool taken = listing_line_on_page() == 0;
  begin_page_keeping_line();
  if (!taken) listing_write_line(s.line, kListingWidth, 1);
}

// Unlike begin_page_keeping_line, this does not preserve the line buffer.
void start_listing_page() {
  if (!wanted()) return;
  put_page_number();
  const char* lines[5];
  const int n = heading_lines(lines);
  listing_new_page(lines, n);
}

void new_listing_page() { start_listing_page(); }

void space_listing_lines(int count) {
  if (!wanted() || count < 1) return;
  blank(ls().line);
  // The blank lines go on this page when it has room for them; otherwise
  // (or when they fill it) the next page begins.
  if (listing_write_line(ls().line, kListingWidth, count) != 0) return;
  begin_page_keeping_line();
}

void list_blank_line(int spacing) {
  if (!wanted()) return;
  blank(ls().line);
  write_listing_line(spacing);
}

void list_text_line(int spacing, std::uint32_t message, const message_values* values) {
  if (!wanted()) return;
  blank(ls().line);
  put(ls().line, 1, plain_text(message, values));
  write_listing_line(spacing);
}

void list_line_paged(std::uint32_t message, int column) {
  if (!wanted()) return;
  blank(ls().line);
  // The column is an offset into the source text area: 0 is listing column 8, below source column
  // 6.
  put(ls().line, 8 + column, plain_text(message));
  write_listing_line(1);
}

void select_listing_headings(int set) {
  if (!wanted()) return;
  // Takes effect when the next page starts; relist_column_headings repeats the headings on the
  // current page.
  ls().heading_set = std::clamp(set, 0, 3);
}

int current_listing_headings() { return ls().heading_set; }

void relist_column_headings() {
  listing_state& s = ls();
  if (!wanted() || s.heading_set >= 3) return;
  std::memcpy(s.line, s.column_headings[s.heading_set][0], sizeof s.line);
  write_listing_line(3);
  std::memcpy(s.line, s.column_headings[s.heading_set][1], sizeof s.line);
  write_listing_line(1);
}

void set_listing_title(const char* text) {
  listing_state& s = ls();
  if (!wanted()) return;
  blank(s.title);
  // A null text leaves a blank title line, which still takes up a line in the page headings
  // because title_set becomes true.
  put(s.title, 2, std::string(text != nullptr ? text : "", text != nullptr ? strnlen(text, kTitleLength) : 0));
  s.title_set = true;
  if (listing_line_on_page() != 1) start_listing_page();
}

void list_section_title(std::uint32_t message) {
  if (!wanted()) return;
  listing_state& s = ls();
  int spacing = 2;
  if (message == rpgmsg::kSourceTitle) {
    start_listing_page();
  } else if (message == rpgmsg::kEndSourceTitle || message == rpgmsg::kExternalDescriptionsTitle) {
    // Spacing 0 makes write_listing_line put this title on a new page.
    spacing = 0;
  } else if (message == rpgmsg::kLaterDiagnostics) {
    // The closing title appears only if the section was opened. Heading set 3 then keeps column
    // headings off the pages that follow.
    if (!s.later_diagnostics) return;
    s.heading_set = 3;
  }
  list_text_line(spacing, message, nullptr);
}

void begin_later_diagnostics() {
  listing_state& s = ls();
  if (!wanted() || s.later_diagnostics) return;
  // The heading set is chosen before the write, since spacing 0 starts the page at once and prints
  // these headings. Later calls return above, so the title is listed once.
  s.heading_set = 2;
  s.later_diagnostics = true;
  blank(s.line);
  put(s.line, 1, plain_text(rpgmsg::kLaterDiagnostics));
  write_listing_line(0);
}

void list_source_record(source_record& record, const char* line) {
  listing_state& s = ls();
  // Excluded records get no number and no map entry. With the counter at 41, a record without a
  // number becomes 42; one that brings 100 moves the counter to 100, so the next is 101. A lower
  // number of its own never moves the counter back.
  if (s.exclusion != 0) {
    // A reader that numbers its records itself keeps its numbers.
    if (record.statement == 0) record.statement = s.statement_counter + 1;
    s.statement_counter = std::max(s.statement_counter, record.statement);
    map_source_record(record);
  }
  if (!wanted()) return;
  // The lines of a definition wait until the definition is complete.
  if (hold_source_record(record, line)) return;
  write_source_record(record, line);
}

void write_source_record(source_record& record, const char* line) {
  listing_state& s = ls();
  // A record without a source counts as mark ' ' and is shown. Marks '+' and '=' need showcpy and
  // expdds, unless the source is always listed.
  const char mark = record.source != nullptr ? static_cast<char>(record.source->listing_mark) : ' ';
  const bool shown = mark == ' ' || mark == '&' || (mark == '+' && s.options.showcpy) ||
                     (mark == '=' && s.options.expdds) || (record.source != nullptr && record.source->always_listed);
  // Leaving here, before any counting, keeps records that are not shown out of the totals and out
  // of the excluded count.
  if (!shown) return;
  if (s.exclusion == 0) {
    if (s.options.showskp) {
      layout_source_line(record, line);
      // The hyphens cover the statement number in columns 1 to 6, which an excluded record does
      // not have.
      put(s.line, 1, "------");
      record.listed = true;
      write_listing_line(1);
    } else {
      ++s.excluded_count;
    }
    uncount_source_record();
    return;
  }
  layout_source_line(record, line);
  ++s.counts.all;
  if (record.kind <= 5) ++s.counts.specifications;
  if (record.kind == kRecordCtdata) ++s.counts.ctdata;
  if (record.kind == kRecordComment) ++s.counts.comments;
  record.listed = true;
  const bool double_space = s.first_line || record.kind == kRecordCtdataHeader;
  s.first_line = false;
  write_listing_line(double_space ? 2 : 1);
  // The record becomes the listed line before its deferred message is issued, so the message
  // refers to a statement already in the listing.
  set_listed_line(record.statement);
  if (record.deferred_message) {
    record.deferred_message = false;
    issue_message(rpgmsg::kStatementPosition, 5, 2, record.statement, 0, nullptr);
  }
}

void set_exclusion_state(int excluded_state) {
  listing_state& s = ls();
  if (excluded_state == s.exclusion) return;
  if (excluded_state != 0 && !s.options.showskp && wanted()) {
    // Messages of the last listed statement must come out before the note, or they would appear to
    // belong to the excluded lines.
    list_error_markers();
    blank(s.line);
    put(s.line, 13, "LINES EXCLUDED: " + std::to_string(s.excluded_count));
    write_listing_line(1);
  }
  s.exclusion = excluded_state;
  s.excluded_count = 0;
}

void set_skipped_lines_state(bool skipped) { set_exclusion_state(skipped ? 0 : 1); }

// Combines source id and sequence field into one number: id 2 with sequence "001500" gives
// 2001500. Without srcstmt the statement number is returned unchanged.
std::uint32_t srcstmt_number(std::uint32_t statement) {
  if (!ls().options.srcstmt || statement > kLargestPlainStatement) return statement;
  const line_map_entry e = line_map_record(statement);
  std::uint32_t number = 0;
  for (char c : e.sequence) {
    // Blanks and other characters count as 0. A letter counts from 10 upward but still moves just
    // one decimal place, so "00001A" gives 1 * 10 + 10 = 20.
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    number = number * 10 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::uint32_t>(e.source_id) * 1000000u + number;
}

std::uint32_t listed_statement_count() { return ls().statement_counter; }
const listing_record_counts& record_counts() { return ls().counts; }

void list_statements_apart() {
  // Comes first because the blank line reuses the buffer and would separate a statement from its
  // messages.
  list_error_markers();
  if (heading_line_count() != 1) list_blank_line(2);
}

void list_error_markers() {
  // Held lines are listed first, each with its own messages.
  if (release_held_listing()) return;
  pending_table& p = pending_messages();
  // Without a listing the pending entries are left in the table, not cleared.
  if (!wanted() || p.count == 0) return;
  // Ends because a call that returns true has cleared at least one bit of the mask: on a blank
  // area, the first entry that falls inside it always fits.
  while (draw_marker_line()) {
  }
  for (unsigned i = 0; i < p.count; ++i) {
    const pending_message& e = p.entries[i];
    list_message(e.message, e.values, e.line, e.marker);
  }
  // Must stay last, since the loop above still reads the entries and their values.
  clear_pending_messages();
}

void list_message(std::uint32_t message, const message_values* values, std::uint32_t line, char marker) {
  if (!wanted()) return;
  listing_state& s = ls();
  // A diagnostic with values takes the text of its longer form.
  const bool with_values = values != nullptr && values->count > 0;
  // Only the text and severity come from the longer form. The printed id and the summary entry use
  // the original number, so a diagnostic is counted as one message with or without values.
  const wrapped_text text = fetch_wrapped(with_values ? values_text_number(message) : message, values, kMessageWrap);
  blank(s.line);
  const line_map_entry where = line_map_record(line);
  put(s.line, 1, "*");
  // Replaces the third character of the id, so RNT2005 would be listed as RNF2005.
  put(s.line, 2, message_id(message).replace(2, 1, "F"));
  put(s.line, 10, zero_padded(text.severity, 2));
  // A marker ties the message to the marker line above it, so the statement number is left out.
  // With srcstmt the sequence field and source id identify the statement instead.
  if (marker != ' ') {
    put(s.line, 13, std::string(1, marker));
  } else if (!s.options.srcstmt) {
    put(s.line, 13, right_aligned(line, 6));
  }
  put(s.line, 20, std::string(where.sequence, 6));
  if (s.options.srcstmt && where.source_id != 0) put(s.line, 16, right_aligned(where.source_id, 4));
  put(s.line, 28, text.lines.empty() ? std::string() : text.lines.front());
  const source_table_entry* src = source_table_at(where.source_number);
  if (src != nullptr && where.source_number != 0 && src->kind == kSourceMember) {
    const std::string library(src->library, strnlen(src->library, sizeof src->library));
    const std::string file(src->file, strnlen(src->file, sizeof src->file));
    const std::string member(src->member, strnlen(src->member, sizeof src->member));
    {
      // Names the member the statement came from; the "+" in column 26 flags such a line ahead of
      // the message text.
      put(s.line, 90, library + "/" + file + "(" + member + ")");
      put(s.line, 26, "+");
    }
  }
  write_listing_line(1);
  for (std::size_t i = 1; i < text.lines.size(); ++i) {
    blank(s.line);
    put(s.line, 28, text.lines[i]);
    write_listing_line(1);
  }
  // Reached only with a listing, so this routine adds nothing to the summary when none is written.
  record_summary_message(message, text.severity, line);
}

void list_message_summary() {
  if (!wanted()) return;
  list_text_line(0, rpgmsg::kSummaryTitle, nullptr);
  list_text_line(2, rpgmsg::kSummaryHeading, nullptr);
  for (unsigned b = 0; b < kSummaryBuckets; ++b) {
    for (const summary_node* n = summary_bucket_at(b).first; n != nullptr; n = n->next) {
      list_summary_entry(n->message, n->count);
    }
  }
  list_text_line(2, rpgmsg::kSummaryEnd, nullptr);
}

void list_summary_entry(std::uint32_t message, std::uint32_t count) {
  if (!wanted()) return;
  listing_state& s = ls();
  // No values are passed, as one entry stands for every occurrence of the message.
  const wrapped_text text = fetch_wrapped(message, nullptr, kSummaryWrap);
  blank(s.line);
  put(s.line, 1, "*");
  put(s.line, 2, text.id);
  put(s.line, 10, zero_padded(text.severity, 2));
  put(s.line, 13, right_aligned(count, 6));
  put(s.line, 20, text.lines.empty() ? std::string() : text.lines.front());
  write_listing_line(1);
  for (std::size_t i = 1; i < text.lines.size(); ++i) {
    blank(s.line);
    put(s.line, 20, text.lines[i]);
    write_listing_line(1);
  }
}

void list_final_summary() {
  if (!wanted()) return;
  listing_state& s = ls();
  list_text_line(0, rpgmsg::kFinalTitle, nullptr);
  list_text_line(2, rpgmsg::kFinalHeading, nullptr);
  list_blank_line(1);
  auto bucket = [](unsigned b) { return static_cast<long long>(summary_bucket_at(b).count); };
  // Buckets 3 to 5 share one line and the last line is the total. Buckets of 4, 0, 2, 1, 1 and 0
  // give 4, 0, 2, 2 and 8; the 0 in the fifth place is only a filler for the line without a count.
  const long long counts[6] = {bucket(0), bucket(1), bucket(2), bucket(3) + bucket(4) + bucket(5), 0,
                               bucket(0) + bucket(1) + bucket(2) + bucket(3) + bucket(4) + bucket(5)};
  // Each count is right-aligned in a field as wide as the text takes it.
  auto counted_line = [](int spacing, std::uint32_t message, long long value) {
    // The string must outlive the call below, because the request holds just a pointer to its
    // characters.
    const std::string text = right_aligned(value, message_descriptor(message).max_length[0]);
    char buffer[kTextBufferSize];
    text_request request{};
    request.values[0] = text.c_str();
    request.value_count = 1;
    request.message = message;
    request.buffer = buffer;
    request.buffer_size = sizeof buffer;
    message_text_with_values(kMessageFileName, request);
    blank_listing_line();
    put_listing_text(1, buffer);
    write_listing_line(spacing);
  };
  for (int i = 0; i < 6; ++i) {
    // This line is plain text without a value, but it keeps its place in the run of message
    // numbers that i steps through.
    if (i == 4) {
      list_text_line(1, rpgmsg::kFinalCounts + 4, nullptr);
      continue;
    }
    counted_line(1, rpgmsg::kFinalCounts + static_cast<std::uint32_t>(i), counts[i]);
  }
  list_text_line(3, rpgmsg::kRecordHeading, nullptr);
  list_blank_line(1);
  const long long records[4] = {s.counts.all, s.counts.specifications, s.counts.ctdata, s.counts.comments};
  for (int i = 0; i < 4; ++i) counted_line(1, rpgmsg::kRecordCounts + static_cast<std::uint32_t>(i), records[i]);
  list_text_line(2, rpgmsg::kFinalEnd, nullptr);
}

}  // namespace rpgcheck
