// The procedure statement: its name (which may continue over lines with
// "..."), begin or end in column 24, and its one keyword, EXPORT.
#include <cstring>

#include "rpg/rpglinecheck/keywords.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"

namespace rlc {

// Checks a procedure statement in its fixed columns: first the name, then the columns that must be
// blank, then the keyword area. check_procedure_spec drives these steps and stops when the name
// check finds that the statement ended early. The name scan may move the line walk to a later
// line, so the column tests after it read the line on which the name ended. procedure_end carries
// the mark from column 24 to the handler that refuses EXPORT on an end.
void report_place(std::uint16_t message, const source_pos& where, const char* value, const char* second) {
  const char* values[] = {value, second};
  const std::uint32_t count = second ? 2 : value ? 1 : 0;
  record_message(message, where.start, where.length, where.line, where.index, count, values);
}

// Both columns are 1-based and last is included; a range with first above last counts as blank.
bool columns_blank(int first, int last) {
  for (int c = first; c <= last; ++c)
    if (image_col(c) != ' ') return false;
  return true;
}

source_pos line_place(int start, int length) {
  return source_pos{state.walk_line, state.walk_index, static_cast<std::uint16_t>(start),
                    static_cast<std::uint16_t>(length)};
}

// The result counts columns from 7: 15 reaches column 21 and 74 reaches column 80. The wide area
// needs blanks after the first "...", so NAME... with a B in column 24 still gives 15.
int name_area_size() {
  int c = 7;
  while (c <= 80 && image_col(c) == ' ') ++c;
  for (; c <= 78; ++c) {
    if (image_col(c) != '.' || image_col(c + 1) != '.' || image_col(c + 2) != '.') continue;
    for (int after = c + 3; after <= kLineColumns; ++after)
      if (image_col(after) != ' ') return 15;
    return 74;
  }
  return 15;
}

namespace {

const char* const kProcedureNames[] = {"EXPORT"};
std::uint8_t procedure_seen[1];
std::uint8_t procedure_errors[1];
source_pos procedure_last[1];
bool procedure_end = false;

void procedure_export_seen(int keyword, const source_pos& where) {
  if (!procedure_end) return;
  report_place(linemsg::kExportOnEnd, where);
  procedure_errors[keyword] = 1;
}

const line_keyword_rule kProcedureRules[] = {{0, procedure_export_seen, 0, 0, kTypedParameters, 0, nullptr}};
const line_keyword_table kProcedureTable{linemsg::kProcedureKeywordUnknown, linemsg::kProcedureExportTwice, 43, 37, 1,
                                         kProcedureNames};
const line_keyword_set kProcedureSet{linemsg::kProcedureKeywordUnknown, 1, -1, kProcedureRules};

// A reserved name: an indicator, a PAGE name or a date name.
bool reserved(name_record* token) {
  return (info(token).name_flags & (kNameDateWord | kNamePageWord | kNameIndicator)) != 0;
}

// False when the statement ended before its name did.
bool check_procedure_name() {
  start_scan(state.line_image + 6, 7, name_area_size(), kScanLongName);
  scan_result r{};
  const int answer = next_scan_result(scan_switches{}, r);
  if (state.end_of_source || image_col(6) != 'P') {
    report_place(linemsg::kProcedureEndName, r.pos);
    return false;
  }
  // Read after the scan, because a continued name leaves the image on its last line, and that line
  // holds the begin or end mark.
  const char mark = image_col(24);
  procedure_end = mark == 'E';
  if (mark != 'B' && mark != 'E') record_line_message(linemsg::kProcedureBeginEndInvalid, 23, 1);
  const std::uint16_t name_message = procedure_end ? linemsg::kProcedureEndName : linemsg::kProcedureBeginName;
  if (answer == 0 && r.cls == kScanToken && r.token->kind == kTokenName) {
    scan_result rest{};
    const int after = next_scan_result(scan_switches{}, rest);
    // The start is 0-based, so 21 is column 22, outside the name field. Text from column 15 has
    // start 14 and is marked for 21 - 14 = 7 columns, up to column 21.
    if ((after == 2 || rest.cls != kScanEnd) && rest.pos.start < 21)
      report_place(linemsg::kTextAfterEntry, line_place(rest.pos.start, 21 - rest.pos.start));
    if (r.token->text[0] == '*' || reserved(r.token)) report_place(name_message, r.pos);
    return true;
  }
  if (answer == 0 && r.cls == kScanEnd) {
    // A line checked alone may end a long name begun on the line above.
    if (!procedure_end && !state.single_line) record_line_message(linemsg::kProcedureBeginName, 6, 15);
    return true;
  }
  report_place(name_message, r.pos);
  return true;
}

}  // namespace

void check_procedure_spec() {
  procedure_end = false;
  if (!check_procedure_name()) return;
  if (state.end_of_source || image_col(6) != 'P') return;
  if (!columns_blank(22, 23)) record_line_message(linemsg::kProcedureColumnsNotBlank, 21, 2);
  if (!columns_blank(25, 43)) record_line_message(linemsg::kProcedureColumnsNotBlank, 24, 19);
  // The flags outlive a statement, so those of the previous one must go before the keyword check
  // sets new ones. They are indexed by keyword position and must grow with kProcedureNames.
  std::memset(procedure_seen, 0, sizeof procedure_seen);
  std::memset(procedure_errors, 0, sizeof procedure_errors);
  check_keyword_area(kProcedureTable, kProcedureSet, procedure_seen, procedure_errors, procedure_last);
}

}  // namespace rlc
