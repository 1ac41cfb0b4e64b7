/*
 * Writes the cross-reference part of the listing: files, global names and indicators, and in a
 * separate list the external names. An entry is composed in the one shared listing line, which is
 * blanked, given its flag, attributes and name, and then written by list_references together with
 * the statements that use it. Because that line is shared, each helper relies on what the step
 * before left in it. Both list functions write nothing unless the listing and their own option are
 * on. The colon search near the middle works on the source line instead and has no part in the
 * listing.
 */
#include "xreflist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datetime.h"
#include "fieldparse.h"
#include "listing.h"
#include "messages.h"
#include "rpgstate.h"
#include "sourcestack.h"

namespace rpgcheck {
namespace {

constexpr std::uint32_t kMsgXrefTitle = 642;          // RNT2063
constexpr std::uint32_t kMsgXrefEnd = 644;            // RNT2064
constexpr std::uint32_t kMsgFilesTitle[3] = {889, 890, 891};  // RNT2620-RNT2622
constexpr std::uint32_t kMsgGlobalTitle[2] = {892, 893};      // RNT2623, RNT2624
constexpr std::uint32_t kMsgIndicatorTitle[2] = {894, 896};   // RNT2625, RNT2627
constexpr std::uint32_t kMsgNoEntries = 898;          // RNT2629
constexpr std::uint32_t kMsgXrefConstWord = 56;       // RNT0059
constexpr std::uint32_t kMsgXrefBlankWord = 57;       // RNT0060
constexpr std::uint32_t kMsgExternalTitle = 659;      // RNT2071
constexpr std::uint32_t kMsgExternalEnd = 662;        // RNT2072
constexpr std::uint32_t kMsgExternalHeading[2] = {900, 901};  // RNT2640, RNT2641

constexpr int kNameColumn = 10;
constexpr int kAttributeColumn = 28;
constexpr int kReferenceColumn = 47;
// Attributes fill columns 28 to 45, which leaves column 46 blank before the references.
constexpr int kAttributeWidth = 18;
constexpr int kReferencesPerLine = 4;
// From column 10 a name of 17 characters ends at column 26, one blank short of the attributes.
constexpr int kShortName = 17;
// An indicator field's internal format.
constexpr int kIndicatorFormat = '5';

std::string padded(std::string text) {
  // Pads and cuts alike: "P(7,2)" gets 12 blanks, and a text over 18 characters loses its end.
  text.resize(kAttributeWidth, ' ');
  return text;
}

std::string number_text(long long n) { return std::to_string(n); }

const char* date_word(int format) {
  switch (format) {
    case FMT_ISO: case FMT_ISO0: return "*ISO";
    case FMT_USA: case FMT_USA0: return "*USA";
    case FMT_EUR: case FMT_EUR0: return "*EUR";
    case FMT_JIS: case FMT_JIS0: return "*JIS";
    case FMT_MDY: case FMT_MDY0: return "*MDY";
    case FMT_DMY: case FMT_DMY0: return "*DMY";
    case FMT_YMD: case FMT_YMD0: return "*YMD";
    case FMT_JUL: case FMT_JUL0: return "*JUL";
    case FMT_HMS: case FMT_HMS0: return "*HMS";
    // An unknown format adds no word, so the attribute shows the length without one.
    default: return "";
  }
}

std::string separator_text(std::uint8_t separator) {
  // Both 0 and kNoSeparator mean that nothing is shown.
  return separator == 0 || separator == kNoSeparator ? std::string() : std::string(1, static_cast<char>(separator));
}

// The kind word of an entry that is not a field.
std::string kind_word(const dict_entry* e) {
  switch (e->type) {
    case SUBROUTINE_NAME: return "BEGSR";
    case LABEL_NAME: return "TAG";
    case PLIST_NAME: return "PLIST";
    case 7: return "KLIST";
    case EXCEPT_NAME: return "EXCEPT";
    // Message texts can be of any length, so they are cut to the attribute column.
    case CONSTANT_NAME: return listing_message_text(kMsgXrefConstWord).substr(0, kAttributeWidth);
    case PROTOTYPE_NAME: return "PROTOTYPE";
    default: return listing_message_text(kMsgXrefBlankWord).substr(0, kAttributeWidth);
  }
}

// Decides what list_xref_entry writes. FILE_NAME is not among the types, so files appear in their
// own section and not again among the global names. A type added here also needs its word in
// kind_word.
bool listed_kind(int type) {
  return type == FIELD_NAME || type == SUBROUTINE_NAME || type == LABEL_NAME || type == PLIST_NAME || type == 7 ||
         type == EXCEPT_NAME || type == CONSTANT_NAME || type == PROTOTYPE_NAME;
}

// The flag area: a message id for an entry marked as not defined or not referenced.
void put_flag(const dict_entry* e) {
  // An entry gets one flag at most, and not defined wins over not referenced.
  if ((e->flags2 & UNDEF_REPORTED) != 0) {
    put_listing_text(1, "*" + message_id(kMsgNotDefined));
  } else if ((e->flags2 & UNREF_REPORTED) != 0) {
    put_listing_text(1, "*" + message_id(kMsgNotReferenced));
  }
}

std::string reference_text(const xref_reference* r, bool srcstmt) {
  static const char kUsage[] = {'M', 'D', ' '};
  // Usage 0 prints M, 1 prints D, and anything else a blank.
  const char usage = r->usage < 3 ? kUsage[r->usage] : ' ';
  char text[24];
  if (srcstmt) {
    const line_map_entry where = line_map_record(r->statement);
    // Always 12 characters here: four for the source id, six for the sequence, the usage and a
    // blank. The modulo keeps the id in its four places, so 12345 prints as 2345.
    std::snprintf(text, sizeof text, "%4d%.6s%c ", where.source_id % 10000, where.sequence, usage);
  } else {
    // Eight characters: statement 42 with usage 0 gives "    42M ", and 1234567 keeps its last six
    // digits.
    std::snprintf(text, sizeof text, "%6u%c ", r->statement % 1000000u, usage);
  }
  return text;
}

// The references of a circular list (newest kept; the oldest follows it), four
// to a line after the name; further attribute lines go on the continuation lines.
void list_references(const xref_reference* newest, const std::vector<std::string>& extra) {
  const bool srcstmt = current_listing_options().srcstmt;
  // Has to match the width that reference_text produces, or neighbouring references would overlap
  // or drift apart.
  const int width = srcstmt ? 12 : 8;
  std::size_t next_extra = 0;
  int on_line = 0;
  if (newest != nullptr) {
    // The newest entry points on to the oldest, so starting there lists them in the order they
    // were added. A single reference points to itself.
    const xref_reference* r = newest->next;
    for (;;) {
      // Checked before placing, so the line breaks only when a fifth reference exists: four stay
      // on one line, nine take lines of 4, 4 and 1.
      if (on_line == kReferencesPerLine) {
        write_listing_line(1);
        blank_listing_line();
        if (next_extra < extra.size()) put_listing_text(kAttributeColumn, extra[next_extra++]);
        on_line = 0;
      }
      put_listing_text(kReferenceColumn + on_line * width, reference_text(r, srcstmt));
      ++on_line;
      // Tested after placing, so that the newest reference is written too before the circle
      // closes.
      if (r == newest) break;
      r = r->next;
    }
  }
  // Runs without references as well, since the name and attributes already put in the line still
  // have to go out.
  write_listing_line(1);
  // Attribute lines that found no continuation line get lines of their own.
  while (next_extra < extra.size()) {
    blank_listing_line();
    put_listing_text(kAttributeColumn, extra[next_extra++]);
    write_listing_line(1);
  }
}

// The name part of an entry line; a name longer than 17 characters is written
// on lines of its own, "..." at the end of each, before the entry line.
void place_entry_name(const std::string& name, int indentation) {
  if (static_cast<int>(name.size()) <= kShortName) {
    put_listing_text(kNameColumn + indentation, name);
    return;
  }
  // The line already holds the flag and attributes, and the name lines below use the same buffer,
  // so it is saved and put back afterwards.
  std::string kept(listing_line(), kListingWidth);
  std::string rest = name;
  bool first = true;
  const std::size_t piece = static_cast<std::size_t>(120 - indentation);
  // Up to 14 characters may stay for the entry line, where they end at column 26. A name of 30
  // goes out whole on one line and leaves nothing; one of 130 writes 120 and keeps 10 for the
  // entry line.
  while (static_cast<int>(rest.size()) > 14 - indentation) {
    blank_listing_line();
    // The flag moves to the first name line. The loop runs at least once, because names of 17 or
    // fewer have already returned, so clearing the flag from the entry line below loses nothing.
    if (first) put_listing_text(1, kept.substr(0, 8));
    const std::string part = rest.substr(0, std::min(piece, rest.size()));
    put_listing_text(kNameColumn + indentation + (first ? 0 : 3), part + "...");
    write_listing_line(1);
    rest = rest.substr(part.size());
    first = false;
  }
  std::memcpy(listing_line(), kept.data(), kListingWidth);
  put_listing_text(1, std::string(8, ' '));
  if (!rest.empty()) put_listing_text(13 + indentation, rest);
}

void list_section_lines(std::uint32_t first, std::uint32_t second) {
  list_text_line(2, first, nullptr);
  list_text_line(1, second, nullptr);
}

}  // namespace

// Gives the letter for a data class; for numeric fields the format is the index, so 0 is S and 7
// is U. Unknown values give a blank, never null, so callers can build a string from it directly.
const char* format_letters_from(int data_class, int format) {
  static const char* const kNumeric[] = {"S", "P", "B", "L", "R", "F", "I", "U"};
  switch (data_class) {
    case kDataNumeric: return format >= 0 && format <= 7 ? kNumeric[format] : " ";
    case kDataCharacter: return "A";
    case kDataGraphic: return "G";
    case kDataPointer:
    case kDataProcPointer: return "*";
    case kDataDate: return "D";
    case kDataTime: return "T";
    case kDataTimestamp: return "Z";
    case kDataUcs2: return "C";
    default: return " ";
  }
}

// Returns the offset from start of the first colon outside quotes, or -1 when there is none. "A:B"
// gives 1 and "':':X" gives 3. A colon that ends the text separates nothing: it is reported unless
// message is 0, length is reduced by one, and the result is -1, so "AB:" leaves a length of 2.
int find_parameter_colon(int& start, int& length, std::uint32_t message) {
  if (length <= 0) return -1;
  if (line_char(start) == ':') return 0;
  bool quoted = false;
  for (int i = 0; i < length; ++i) {
    const char c = line_char(start + i);
    // A doubled quote inside a literal toggles twice and so leaves the state as it was.
    if (c == '\'') quoted = !quoted;
    if (c != ':' || quoted) continue;
    if (i == length - 1) {
      if (message != 0) {
        issue_message(message, static_cast<std::uint16_t>(start + i), 1, current_statement_number(), 0, nullptr);
      }
      --length;
      return -1;
    }
    return i;
  }
  return -1;
}

// Returns the text for the entry line, always 18 characters wide, and puts lines that belong below
// it into extra. Whatever extra held before is dropped, and an entry that is not a field gives
// blanks.
std::string format_data_attributes(const dict_entry* field, std::vector<std::string>& extra) {
  extra.clear();
  if (field == nullptr || field->type != FIELD_NAME) return padded("");
  const field_member& f = const_cast<dict_entry*>(field)->field();
  const long long length = f.length;
  std::string text;
  // Tested before the data class, so a field of this shape shows as DS whatever its class.
  if (f.shape == 3) {
    text = "DS(" + number_text(length) + ")";
  } else {
    switch (f.data_class) {
      case kDataNumeric:
        text = std::string(format_letters_from(kDataNumeric, f.intfmt)) + "(" + number_text(length);
        // Float has no decimals to show, so it reads "F(8)" where packed reads "P(7,2)".
        if (f.intfmt != kFormatFloat) text += "," + number_text(f.decimals);
        text += ")";
        break;
      case kDataCharacter:
        text = std::string(f.intfmt == kIndicatorFormat ? "N(" : "A(") + number_text(length) + ")";
        break;
      case kDataGraphic: text = "G(" + number_text(length) + ")"; break;
      case kDataPointer: text = "*(16)"; break;
      case kDataProcPointer: text = "*(16) PROCPTR"; break;
      case kDataDate:
      case kDataTime:
        // Length, format word and separator follow each other directly: length 10 with *ISO and a
        // hyphen gives "D(10*ISO-)".
        text = std::string(f.data_class == kDataDate ? "D(" : "T(") + number_text(length) + date_word(f.intfmt) +
               separator_text(f.separator) + ")";
        break;
      case kDataTimestamp: text = "Z(" + number_text(length) + ")"; break;
      case kDataUcs2: text = "C(" + number_text(length) + ")"; break;
      default: break;
    }
  }
  if (f.basing_pointer != nullptr && f.basing_pointer->name != nullptr) {
    std::string name(f.basing_pointer->name, f.basing_pointer->namelen);
    // With ten characters and the plus sign, "BASED(", the name and ")" come to exactly 18, so
    // padded does not cut off the closing parenthesis.
    if (name.size() > 10) name = name.substr(0, 10) + "+";
    extra.push_back(padded("BASED(" + name + ")"));
  }
  return padded(text);
}

// Returns whether an entry was written, which the caller uses to decide on the line for an empty
// section. Null and kinds outside listed_kind write nothing.
bool list_xref_entry(const dict_entry* entry, bool qualified) {
  if (entry == nullptr || !listed_kind(entry->type)) return false;
  blank_listing_line();
  std::vector<std::string> extra;
  std::string attributes;
  if (entry->type == FIELD_NAME) {
    attributes = format_data_attributes(entry, extra);
  } else {
    attributes = padded(kind_word(entry));
  }
  put_flag(entry);
  // An undefined name has no attributes worth showing, so that column stays blank beside its flag.
  if ((entry->flags2 & UNDEF_REPORTED) == 0) put_listing_text(kAttributeColumn, attributes);
  // Comes after the flag and attributes because a long name saves and restores the line with both
  // in it.
  place_entry_name(std::string(entry->name != nullptr ? entry->name : "", entry->namelen), qualified ? 2 : 0);
  list_references(entry->xref, extra);
  return true;
}

void list_cross_reference() {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.xref) return;
  list_text_line(0, kMsgXrefTitle, nullptr);
  // Files.
  list_text_line(2, kMsgFilesTitle[0], nullptr);
  list_text_line(2, kMsgFilesTitle[1], nullptr);
  list_text_line(1, kMsgFilesTitle[2], nullptr);
  bool any = false;
  for (const dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    if (e->type != FILE_NAME || e->namelen == 0) continue;
    blank_listing_line();
    put_flag(e);
    put_listing_text(kNameColumn, std::string(e->name, e->namelen));
    put_listing_text(kAttributeColumn, padded(listing_message_text(kMsgXrefBlankWord)));
    list_references(e->xref, {});
    any = true;
  }
  if (!any) list_text_line(1, kMsgNoEntries, nullptr);
  // Global names.
  list_section_lines(kMsgGlobalTitle[0], kMsgGlobalTitle[1]);
  any = false;
  for (const dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    // Names that belong to a scope are left out here, as are nameless entries.
    if (e->scope != nullptr || e->namelen == 0) continue;
    // The call stands left of the ||; the other way round, the first entry written would keep all
    // later ones from being listed.
    any = list_xref_entry(e, false) || any;
  }
  if (!any) list_text_line(1, kMsgNoEntries, nullptr);
  // Indicators.
  list_section_lines(kMsgIndicatorTitle[0], kMsgIndicatorTitle[1]);
  const indicator_record* table = indicator_table();
  // The first and last records of the table are passed over.
  for (int n = 1; n < kIndicatorRecords - 1; ++n) {
    const xref_reference* refs = indicator_xref(n);
    // Only indicators with references are listed, and this section has no line for the case that
    // none is.
    if (refs == nullptr) continue;
    blank_listing_line();
    if (table[n].entry != nullptr) put_flag(table[n].entry);
    // The length is given explicitly, so exactly two characters of the name are taken.
    put_listing_text(kNameColumn, std::string(table[n].name, 2));
    list_references(refs, {});
  }
  list_text_line(2, kMsgXrefEnd, nullptr);
}

void list_external_references(const external_name_list& externals) {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.ext) return;
  list_text_line(0, kMsgExternalTitle, nullptr);
  list_section_lines(kMsgExternalHeading[0], kMsgExternalHeading[1]);
  bool any = false;
  for (const external_name_node* n = externals.first(); n != nullptr; n = n->next) {
    const std::string name = n->name == "<init>" ? std::string("*CONSTRUCTOR") : n->name;
    blank_listing_line();
    // From column 10 a name of 36 characters ends at column 45. One more would touch the
    // references at 47, so such a name gets its own line and the references start on the next.
    if (name.size() >= 37) {
      put_listing_text(kNameColumn, name.substr(0, 122));
      // The 122 characters kept end at column 131; the plus sign in the last column tells that the
      // name goes on.
      if (name.size() > 122) put_listing_text(kListingWidth, "+");
      write_listing_line(1);
      blank_listing_line();
    } else {
      put_listing_text(kNameColumn, name);
    }
    list_references(n->references, {});
    any = true;
  }
  if (!any) list_text_line(1, kMsgNoEntries, nullptr);
  list_text_line(2, kMsgExternalEnd, nullptr);
}

}  // namespace rpgcheck
