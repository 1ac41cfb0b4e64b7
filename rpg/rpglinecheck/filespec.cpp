// The file description statement: the fixed columns 7-43 with their
// combinations, the keywords of the file's device, and the checks that
// need both. After a bad entry the check goes on with a substitute value.
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/keywords.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// Checks one file description statement in a fixed sequence, with the single fs object carrying
// each result to the next step. check_file_spec resets fs, reads the name, the columns, their
// combinations and the keyword area, then ends with the checks that need columns and keywords
// together. A refused column entry is reported and replaced in fs, so later steps compare against
// the substitute, not the text of the line. Keywords are table-driven: the device selects a rule
// set, check_file_keyword judges the keyword against the columns, and a parameter function judges
// its values. Names used by several keywords meet in fs.marks, which detects clashing roles.
enum file_keyword {
  kBlock, kCommit, kDatfmt, kDevid, kExtfile, kExtind, kExtmbr, kFormlen, kFormofl, kIgnore, kInclude, kIndds,
  kInfds, kInfsr, kKeyloc, kMaxdev, kOflind, kPass, kPgmname, kPlist, kPrefix, kPrtctl, kRafdata, kRecno,
  // kFileKeywords has to stay last: its value is the number of keywords and sizes the name table,
  // the rule table and the arrays in fs.
  kRename, kSaveds, kSaveind, kSfile, kSln, kTimfmt, kUsropn, kFileKeywords
};

// Entries follow the order of file_keyword, whose values also index kRules and the arrays in fs. A
// new keyword needs the same position in the enum, here and in kRules.
const char* const kFileKeywordNames[kFileKeywords] = {
    "BLOCK",  "COMMIT", "DATFMT",  "DEVID",   "EXTFILE", "EXTIND", "EXTMBR", "FORMLEN", "FORMOFL", "IGNORE", "INCLUDE",
    "INDDS",  "INFDS",  "INFSR",   "KEYLOC",  "MAXDEV",  "OFLIND", "PASS",   "PGMNAME", "PLIST",   "PREFIX", "PRTCTL",
    "RAFDATA", "RECNO", "RENAME",  "SAVEDS",  "SAVEIND", "SFILE",  "SLN",    "TIMFMT",  "USROPN"};

// Messages given in more than one place.

enum device { kDisk, kPrinter, kWorkstn, kSeq, kSpecial };
// Indexed by the device enum. Each name is padded to seven characters because check_file_columns
// compares exactly seven bytes of the line, so "DISK" followed by other text does not match.
const char* const kDevices[] = {"DISK   ", "PRINTER", "WORKSTN", "SEQ    ", "SPECIAL"};

// Use marks of the name entries of one statement.
enum : std::uint16_t {
  // One bit per role a name can take. kRoleMarks is the union of the six: 1 + 2 + 4 + 8 + 0x10 +
  // 0x20 = 0x3f.
  kMarkField = 0x001, kMarkDataStructure = 0x002, kMarkRecordFormat = 0x004, kMarkFile = 0x008,
  kMarkSubroutine = 0x010, kMarkParameterList = 0x020, kRoleMarks = 0x03f,
  // kRoleFixed says that the role is settled and a different use is a clash. It lies outside
  // kRoleMarks, so a role can be noted without being settled, as INDDS and IGNORE do.
  kRoleFixed = 0x040, kMarkRenamed = 0x080, kMarkIgnored = 0x100, kMarkIncluded = 0x200, kMarkHasSubfile = 0x400,
};

// Everything learned about the statement being checked. The initial values matter: zero lengths,
// blank flags and null pointers mean "not given" in the later checks, so a new field needs a
// default with that meaning.
struct file_spec_state {
  name_record* file = nullptr;
  // Places are kept because some faults in these columns show up only after the keywords have been
  // read, when the message must still point back at the column.
  source_pos file_place{}, record_length_place{}, key_length_place{}, address_type_place{};
  char type = 'I', designation = ' ', end_of_file = ' ', addition = ' ', sequence = ' ', format = 'F';
  char limits = ' ', address_type = ' ', organization = ' ';
  int device = kDisk;
  // A key_location of 0 means that no usable KEYLOC number was read, and the test of the key
  // against the record end is then skipped.
  std::int32_t record_length = 0, key_length = 0, key_location = 0;
  // Zero means not given yet. form_parameter relies on this to compare the two values only once
  // both are there, whichever keyword comes first.
  std::int32_t overflow_line = 0, form_length = 0;
  std::uint16_t date_format = 0, time_format = 0;
  char date_separator = '+', time_separator = '+';
  bool date_given = false, time_given = false;
  // These flags let the second of two excluding keywords find the first one, so the clash is
  // reported at the one that comes later.
  bool ignore_given = false, include_given = false, usropn_given = false, commit_given = false;
  bool block_given = false, block_yes = false, recno_given = false;
  std::uint8_t seen[kFileKeywords]{};
  // Set by check_file_keyword to find repeats. It is kept apart from seen, which is handed to
  // check_keyword_area.
  std::uint8_t handled[kFileKeywords]{};
  // A nonzero entry makes the parameter functions ignore the keyword's remaining values, and makes
  // the checks between keywords treat it as not given.
  std::uint8_t errors[kFileKeywords]{};
  // Marks a keyword that was repeated without being repeatable, so the values of the repeat do not
  // overwrite those of the first use.
  std::uint8_t duplicate[kFileKeywords]{};
  source_pos last[kFileKeywords]{};
  // Carries the record name from the first SFILE parameter to the second. rename_format below does
  // the same for RENAME; both names are marked only when the second parameter has also passed.
  name_record* subfile_record = nullptr;
  name_record* rename_format = nullptr;
  // Keyed by the address of the name entry, so two uses count as the same name only when they lead
  // to the same entry.
  std::unordered_map<const name_record*, std::uint16_t> marks;
};
// A single shared instance: one statement is checked at a time, and nothing in it survives the
// reset at the start of check_file_spec.
file_spec_state fs;

// Looking up a name adds an entry with no marks when there is none, so even a test such as
// role_fixed grows the map. Must not be called before a null check, since null would become a key
// like any other.
std::uint16_t& marks_of(const name_record* r) { return fs.marks[r]; }

void line_message(std::uint16_t number, int start, int length) { record_line_message(number, start, length); }

// ------------------------------------------------------------ file name

bool reserved_name(const name_record* r) { return (info(const_cast<name_record*>(r)).name_flags & (kNameDateWord | kNamePageWord)) != 0; }
// The const_cast is needed only because info takes a non-const entry; nothing is changed through
// it.
bool indicator_name(const name_record* r) { return (info(const_cast<name_record*>(r)).name_flags & kNameIndicator) != 0; }
// A name whose marks hold nothing but the six roles.
bool free_name(const name_record* r) {
  // The null test comes first, so callers can write free_name(v) && !role_fixed(v) without a guard
  // of their own. Marks are not looked at here; callers test them separately.
  return r && r->kind == kTokenName && !reserved_name(r) && !indicator_name(r) && r->text[0] != '*';
}
bool role_fixed(const name_record* r) { return (marks_of(r) & kRoleFixed) != 0; }
// True for a name used as a field and nothing else. Marks 0x41 (field, fixed) give 0x41 & 0x3f = 1
// and pass, so several keywords may share one field; 0x43 (also a data structure) gives 3 and
// fails.
bool field_alone(const name_record* r) { return (marks_of(r) & kRoleMarks) == kMarkField; }

// Stands in for a refused file name. Later messages read fs.file->text without a null test, so
// each failing path of check_file_name has to set it.
name_record* placeholder() { return lookup_name("", 0, 3, 1); }

