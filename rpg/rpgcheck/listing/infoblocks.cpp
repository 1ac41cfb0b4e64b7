/*
 * Writes framed information blocks and the copy member table into the compile listing. A block
 * function checks the listing options, usually through begin_block, then builds its lines with a
 * local block object that draws the frame around them. The lines are composed in the listing's one
 * shared line buffer: it is blanked, texts are placed by column, and the line is written before
 * the next one begins. So the calls run strictly in that order, and nothing else may use the
 * buffer between them. The member table has no frame and places its columns in the buffer
 * directly.
 */
#include "rpg/rpgcheck/listing/infoblocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {
namespace {

// The two heading lines of the member table, in print order; the second pair replaces the first
// when the srcstmt option is on.
constexpr std::uint32_t kMsgCopyHeadings[2] = {rpgmsg::kCopyHeadings1, rpgmsg::kCopyHeadings2};
constexpr std::uint32_t kMsgCopyHeadingsSrcstmt[2] = {rpgmsg::kCopyHeadingsSrcstmt1, rpgmsg::kCopyHeadingsSrcstmt2};

// Frames: '*' at the two edges, hyphens between them on the border lines.
constexpr int kNarrowRight = 78;
// Also the switch for the source id: start_line prints the id only in a frame of exactly this
// width.
constexpr int kWideRight = 102;
constexpr int kFrameLeft = 9;
constexpr int kLabelColumn = 11;
constexpr int kValueColumn = 41;
constexpr int kSourceIdColumn = 121;
constexpr int kMaxMemberText = 50;

// An all-blank text comes back empty, which is how callers decide to leave out a text line.
std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One frame, whose right edge is fixed when it is built. A content line is start_line, then any
// number of put calls, then write; border and label_line are complete lines of their own. The
// destructor draws nothing, so the caller must write the closing border itself.
class block {
public:
  block(int right, int source_id) : right_(right), source_id_(source_id) {}

