// Run options: the options record turned into the run's option characters
// and flags, the prologue of the listing that shows them, and the page
// heading line.
#include "rpg/rpgcheck/listing/runoptions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

// Columns count from 1. Captions start in column 2 and are filled to 32 characters, so they end in
// column 33, right before the value.
constexpr int kPrologueValueColumn = 34;
constexpr std::size_t kHeadingWidth = 131;

char flag(std::int32_t field) { return field != 0 ? '1' : '0'; }

// The field may fill its whole size without a terminating zero, so the search for the end is
// bounded by size.
std::string fixed(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// Only widens: a word already at or over width comes back whole.
std::string padded(const std::string& word, std::size_t width) {
  std::string s = word;
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

// One prologue line: the caption, dots up to the value column, the value.
void prologue_line(std::uint32_t message, const std::string& value) {
  std::string caption = request_message_text(message, 0, nullptr).text;
  const std::size_t room = kPrologueValueColumn - 2;
  // The caption ends up exactly 32 characters long. Longer ones are cut; shorter ones get a dot at
  // each odd index and a blank at each even one. The choice depends on the position, not on the
  // caption's length, so the dots line up from line to line: a 10-character caption gets a blank
  // at index 10, then a dot at 11.
  if (caption.size() > room) caption.resize(room);
  while (caption.size() < room) caption += caption.size() % 2 ? '.' : ' ';
  blank_listing_line();
  put_listing_text(2, caption);
  put_listing_text(kPrologueValueColumn, value);
  write_listing_line(1);
}

}  // namespace

void apply_verify_options(const verify_options* options) {
  run_options& o = state().opts;
  // Everything is reset first, so nothing of an earlier run survives and a null record leaves the
  // defaults. Options that are not set below keep their defaults too.
  o = run_options{};
  if (!options) return;
  o.listing = flag(options->output_listing);
  o.xref = flag(options->xref_listing);
  o.show_copy = flag(options->list_copy);
  o.expand_dds = flag(options->list_dds);
  o.external = flag(options->list_ext);
  o.datetime = flag(options->cvt_datetime);
  o.varchar = flag(options->cvt_varlen);
  o.graphic = flag(options->cvt_dbcs);
  o.vargraphic = flag(options->cvt_vardbcs);
  // The record's numbers and the run's characters differ: 0 stays '0', 1 becomes '2', 2 becomes
  // '3', and other values become '1'. The prologue shows these as *NO, *INPUTONLY, *USRCTL and
  // *YES, in that order.
  switch (options->allow_null) {
    case 0: o.null_values = '0'; break;
    case 1: o.null_values = '2'; break;
    case 2: o.null_values = '3'; break;
    default: o.null_values = '1'; break;
  }
  o.lines_per_page = options->lines_per_page;
  const std::string mark = fixed(options->indent_mark, sizeof options->indent_mark);
  // Comparing just the first five characters lets a blank-padded *NONE leave indentation off as
  // well.
  if (!mark.empty() && mark.compare(0, 5, "*NONE") != 0) {
    o.indent = '1';
    o.indent_mark = mark;
  }
  if (options->define_given) {
    const std::size_t slots = sizeof options->define_names / kConditionNameSlot;
    // The count given is capped at the slots the array holds, so the loop can't read past its end.
    const std::size_t count = std::min<std::size_t>(options->define_count, slots);
    for (std::size_t i = 0; i < count; ++i) {
      std::string name = fixed(options->define_names + i * kConditionNameSlot, kConditionNameSlot);
      o.condition_names.push_back(padded(name, kConditionNameSlot));
    }
  }
  static const char* const tables[] = {"*HEX", "*JOB", "*JOBRUN", "*LANGIDSHR", "*LANGIDUNQ"};
  static const char* const libraries[] = {"*LIBL", "*CURLIB"};
  // 65535 says that the name stands in the record's text field; 0 to 4 pick a special value, so 1
  // gives *JOB. Other numbers leave the default. The library choice below works the same way with
  // two entries.
  if (options->srtseq_choice == 65535) o.srtseq_table = fixed(options->srtseq_table, sizeof options->srtseq_table);
  else if (options->srtseq_choice < 5) o.srtseq_table = tables[options->srtseq_choice];
  if (options->srtseq_library_choice == 65535)
    o.srtseq_library = fixed(options->srtseq_library, sizeof options->srtseq_library);
  else if (options->srtseq_library_choice < 2)
    o.srtseq_library = libraries[options->srtseq_library_choice];
  // A table name without a leading asterisk is an object in a library, so an empty library falls
  // back to the library list. The prologue prints a library line just for such tables.
  if (!o.srtseq_table.empty() && o.srtseq_table[0] != '*' && o.srtseq_library.empty()) o.srtseq_library = "*LIBL";
  o.langid = fixed(options->langid, sizeof options->langid);
}

void set_option_flags(bool second_level_too) {
  run_state& st = state();
  const run_options& o = st.opts;
  option_flags& f = st.flags;
  f.listing = o.listing == '1';
  f.xref = o.xref == '1';
  f.generation = o.generation == '1';
  // Takes both the caller's consent and the run option.
  f.second_level = second_level_too && o.second_level == '1';
  f.show_copy = o.show_copy == '1';
  f.datetime = o.datetime == '1';
  f.varchar = o.varchar == '1';
  f.graphic = o.graphic == '1';
  f.vargraphic = o.vargraphic == '1';
  f.indent_mark = o.indent == '1' ? o.indent_mark : std::string();
}

void format_page_heading() {
  run_state& st = state();
  listing_date_time(st.date_text, st.time_text);
  const std::string when = st.date_text.substr(0, 10) + " " + st.time_text;
  const std::string display = st.member_display.substr(0, 20);
  const char* values[3] = {display.c_str(), when.c_str(), "    1 "};
  std::string text = request_message_text(rpgmsg::kPageHeading, 3, values).text;
  // The resize pads or cuts to 125 characters; the six appended next bring the heading to 131,
  // with the page digit in column 130.
  text.resize(kHeadingWidth - 6, ' ');
  text += "    1 ";
  st.page_heading = text;
}

void refresh_listing_options() {
  const run_options& o = state().opts;
  listing_options lo;
  lo.listing = o.listing == '1';
  lo.srcstmt = o.source_statements == '1';
  lo.showcpy = o.show_copy == '1';
  lo.expdds = o.expand_dds == '1';
  lo.showskp = o.show_skipped == '1';
  lo.xref = o.xref == '1';
  lo.ext = o.external == '1';
  lo.seclvl = o.second_level == '1';
  lo.indent = o.indent == '1';
  lo.indent_chars = o.indent_mark.substr(0, 2);
  set_listing_options(lo);
}

void start_listing() {
  // The options must reach the listing before its setup, which builds headings only when a listing
  // is wanted. The page heading must have been formatted by then as well.
  refresh_listing_options();
  listing_setup(state().page_heading, "");
}

void list_compile_options() {
  run_state& st = state();
  const run_options& o = st.opts;
  if (o.listing != '1' || !st.listing) return;
  // The first prologue opens page 1 under the page heading alone; a prologue
  // repeated later stays in the page body.
  const int headings = current_listing_headings();
  if (listing_page_number() == 0) {
    select_listing_headings(3);
    start_listing_page();
  }
  const bool local_file = !st.sources.empty() && st.sources.front().kind == kInputLocal;
  prologue_line(rpgmsg::kPrologueMember, local_file ? st.sources.front().path : st.member_display);
  prologue_line(rpgmsg::kPrologueFile, st.file);
  prologue_line(rpgmsg::kPrologueLibrary, st.library);
  // Each word is padded to 10 characters and followed by a blank, so the four start in columns 34,
  // 45, 56 and 67 whichever form they take.
  const std::string words = padded(o.xref == '1' ? "*XREF" : "*NOXREF", 10) + " " +
                            padded(o.show_copy == '1' ? "*SHOWCPY" : "*NOSHOWCPY", 10) + " " +
                            padded(o.expand_dds == '1' ? "*EXPDDS" : "*NOEXPDDS", 10) + " " +
                            padded(o.external == '1' ? "*EXT" : "*NOEXT", 10) + " ";
  prologue_line(rpgmsg::kPrologueOptions, words);
  prologue_line(rpgmsg::kPrologueIndent, o.indent == '1' ? "'" + o.indent_mark + "'" : "*NONE");
  // Options that are off leave no gap: with just date and character conversion, *DATETIME starts
  // in column 34 and *VARCHAR in 45.
  std::string convert;
  if (o.datetime == '1') convert += padded("*DATETIME", 11);
  if (o.graphic == '1') convert += padded("*GRAPHIC", 11);
  if (o.varchar == '1') convert += padded("*VARCHAR", 11);
  if (o.vargraphic == '1') convert += padded("*VARGRAPHIC", 11);
  prologue_line(rpgmsg::kPrologueConvert, convert.empty() ? "*NONE" : convert);
  prologue_line(rpgmsg::kPrologueSrtseq, o.srtseq_table);
  if (!o.srtseq_table.empty() && o.srtseq_table[0] != '*') prologue_line(rpgmsg::kPrologueLibrary, o.srtseq_library);
  prologue_line(rpgmsg::kPrologueLangid, o.langid.substr(0, 7));
  const char* nulls = o.null_values == '1' ? "*YES" : o.null_values == '2' ? "*INPUTONLY"
                      : o.null_values == '3' ? "*USRCTL" : "*NO";
  prologue_line(rpgmsg::kPrologueNulls, nulls);
  if (o.condition_names.empty()) {
    prologue_line(rpgmsg::kPrologueDefines, "*NONE");
  } else {
    prologue_line(rpgmsg::kPrologueDefines, o.condition_names.front());
    // Further names go below the first, in the value column with no caption.
    for (std::size_t i = 1; i < o.condition_names.size(); ++i) {
      blank_listing_line();
      put_listing_text(kPrologueValueColumn, o.condition_names[i]);
      write_listing_line(1);
    }
  }
  // Puts back the heading set found on entry, so that pages begun after the prologue carry it
  // again.
  select_listing_headings(headings);
}

}  // namespace rpgcheck
