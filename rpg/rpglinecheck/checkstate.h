// The line checker's process-wide state and the services its checks share.
// One check runs at a time; everything but the tables built at open is reset
// for each check.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "rpg/rpglinecheck/checkcore.h"
#include "rpg/rpglinecheck/rpglinecheck.h"
#include "platform/win/exports.h"

namespace rlc {

constexpr int kLineColumns = 104;
constexpr std::uint32_t kPoolWords = 8191;
constexpr int kNameChains = 32;

// A place in the statement: line, lines read ahead of the main line, 0-based
// start column and length.
struct source_pos {
  tele* line;
  std::int32_t index;
  std::uint16_t start;
  std::uint16_t length;
};

// An interned text. The head is a fixed 100 bytes; the text follows it.
struct name_record {
  name_record* next;
  std::uint8_t kind;
  std::uint16_t length;
  alignas(8) unsigned char attributes[100 - 16];  // zero when made; filled by the record's users
  char text[1];  // length bytes and a zero byte
};
constexpr std::size_t kNameHeadSize = offsetof(name_record, text);

struct block_link {
  block_link* next;
};

struct checker_state {
  char system_name[20];
  check_result* result;
  unsigned char* handle;
  QuilletCONTEXT* document;
  tele* given_line;
  unsigned char single_line;

  // Walk position of the statement reader and the one-line text cache.
  tele* walk_line;
  std::int32_t walk_index;
  tele* cache_line;
  std::int32_t cache_index;
  std::uint16_t cache_length;

  std::uint16_t capacity;
  char raw_line[kLineColumns];    // columns 1-104 as typed, blank-padded
  char line_image[kLineColumns];  // columns 1-5 blank, 6-104 upper-cased

  bool end_of_source;
  bool read_ahead;
  // The line after the statement was read and does not continue it: no
  // later line can, and the walk stays on that line.
  bool statement_ended;
  char form;         // statement form letter (column 6 upper-cased)
  int fixed_length;  // columns of the statement's fixed part after column 6

  // Date and time literals of the statement: formats that rejected one, and
  // the separator of the last one (0 none).
  std::uint8_t rejected_date_formats;
  std::uint8_t rejected_time_formats;
  char date_literal_separator;
  char time_literal_separator;

  // Per-check storage.
  name_record* chains[kNameChains];
  block_link* blocks;
  std::uint32_t pool_used;
  alignas(8) std::uint32_t pool[kPoolWords];

  // Tables built at open and kept.
  unsigned char upper[256];
  std::uint16_t char_classes[256];
  std::atomic<bool> busy;
  text_filter filter;  // rewrites each line's columns before they are read (set_text_filter)
};

PLAT_TEST_EXPORT extern checker_state state;

// Leaves the check at once with result 3 or 4 (caught by ile_sc_check).
struct check_abort {
  int code;
};
[[noreturn]] void abandon_check(int code);

// Column access: columns are 1-based as users count them.
inline char raw_col(int column) { return state.raw_line[column - 1]; }
inline char image_col(int column) { return state.line_image[column - 1]; }
inline char upper_char(char c) { return static_cast<char>(state.upper[static_cast<unsigned char>(c)]); }

// Messages (entries.cpp).
PLAT_TEST_EXPORT void record_message(std::uint16_t number, int start, int length, tele* line, std::int32_t index,
                                     std::uint32_t value_count, const char* const* values);
// A message at fixed columns of the walk position's line.
void record_line_message(std::uint16_t number, int start, int length);
PLAT_TEST_EXPORT void int_to_text(char* buffer, std::int32_t value);

// Per-check storage and the name table (storage.cpp).
PLAT_TEST_EXPORT void* alloc_pool(std::size_t size);
void* alloc_block(std::size_t size, int zero);
PLAT_TEST_EXPORT void free_block(void* address);
PLAT_TEST_EXPORT void free_all_blocks();
PLAT_TEST_EXPORT void reset_block_list();
PLAT_TEST_EXPORT void reset_name_table();
PLAT_TEST_EXPORT name_record* lookup_name(const char* text, std::size_t length, std::uint8_t kind, int create);

// Editor line access and classification (editorlines.cpp).
enum line_flags : std::uint32_t {
  kDataStart = 0x001,
  kNoStatement = 0x002,
  kDirective = 0x004,
  kNoForm = 0x008,
  kForm = 0x010,
  kEmpty = 0x020,
  kText = 0x040,
  kFixedBlank = 0x080,
  kFixedSet = 0x100,
  kSqlContinuation = 0x200,
};
void build_upper_table();
PLAT_TEST_EXPORT void reset_check_state(tele* line);
void load_line_text();
void refresh_image();
std::uint32_t classify_line();
int is_skippable_line(std::uint32_t flags, int mode);
PLAT_TEST_EXPORT int load_given_line();
int at_given_line();
bool step_up();
bool step_down();
void move_walk(tele* line, std::int32_t index);

// Statement boundaries (statement.cpp).
PLAT_TEST_EXPORT int find_statement_start(int fixed_length);
void load_output_line(int fixed_length);
void next_statement_line(int mode);
void skip_empty_lines(char form);
void find_sql_statement(int kind);
void finish_statement_range();
// Reads and passes over the statement's continuation lines: lines of the
// statement's form whose columns 7 up to `area_column` are blank.
void pass_over_continuation_lines(int area_column);

// Operation codes whose factor 2 is an extended factor 2 (opcodes.cpp).
int opcode_takes_expression(const char* text, int length);

// Names (names.cpp).
bool is_name_start(char c);
bool is_name_char(char c);
// 0 valid, 1 empty, 2 invalid. With `report` leading blanks give message 95
// at `where`.
int check_name(const char* text, int length, bool ten_limit, bool qualified, const source_pos* where);
bool is_directive_name(const char* text, int length);

// Specification checks.
void check_control_spec();

// Compiler directives (directives.cpp).
constexpr int kDirectiveValid = 0;
constexpr int kNotDirective = 1;
constexpr int kExecSql = 2;
constexpr int kEndExec = 4;
int check_directive(int quiet);

}  // namespace rlc