// Reads the name from columns 7-16 and settles it as a file. A refused name is never marked, so it
// cannot clash with names in the keywords.
void check_file_name() {
  operand_read name{};
  read_operand(6, 10, false, name);
  fs.file_place = line_place(6, 10);
  if (name.state == kElementAbsent) {
    line_message(linemsg::kFileNameMissing, 6, 10);
    fs.file = placeholder();
    return;
  }
  // The order of the tests matters: on an error state the token is not touched, and indicator_name
  // is asked only about a name token.
  if (name.state == kElementError || name.token->kind != kTokenName || indicator_name(name.token)) {
    report_place(linemsg::kFileNameNotValid, name.pos);
    fs.file = placeholder();
    return;
  }
  if (reserved_name(name.token)) {
    report_place(linemsg::kSpecialWordAsName, name.pos, name.token->text);
    fs.file = placeholder();
    return;
  }
  fs.file = name.token;
  // Fixing the file's own name here, before any keyword is read, is what makes INFDS or PLIST
  // refuse that name later.
  marks_of(fs.file) |= kMarkFile | kRoleFixed;
}

// ------------------------------------------------------------ columns

// The value's index in `values`, -1 when not there.
int one_of(char c, const char* values) {
  // strchr also finds the terminating zero, so without the test of c below a zero byte in the line
  // would count as an allowed value.
  const char* at = std::strchr(values, c);
  return c && at ? static_cast<int>(at - values) : -1;
}

// One flag column of the file line: a value outside `allowed` gives message
// `invalid`, an allowed one that `conflicts` with the columns read before it
// gives `conflict`; either way the flag falls back to `fallback`.
template <typename Conflicts>
void check_flag_column(char& flag, int column, const char* allowed, std::uint16_t invalid, std::uint16_t conflict,
                       char fallback, Conflicts conflicts) {
  // The flag is stored before the tests because conflicts() reads the same field through fs.
  // Columns are 1-based in image_col and 0-based in line_message, hence column - 1.
  flag = image_col(column);
  if (one_of(flag, allowed) < 0) {
    line_message(invalid, column - 1, 1);
    flag = fallback;
  } else if (conflicts()) {
    line_message(conflict, column - 1, 1);
    flag = fallback;
  }
}

// Depends on fs.device, so the device must be read first. For SPECIAL the limit equals the largest
// number that five columns can hold, so only the other devices can exceed it.
std::int32_t maximum_record_length() { return fs.device == kSpecial ? 99999 : 32766; }

// Leaves fs.record_length at a usable value on every path. 0 stays for an externally described
// file, and for a record address file with organization T, whose blank length is settled with the
// key length in check_file_columns.
void check_record_length() {
  std::int32_t value = 0;
  int read = read_positive_number(22, 5, 0, value);
  fs.record_length_place = line_place(22, 5);
  // Any entry for an externally described file is reported once and then treated as blank, which
  // avoids a second message from the branches below.
  if (read != 1 && fs.format == 'E') {
    line_message(linemsg::kRecordLengthInvalid, 22, 5);
    // For example, "00080" with format E gives one message and a record length of 0, not 80.
    read = 1;
  }
  if (read == 1) {
    fs.record_length = 0;
    if ((fs.designation == 'R' && fs.organization == 'T') || fs.format == 'E') return;
    line_message(linemsg::kRecordLengthInvalid, 22, 5);
    // Assuming the maximum keeps one bad length from causing further messages about keys that do
    // not fit the record.
    fs.record_length = maximum_record_length();
  } else if (read == 0) {
    fs.record_length = value;
    if (value > maximum_record_length()) {
      line_message(linemsg::kRecordLengthInvalid, 22, 5);
      fs.record_length = maximum_record_length();
    }
  } else {
    line_message(linemsg::kRecordLengthInvalid, 22, 5);
    fs.record_length = maximum_record_length();
  }
}

// True when a SPECIAL file's address type was refused: the limits check
// that follows is then skipped.
bool check_address_type() {
  fs.address_type_place = line_place(33, 1);
  const char c = image_col(34);
  const bool valid = one_of(c, " APKDTZGF") >= 0;
  if (fs.device == kSpecial) {
    // A SPECIAL file ends up with a blank address type whatever the column holds, so the key
    // checks below see no key type.
    fs.address_type = ' ';
    if (valid && c == ' ') return false;
    line_message(linemsg::kSpecialFileTakesNoRecord, 33, 1);
    return true;
  }
  fs.address_type = c;
  if (!valid) {
    if (fs.organization == 'I') {
      line_message(linemsg::kAddressTypeForIndexed, 33, 1);
      // 'A' is the substitute for an indexed file because it has no length rule of its own in
      // check_key_length, unlike P, G and F.
      fs.address_type = 'A';
    } else {
      line_message(linemsg::kAddressTypeInvalid, 33, 1);
      fs.address_type = ' ';
    }
  } else if (c == ' ') {
    if (fs.organization == 'I') {
      line_message(linemsg::kAddressTypeForIndexed, 33, 1);
      fs.address_type = 'A';
    }
  } else if (c == 'K') {
    if (fs.organization == 'I') {
      line_message(linemsg::kAddressTypeForIndexed, 33, 1);
      fs.address_type = 'A';
    } else if (fs.format == 'E' && fs.device != kDisk) {
      line_message(linemsg::kAddressTypeInvalid, 33, 1);
      fs.address_type = ' ';
    } else if (fs.format == 'F') {
      line_message(linemsg::kRecordAddressTypeKExternally, 33, 1);
      fs.address_type = ' ';
    }
  } else if (!(fs.organization == 'I' || (fs.designation == 'R' && fs.organization == ' '))) {
    line_message(fs.device == kDisk ? linemsg::kAddressTypeInvalid : linemsg::kRecordAddressTypeNotAllowed, 33, 1);
    fs.address_type = ' ';
  }
  return false;
}

// 2 for a graphic key, so that the substitute passes the even-length test in check_key_length and
// causes no second message.
std::int32_t default_key_length() { return fs.address_type == 'G' ? 2 : 1; }

// Needs the organization, designation and address type to be settled. The result is 0 when the
// file has no key length, and a substitute where one is required but missing or wrong.
void check_key_length() {
  std::int32_t value = 0;
  int read = read_positive_number(28, 5, 0, value);
  fs.key_length_place = line_place(28, 5);
  if (read != 1 && fs.format == 'E') {
    line_message(linemsg::kExternallyDescribedFileTakesNo, 28, 5);
    read = 1;
  }
  // A key length makes sense for an indexed file or a record address file; for others a number is
  // reported and dropped in the next branch.
  if (read == 0 && (fs.organization == 'I' || fs.designation == 'R')) {
    fs.key_length = value;
    if (value > 2000) {
      if (fs.organization == 'T') {
        line_message(linemsg::kKeyLengthInvalidFileRelative, 28, 5);
        // 4 is one of the two lengths that the organization T check in check_file_columns accepts,
        // so no further length message follows.
        fs.key_length = 4;
      } else {
        line_message(linemsg::kKeyLengthMissingInvalid, 28, 5);
        fs.key_length = default_key_length();
      }
    }
    // An odd length such as 7 is replaced by 2, not rounded to 8.
    if (fs.address_type == 'G' && fs.key_length % 2) {
      line_message(linemsg::kGraphicKeyEvenKeyLength, 28, 5);
      fs.key_length = 2;
    } else if (fs.address_type == 'P' && fs.key_length > 16) {
      line_message(linemsg::kPackedKeyTooLong, 33, 1);
      // Here the type is given up and the length kept: a packed key of 20 goes on as a character
      // key of 20. The message therefore points at the type column, as it does for the float key
      // below.
      fs.address_type = 'A';
    } else if (fs.address_type == 'F' && fs.key_length != 4 && fs.key_length != 8) {
      line_message(linemsg::kFloatKey48Bytes, 33, 1);
      fs.address_type = 'A';
    }
  } else if (read == 0) {
    line_message(linemsg::kKeyLengthAllowedIndexedRecord, 28, 5);
    fs.key_length = 0;
  } else {
    fs.key_length = 0;
    // A blank or unreadable length is an error where a key is required. With organization T a
    // blank is accepted here, since the length can be derived from the record length later.
    if (fs.organization == 'I' || (fs.designation == 'R' && fs.organization == ' ')) {
      line_message(linemsg::kKeyLengthMissingInvalid, 28, 5);
      fs.key_length = default_key_length();
    } else if (read == 2) {
      line_message(linemsg::kKeyLengthAllowedIndexedRecord, 28, 5);
    }
  }
}