  void border() {
    start_line();
    // The hyphens fill the columns strictly between the edges: for a right edge of 78 that is 78 -
    // 9 - 1 = 68 hyphens, in columns 10 to 77.
    put_listing_text(kFrameLeft + 1, std::string(static_cast<std::size_t>(right_ - kFrameLeft - 1), '-'));
    write_listing_line(1);
  }
  // A content line: the label (and value) placed by the caller.
  void start_line() {
    blank_listing_line();
    put_listing_text(kFrameLeft, "*");
    put_listing_text(right_, "*");
    if (right_ == kWideRight && source_id_ != 0) {
      char id[8];
      // The remainder keeps the id to four digits, so 12345 prints as 2345.
      std::snprintf(id, sizeof id, "%4d", source_id_ % 10000);
      put_listing_text(kSourceIdColumn, id);
    }
  }
  void put(int column, std::string_view text) {
    // Content stays inside the frame.
    const int room = right_ - column;
    // A column on or past the right edge leaves no room. Without this return a negative room would
    // become a huge length in the cast below, and the text would run over the edge.
    if (room <= 0) return;
    put_listing_text(column, text.substr(0, static_cast<std::size_t>(room)));
  }
  void write() { write_listing_line(1); }
  void label_line(std::uint32_t message, const std::string& value = {}) {
    start_line();
    put(kLabelColumn, listing_message_text(message));
    if (!value.empty()) put(kValueColumn, value);
    write();
  }

private:
  int right_;
  int source_id_;
};

// Lists the pending messages first, so that they stand above the block and not after it. Because
// of this effect, callers test their own conditions before calling it: a block that is not wanted
// must leave the pending messages alone.
bool begin_block() {
  if (!current_listing_options().listing) return false;
  list_error_markers();
  return true;
}

// The mask keeps the result at two digits, which the three-column steps of the table below rely
// on.
std::string hex2(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

// Turns a stamp of 14 digits into date and time fields, dropping the first two digits:
// "20240131094500" gives "24/01/31  09:45:00". Any other length or a non-digit gives an empty
// string, so the listing column stays blank. The ranges of the fields are not checked.
std::string change_fields(const std::string& stamp) {
  if (stamp.size() != 14 || !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return stamp.substr(2, 2) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2) + "  " + stamp.substr(8, 2) + ":" +
         stamp.substr(10, 2) + ":" + stamp.substr(12, 2);
}

void list_copy_member_block(const copy_member_info& member) {
  if (!current_listing_options().showcpy || !begin_block()) return;
  block b(kWideRight, member.source_id);
  b.border();
  b.label_line(rpgmsg::kCopyName, member.name_entry);
  b.label_line(rpgmsg::kCopyMember, without_trailing_blanks(member.library) + "/" + without_trailing_blanks(member.file) +
                                   "(" + without_trailing_blanks(member.member) + ")");
  b.label_line(rpgmsg::kCopyChanged, member.changed);
  // Cut to 50 characters first and trimmed afterwards, so a text whose first 50 characters are
  // blank gets no line.
  const std::string text = without_trailing_blanks(member.text.substr(0, kMaxMemberText));
  if (!text.empty()) b.label_line(rpgmsg::kCopyText, text);
  b.border();
}

void list_data_area_block(const std::string& name, int source_id) {
  if (!begin_block()) return;
  block b(kWideRight, source_id);
  b.border();
  b.start_line();
  b.put(kLabelColumn, "DTAARA . . . . . . . . . . :");
  b.put(kValueColumn, name);
  b.write();
  b.border();
}

// Does not go through begin_block, which would list the pending messages here. The name line is
// written above the frame, without edges.
void list_external_ds_block(const std::string& ds_name, const std::string& file, const std::string& format,
                            const std::string& format_text, int source_id) {
  // The messages pending now wait for the generated lines that follow.
  if (!current_listing_options().expdds || !current_listing_options().listing) return;
  block b(kWideRight, source_id);
  blank_listing_line();
  put_listing_text(1, listing_message_text(rpgmsg::kDsName));
  put_listing_text(kValueColumn, ds_name);
  write_listing_line(1);
  b.border();
  b.label_line(rpgmsg::kDsFile, file);
  b.label_line(rpgmsg::kDsFormat, format);
  const std::string text = without_trailing_blanks(format_text.substr(0, kMaxMemberText));
  if (!text.empty()) b.label_line(rpgmsg::kDsFormatText, text);
  b.border();
}

void list_external_heading_block(const external_heading& heading, int source_id) {
  if (!current_listing_options().expdds || !begin_block()) return;
  // A name longer than the frame leaves room for is cut and ends in "...".
  constexpr std::size_t kRoom = kWideRight - kValueColumn;
  // The room is 102 - 41 = 61 columns. A name of 61 characters is shown whole; one of 62 becomes
  // its first 58 and "...", which again fills 61.
  const auto fitted = [](const std::string& name) {
    return name.size() > kRoom ? name.substr(0, kRoom - 3) + "..." : name;
  };
  block b(kWideRight, source_id);
  b.border();
  b.label_line(heading.record ? rpgmsg::kExtHeadingRpgRecord : rpgmsg::kExtHeadingRpgFile,
               fitted(heading.program_name));
  b.label_line(rpgmsg::kExtHeadingFile, fitted(heading.file));
  b.label_line(rpgmsg::kExtHeadingLibrary, fitted(heading.library));
  for (const std::string& format : heading.formats) b.label_line(rpgmsg::kExtHeadingFormat, fitted(format));
  const std::string text = without_trailing_blanks(heading.format_text.substr(0, kMaxMemberText));
  if (heading.record && !text.empty()) {
    b.start_line();
    b.put(kValueColumn, text);
    b.write();
  }
  b.border();
}

void list_match_fields_block(const match_field (&levels)[9], int source_id) {
  if (!begin_block()) return;
  block b(kWideRight, source_id);
  b.border();
  b.label_line(rpgmsg::kMatchTitle);
  b.start_line();
  b.put(13, listing_message_text(rpgmsg::kMatchHeading));
  b.write();
  for (int level = 0; level < 9; ++level) {
    // A level without a positive length is not in use and gets no line; index 0 is shown as M1.
    if (levels[level].length <= 0) continue;
    b.start_line();
    b.put(15, "M" + std::to_string(level + 1));
    char length[8];
    std::snprintf(length, sizeof length, "%5d", levels[level].length % 100000);
    // The length is right-aligned in columns 46 to 50, so the class in column 51 follows it
    // without a gap.
    b.put(46, length);
    const char c = levels[level].data_class;
    if (c == 'D' || c == 'T' || c == 'Z') b.put(51, std::string("(") + c + ")");
    b.write();
  }
  b.border();
}

// Shows a 256-byte translation table as a grid, with the count of changed bytes above it. A table
// that maps each byte to itself gets the count line only.
void list_altseq_block(const unsigned char* table, bool with_title) {
  if (table == nullptr || !begin_block()) return;
  if (with_title) list_text_line(2, rpgmsg::kAltseqTitle, nullptr);
  int differing = 0;
  for (unsigned i = 0; i < 256; ++i) differing += table[i] != i ? 1 : 0;
  block b(kNarrowRight, 0);
  b.border();
  b.start_line();
  b.put(kLabelColumn, listing_message_text(rpgmsg::kAltseqCount));
  b.put(72, std::to_string(differing));
  b.write();
  if (differing > 0) {
    const std::string header = "     0_ 1_ 2_ 3_ 4_ 5_ 6_ 7_ 8_ 9_ A_ B_ C_ D_ E_ F_";
    b.start_line();
    b.put(10, header);
    b.write();
    for (unsigned r = 0; r < 16; ++r) {
      const std::string digit(1, "0123456789ABCDEF"[r]);
      b.start_line();
      b.put(11, "_" + digit);
      int column = 15;
      for (unsigned c = 0; c < 16; ++c, column += 3) {
        // The column gives the high hex digit and the row the low one: C1 stands in row _1 under
        // C_, at listing column 15 + 12 * 3 = 51. A byte that maps to itself shows as a dot.
        const unsigned byte = c * 16 + r;
        b.put(column, table[byte] == byte ? std::string(".") : hex2(table[byte]));
      }
      b.put(column, "_" + digit);
      b.write();
    }
    b.start_line();
    b.put(10, header);
    b.write();
  }
  b.border();
}

void list_sort_sequence_block(const sort_sequence_listing& shown) {
  if (!begin_block()) return;
  constexpr int kSettingLabel = 12, kValue = 64, kTableName = 47, kTableLibrary = 66;
  // With *JOB and a known job table, the table's name takes the place of the setting. With *JOB
  // and no table name, the setting itself is shown and the table line is left out.
  const bool job = shown.setting == "*JOB" && !shown.job_table.empty();
  block b(kNarrowRight, 0);
  b.border();
  b.label_line(rpgmsg::kSortTitle);
  b.label_line(rpgmsg::kSortRule);
  b.start_line();
  b.put(kSettingLabel, listing_message_text(rpgmsg::kSortSetting));
  b.put(kValue, job ? shown.job_table : shown.setting);
  b.write();
  // A setting that does not start with '*' is itself the name of a table.
  const bool named = !shown.setting.empty() && shown.setting[0] != '*';
  if (job || named) {
    b.start_line();
    b.put(kLabelColumn, listing_message_text(rpgmsg::kSortTable));
    b.put(kTableName, job ? shown.job_table : shown.setting);
    b.put(kTableLibrary, job ? shown.job_library : shown.library);
    b.write();
  }
  const std::string& s = shown.setting;
  if (s == "*JOBRUN" || s == "*JOB" || s == "*LANGIDUNQ" || s == "*LANGIDSHR") {
    b.start_line();
    b.put(kLabelColumn, listing_message_text(rpgmsg::kLanguage));
    b.put(kValue, without_trailing_blanks(shown.language));
    b.write();
    const std::string value = without_trailing_blanks(shown.language_value);
    if (!value.empty()) {
      b.start_line();
      b.put(kLabelColumn, listing_message_text(rpgmsg::kLanguageValue));
      b.put(kValue, value);
      b.write();
    }
  }
  b.border();
}

void list_name_pair_block(int kind, const std::string& first, const std::string& second) {
  if (!begin_block()) return;
  block b(kNarrowRight, 0);
  b.border();
  b.start_line();
  b.put(kLabelColumn, listing_message_text(kind == 2 ? rpgmsg::kFirstNameKind2 : rpgmsg::kFirstName));
  // Alone, the first name may fill columns 25 to 76. With a second name it gets 10 columns, to
  // stay clear of the label in column 38: a name of 12 characters shows its first 7 and "...".
  const std::size_t room = second.empty() ? 52 : 10;
  b.put(25, first.size() > room ? first.substr(0, room - 3) + "..." : first);
  if (!second.empty()) {
    b.put(38, listing_message_text(kind == 2 ? rpgmsg::kSecondNameKind2 : rpgmsg::kSecondName));
    b.put(67, second);
  }
  b.write();
  b.border();
}

void list_note_block(std::uint32_t message) {
  if (!begin_block()) return;
  block b(kNarrowRight, 0);
  b.border();
  // A text wider than the frame goes on on further lines, broken at a blank.
  const std::string text = listing_message_text(message);
  // The view points into text, which must therefore stay alive and unchanged through the loop.
  std::string_view rest = text;
  constexpr std::size_t kRoom = kNarrowRight - kLabelColumn - 1;
  do {
    std::size_t cut = rest.size();
    if (cut > kRoom) {
      // The search includes position 66, so a line of exactly 66 characters followed by a blank
      // stays whole. With no blank to break at, or only one at position 0, the text is cut hard at
      // 66; a cut of 0 would never advance.
      cut = rest.rfind(' ', kRoom);
      if (cut == std::string_view::npos || cut == 0) cut = kRoom;
    }
    b.start_line();
    b.put(kLabelColumn, rest.substr(0, cut));
    b.write();
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  } while (!rest.empty());
  b.border();
}

// Lists the source members of the source table, leaving out entry 0 and entries of other kinds.
// The headings and the end line appear whenever the table has more than one entry, even if none of
// them is a member.
void list_copy_member_table() {
  const listing_options& o = current_listing_options();
  if (!o.listing || source_table_count() <= 1) return;
  list_text_line(3, rpgmsg::kCopyTable, nullptr);
  const std::uint32_t* headings = o.srcstmt ? kMsgCopyHeadingsSrcstmt : kMsgCopyHeadings;
  list_text_line(1, headings[0], nullptr);
  list_text_line(1, headings[1], nullptr);
  for (int n = 1; n < source_table_count(); ++n) {
    const source_table_entry* e = source_table_at(n);
    if (e == nullptr || e->kind != kSourceMember) continue;
    blank_listing_line();
    char number[16];
    if (o.srcstmt) {
      std::snprintf(number, sizeof number, "%06u", srcstmt_number(e->statement) % 1000000u);
    } else {
      std::snprintf(number, sizeof number, "%6u", e->statement % 1000000u);
    }
    put_listing_text(1, number);
    char id[8];
    std::snprintf(id, sizeof id, "%4d", e->source_id % 10000);
    put_listing_text(8, id);
    // Only an entry with library, file and member all empty counts as local.
    if (e->library[0] == '\0' && e->file[0] == '\0' && e->member[0] == '\0') {
      // A local member: its file name, and the path where the host names go.
      const std::string& full = e->path;
      put_listing_text(13, std::filesystem::path(full).stem().string().substr(0, 10));
      // 108 characters from column 24 end in column 131, and the "+" that marks a cut path takes
      // column 132.
      put_listing_text(24, full.size() > 108 ? full.substr(0, 108) + "+" : full);
    } else {
      put_listing_text(13, std::string_view(e->name, strnlen(e->name, sizeof e->name - 1)).substr(0, 10));
      // strnlen bounds the read by the array size, so a name that fills its array without a
      // terminator is still read correctly.
      put_listing_text(24, std::string_view(e->library, strnlen(e->library, sizeof e->library)));
      put_listing_text(35, std::string_view(e->file, strnlen(e->file, sizeof e->file)));
      put_listing_text(46, std::string_view(e->member, strnlen(e->member, sizeof e->member)));
      if (e->ccsid > 0) {
        char ccsid[8];
        std::snprintf(ccsid, sizeof ccsid, "%5d", static_cast<int>(e->ccsid % 100000));
        put_listing_text(57, ccsid);
      }
      put_listing_text(64, change_fields(e->changed));
    }
    write_listing_line(1);
  }
  list_text_line(2, rpgmsg::kCopyTableEnd, nullptr);
}

}  // namespace rpgcheck
