// The main driver of a verification: resets the run state, opens the
// listing, the events file and the source, runs the passes over the source in
// their fixed order, closes what it opened and turns the messages issued into
// the run's result. A fatal condition anywhere leaves the run by the
// run_exit exception, caught only here.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "editor/editorcore.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/lists/desclist.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/message/eventsfile.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/listing/runoptions.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/lists/xreflist.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/source/reader.h"
#include "rpg/rpgcheck/run/driver.h"
#include "platform/win/filedata.h"

namespace rpgcheck {

namespace {

constexpr int kPhaseSetUp = 1;
constexpr int kPhaseNoSource = 2;
constexpr int kPhasePasses = 3;
constexpr std::size_t kMemberDisplayWidth = 20;
constexpr std::size_t kHostMemberWidth = 10;

bool is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

void scan_definition_keywords() {
  constexpr int kKeywordStart = 43;  // column 44
  constexpr int kKeywordWidth = 37;  // to column 80
  init_line_scanner(nullptr, nullptr, kKeywordStart, kKeywordWidth, kScanContinued);
  scan_options options;
  options.qualified_names = 1;
  scanner_state& sc = scanner();
  for (int guard = 0; guard < 100000; ++guard) {
    const int before = sc.offset;
    const std::uint32_t line = sc.statement;
    verifier_token token;
    const int result = next_token(options, token);
    if (result == kTokenRead && token.kind == kTokenEnd) break;
    if (result != kTokenRead && sc.offset == before && sc.statement == line) ++sc.offset;
  }
}

// Before the first calculation of a procedure: its pending markers, then the
// calculation column headings (with an indentation mark, whose nesting
// column they show) or a blank line that sets the calculations apart.
void begin_calculations_listing(run_context& run) {
  if (!run.state().listing) return;
  list_error_markers();
  if (current_listing_options().indent) {
    select_listing_headings(1);
    relist_column_headings();
  } else if (heading_line_count() != 1) {
    list_blank_line(2);
  }
}

// The statement counts of the passes (each pass clears its own) and whether
// the calculations of a procedure are being read.
struct pass_counts {
  int specifications = 0;
  int calculations = 0;
  bool inside_calculations = false;
};

pass_counts& counts() { return current_run().part<pass_counts>(); }

// A statement of one type ends what the statements of the earlier types
// left open: the file descriptions and the input specifications.
void close_earlier_specs(const run_state& st) {
  if (st.kind != kLineF) finish_file_specs();
  if (st.kind != kLineI && st.kind < kLineBlank && input_specs_open()) finish_input_specs();
  if (st.kind > kLineI && st.kind < kLineBlank) define_described_input_fields();
}

// At the end of the source the same is closed once more.
void close_specs_at_end() {
  if (input_specs_open()) finish_input_specs();
  finish_file_specs();
  define_described_input_fields();
}

// Reads the next statement unless one is waiting; false at the end of the
// source.
bool next_statement(const run_state& st) {
  while (!st.end_of_statements) {
    read_next_statement();
    if (st.line_ready && st.kind != kLineCtdataHeader) return true;
  }
  return false;
}

// Hands a statement that is not a calculation to the handler of its type.
// A handler that read ahead leaves the line after its statement waiting.
void dispatch_other_statement(run_context& run) {
  run_state& st = run.state();
  if (st.kind == kLineD && !st.free_form) {
    definition_pass(run);
    return;
  }
  // The output specifications follow the main calculations; a program
  // without them still gets the pass (at its first procedure or its end).
  if ((st.kind == kLineO || st.kind == kLineP) && !st.free_form && !output_pass_done()) {
    output_spec_pass(run);
    return;
  }
  const std::uint32_t statement = current_statement_number();
  if (st.kind == kLineF && !st.free_form) {
    file_spec_statement(run);
    if (current_statement_number() != statement) return;
  }
  if (st.kind == kLineI && !st.free_form) input_spec_statement();
  if (st.kind == kLineP && !st.free_form) {
    handle_procedure_statement();
    if (current_statement_number() != statement) return;
  }
  if (st.kind == kLineD) {
    // The keyword area of a free-form definition, with its continuation
    // lines, is read token by token, so that its literals and special words
    // are checked.
    scan_definition_keywords();
    if (current_statement_number() != statement) return;
  }
  take_statement();
}

// The per-line dispatcher: 0 for a calculation, which it leaves waiting for
// the calculation pass; 1 for a statement it handled.
int dispatch_statement(run_context& run) {
  const run_state& st = run.state();
  close_earlier_specs(st);
  if (st.kind == kLineC) return 0;
  dispatch_other_statement(run);
  return 1;
}

// The statements before the calculations (and between a procedure's
// calculations and the next), until a calculation is waiting or the source
// ends.
void specification_pass(run_context& run) {
  run_state& st = run.state();
  counts().specifications = 0;
  while (next_statement(st)) {
    if (dispatch_statement(run) == 0) return;
    ++counts().specifications;
  }
  close_specs_at_end();
}

bool columns_7_to_80_blank() {
  for (int at = 6; at < 80; ++at)
    if (line_char(at) != ' ') return false;
  return true;
}

// The calculations of a procedure (the main one or a subprocedure), from
// the calculation waiting. They end at the next procedure or the output
// specifications, which stay waiting, or at the end of the source. A
// statement of an earlier type among them (reported out of order when it was
// read) goes to its handler and the calculations go on.
void calculation_pass(run_context& run) {
  run_state& st = run.state();
  reset_calc_state();
  reset_operand_stream();
  pass_counts& n = counts();
  n.calculations = 0;
  while (next_statement(st)) {
    close_earlier_specs(st);
    if (st.kind == kLineP || st.kind == kLineO) break;
    if (st.kind != kLineC) {
      dispatch_other_statement(run);
      continue;
    }
    if (n.calculations++ == 0) begin_calculations_listing(run);
    n.inside_calculations = true;
    if (columns_7_to_80_blank()) {
      take_statement();
      continue;
    }
    // An expression may run over further lines; a line after it that does
    // not continue it stays waiting.
    const std::uint32_t statement = current_statement_number();
    check_calc_statement(run);
    if (current_statement_number() != statement && st.line_ready) {
      list_error_markers();
      continue;
    }
    take_statement();
  }
  if (st.end_of_statements) close_specs_at_end();
  finish_calc_pass();
  n.inside_calculations = false;
}

// The statement passes in their order: the specifications and the
// calculations of each procedure in turn, then the output specifications of
// a program that has none before its end.
void statement_passes(run_context& run) {
  reset_procedure_state();
  specification_pass(run);
  while (!run.state().end_of_statements) {
    calculation_pass(run);
    specification_pass(run);
  }
  if (!output_pass_done()) output_spec_pass(run);
}

// What failed in the run, with the result it gave; the text is kept only
// when the run ends with that result.
struct run_failure {
  int result = 0;
  std::string text;
};

// What failed in the run, if anything (a part of the run context).
run_failure& failure() { return current_run().part<run_failure>(); }

// Whether the run went through all its passes and closed its outputs.
struct run_end_mark {
  bool reached = false;
};

run_end_mark& run_end() { return current_run().part<run_end_mark>(); }

// The listing is written beside its place and put there whole when it is
// closed, so an earlier listing stays as it was until then.
std::unique_ptr<plat::ReplacingFile>& listing_output() {
  static std::unique_ptr<plat::ReplacingFile> file;
  return file;
}

void drop_listing() {
  state().listing = nullptr;
  listing_output().reset();
}

// Puts the listing in its place; false (nothing written there) after a
// failed write.
bool close_listing() {
  run_state& st = state();
  st.listing = nullptr;
  std::unique_ptr<plat::ReplacingFile> file = std::move(listing_output());
  if (!file) return true;
  if (file->commit()) {
    st.listing_written = true;
    return true;
  }
  note_run_failure(kFatalListing, "cannot write listing " + st.listing_path + ": " + std::strerror(file->error()));
  return false;
}

void finish_run() {
  run_state& st = state();
  if (st.phase == kPhasePasses) {
    close_all_inputs();
    free_source_records();
    close_events_file();
  }
  if (st.phase >= kPhaseNoSource && !close_listing()) leave_run(kFatalListing);
  if (st.phase == kPhaseNoSource) close_all_inputs();
}

void abandon_run() {
  free_source_records();
  if (state().outputs_refused) {
    discard_events_file();
    drop_listing();
  } else {
    close_events_file();
    (void)close_listing();
  }
  close_all_inputs();
}

void open_listing_file() {
  run_state& st = state();
  auto file = std::make_unique<plat::ReplacingFile>(st.listing_path);
  if (!file->isOpen()) {
    st.phase = kPhaseSetUp;
    note_run_failure(kFatalListing,
                     "cannot create listing " + st.listing_path + ": " + std::strerror(file->error()));
    leave_run(kFatalListing);
  }
  st.listing = file->stream();
  listing_output() = std::move(file);
}

// True when the file is one of the host cache's, from which a host run
// reads the descriptions it cached (a link to one included).
bool in_host_cache(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
  // Only a cache file's name asks where the cache is: the settings are read
  // from their file for that.
  if (ec || file.filename().string().rfind(kCacheFilePrefix, 0) != 0) return false;
  char dir[1024];
  if (UtilGetEnv("MERROWCACHEDIR", dir, sizeof dir) != 0 || !dir[0]) return false;
  const std::filesystem::path cache = std::filesystem::weakly_canonical(dir, ec);
  return !ec && file.parent_path() == cache;
}

// An output that is the source (the same file, links followed), a file of
// the host cache, or the other output, would overwrite what the run reads:
// the run ends before anything is written.
void refuse_outputs_over_source(const std::string& events_path, bool listing) {
  const run_state& st = state();
  const std::string& source = st.source_name;
  if (listing && in_host_cache(st.listing_path)) {
    note_run_failure(kFatalListing, "listing " + st.listing_path + " is a file of the host cache; nothing written");
    leave_run(kFatalListing);
  }
  if (in_host_cache(events_path)) {
    note_run_failure(kFatalInternal, "events file " + events_path + " is a file of the host cache; nothing written");
    leave_run(kFatalInternal);
  }
  if (listing && plat::sameFile(st.listing_path, source)) {
    note_run_failure(kFatalListing, "listing " + st.listing_path + " is the source " + source + "; nothing written");
    leave_run(kFatalListing);
  }
  if (plat::sameFile(events_path, source)) {
    note_run_failure(kFatalInternal, "events file " + events_path + " is the source " + source + "; nothing written");
    leave_run(kFatalInternal);
  }
  if (listing && plat::sameFile(events_path, st.listing_path)) {
    note_run_failure(kFatalInternal,
                     "events file " + events_path + " is the listing " + st.listing_path + "; nothing written");
    leave_run(kFatalInternal);
  }
}

void copy_field(char* field, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

std::string fixed_field(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

void open_run_outputs(verify_options* options, const std::string& events_path, QuilletCONTEXT* editor,
                      bool local) {
  run_state& st = state();
  set_host_cache_flags(options->use_cache != 0, options->refresh_cache != 0);
  if (st.opts.listing == '1') {
    const std::string dir = fixed_field(options->listing_dir, sizeof options->listing_dir);
    const std::string file = fixed_field(options->listing_file, sizeof options->listing_file);
    const std::string default_name = st.member + ".LST";
    if (dir.empty() && file.empty()) {
      st.listing_path = default_name;
    } else {
      st.listing_path = dir;
      if (!dir.empty() && !is_separator(dir.back())) st.listing_path += '/';
      st.listing_path += file.empty() ? default_name : file;
    }
    copy_field(options->listing_path, sizeof options->listing_path, st.listing_path);
  }
  refuse_outputs_over_source(events_path, st.opts.listing == '1');
  if (st.opts.listing == '1') open_listing_file();
  errno = 0;
  if (open_main_source(editor, st.source_name.c_str()) != 0) {
    const int err = errno;
    std::error_code ec;
    const std::string why = std::filesystem::is_directory(st.source_name, ec) ? "it is a folder"
                            : err != 0                                       ? std::strerror(err)
                                                                             : "not readable";
    note_run_failure(kFatalInternal, "cannot read source " + st.source_name + ": " + why);
    st.phase = kPhaseNoSource;
    leave_run(kFatalInternal);
  }
  st.copy_limit = kCopyNestingDefault;
  if (!events_path.empty()) open_events_file(events_path, local, st.source_name, st.system_name, st.change_managed);
  reset_listing_pages();
  start_listing();
  init_source_records(nullptr, st.copy_limit);
  st.end_of_statements = false;
  st.end_of_file = false;
  st.pass = 0;
  st.statement = 0;
  st.statements_numbered = 0;
  // The literals and the figurative constant that every run needs.
  lookup_symbol("0", 1, NUMERIC_LITERAL);
  lookup_symbol("1", 1, NUMERIC_LITERAL);
  lookup_symbol("*BLANK", 6, FIGURATIVE_CONSTANT);
  // The external references list the statements that call, too.
  if (options) set_xref_wanted(options->xref_listing != 0 || options->list_ext != 0);
  register_main_source();
}

}  // namespace

void note_run_failure(int result, const std::string& text) {
  failure().result = result;
  failure().text = text;
}

const char* run_failure_text() { return failure().text.c_str(); }

run_summary last_run_summary() {
  const run_state& st = state();
  return run_summary{events_message_count(), highest_message_severity(), not_delivered_message_count(),
                     events_file_written(), st.listing_written, st.listing_path, run_end().reached};
}

namespace {

// Ends the last run (its open sources and listing are closed; its context,
// with the run memory and every pass's state, goes) and starts a new context
// for the next, which it gives.
run_context& start_run_context(std::string source_name, std::string events_path) {
  close_all_inputs();
  drop_listing();
  begin_run_context(std::move(source_name), std::move(events_path));
  return current_run();
}

}  // namespace

void reset_run_state() { start_run_context("", ""); }

source_names split_source_name(const std::string& name, bool local, bool change_managed) {
  source_names out;
  if (local) {
    // The extension is the text after the last "." of the file-name part,
    // whatever its length ("PGM.RPGLE" gives PGM).
    std::size_t start = 0;
    for (std::size_t i = name.size(); i > 0; --i) {
      if (is_separator(name[i - 1])) {
        start = i;
        break;
      }
    }
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < start || dot == start) dot = name.size();
    out.member = name.substr(start, dot - start);
  } else if (change_managed) {
    // The member follows the third "/" within the first 256 characters; a
    // name with fewer is no such name, and its member is "ERROR".
    std::size_t count = 0;
    out.member = "ERROR";
    for (std::size_t i = 0; i < name.size() && i < 256; ++i) {
      if (name[i] == '/' && ++count == 3) {
        out.member = name.substr(i + 1);
        break;
      }
    }
  } else {
    std::string text = name;
    if (!text.empty() && text.back() == ')') text.pop_back();
    const std::size_t open = text.rfind('(');
    if (open == std::string::npos) {
      out.member = text;
    } else {
      out.member = text.substr(open + 1);
      const std::size_t slash = text.rfind('/', open);
      if (slash == std::string::npos) {
        out.file = text.substr(0, open);
      } else {
        out.file = text.substr(slash + 1, open - slash - 1);
        out.library = text.substr(0, slash);
      }
    }
  }
  // The display name is taken before a host member is cut to its width.
  out.display = out.member.substr(0, kMemberDisplayWidth);
  if (!local && !change_managed && out.member.size() > kHostMemberWidth) out.member.resize(kHostMemberWidth);
  return out;
}

int run_verification(QuilletCONTEXT* editor, const char* system_name, const char* source_name,
                     const char* events_path, verify_options* options, const char* text,
                     int change_managed, int word, int local_flag) {
  (void)text;
  (void)word;
  char stack_base = 0;
  int exit_value = -1;
  try {
    run_context& run = start_run_context(source_name ? source_name : "", events_path ? events_path : "");
    run_state& st = run.state();
    st.phase = kPhaseSetUp;
    set_stack_base(&stack_base);
    st.editor = editor;
    stop_check();
    st.options = options;
    st.change_managed = change_managed != 0;
    st.system_name = system_name ? system_name : "";
    st.local = local_flag != 0 || editor == nullptr;
    const source_names names = split_source_name(st.source_name, st.local, st.change_managed && !st.local);
    st.library = names.library;
    st.file = names.file;
    st.member = names.member;
    st.member_display = names.display;
    if (!run_start_hook()) leave_run(kFatalExhausted);

    set_page_limit(options ? options->lines_per_page : 60);
    apply_verify_options(options);
    format_page_heading();
    open_run_outputs(options, events_path ? events_path : "", editor, st.local);
    st.phase = kPhasePasses;
    list_compile_options();
    list_section_title(rpgmsg::kSourceTitle);
    if (st.opts.null_values == '1') st.opts.null_values = '2';
    set_option_flags(false);
    stop_check();
    init_directives();
    stop_check();
    set_up_calc_parser();
    stop_check();
    begin_intermediate_output();
    stop_check();

    verifier_phase() = 1;
    control_spec_pass(run);
    stop_check();
    if (compile_options().command_keywords) {
      // Keywords of the creation commands on the control specifications:
      // the options in force are listed again.
      if (st.listing) {
        list_note_block(rpgmsg::kNoteControlKeywords);
        list_compile_options();
        list_blank_line(1);
      }
      set_option_flags(true);
      refresh_listing_options();
    }
    statement_passes(run);
    stop_check();
    list_error_markers();
    list_section_title(rpgmsg::kDiagnosticsSection);
    select_listing_headings(3);

    if (!st.end_of_statements) {
      const char* value = "MAIN-01";
      issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, &value);
      list_error_markers();
      leave_run(kFatalInternal);
    }
    st.pass = 2;
    verifier_phase() = 2;
    // The end-of-program checks are listed under the additional diagnostics
    // as they are issued. They still look names up, which the sorted list
    // of the dictionary ends, so that list is built after them.
    final_passes();
    // The sections after the later diagnostics carry no column headings.
    select_listing_headings(3);
    build_sorted_dictionary();
    stop_check();
    list_copy_member_table();
    list_output_positions();
    if (!st.end_of_file || compile_options().altseq_ext) {
      st.pass = 3;
      verifier_phase() = 3;
    }
    // Also without sections: the sections asked for and the compile-time
    // arrays without data are reported.
    read_end_sections(run);
    list_section_title(rpgmsg::kEndSection);
    st.pass = 4;
    verifier_phase() = 4;
    stop_check();
    list_cross_reference();
    list_external_references();
    list_external_descriptions();
    st.pass = 5;
    verifier_phase() = 5;
    list_message_summary();
    st.pass = 6;
    verifier_phase() = 6;
    list_final_summary();
    finish_run();
    run_end().reached = true;
  } catch (const run_exit& exit) {
    worst_message_level() = 999;
    exit_value = exit.code;
    abandon_run();
  } catch (...) {
    worst_message_level() = 999;
    exit_value = kFatalInternal;
    abandon_run();
  }
  free_translation_handle();
  run_end_hook();
  // Nothing of the run's intermediate output is read after it.
  free_buffer_chain();
  reset_dictionary();
  release_run_memory();
  set_stack_base(nullptr);
  state().editor = nullptr;
  int result = exit_value;
  if (result < 0) {
    const int level = worst_message_level();
    const int count = events_message_count();
    if (level <= 1) result = count > 0 ? kRunWarnings : kRunClean;
    else if (level <= 5) result = count > 0 ? kRunErrors : kRunClean;
    else result = state().fatal_result != 0 ? state().fatal_result : kRunInternal;
  }
  if (failure().result != result) failure() = run_failure{};
  return result;
}

}  // namespace rpgcheck
