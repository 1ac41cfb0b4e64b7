// The indicators at the end of a run: which ones the files and the cycle
// set, then the indicators the program reads and nothing sets (an error)
// and those it sets and never reads (a note).
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {

namespace {


struct indicator_run_flags {
  bool workstn_input_seen = false;       // a display file the program reads
  bool workstn_indicators_seen = false;  // a display file that passes *IN01-*IN99
  bool described_display_read = false;   // a described display file that sets *IN01-*IN99
  bool primary_file = false;             // the cycle reads a primary file (and sets LR at its end)
};

indicator_run_flags& flags() {
  static indicator_run_flags f;
  return f;
}

std::string indicator_name(const indicator_record& r) { return std::string("*IN") + r.name[0] + r.name[1]; }

// The dictionary entry of an indicator: the one its columns made, else a
// name *INxx the program wrote.
dict_entry* indicator_entry_of(const indicator_record& r) {
  if (r.entry != nullptr) return resolve_alias_entry(r.entry);
  const std::string name = indicator_name(r);
  return resolve_alias_entry(find_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FIELD_NAME));
}

bool any_match_fields() {
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file)
    if (file_has_match_fields(file)) return true;
  return false;
}

}  // namespace

void reset_indicator_run_flags() { flags() = indicator_run_flags{}; }

void note_file_indicators(dict_entry* file) {
  const file_member& f = file_of(file);
  if (f.designation == kDesignationPrimary) flags().primary_file = true;
  if (f.device != kDeviceWorkstn) return;
  const file_details& d = details_of(file);
  const bool read = f.type != kFileOutput || d.subfiles != nullptr;
  if (read) flags().workstn_input_seen = true;
  const bool pass_indicators = (d.flags & kFlagPassNoind) == 0;
  if (f.external == 0 && pass_indicators && !flags().workstn_indicators_seen) {
    flags().workstn_indicators_seen = true;
    define_indicators(nullptr);
  }
  // A described display file read without an indicator structure returns
  // the indicators its description names (response and field indicators)
  // in *IN01-*IN99.
  if (f.external != 0 && read && d.indds == nullptr) flags().described_display_read = true;
}

void resolve_indicators() {
  const indicator_run_flags& run = flags();
  const bool match_fields = any_match_fields();
  indicator_record* table = indicator_table();
  for (int n = 1; n < kIndicatorRecords; ++n) {
    indicator_record& r = table[n];
    if (r.entry != nullptr) r.entry = resolve_alias_entry(r.entry);
    bool set = false;
    switch (r.indicator_class) {
      case kIndicatorMatch: set = match_fields; break;
      case kIndicatorFunctionKey: set = run.workstn_input_seen; break;
      case kIndicatorNumbered: set = run.workstn_indicators_seen || run.described_display_read; break;
      case kIndicatorLastRecord: set = run.primary_file; break;
      case kIndicatorFirstPage: set = true; break;
      default: break;
    }
    if (set) mark_indicator_set(n);
  }
}

void check_indicators() {
  indicator_record* table = indicator_table();
  for (int n = 1; n < kIndicatorRecords; ++n) {
    const indicator_record& r = table[n];
    // U1-U8 are set outside the program; the first-page indicator by the cycle.
    if (r.indicator_class == kIndicatorUser || r.indicator_class == kIndicatorFirstPage) continue;
    const std::string name = indicator_name(r);
    const bool set = (r.flags & (kIndicatorSet | kIndicatorDefinedFirst)) != 0;
    dict_entry* e = indicator_entry_of(r);
    if ((r.flags & kIndicatorUsed) != 0 && !set) {
      const char* value = name.c_str();
      issue_message(rpgmsg::kNotDefined, r.first_use_column, r.first_use_length, r.first_use, 1, &value);
      if (e != nullptr) e->flags2 |= UNDEF_REPORTED;
      continue;
    }
    if (e == nullptr || !set) continue;
    // The ending indicators end the program; the others are noted when
    // nothing reads them.
    const std::uint8_t kind = r.indicator_class;
    if (kind == kIndicatorHalt || kind == kIndicatorReturn || kind == kIndicatorLastRecord) continue;
    if ((r.flags & (kIndicatorUsed | kIndicatorReferenced)) != 0 || (e->flags & (REFERENCED | IN_ERROR)) != 0 ||
        (e->flags2 & UNREF_REPORTED) != 0 || e->def_stmt == 0)
      continue;
    // An indicator a file keyword named has no column of its own.
    const std::uint16_t column = e->def_col, length = e->def_col != 0 ? e->def_len : 0;
    report_unreferenced_entry(name.c_str(), e->type, entry_position{e->def_stmt, column, length});
    e->flags2 |= UNREF_REPORTED;
  }
}

}  // namespace rpgcheck
