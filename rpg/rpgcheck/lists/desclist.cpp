/*
 * Lists the fields of externally described files, both as a section of its own and as generated
 * lines among the source records. The section walks the file chain, then each file's formats, then
 * each format's fields, and writes one line per field. Both forms share one routine that places
 * type, length and decimals into the listing's single line buffer, so a caller blanks the buffer
 * before it and must use or write the result before anything else builds a line. Nothing is
 * written when the run has no listing.
 */
#include "rpg/rpgcheck/lists/desclist.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpglang/rpgmessages.h"

namespace rpgcheck {
namespace {

constexpr std::uint32_t kMsgDescriptionHeading[2] = {rpgmsg::kDescriptionHeading1, rpgmsg::kDescriptionHeading2};

// The values are word positions in the type message, four characters each, so they must keep step
// with that text. 11 is not used here, and kWordNone leaves the type column blank.
enum type_word : int {
  kWordCharacter = 0, kWordZoned = 1, kWordBinaryLong = 2, kWordBinaryShort = 3, kWordPacked = 4,
  kWordFloat4 = 5, kWordFloat8 = 6, kWordDate = 7, kWordTime = 8, kWordTimestamp = 9, kWordGraphic = 10,
  kWordVaryingCharacter = 12, kWordVaryingGraphic = 13, kWordUcs2 = 14, kWordVaryingUcs2 = 15, kWordInteger8 = 16,
  kWordNone = -1,
};
// Positions in the usage message, ten characters each. kUsageKey doesn't come from a field's
// usage; it is asked for directly to mark key fields.
enum usage_word : int { kUsageInput = 0, kUsageKey = 1, kUsageBoth = 2, kUsageOutput = 3, kUsageNeither = 4 };

// Word n of a message text made of fixed-width words.
std::string word_of(std::uint32_t message, int n, std::size_t width) {
  // The message text comes without trailing blanks, so the last word may be shorter than width,
  // and a position past the end gives an empty string.
  const std::string text = listing_message_text(message);
  const std::size_t at = static_cast<std::size_t>(n) * width;
  if (n < 0 || at >= text.size()) return {};
  return text.substr(at, width);
}

int type_word_of(const format_field_node& f) {
  // A varying field the conversion options make fixed-length is shown so.
  const bool varying = f.format_code == FMT_VARYING && (f.field_flags & kFieldConverted) == 0;
  switch (f.data_class) {
    case 1:
      switch (f.intfmt) {
        case 0: return kWordZoned;
        case 1: return kWordPacked;
        // The digits choose the word: 4 digits show as short binary, 5 or more as long.
        case 2: return f.length >= 5 ? kWordBinaryLong : kWordBinaryShort;
        case 5: return f.length <= 9 ? kWordFloat4 : kWordFloat8;
        // The same limit as for binary, with a third step: 20 digits or more show as the 8-byte
        // integer.
        case 6: return f.length >= 20 ? kWordInteger8 : (f.length >= 5 ? kWordBinaryLong : kWordBinaryShort);
        default: return kWordNone;
      }
    case 2: return varying ? kWordVaryingCharacter : kWordCharacter;
    case 3: return varying ? kWordVaryingGraphic : kWordGraphic;
    case 5: return kWordDate;
    case 6: return kWordTime;
    case 7: return kWordTimestamp;
    case 9: return varying ? kWordVaryingUcs2 : kWordUcs2;
    default: return kWordNone;
  }
}

std::string right_aligned(long long value, int width) {
  char text[24];
  std::snprintf(text, sizeof text, "%*lld", width, value);
  std::string out(text);
  // The print width is only a minimum, so a longer number is cut from the left to keep the
  // columns: 12345 in width 2 gives "45".
  return out.size() > static_cast<std::size_t>(width) ? out.substr(out.size() - static_cast<std::size_t>(width)) : out;
}

std::string name_of(const dict_entry* e) {
  // The name is taken by its stored length, not up to a terminating zero.
  return e != nullptr && e->name != nullptr ? std::string(e->name, e->namelen) : std::string();
}

std::string fixed_text(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// The external name of a record format the file statement renamed, or the
// format's own name.
std::string external_format_name(dict_entry* format) {
  const std::string name = name_of(format);
  dict_entry* file = format_of(format).file;
  if (file == nullptr) return name;
  // The renames belong to the file, so a format without one has returned above. The pairs are
  // searched by the program's name, and the first match gives the external name.
  for (const rename_pair* p = file_of(file).renames; p != nullptr; p = p->next) {
    if (name == fixed_text(p->program_name, sizeof p->program_name)) {
      return fixed_text(p->external_name, sizeof p->external_name);
    }
  }
  return name;
}

int usage_word_of(const format_field_node& f) {
  switch (f.usage) {
    case 'I': return kUsageInput;
    case 'O': return kUsageOutput;
    case 'B': return kUsageBoth;
    default: return kUsageNeither;
  }
}

}  // namespace

// Fills in the buffer without blanking or writing it. With column 49 the type starts in 49, and
// the lengths or decimals of all kinds end in column 61.
void format_field_columns(int column, const format_field_node& field) {
  // The columns below are those of a line position of 49.
  const int shift = column - 49;
  const int type = type_word_of(field);
  if (type != kWordNone) put_listing_text(column, word_of(rpgmsg::kTypeWords, type, 4));
  switch (field.data_class) {
    case 1: {
      if (field.attributes_unknown) break;
      // Two-digit decimals move the length and comma one column left, so the last digit stays in
      // column 61. Length 7 with 2 decimals puts the 7 in column 59, the comma in 60 and the 2 in
      // 61; with 10 decimals the comma is in 59 and the 10 in 60-61.
      const int two_digit_decimals = field.decimals >= 10 ? 1 : 0;
      const int at = 58 + shift - two_digit_decimals;
      put_listing_text(at, right_aligned(field.length, 2));
      put_listing_text(at + 2, ",");
      put_listing_text(at + 3, std::to_string(field.decimals));
      break;
    }
    case 5:
    case 6:
      // The field's own format word; five columns leave the length clear.
      put_listing_text(54 + shift, format_name_text(field.format_code).substr(0, 5));
      put_listing_text(60 + shift, right_aligned(field.length, 2));
      break;
    default:
      if (!field.attributes_unknown) put_listing_text(55 + shift, right_aligned(field.length, 7));
      break;
  }
}

// Answers the number of field lines written, which is 0 without a format or a listing. The
// format's heading line is not counted.
int list_format_fields(dict_entry* format, bool show_format_line, bool show_external_names) {
  if (format == nullptr || !current_listing_options().listing) return 0;
  if (show_format_line) {
    blank_listing_line();
    const std::string name = name_of(format);
    const std::string external = external_format_name(format);
    put_listing_text(12, name);
    if (external != name) {
      const std::string label = listing_message_text(rpgmsg::kFormatRenamed);
      put_listing_text(25, label);
      put_listing_text(25 + static_cast<int>(label.size()) + 1, external);
    }
    write_listing_line(2);
  }
  int count = 0;
  // The key fields are shown for a file the program accesses by its keys.
  const bool keys_shown = file_listed_with_keys(format_of(format).file);
  for (const format_field_node* f = format_of(format).fields; f != nullptr; f = f->next) {
    // Excluded fields are neither shown nor counted.
    if (f->excluded) continue;
    const std::string external(f->name, strnlen(f->name, sizeof f->name));
    // A field with a dictionary entry is shown by the name it has in the program; otherwise its
    // external name serves for both, and the second column stays empty.
    const std::string name = f->entry != nullptr ? name_of(f->entry) : external;
    blank_listing_line();
    // Cut to columns 25-35, so that a long name can't run into the external name at 37.
    put_listing_text(25, name.substr(0, 11));
    if (show_external_names && external != name) put_listing_text(37, external);
    format_field_columns(49, *f);
    put_listing_text(63, word_of(rpgmsg::kUsageWords, usage_word_of(*f), 10));
    if (f->key_field && keys_shown) put_listing_text(74, word_of(rpgmsg::kUsageWords, kUsageKey, 10));
    write_listing_line(1);
    ++count;
  }
  return count;
}

void list_external_descriptions() {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.expdds) return;
  bool any = false;
  int number = 0;
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) {
    // Counted before the check for external files, so the number is the file's place among all
    // files: if the second of three is not external, the list shows 1 and 3.
    ++number;
    const file_member& f = file_of(file);
    if (!f.external) continue;
    // The title waits for the first external file, so a program without one gets no empty section.
    // Spacing 0 puts the title on a new page.
    if (!any) {
      list_text_line(0, rpgmsg::kExternalDescriptionsTitle, nullptr);
      list_text_line(2, kMsgDescriptionHeading[0], nullptr);
      list_text_line(1, kMsgDescriptionHeading[1], nullptr);
      any = true;
    }
    blank_listing_line();
    put_listing_text(5, right_aligned(number % 1000, 3));
    put_listing_text(10, name_of(file));
    write_listing_line(2);
    // The file keeps its number and name line even when there is no description to list.
    if (f.description_missing || f.formats == nullptr) {
      blank_listing_line();
      put_listing_text(12, listing_message_text(rpgmsg::kDescriptionNotRead));
      write_listing_line(1);
      continue;
    }
    // INCLUDE selects some formats; the others are left off the file's list.
    const bool selected = (details_of(file).flags & kFlagInclude) != 0;
    blank_listing_line();
    put_listing_text(12, listing_message_text(selected ? rpgmsg::kSelectedFormats : rpgmsg::kAllFormats));
    write_listing_line(1);
    for (dict_entry* format = f.formats; format != nullptr; format = format_of(format).next_format) {
      list_format_fields(format, true, true);
    }
  }
  if (any) list_text_line(2, rpgmsg::kDescriptionsEnd, nullptr);
}