// The order of the steps carries the logic: the device decides the valid types, type and
// designation decide the flags, and format and organization decide the lengths and the address
// type. Moving a step up would make it read a default from fs in place of the column.
void check_file_columns() {
  int d = -1;
  // Compares columns 36-42 including the padding, so the device name must start in column 36.
  for (int i = 0; i < 5; ++i)
    if (std::memcmp(state.line_image + 35, kDevices[i], 7) == 0) d = i;
  if (d < 0) {
    line_message(linemsg::kDeviceNotDiskPrinterSeq, 35, 7);
    // DISK is the substitute; later column checks then apply the DISK rules, and so does the
    // keyword check.
    d = kDisk;
  }
  fs.device = d;

  const char type = image_col(17);
  if (one_of(type, "IOUC") < 0) {
    line_message(linemsg::kFileTypeColumn17Not, 16, 1);
    // A blank designation suggests output, since other types need one. Guessing 'O' there, and 'I'
    // otherwise, avoids a second message about the designation.
    fs.type = image_col(18) == ' ' ? 'O' : 'I';
  } else {
    fs.type = type;
    if (fs.device == kPrinter && type != 'O') {
      report_place(linemsg::kFileTypeForDevice, line_place(16, 1), "O");
      fs.type = 'O';
    } else if (fs.device == kWorkstn && type == 'U') {
      report_place(linemsg::kFileTypeForDevice, line_place(16, 1), "C");
      fs.type = 'C';
    }
  }

  const char designation = image_col(18);
  if (one_of(designation, " PSFTR") < 0) {
    if (fs.type != 'O') {
      line_message(linemsg::kFileDesignationInvalid, 17, 1);
      // The substitute follows the type, so neither result triggers the missing-designation test
      // further down.
      fs.designation = 'F';
    } else {
      line_message(linemsg::kFileDesignationInvalidBlank, 17, 1);
      fs.designation = ' ';
    }
  } else if (fs.type == 'O' && designation != ' ') {
    // Output files carry no designation. Later code relies on the blank: with O the flag checks
    // refuse E in column 19 and A or D in column 21.
    line_message(linemsg::kOutputFileTakesNoFile, 17, 1);
    fs.designation = ' ';
  } else {
    fs.designation = designation;
  }
  if (fs.designation == ' ' && fs.type != 'O') {
    line_message(linemsg::kFileDesignationNeededInputUpdate, 17, 1);
    fs.designation = 'F';
  } else if ((fs.designation == 'T' || fs.designation == 'R') && fs.device == kSpecial) {
    line_message(linemsg::kDesignationNotAllowedSpecialFile, 17, 1);
    fs.designation = 'F';
  } else if (fs.designation == 'R' && fs.type != 'I') {
    line_message(linemsg::kTableRecordAddressFileInput, 16, 1);
    fs.type = 'I';
  }

  // E in column 19 is accepted for designations P, S and R. A full procedural or table file, or an
  // output file, loses the flag.
  check_flag_column(fs.end_of_file, 19, " E", linemsg::kEndFileEntryColumn19, linemsg::kEndFileEntryAllowedPrimary, ' ', [] {
    return fs.end_of_file == 'E' && (fs.type == 'O' || one_of(fs.designation, "PSR") < 0);
  });
  check_flag_column(fs.addition, 20, " A", linemsg::kFileAdditionEntryColumn20, linemsg::kFileAdditionAllowedDiskFiles, ' ', [] { return fs.addition == 'A' && fs.device != kDisk; });
  check_flag_column(fs.sequence, 21, " AD", linemsg::kSequenceEntryColumn21Not, linemsg::kSequenceEntryAllowedPrimarySecondary, ' ', [] {
    return fs.sequence != ' ' && fs.designation != 'P' && fs.designation != 'S';
  });
  // Must come after the designation: a record address file falls back to format F, and the later
  // checks can rely on R never occurring together with E.
  check_flag_column(fs.format, 22, "FE", linemsg::kFileFormatColumn22Not, linemsg::kRecordAddressFileProgramDescribed, 'F', [] { return fs.format == 'E' && fs.designation == 'R'; });

  fs.organization = image_col(35);
  std::uint16_t organization_message = 0;
  if (one_of(fs.organization, " IT") < 0) organization_message = linemsg::kOrganizationInvalid;
  else if (fs.organization != ' ' && fs.format == 'E') organization_message = linemsg::kExternalFileOrganization;
  else if (fs.organization == 'I' && fs.device != kDisk) organization_message = linemsg::kIndexedOrganisationAllowedDiskFiles;
  else if (fs.organization == 'I' && (fs.designation == 'T' || fs.designation == 'R')) organization_message = linemsg::kIndexedOrganisationNotAllowedTable;
  else if (fs.organization == 'T' && fs.designation != 'R') organization_message = linemsg::kOrganisationTAllowedRecordAddress;
  else if (fs.organization == 'T' && (fs.device == kSpecial || fs.device == kPrinter)) organization_message = linemsg::kOrganisationTNotAllowedSpecial;
  if (organization_message) {
    line_message(organization_message, 34, 1);
    // Blank suits each device and format, so this one substitute serves all the faults above.
    fs.organization = ' ';
  }

  check_record_length();

  check_flag_column(fs.limits, 28, " L", linemsg::kLimitsEntryColumn28Not, linemsg::kLimitsProcessingNotAllowedTable, ' ', [] {
    return fs.limits == 'L' && (fs.designation == 'T' || fs.designation == 'R');
  });

  // The address type must be known before the limits test, because K alone can justify limits
  // processing on a file that is not indexed.
  const bool special_refused = check_address_type();
  if (!special_refused && fs.limits == 'L' && fs.organization != 'I' && fs.address_type != 'K') {
    line_message(linemsg::kLimitsProcessingIndexedFileKeys, 27, 1);
    fs.limits = ' ';
  }
  check_key_length();

  // Settles the two lengths of a relative record number file against each other. The steps build
  // on one another, so their order matters.
  if (fs.organization == 'T') {
    if (fs.key_length != 0 && fs.key_length != 3 && fs.key_length != 4) {
      line_message(linemsg::kKeyLengthInvalidFileRelative, 28, 5);
      fs.key_length = 4;
    }
    // Three-byte record numbers need three-byte records: key 3 with record 5 gives a message and
    // record 3.
    if (fs.key_length == 3 && fs.record_length != 3) {
      line_message(linemsg::kFile3ByteRelativeRecord, 22, 5);
      fs.record_length = 3;
    }
    // A record length without a key length implies a four-byte key, without a message. If both are
    // blank, both stay 0 and the remaining tests pass.
    if (fs.key_length == 0 && fs.record_length != 0) fs.key_length = 4;
    if (fs.key_length != 0 && fs.record_length == 0) {
      line_message(linemsg::kRecordLengthInvalid, 22, 5);
      fs.record_length = maximum_record_length();
    }
    // Reached with both lengths settled. Record 2 without a key length becomes key 4 above, is
    // then shorter than its key, and is raised to 4.
    if (fs.record_length < fs.key_length) {
      line_message(linemsg::kRecordShorterThanKey, 22, 5);
      fs.record_length = fs.key_length;
    }
  }
  if (image_col(43) != ' ') line_message(linemsg::kColumn43FileStatementBlank, 42, 1);
}

// Works on the corrected columns, so a rule here judges the values the rest of the check will use.
// Type is settled before limits, since the limits rules depend on it.
void check_file_combinations() {
  if (fs.type == 'U') {
    if ((fs.device == kDisk || fs.device == kSpecial) && one_of(fs.designation, "PSF") < 0) {
      line_message(linemsg::kDesignationInvalidUpdateFile, 17, 1);
      // Update files on DISK or SPECIAL need designation P, S or F; a table designation T is
      // replaced by S.
      fs.designation = 'S';
    } else if (fs.device == kSeq) {
      const bool table = fs.designation == 'T';
      report_place(linemsg::kFileTypeForDevice, line_place(16, 1), table ? "C" : "I");
      fs.type = table ? 'C' : 'I';
    }
    if (fs.designation == 'T' || fs.designation == 'R') {
      line_message(linemsg::kTableRecordAddressFileInput, 16, 1);
      fs.type = 'I';
    }
  } else if (fs.type == 'C' && (fs.device == kDisk || fs.device == kSeq) && fs.designation != 'T') {
    report_place(linemsg::kFileTypeForDevice, line_place(16, 1), "I");
    fs.type = 'I';
  }
  if (fs.designation == 'T' && ((fs.device != kDisk && fs.device != kSeq) || fs.format == 'E')) {
    line_message(linemsg::kTableFileProgramDescribedDisk, 17, 1);
    fs.designation = 'F';
  }
  if ((fs.type == 'O' || fs.type == 'C') && fs.limits == 'L') {
    line_message(linemsg::kLimitsProcessingNotAllowedOutput, 27, 1);
    fs.limits = ' ';
  }
  if (fs.addition == 'A' && fs.limits == 'L') {
    line_message(linemsg::kLimitsProcessingNotAllowedFile, 27, 1);
    fs.limits = ' ';
  }
}

