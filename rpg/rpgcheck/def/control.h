// Control specifications: the 38 control keywords with their parameter
// checks and the compile options they set, and the pass over the leading
// control statements (or the default control specification of the
// workstation when the source has none).
#pragma once

#include <cstdint>
#include <string>

namespace rpgcheck {

class run_context;

struct control_options {
  bool debug = false, ftrans = false, fltdiv = false, extbinint = false, thread = false;
  bool altseq_src = false, altseq_ext = false, nomain = false;
  int date_format = 9;
  unsigned char date_separator = '-';
  int time_format = 9;
  unsigned char time_separator = '.';
  int datedit_order = 1, datedit_format = 13, datedit_four_digit_format = 10;
  char datedit_separator = '/';
  char decimal_point = '.', thousands_separator = ',';
  int decedit_mode = 0;
  char currency = '$';
  int copy_nesting = 32;
  int expropts = 0;  // 0 *MAXDIGITS, 1 *RESDECPOS
  int intprec = 10;
  std::int32_t graphic_ccsid = -1, ucs2_ccsid = 13488;
  bool graphic_ccsid_given = false, ucs2_ccsid_given = false;
  bool command_keywords = false;
  int statement_count = 0;
  // Marks of the CVTOPT, FIXNBR and OPTION pairs that were given.
  std::uint32_t pair_marks = 0;
};

control_options& compile_options();
void reset_control_options();

// The control-specification pass (the first pass of a run).
void control_spec_pass(run_context& run);
// Parses the keyword area of the control statement the reader has ready.
void parse_control_statement();

constexpr int kControlKeywordCount = 38;

}  // namespace rpgcheck
