// rpgcheck: the ILE RPG verifier. The source editor loads it as the plug-in
// of ILE RPG documents and calls its one entry, LScompCall; call type 911
// runs a verification without the editor (the rpgverify program uses it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/win/exports.h"

struct QuilletCONTEXT;
struct tele;

namespace rpgcheck {

#pragma pack(push, 1)
// The options of one plug-in view. Stored whole in the workbench profile as
// its byte image, so every offset is fixed; numbers are little-endian, texts
// zero-terminated in fixed fields.
struct verify_options {
  std::int32_t save_as_default;        // 0
  std::int32_t edit_listing;           // 4
  std::int32_t use_cache;              // 8
  std::int32_t refresh_cache;          // 12
  std::int32_t cvt_datetime;           // 16
  std::int32_t cvt_varlen;             // 20
  std::int32_t cvt_dbcs;               // 24
  std::int32_t cvt_vardbcs;            // 28
  std::uint16_t allow_null;            // 32: 0 *NO, 1 *INPUTONLY, 2 *USRCTL, other *YES
  char reserved34[2];
  std::int32_t output_listing;         // 36
  std::int32_t xref_listing;           // 40
  std::int32_t list_copy;              // 44
  std::int32_t list_dds;               // 48
  std::int32_t list_ext;               // 52
  std::int32_t verify_after_notebook;  // 56
  char listing_file[255];              // 60
  char listing_dir[256];               // 315
  char listing_path[511];              // 571
  char indent_mark[4];                 // 1082
  std::uint16_t lines_per_page;        // 1086
  char lines_per_page_text[4];         // 1088
  char reserved1092[8];
  std::uint16_t reserved1100;
  std::uint16_t srtseq_choice;         // 1102
  char srtseq_table[12];               // 1104
  std::uint16_t srtseq_library_choice; // 1116
  char srtseq_library[12];             // 1118
  char document_number[18];            // 1130: ":" and the editor's number of an unnamed document
  std::int32_t define_given;           // 1148
  std::uint16_t define_count;          // 1152
  char reserved1154[2];
  std::int32_t define_length;          // 1156
  char define_names[1632];             // 1160: slots of 50 characters, blank-padded
  char langid[12];                     // 2792
};
#pragma pack(pop)
static_assert(sizeof(verify_options) == 2804, "the stored options record is 2,804 bytes");
static_assert(offsetof(verify_options, listing_file) == 60);
static_assert(offsetof(verify_options, lines_per_page) == 1086);
static_assert(offsetof(verify_options, define_names) == 1160);
static_assert(offsetof(verify_options, langid) == 2792);

constexpr std::size_t kConditionNameSlot = 50;

// The defaults of a record that the profile does not give.
PLAT_EXPORT void set_default_options(verify_options& options);

// Reads an option text of items "KEYWORD(value)" (OUTPUT, XREF, CPY, DDS, EXT,
// LPPAGE, PATH, FNAME, EDITLIST, INDENT, DEFINE, ALWNULL, SRTSEQ, LANGID,
// DATETIME, DBCS, VARLEN, VARDBCS, UCACHE, RCACHE) into the record, after
// resetting the fields the text can set. INDENT and LANGID values come from
// the remembered texts of those controls.
PLAT_EXPORT void parse_verify_option_text(const char* text, verify_options& options, const char* indent_text,
                                          const char* langid_text);

// Call type 911: the instance slot points to this block.
struct verify_call_block {
  const char* system_name;   // "LOCAL" for a local source
  const char* source_name;   // a local path, or library/file(member)
  const char* events_path;
  verify_options* options;
};

// Results of a verification run.
enum run_result : int {
  kRunClean = 0,         // no message
  kRunErrors = 1,        // error class messages, or a source limit
  kRunInternal = 2,      // internal failure, missing source, events file unwritable
  kRunNoListing = 5,     // the listing file cannot be created
  kRunExhausted = 7,     // memory or stack exhausted
  kRunHostMissing = 8,   // a /COPY member or host description not delivered
  kRunWarnings = 9,      // only messages of the lowest two classes
  kRunStopped = 10,      // the user stopped the run
};

constexpr unsigned short kCallRunWithoutEditor = 911;

// After a run that ended because a file could not be read or written, or an
// output would have replaced the source: one line saying what failed
// ("cannot create listing P.LST: Permission denied"); empty otherwise.
PLAT_EXPORT const char* run_failure_text();

// What the last run of the process wrote to its events file (the ERROR
// records, the highest severity among them, and how many of them say that a
// /COPY member or a host description was not found or not delivered) and
// which of its outputs it put in their places.
struct run_summary {
  int messages = 0;
  int highest_severity = 0;
  int not_delivered = 0;
  bool events_written = false;
  bool listing_written = false;
  std::string listing_path;
  // The run went through all its passes and closed its outputs (also when
  // one of them could not be written).
  bool reached_end = false;
};
PLAT_EXPORT run_summary last_run_summary();

}  // namespace rpgcheck

// The editor plug-in entry: call types 1 open, 2 command, 3 close, 911 run
// without the editor.
extern "C" __attribute__((visibility("default"))) int LScompCall(QuilletCONTEXT* context,
                                                                  unsigned short callType,
                                                                  tele* element, char* command,
                                                                  void** instanceSlot);