// ------------------------------------------------------------ keywords

void keyword_fault(int k, std::uint16_t message, const source_pos& at, const char* value = nullptr) {
  report_place(message, at, value);
  fs.errors[k] = 1;
}
// Each parameter function starts with this test, so one fault, or a repeated keyword, does not
// produce a message per parameter.
bool skip_parameter(int k) { return fs.errors[k] || fs.duplicate[k]; }

// Runs for the keyword itself and sets the flags that the parameter functions test, so it must
// come before them. Repeats are judged first, then the format, then the rules of the single
// keywords.
void check_file_keyword(int k, const source_pos& at) {
  const bool repeatable = k == kIgnore || k == kInclude || k == kRename || k == kSfile;
  // Clears the flag from an earlier use, so one bad IGNORE or RENAME does not silence the checks
  // of the next one.
  if (repeatable) fs.errors[k] = 0;
  if (fs.handled[k] && !repeatable) {
    report_place(linemsg::kFileKeywordRepeated, at);
    fs.duplicate[k] = 1;
    return;
  }
  fs.handled[k] = 1;
  fs.last[k] = at;
  if (fs.format == 'F' && (k == kIgnore || k == kInclude || k == kPrefix || k == kRename || k == kSfile)) {
    keyword_fault(k, linemsg::kKeywordNotAllowedProgramDescribed, at);
    return;
  }
  if (fs.format == 'E' && (k == kDatfmt || k == kFormlen || k == kFormofl || k == kKeyloc || k == kPass ||
                           k == kPrtctl || k == kRafdata || k == kTimfmt)) {
    keyword_fault(k, linemsg::kKeywordNotAllowedExternallyDescribed, at);
    return;
  }
  // True for a keyword that is present and has no fault; a refused PASS, for instance, does not
  // make a later INDDS wrong.
  const auto ok = [](int other) { return fs.seen[other] && !fs.errors[other]; };
  switch (k) {
    case kCommit: fs.commit_given = true; break;
    case kExtind:
      if (fs.designation == 'T') keyword_fault(k, linemsg::kExtindNotAllowedTableFile, at);
      break;
    case kIgnore:
      if (fs.include_given) keyword_fault(k, linemsg::kIgnoreNotAllowedInclude, at);
      else fs.ignore_given = true;
      break;
    case kInclude:
      if (fs.ignore_given) keyword_fault(k, linemsg::kIncludeNotAllowedIgnore, at);
      else fs.include_given = true;
      break;
    // Clashes are tested from both sides, here and under PASS and SAVEIND, because the keywords
    // may come in either order. A new exclusion needs both tests too.
    case kIndds:
      if (fs.device == kPrinter && fs.format == 'F') keyword_fault(k, linemsg::kInddsProgramDescribedPrinterFile, at);
      if (ok(kPass) || ok(kSaveind)) keyword_fault(k, linemsg::kInddsPassSaveind, at);
      break;
    case kKeyloc:
      if (fs.organization != 'I') keyword_fault(k, linemsg::kKeylocAllowedIndexedFile, at);
      break;
    case kPass:
      if (ok(kIndds)) keyword_fault(k, linemsg::kInddsNotAllowedPassNoind, at);
      break;
    case kRafdata:
      if (fs.type != 'I' || fs.designation != 'R') keyword_fault(k, linemsg::kRafdataAllowedRecordAddressInput, at);
      break;
    case kRecno:
      if (fs.address_type != ' ') keyword_fault(k, linemsg::kRecnoNotAllowedRecordAddress, at);
      else if (fs.block_given && fs.block_yes) keyword_fault(k, linemsg::kRecnoNotAllowedWhenBlocking, at);
      break;
    case kSaveds:
      if (fs.type == 'O') keyword_fault(k, linemsg::kSavedsSaveindNotAllowedOutput, at);
      break;
    case kSaveind:
      if (fs.type == 'O') keyword_fault(k, linemsg::kSavedsSaveindNotAllowedOutput, at);
      if (ok(kIndds)) keyword_fault(k, linemsg::kInddsNotAllowedPassNoind, at);
      break;
    case kSfile:
      if (ok(kSln)) keyword_fault(k, linemsg::kSfileSlnNotBothFile, at);
      break;
    case kSln:
      if (fs.type != 'O' && fs.type != 'C') keyword_fault(k, linemsg::kSlnAllowedOutputCombinedFiles, at);
      if (ok(kSfile)) keyword_fault(k, linemsg::kSfileSlnNotBothFile, at);
      break;
    case kUsropn:
      if (fs.designation != ' ' && fs.designation != 'F') keyword_fault(k, linemsg::kUsropnAllowedFullProceduralOutput, at);
      else fs.usropn_given = true;
      break;
    default: break;
  }
}

// A whole number without sign or decimal positions; false otherwise.
bool whole_number(const name_record* v, std::int32_t& value, bool zero_allowed) {
  if (!v || v->kind != kTokenNumericLiteral) return false;
  const token_info& t = info(const_cast<name_record*>(v));
  // At most nine digits are accepted, so the largest result, 999999999, fits in 32 bits and the
  // loop below cannot overflow.
  if (t.negative || t.decimals || t.is_float || t.digits > 9) return false;
  if (t.zero && !zero_allowed) return false;
  value = 0;
  for (const char* p = v->text; *p; ++p)
    if (*p >= '0' && *p <= '9') value = value * 10 + (*p - '0');
  return true;
}
// A builtin has no literal digits to read here, so callers accept it without a range test.
bool numeric_builtin(const name_record* v) {
  return v && v->kind == kTokenBuiltin && (info(const_cast<name_record*>(v)).result_classes & 0x2);
}

// Stores BLOCK even for value 0, the *NO entry, but tests the file only for *YES. The message
// points at the file name, because the conflict lies in the columns and not in the parameter.
void block_value(int k, int, int value, const source_pos&) {
  if (skip_parameter(k)) return;
  fs.block_given = true;
  if (value == 0) return;
  const bool refused =
      ((fs.device == kDisk || fs.device == kSeq) && fs.type == 'I' &&
       (fs.addition == 'A' || fs.designation == 'R' || fs.limits == 'L')) ||
      fs.type == 'U' || (fs.type == 'C' && fs.designation != 'T') || fs.recno_given;
  if (refused) {
    report_place(linemsg::kBlockingNotAllowed, fs.file_place, fs.file->text);
    fs.errors[k] = 1;
    return;
  }
  fs.block_yes = true;
}

void field_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  switch (k) {
    case kCommit:
      // COMMIT also accepts an indicator name, which free_name refuses. A name already fixed
      // passes if field is its only role.
      if ((free_name(v) || (v && v->kind == kTokenName && indicator_name(v))) && (!role_fixed(v) || field_alone(v)))
        marks_of(v) |= kMarkField | kRoleFixed;
      else
        keyword_fault(k, linemsg::kCommitParameterNotValidName, at);
      return;
    case kDevid:
    case kSln:
      if (!(free_name(v) && (!role_fixed(v) || field_alone(v)))) keyword_fault(k, k == kDevid ? linemsg::kDevidParameterNotValidName : linemsg::kSlnParameterNotValidName, at);
      if (v) marks_of(v) |= kMarkField | kRoleFixed;
      return;
    default: return;
  }
}