void list_generated_field_line(const format_field_node& field, const std::string& name,
                               const std::string& external_name, int flag, bool note, source_entry* source) {
  if (!current_listing_options().listing) return;
  // A source line of 100 characters: column 7 carries the comment mark.
  std::string line(100, ' ');
  // Columns count from 1. Text is clipped at the end of the line, and text starting past it is
  // dropped, so the line keeps its 100 characters.
  auto place = [&line](int column, std::string_view text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (at >= line.size()) return;
    line.replace(at, std::min(text.size(), line.size() - at), text.substr(0, line.size() - at));
  };
  if (flag == 0) place(7, "*");
  std::string text = name;
  if (!external_name.empty() && external_name != name) text += " (" + external_name + ")";
  place(8, text);
  // Length and attributes in the columns of the description section, moved
  // to the source line.
  blank_listing_line();
  // The line buffer serves as scratch space here. Columns 49-62 are copied into columns 40-53 of
  // the source line at once, because writing the record below builds its own line in the same
  // buffer. A name running past column 39 is overwritten from there.
  format_field_columns(49, field);
  place(40, std::string_view(listing_line() + 48, 14));
  const bool null_values = state().opts.null_values != '0' && field.null_capable != 0;
  // The null remark needs both a null-capable field and a run option other than '0'; flag 0 adds
  // NOTOUT to it.
  const char* remark = flag == 0 ? (null_values ? "(NOTOUT ALWNULL)" : "(NOTOUT)") : (null_values ? "(ALWNULL)" : "");
  place(56, remark);
  source_record record;
  record.kind = flag == 0 ? kRecordComment : 5;
  // The generated line carries the number of the current statement and takes no new one.
  record.statement = current_statement_number();
  record.source = source;
  write_source_record(record, line.c_str());
  if (!note) return;
  // A conversion note of 0 means there is nothing to say, and no line follows.
  if (const std::uint32_t message = conversion_note(field)) list_line_paged(message, 60);
}

}  // namespace rpgcheck