void extfile_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (v && v->kind == kTokenCharLiteral) {
    check_object_name(literal_value(v), true, at);
  } else if (free_name(v) && (!role_fixed(v) || field_alone(v))) {
    marks_of(v) |= kMarkField | kRoleFixed;
  } else {
    keyword_fault(k, linemsg::kExtfileParameterInvalid, at);
  }
}

void extmbr_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (v && v->kind == kTokenCharLiteral) {
    std::string value = literal_value(v);
    // For an all-blank value find_last_not_of returns npos, and npos + 1 wraps to 0, so everything
    // is erased and the empty test below catches it.
    value.erase(value.find_last_not_of(' ') + 1);
    std::string upper = value;
    for (char& c : upper) c = upper_char(c);
    // A member name has one to ten characters and no leading blank. With a leading asterisk only
    // *FIRST and *ALL pass, in either letter case.
    if (value.empty() || value[0] == ' ' || value.size() > 10 ||
        (value[0] == '*' && upper != "*FIRST" && upper != "*ALL"))
      keyword_fault(k, linemsg::kExtmbrInvalid, at);
  } else if (free_name(v) && (!role_fixed(v) || field_alone(v))) {
    marks_of(v) |= kMarkField | kRoleFixed;
  } else {
    keyword_fault(k, linemsg::kExtmbrInvalid, at);
  }
}

// Serves FORMLEN and FORMOFL, which come in either order. Each stores its value and compares it
// with the other if that one is already there. Faults are reported but do not flag the keyword,
// since a substitute value exists.
void form_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  const bool length = k == kFormlen;
  const std::uint16_t message = length ? linemsg::kFormlenParameterNotNumberFrom : linemsg::kFormoflParameterNotNumberFrom;
  // The substitutes are the ends of the range 2-255: a length of 255 is not below any overflow
  // line, and an overflow line of 2 is not above any length. A bad value or a builtin thus never
  // causes a second message.
  const std::int32_t fallback = length ? 255 : 2;
  std::int32_t value = fallback;
  if (numeric_builtin(v)) {
    value = fallback;
  } else if (whole_number(v, value, false) && value >= 2 && value <= 255) {
  } else {
    report_place(message, at);
    value = fallback;
  }
  if (length) {
    // FORMOFL(60) followed by FORMLEN(50) is reported here and the length becomes 60. In the other
    // order the overflow line is lowered to 50 below.
    if (fs.overflow_line && value < fs.overflow_line) {
      report_place(linemsg::kFormlenBelowFormofl, at);
      value = fs.overflow_line;
    }
    fs.form_length = value;
  } else {
    if (fs.form_length && fs.form_length < value) {
      report_place(linemsg::kFormoflAboveFormlen, at);
      value = fs.form_length;
    }
    fs.overflow_line = value;
  }
}

// Copies the text from the line image, so it shows the parameter as written and not as the scanner
// stored it.
std::string raw_text(const source_pos& at) { return std::string(state.line_image + at.start, at.length); }

// Serves DATFMT and TIMFMT. The format is stored only when it was accepted; date_given and
// time_given then make check_key_consistency derive the key length from it.
void date_time_parameter(int k, int, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::string text = raw_text(at);
  std::uint16_t code = 0;
  char separator = 0;
  if (k == kDatfmt) {
    format_messages m{};
    m.not_format = linemsg::kDatfmtValueInvalid;
    m.separator = linemsg::kSeparatorNotSuitDateFormat;
    m.century = linemsg::kDateFormatInvalidKeyword;
    m.zero = linemsg::kZeroForm;
    if (check_date_format(text.data(), static_cast<int>(text.size()), at, m, code, separator) == 0) {
      fs.date_given = true;
      fs.date_format = code;
      fs.date_separator = separator;
    }
  } else {
    format_messages m{};
    m.not_format = linemsg::kTimfmtValueInvalid;
    m.separator = linemsg::kSeparatorNotSuitTimeFormat;
    m.century = linemsg::kTimeFormatInvalidKeyword;
    m.zero = linemsg::kTimeZeroForm;
    const int answer = check_time_format(text.data(), static_cast<int>(text.size()), at, m, code, separator);
    // Answer 3 also stores the format, so a TIMFMT with that answer still decides the expected
    // length of a time key.
    if (answer == 0 || answer == 3) {
      fs.time_given = true;
      fs.time_format = code;
      fs.time_separator = separator;
    }
  }
}

// The "!" in front keeps the external name of a record format apart from a program name with the
// same spelling. RENAME, IGNORE and INCLUDE all look formats up this way and so see each other's
// marks.
name_record* format_entry(const std::string& name) {
  const std::string key = "!" + name;
  return lookup_name(key.data(), key.size(), kTokenName, 1);
}

// Removes trailing blanks only; the letters keep the case they have in the line image.
std::string trimmed_upper(const source_pos& at) {
  std::string text = raw_text(at);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// IGNORE notes the format without fixing its role, so the same format may be ignored twice.
// INCLUDE fixes it and thereby refuses a second INCLUDE of that format.
void ignore_include_parameter(int k, int, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::string text = trimmed_upper(at);
  const bool ignore = k == kIgnore;
  if (check_name(text.data(), static_cast<int>(text.size()), true, ignore, &at) != 0) {
    keyword_fault(k, linemsg::kRecordFormatNameNotValid, at);
    return;
  }
  name_record* format = format_entry(text);
  std::uint16_t& m = marks_of(format);
  if (ignore) {
    // Catches RENAME before IGNORE; rename_parameter tests the reverse order.
    if (m & kMarkRenamed) {
      keyword_fault(k, linemsg::kRecordFormatBothRenamedIgnored, at);
      return;
    }
    m |= kMarkRecordFormat | kMarkIgnored;
  } else {
    if (m & kRoleFixed) {
      keyword_fault(k, linemsg::kRecordFormatAlreadyIncludedNew, at);
      return;
    }
    m |= kMarkRecordFormat | kMarkIncluded | kRoleFixed;
  }
}

void structure_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::uint16_t wrong = k == kIndds ? linemsg::kInddsParameterNotValidName : k == kInfds ? linemsg::kInfdsParameterNotValidName : linemsg::kSavedsParameterNotValidName;
  if (!free_name(v)) {
    keyword_fault(k, v && v->kind == kTokenName && reserved_name(v) ? linemsg::kReservedName : wrong, at);
    return;
  }
  if (role_fixed(v)) {
    keyword_fault(k, linemsg::kDataStructureNameAlreadyDefined, at);
    return;
  }
  // INDDS notes the structure but does not fix it, so a later INFDS or SAVEDS can still name the
  // same one. After INFDS or SAVEDS the name is closed to these keywords.
  marks_of(v) |= kMarkDataStructure | (k == kIndds ? 0 : kRoleFixed);
}

void infsr_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  // Besides a free name, one special word is accepted as the subroutine. It is marked like a name,
  // so role_fixed applies to it too.
  const bool pssr = v && v->kind == kTokenSpecialWord && info(v).code == 5;
  if (!free_name(v) && !pssr) {
    keyword_fault(k, v && v->kind == kTokenName && reserved_name(v) ? linemsg::kReservedName : linemsg::kInfsrParameterNotValidName, at);
    return;
  }
  if (role_fixed(v)) {
    keyword_fault(k, linemsg::kInfsrSubroutineNameAlreadyUsed, at);
    return;
  }
  marks_of(v) |= kMarkSubroutine | kRoleFixed;
}

// Runs after the columns, so fs.record_length is final enough to compare with. Whether the whole
// key fits is tested later in check_key_consistency.
void keyloc_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (numeric_builtin(v)) return;
  std::int32_t value = 0;
  if (v && v->kind == kTokenNumericLiteral && whole_number(v, value, false)) {
    if (value > fs.record_length) {
      report_place(linemsg::kKeyLocationBeyondRecord, at);
      // Location 1 is the substitute, and the keyword stays valid.
      value = 1;
    }
    fs.key_location = value;
    return;
  }
  keyword_fault(k, linemsg::kKeylocParameterNotUnsignedWhole, at);
}

void oflind_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::string text = raw_text(at);
  // Length 5 is an indicator with a two-character number after its first three characters, read at
  // text + 3. An indicator name of another length falls through to free_name, which refuses it.
  if (v && v->kind == kTokenName && indicator_name(v) && v->length == 5) {
    const int n = indicator_number(v->text + 3);
    const bool usable = n > 0 && (n <= 99 || (indicator_usage(n) & 0x01));
    // An externally described file is limited to indicators 1-99, even where the usage bits would
    // allow another one.
    const bool external_ok = fs.format != 'E' || (n >= 1 && n <= 99);
    if (!usable || !external_ok) keyword_fault(k, linemsg::kOflindInvalid, at);
    return;
  }
  if (!free_name(v)) keyword_fault(k, linemsg::kOflindInvalid, at);
}

void pgmname_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (v && v->kind == kTokenCharLiteral) {
    if (!check_object_name(literal_value(v), false, at)) fs.errors[k] = 1;
  } else if (v && v->kind == kTokenHexLiteral) {
    // Drops the X and the quotes: X'C1C2' has length 7, and 7 - 3 leaves the four digits C1C2. The
    // length test keeps the subtraction from going below zero for an empty literal.
    const std::string digits(v->text + 2, v->length > 3 ? v->length - 3 : 0);
    if (!check_object_name(hex_digits_to_bytes(digits.data(), static_cast<int>(digits.size())), false, at))
      fs.errors[k] = 1;
  } else if (!(v && v->kind == kTokenName)) {
    keyword_fault(k, linemsg::kPgmnameParameterNotCharacterLiteral, at);
  }
}

void plist_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (!free_name(v)) {
    keyword_fault(k, v && v->kind == kTokenName && reserved_name(v) ? linemsg::kReservedName : linemsg::kPlistParameterNotValidName, at);
    return;
  }
  // A parameter list name must be new in this statement; unlike a field, it cannot be shared with
  // another keyword.
  if (role_fixed(v)) {
    keyword_fault(k, linemsg::kPlistNameAlreadyUsed, at);
    return;
  }
  marks_of(v) |= kMarkParameterList | kRoleFixed;
}

void prefix_parameter(int k, int index, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (index == 0) {
    bool good = false;
    int length = 0;
    if (v && v->kind == kTokenName) {
      good = true;
      length = v->length;
    } else if (v && v->kind == kTokenCharLiteral) {
      const std::string value = literal_value(v);
      length = static_cast<int>(value.size());
      // A literal ending in a period is checked as a name without that period: 'ABC.' is tested as
      // ABC. The period still counts in length.
      if (!value.empty() && value.back() == '.')
        good = check_name(value.data(), length - 1, true, false, &at) == 0;
      else
        good = check_name(value.data(), length, true, true, &at) == 0;
    }
    // At most 13 characters pass, a closing period included.
    if (!good || length >= 14) keyword_fault(k, linemsg::kPrefixPrefixOptionallyNumberCharacters, at);
    return;
  }
  std::int32_t value = 0;
  if (numeric_builtin(v)) return;
  // The count may be 0 to 9. A wrong count is reported without flagging the keyword, so the prefix
  // itself remains accepted.
  if (!(whole_number(v, value, true) && value <= 9)) report_place(linemsg::kPrefixCountInvalid, at);
}

// The first parameter claims a data structure name that no other keyword has fixed; the second
// must be exactly *COMPAT.
void prtctl_parameter(int k, int index, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::string text = trimmed_upper(at);
  if (index == 0) {
    name_record* entry = lookup_name(text.data(), text.size(), kTokenName, 1);
    if (reserved_name_number(text.data(), static_cast<int>(text.size())) != 0) {
      keyword_fault(k, linemsg::kReservedName, at);
    } else if (role_fixed(entry)) {
      keyword_fault(k, linemsg::kDataStructureNameAlreadyDefined, at);
    } else {
      marks_of(entry) |= kMarkDataStructure | kRoleFixed;
    }
    return;
  }
  if (raw_text(at) != "*COMPAT") report_place(linemsg::kPrtctlNotCompat, at);
}

void rafdata_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  // The name must be another file than the one described. A fixed role is accepted only if it is
  // that of a file.
  if (v == fs.file || !free_name(v) || (role_fixed(v) && !(marks_of(v) & kMarkFile))) {
    keyword_fault(k, linemsg::kRafdataParameterNotNameAnother, at);
    return;
  }
  marks_of(v) |= kMarkFile | kRoleFixed;
}

void recno_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (!v || v->kind != kTokenName || indicator_name(v)) {
    keyword_fault(k, linemsg::kRecnoParameterNotValidName, at);
    return;
  }
  // A name already fixed is accepted if field is among its roles, which is looser than the
  // field_alone test used by COMMIT and DEVID.
  if (reserved_name(v) || v->text[0] == '*' || (role_fixed(v) && !(marks_of(v) & kMarkField))) {
    keyword_fault(k, reserved_name(v) ? linemsg::kReservedName : linemsg::kFieldNumericZeroDecimalPositions, at);
    return;
  }
  // Set only after the name has passed, so a refused RECNO does not make a later BLOCK(*YES)
  // wrong.
  fs.recno_given = true;
  marks_of(v) |= kMarkField | kRoleFixed;
}

// The first parameter is the external format name, the second the new program name.
// RENAME(OLD:NEW) marks "!OLD" as renamed, which blocks a later IGNORE(OLD), and marks NEW as a
// record format.
void rename_parameter(int k, int index, const source_pos& at) {
  if (skip_parameter(k)) return;
  const std::string text = trimmed_upper(at);
  if (index == 0) {
    if (check_name(text.data(), static_cast<int>(text.size()), true, true, &at) != 0) {
      keyword_fault(k, linemsg::kRecordFormatNameNotValid, at);
      return;
    }
    name_record* format = format_entry(text);
    const std::uint16_t m = marks_of(format);
    if ((m & kMarkRecordFormat) && (m & (kMarkRenamed | kMarkIgnored))) {
      keyword_fault(k, linemsg::kRecordFormatBothRenamedIgnored, at);
      return;
    }
    // Held back until the new name is accepted; if that fails, the external format stays unmarked
    // and can be renamed by another RENAME.
    fs.rename_format = format;
    return;
  }
  if (reserved_name_number(text.data(), static_cast<int>(text.size())) != 0) {
    keyword_fault(k, linemsg::kReservedName, at);
    return;
  }
  if (check_name(text.data(), static_cast<int>(text.size()), true, false, &at) != 0) {
    keyword_fault(k, linemsg::kNewNameRenameKeywordNot, at);
    return;
  }
  name_record* internal = lookup_name(text.data(), text.size(), kTokenName, 1);
  const std::uint16_t m = marks_of(internal);
  // A name fixed by SFILE is let through, because SFILE(NEW:RRN) may stand before RENAME(OLD:NEW).
  if ((m & kRoleFixed) && !(m & kMarkHasSubfile)) {
    keyword_fault(k, (m & kMarkRecordFormat) ? linemsg::kRenameFormatNameUsed : linemsg::kRenameNameUsed, at);
    return;
  }
  if (fs.rename_format) marks_of(fs.rename_format) |= kMarkRecordFormat | kMarkRenamed;
  marks_of(internal) |= kMarkRecordFormat | kMarkRenamed | kRoleFixed;
}

void saveind_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (numeric_builtin(v)) return;
  std::int32_t value = 0;
  if (v && v->kind == kTokenNumericLiteral && whole_number(v, value, false)) {
    // Above 99 gives a message but leaves the keyword valid, so the clash with INDDS is still
    // detected.
    if (value > 99) report_place(linemsg::kSaveindAbove99, at);
    return;
  }
  keyword_fault(k, linemsg::kSaveindParameterNotUnsignedWhole, at);
}

// Takes the record format first and its record number field second. The format is marked only
// after the field has passed, so a failed SFILE does not count as the format's subfile.
void sfile_parameter(int k, int index, name_record* v, const source_pos& at) {
  if (skip_parameter(k)) return;
  if (index == 0) {
    // Cleared first because SFILE may repeat; otherwise a failed use could leave the record name
    // of the previous one behind.
    fs.subfile_record = nullptr;
    if (!free_name(v)) {
      keyword_fault(k, v && v->kind == kTokenName && reserved_name(v) ? linemsg::kReservedName : linemsg::kSfileRecordFormatNameNot, at);
    } else if (role_fixed(v) && !(marks_of(v) & kMarkRecordFormat)) {
      keyword_fault(k, linemsg::kRenameNameUsed, at);
    } else if (marks_of(v) & kMarkHasSubfile) {
      keyword_fault(k, linemsg::kRecordFormatAlreadyNamedSfile, at);
    } else {
      fs.subfile_record = v;
    }
    return;
  }
  if (!v || v->kind != kTokenName || indicator_name(v)) {
    keyword_fault(k, linemsg::kSubfileRecnoInvalid, at);
    return;
  }
  // The field may already serve as a field elsewhere, but it cannot be the record format named in
  // the first parameter.
  if (!free_name(v) || (role_fixed(v) && !(marks_of(v) & kMarkField)) || v == fs.subfile_record) {
    keyword_fault(k, reserved_name(v) ? linemsg::kReservedName : linemsg::kSubfileRecnoInvalid, at);
    return;
  }
  if (fs.subfile_record) marks_of(fs.subfile_record) |= kRoleFixed | kMarkHasSubfile | kMarkRecordFormat;
  marks_of(v) |= kMarkField | kRoleFixed;
}

// ------------------------------------------------------------ rules

constexpr std::uint8_t kByte = 3;
const typed_descriptor kCommitD[] = {{kByte, 8, linemsg::kCommitParameterNotValidName, 1, field_parameter}};
const typed_descriptor kDevidD[] = {{kByte, 8, linemsg::kDevidParameterNotValidName, 1, field_parameter}};
const typed_descriptor kExtfileD[] = {{kByte, 12, linemsg::kExtfileParameterInvalid, 1, extfile_parameter}};
const typed_descriptor kExtmbrD[] = {{kByte, 12, linemsg::kExtmbrInvalid, 1, extmbr_parameter}};
const typed_descriptor kFormlenD[] = {{kByte, 64, linemsg::kFormlenParameterNotNumberFrom, 0, form_parameter}};
const typed_descriptor kFormoflD[] = {{kByte, 64, linemsg::kFormoflParameterNotNumberFrom, 0, form_parameter}};
const typed_descriptor kInddsD[] = {{kByte, 8, linemsg::kInddsParameterNotValidName, 0, structure_parameter}};
const typed_descriptor kInfdsD[] = {{kByte, 8, linemsg::kInfdsParameterNotValidName, 0, structure_parameter}};
const typed_descriptor kInfsrD[] = {{kByte, 8, linemsg::kInfsrParameterNotValidName, 0, infsr_parameter}};
const typed_descriptor kKeylocD[] = {{kByte, 64, linemsg::kKeylocParameterNotUnsignedWhole, 0, keyloc_parameter}};
const typed_descriptor kOflindD[] = {{kByte, 8, linemsg::kOflindInvalid, 1, oflind_parameter}};
const typed_descriptor kPgmnameD[] = {{kByte, 16, linemsg::kPgmnameParameterNotCharacterLiteral, 0, pgmname_parameter}};
const typed_descriptor kPlistD[] = {{kByte, 8, linemsg::kPlistParameterNotValidName, 0, plist_parameter}};
// Two entries, one per parameter; prefix_parameter tells them apart by index. SFILE is built the
// same way, so the order of the entries must match the index tests in the function.
const typed_descriptor kPrefixD[] = {{kByte, 8, linemsg::kPrefixPrefixOptionallyNumberCharacters, 0, prefix_parameter}, {kByte, 64, linemsg::kPrefixCountInvalid, 0, prefix_parameter}};
const typed_descriptor kRafdataD[] = {{kByte, 8, linemsg::kRafdataParameterNotNameAnother, 0, rafdata_parameter}};
const typed_descriptor kRecnoD[] = {{kByte, 8, linemsg::kRecnoParameterNotValidName, 1, recno_parameter}};
const typed_descriptor kSavedsD[] = {{kByte, 8, linemsg::kSavedsParameterNotValidName, 0, structure_parameter}};
const typed_descriptor kSaveindD[] = {{kByte, 64, linemsg::kSaveindParameterNotUnsignedWhole, 0, saveind_parameter}};
const typed_descriptor kSfileD[] = {{kByte, 8, linemsg::kSfileRecordFormatNameNot, 0, sfile_parameter}, {kByte, 8, linemsg::kSubfileRecnoInvalid, 1, sfile_parameter}};
const typed_descriptor kSlnD[] = {{kByte, 8, linemsg::kSlnParameterNotValidName, 1, field_parameter}};
// Values are packed without separators, and the two numbers give their count and width: "*NO *YES"
// is 2 values of 4 characters. A shorter value must be padded, as *NO is. The callback receives
// which value was found.
const list_descriptor kBlockD[] = {{"*NO *YES", 2, 4, linemsg::kBlockParameterNotYesNo, block_value}};
// No callback here: finding the value in the list completes the check, and nothing is stored.
// MAXDEV and PASS work likewise.
const list_descriptor kExtindD[] = {{"*INU1*INU2*INU3*INU4*INU5*INU6*INU7*INU8", 8, 5, linemsg::kExtindParameterNotExternalIndicator, nullptr}};
const list_descriptor kMaxdevD[] = {{"*ONLY*FILE", 2, 5, linemsg::kMaxdevParameterNotFile, nullptr}};
const list_descriptor kPassD[] = {{"*NOIND", 1, 6, linemsg::kPassTakesNoind, nullptr}};
const handler_descriptor kDateTimeD[] = {{date_time_parameter}};
const handler_descriptor kIgnoreD[] = {{ignore_include_parameter}};
const handler_descriptor kPrtctlD[] = {{prtctl_parameter}};
const handler_descriptor kRenameD[] = {{rename_parameter}};

// Row n must belong to keyword n, since check_file_keywords copies rows by index. Keywords may
// share descriptors, as DATFMT with TIMFMT and IGNORE with INCLUDE do; the function then tells
// them apart by k.
const line_keyword_rule kRules[kFileKeywords] = {
    {kBlock, check_file_keyword, 1, 1, kListParameters, 1, kBlockD},
    {kCommit, check_file_keyword, 0, 1, kTypedParameters, 1, kCommitD},
    {kDatfmt, check_file_keyword, 1, 1, kHandlerParameters, 1, kDateTimeD},
    {kDevid, check_file_keyword, 1, 1, kTypedParameters, 1, kDevidD},
    {kExtfile, check_file_keyword, 1, 1, kTypedParameters, 1, kExtfileD},
    {kExtind, check_file_keyword, 1, 1, kListParameters, 1, kExtindD},
    {kExtmbr, check_file_keyword, 1, 1, kTypedParameters, 1, kExtmbrD},
    {kFormlen, check_file_keyword, 1, 1, kTypedParameters, 1, kFormlenD},
    {kFormofl, check_file_keyword, 1, 1, kTypedParameters, 1, kFormoflD},
    {kIgnore, check_file_keyword, 1, -1, kHandlerParameters, 1, kIgnoreD},
    {kInclude, check_file_keyword, 1, -1, kHandlerParameters, 1, kIgnoreD},
    {kIndds, check_file_keyword, 1, 1, kTypedParameters, 1, kInddsD},
    {kInfds, check_file_keyword, 1, 1, kTypedParameters, 1, kInfdsD},
    {kInfsr, check_file_keyword, 1, 1, kTypedParameters, 1, kInfsrD},
    {kKeyloc, check_file_keyword, 1, 1, kTypedParameters, 1, kKeylocD},
    {kMaxdev, check_file_keyword, 1, 1, kListParameters, 1, kMaxdevD},
    {kOflind, check_file_keyword, 1, 1, kTypedParameters, 1, kOflindD},
    {kPass, check_file_keyword, 1, 1, kListParameters, 1, kPassD},
    {kPgmname, check_file_keyword, 1, 1, kTypedParameters, 1, kPgmnameD},
    {kPlist, check_file_keyword, 1, 1, kTypedParameters, 1, kPlistD},
    {kPrefix, check_file_keyword, 1, 2, kTypedParameters, 2, kPrefixD},
    {kPrtctl, check_file_keyword, 1, 2, kHandlerParameters, 1, kPrtctlD},
    {kRafdata, check_file_keyword, 1, 1, kTypedParameters, 1, kRafdataD},
    {kRecno, check_file_keyword, 1, 1, kTypedParameters, 1, kRecnoD},
    {kRename, check_file_keyword, 2, 2, kHandlerParameters, 1, kRenameD},
    {kSaveds, check_file_keyword, 1, 1, kTypedParameters, 1, kSavedsD},
    {kSaveind, check_file_keyword, 1, 1, kTypedParameters, 1, kSaveindD},
    {kSfile, check_file_keyword, 2, 2, kTypedParameters, 2, kSfileD},
    {kSln, check_file_keyword, 1, 1, kTypedParameters, 1, kSlnD},
    {kTimfmt, check_file_keyword, 1, 1, kHandlerParameters, 1, kDateTimeD},
    {kUsropn, check_file_keyword, 0, 0, kTypedParameters, 0, nullptr},
};

// The keywords one device accepts, with the message for a keyword outside that set.
struct device_set {
  std::uint32_t not_allowed;
  std::initializer_list<int> keywords;
};
// One row per device, in the order of the device enum, because the row number is used as the
// device number. Within a row the order is free, and allowing a keyword takes no change beyond
// this list.
const device_set kDeviceSets[] = {
    {linemsg::kKeywordNotAllowedDiskFile, {kBlock, kCommit, kExtfile, kExtind, kExtmbr, kDatfmt, kIgnore, kInclude, kInfds, kInfsr, kKeyloc, kPrefix,
           kRafdata, kRecno, kRename, kTimfmt, kUsropn}},
    {linemsg::kKeywordNotAllowedPrinterFile, {kDatfmt, kExtfile, kExtind, kExtmbr, kFormlen, kFormofl, kIgnore, kInclude, kIndds, kInfds, kInfsr, kOflind,
           kPrefix, kPrtctl, kRename, kTimfmt, kUsropn}},
    {linemsg::kKeywordNotAllowedWorkstnFile, {kDatfmt, kDevid, kExtfile, kExtind, kExtmbr, kIgnore, kInclude, kIndds, kInfds, kInfsr, kMaxdev, kPass,
           kPrefix, kRafdata, kRename, kSaveds, kSaveind, kSfile, kSln, kTimfmt, kUsropn}},
    {linemsg::kKeywordNotAllowedSeqFile, {kBlock, kDatfmt, kExtfile, kExtind, kExtmbr, kIgnore, kInclude, kInfds, kInfsr, kPrefix, kRafdata, kRename,
           kTimfmt, kUsropn}},
    {linemsg::kKeywordNotAllowedSpecialFile, {kExtind, kDatfmt, kIgnore, kInclude, kInfds, kInfsr, kPgmname, kPlist, kPrefix, kRename, kTimfmt, kUsropn}},
};

// Keywords start at 0-based column 43, just after the fixed columns, and 43 + 37 = 80 ends the
// area at column 80.
const line_keyword_table kFileTable{linemsg::kKeywordNotFileKeyword, 0, 43, 37, kFileKeywords, kFileKeywordNames};

// Builds each device's rules on the first call by copying rows from kRules, then reuses them. The
// column checks must have run before, since fs.device selects the set and the callbacks read the
// columns from fs.
void check_file_keywords() {
  // Static because the sets keep pointers into it across calls. Each device has room for all
  // keywords, so a list without repeats cannot overflow its row.
  static line_keyword_rule rules[5][kFileKeywords];
  static line_keyword_set sets[5];
  static bool built = false;
  if (!built) {
    for (int d = 0; d < 5; ++d) {
      std::uint32_t n = 0;
      for (int k : kDeviceSets[d].keywords) rules[d][n++] = kRules[k];
      sets[d] = line_keyword_set{kDeviceSets[d].not_allowed, n, -1, rules[d]};
    }
    built = true;
  }
  // The callbacks fill fs while this call runs, so the results of the keywords can be used only
  // after it returns.
  check_keyword_area(kFileTable, sets[fs.device], fs.seen, fs.errors, fs.last);
  if (fs.device == kSpecial && !fs.seen[kPgmname])
    report_place(linemsg::kSpecialFileNeedsPgmname, fs.file_place, fs.file->text);
}

// ------------------------------------------------------------ finish

void check_key_consistency() {
  const source_pos& key = fs.key_length_place;
  if (fs.address_type == 'P' && fs.key_length > 16) {
    report_place(linemsg::kPackedKeyTooLong, key);
    fs.address_type = 'A';
  } else if (fs.address_type == 'D' || fs.address_type == 'T') {
    const bool date = fs.address_type == 'D';
    if (date ? fs.date_given : fs.time_given) {
      const std::uint16_t code = date ? fs.date_format : fs.time_format;
      int expected = 0;
      // Finds the shortest length from 1 to 10 that the format accepts and stops there. If none
      // fits, expected stays 0 and the key length is left as it is.
      for (int n = 1; n <= 10 && !expected; ++n)
        if (date ? date_length_valid(code, true, n) : time_length_valid(code, true, n)) expected = n;
      if (expected && fs.key_length != expected) {
        char text[12];
        int_to_text(text, expected);
        report_place(date ? linemsg::kDateKeyLengthAssumed : linemsg::kTimeKeyLengthAssumed, key, text);
        fs.key_length = expected;
      }
    } else if (date ? !(fs.key_length == 6 || fs.key_length == 8 || fs.key_length == 10) : fs.key_length != 8) {
      report_place(date ? linemsg::kDateKeyLength : linemsg::kTimeKeyLength, key);
    }
  } else if (fs.address_type == 'Z' && fs.key_length != 26) {
    report_place(linemsg::kTimestampKeyLength, key);
    fs.key_length = 26;
  }
  if (fs.organization == 'I') {
    // A key length raised by a date or time format can now exceed the record: key 10 in a record
    // of 8 extends the record to 10.
    if (fs.record_length < fs.key_length) {
      report_place(linemsg::kRecordShorterThanKey, fs.record_length_place);
      fs.record_length = fs.key_length;
    }
    // The last byte of the key is location + length - 1. With record 80 and key length 10,
    // location 71 ends at 80 and fits, while 72 ends at 81 and is reported.
    if (fs.key_location > 0 && fs.record_length < fs.key_location + fs.key_length - 1) {
      report_place(linemsg::kKeyBeyondRecord, fs.record_length_place);
      fs.key_location = 1;
    }
  }
  // Each record of such a file must have room for two keys: key length 5 needs at least 10, so a
  // record of 8 is reported and raised to 10.
  if (fs.designation == 'R' && fs.organization == ' ' && fs.record_length < 2 * fs.key_length) {
    report_place(linemsg::kLimitsRecordTooShort, fs.record_length_place);
    fs.record_length = 2 * fs.key_length;
  }
}

void finish_file_spec() {
  // On a printer file FORMLEN and FORMOFL belong together. The message for the missing one is
  // placed at the one that was given.
  if (fs.device == kPrinter && fs.seen[kFormlen] != fs.seen[kFormofl]) {
    if (fs.seen[kFormlen]) report_place(linemsg::kFormoflMissing, fs.last[kFormlen]);
    else report_place(linemsg::kFormlenMissing, fs.last[kFormofl]);
  }
  // Externally described files have no lengths in these columns, so comparing the zeros would only
  // give false messages.
  if (fs.format == 'F') check_key_consistency();
  // A RAFDATA that was refused counts as missing, so the file gets this message in addition to the
  // one for the bad parameter.
  if (fs.designation == 'R' && !(fs.seen[kRafdata] && !fs.errors[kRafdata])) report_place(linemsg::kRafdataMissing, fs.file_place);
}

}  // namespace

void check_file_spec() {
  // A continuation line checked alone has no fixed columns to check; its
  // keywords belong to the statement above.
  if (state.single_line && columns_blank(7, 43)) return;
  // Destroying the object and building it anew restores each default and empties the marks. The
  // new object must follow at once, because fs is static and is destroyed again at program end.
  fs.~file_spec_state();
  new (&fs) file_spec_state();
  check_file_name();
  check_file_columns();
  check_file_combinations();
  check_file_keywords();
  finish_file_spec();
}

}  // namespace rlc
