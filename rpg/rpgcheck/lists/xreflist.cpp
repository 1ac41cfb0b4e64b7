/*
 * Builds two listing sections, the cross-reference and the external references, from the
 * dictionary and the reference records left by earlier passes. Each entry line is composed in one
 * shared line buffer: the buffer is blanked, the flag and attributes go in, then the name, and
 * finally the references, whose routine also writes the line out. That order matters, because a
 * long name saves and restores what the buffer already holds. Reference lists are rings entered
 * through their newest record, so the oldest is one step further on. The two sections print
 * nothing unless the listing and their own option are on. The attribute texts and the colon search
 * are also offered to callers outside the listing.
 */
#include "rpg/rpgcheck/lists/xreflist.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstring>
#include <memory>
#include <string_view>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {
namespace {

constexpr std::uint32_t kMsgFilesTitle[3] = {rpgmsg::kFilesTitle1, rpgmsg::kFilesTitle2, rpgmsg::kFilesTitle3};
constexpr std::uint32_t kMsgGlobalTitle[2] = {rpgmsg::kGlobalTitle1, rpgmsg::kGlobalTitle2};
constexpr std::uint32_t kMsgIndicatorTitle[2] = {rpgmsg::kIndicatorTitle1, rpgmsg::kIndicatorTitle2};
constexpr std::uint32_t kMsgExternalHeading[2] = {rpgmsg::kExternalHeading1, rpgmsg::kExternalHeading2};
// Attributes start at column 28 and are 18 wide, so they end at column 45 and the defining
// statement number follows directly in column 46.
constexpr int kDefinedColumn = 46;

constexpr int kNameColumn = 10;
constexpr int kAttributeColumn = 28;
constexpr int kReferenceColumn = 47;
constexpr int kAttributeWidth = 18;
constexpr int kReferencesPerLine = 4;
// A name of 17 characters from column 10 ends at column 26, which leaves column 27 blank before
// the attributes.
constexpr int kShortName = 17;
// An indicator field's internal format.
constexpr int kIndicatorFormat = '5';
// A character, graphic or UCS-2 field of varying length.
constexpr int kVaryingFormat = 52;

// The resize cuts as well as pads, so a text longer than 18 characters loses its end. Callers that
// want a visible mark for a shortened name must cut it themselves first.
std::string padded(std::string text) {
  text.resize(kAttributeWidth, ' ');
  return text;
}

std::string number_text(long long n) { return std::to_string(n); }

// The two variants of a format share one word; the separator is appended apart from it by the
// callers. An unknown format gives an empty word, so the attribute text then shows just the length
// and separator.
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
    default: return "";
  }
}

// Zero has to be caught here, since a one-character string made from it would put a null byte into
// the listing line.
std::string separator_text(std::uint8_t separator) {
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
    case CONSTANT_NAME: return listing_message_text(rpgmsg::kXrefConstWord).substr(0, kAttributeWidth);
    case PROTOTYPE_NAME: return "PROTOTYPE";
    default: return listing_message_text(rpgmsg::kXrefBlankWord).substr(0, kAttributeWidth);
  }
}

// Decides which dictionary entries list_xref_entry accepts. A type added here also needs its word
// in kind_word, or, unless it is a field, it is listed with the blank word.
bool listed_kind(int type) {
  return type == FIELD_NAME || type == SUBROUTINE_NAME || type == LABEL_NAME || type == PLIST_NAME || type == 7 ||
         type == EXCEPT_NAME || type == CONSTANT_NAME || type == PROTOTYPE_NAME;
}

// The flag area: a message id for an entry marked as not defined or not referenced.
void put_flag(const dict_entry* e) {
  // An entry with both marks shows the not-defined id, as that test comes first. The id starts in
  // column 1, and place_entry_name moves just the first eight columns along with a long name, so
  // the flag must fit in them.
  if ((e->flags2 & UNDEF_REPORTED) != 0) {
    put_listing_text(1, "*" + message_id(rpgmsg::kNotDefined));
  } else if ((e->flags2 & UNREF_REPORTED) != 0) {
    put_listing_text(1, "*" + message_id(rpgmsg::kNotReferenced));
  }
}

// Gives one reference in a fixed width that list_references counts on: 4 + 6 + 1 + 1 = 12
// characters with source statement numbers, 6 + 1 + 1 = 8 without. The remainders keep large
// numbers within their columns: statement 1234567 with usage 1 becomes "234567D ".
std::string reference_text(const xref_reference* r, bool srcstmt) {
  static const char kUsage[] = {'M', 'D', ' '};
  const char usage = r->usage < 3 ? kUsage[r->usage] : ' ';
  char text[24];
  if (srcstmt) {
    const line_map_entry where = line_map_record(r->statement);
    // The precision of six stops the read after six characters, so the sequence field needs no
    // terminator.
    std::snprintf(text, sizeof text, "%4d%.6s%c ", where.source_id % 10000, where.sequence, usage);
  } else {
    std::snprintf(text, sizeof text, "%6u%c ", r->statement % 1000000u, usage);
  }
  return text;
}

// The references of a circular list (newest kept; the oldest follows it), four
// to a line after the name; further attribute lines go on the continuation lines.
void list_references(const xref_reference* newest, const std::vector<std::string>& extra) {
  // Expects the first line to be in the buffer already, with name and attributes, and writes it
  // even when there are no references. With six references and one further attribute text, the
  // first line takes four references and the second takes the attribute text and the remaining
  // two.
  const bool srcstmt = current_listing_options().srcstmt;
  const int width = srcstmt ? 12 : 8;
  std::size_t next_extra = 0;
  int on_line = 0;
  if (newest != nullptr) {
    // The newest record points to the oldest, so starting one step on prints in order of age. The
    // end test comes after the printing, which lets a ring of a single record, pointing to itself,
    // print once.
    const xref_reference* r = newest->next;
    for (;;) {
      // The line is written when a fifth reference arrives, not when the fourth is placed. An
      // entry with exactly four references therefore gets no empty continuation line.
      if (on_line == kReferencesPerLine) {
        write_listing_line(1);
        blank_listing_line();
        if (next_extra < extra.size()) put_listing_text(kAttributeColumn, extra[next_extra++]);
        on_line = 0;
      }
      put_listing_text(kReferenceColumn + on_line * width, reference_text(r, srcstmt));
      ++on_line;
      if (r == newest) break;
      r = r->next;
    }
  }
  write_listing_line(1);
  // Attribute texts that found no continuation line among the references get lines of their own
  // here, so none is lost when the references are few.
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
  // The flag and attributes are already in the buffer and the name lines are about to overwrite
  // it, so the whole line is saved by width, without relying on a terminator.
  std::string kept(listing_line(), kListingWidth);
  std::string rest = name;
  bool first = true;
  // With a first piece of at most 120 less the indentation, the text ends by column 129 and its
  // "..." by column 132.
  const std::size_t piece = static_cast<std::size_t>(120 - indentation);
  // A rest of up to 14 characters, less the indentation, fits on the entry line from column 13 to
  // column 26. With no indentation, a name of 130 characters puts 120 on the first line and the
  // last 10 on the entry line; a name of 20 goes wholly on its own line and leaves the entry line
  // without a name.
  while (static_cast<int>(rest.size()) > 14 - indentation) {
    blank_listing_line();
    if (first) put_listing_text(1, kept.substr(0, 8));
    const std::string part = rest.substr(0, std::min(piece, rest.size()));
    put_listing_text(kNameColumn + indentation + (first ? 0 : 3), part + "...");
    write_listing_line(1);
    rest = rest.substr(part.size());
    first = false;
  }
  std::memcpy(listing_line(), kept.data(), kListingWidth);
  // The flag was printed with the first piece of the name, so it is blanked here to keep it from
  // appearing twice for one entry.
  put_listing_text(1, std::string(8, ' '));
  if (!rest.empty()) put_listing_text(13 + indentation, rest);
}

void list_section_lines(std::uint32_t first, std::uint32_t second) {
  list_text_line(2, first, nullptr);
  list_text_line(2, second, nullptr);
}

// A structure whose subfields are named through it (QUALIFIED or LIKEDS).
bool qualified_structure(const def_info* i) {
  return i != nullptr && ((i->ds_marks & DS_QUALIFIED) != 0 || i->likeds_source != nullptr);
}

// The subfields of a qualified data structure; none for other entries.
std::vector<const dict_entry*> qualified_subfields(const dict_entry* entry) {
  // Follows the chain from the structure's first subfield through each subfield's definition
  // record. A subfield without such a record ends the walk, and the guard stops a chain that loops
  // back on itself. The order is that of the chain; the caller sorts.
  std::vector<const dict_entry*> out;
  dict_entry* e = const_cast<dict_entry*>(entry);
  const def_info* i = find_info(e);
  if (!qualified_structure(i)) return out;
  int guard = 0;
  for (dict_entry* sub = i->first_sub; sub != nullptr && guard < 100000; ++guard) {
    out.push_back(sub);
    const def_info* si = find_info(sub);
    sub = si != nullptr ? si->next_sub : nullptr;
  }
  return out;
}

// Looks at the direct owner of the field. The section loops use this to pass over such subfields,
// because list_xref_entry prints them beneath their structure and they would otherwise appear
// twice.
bool in_qualified_structure(const dict_entry* entry) {
  if (entry->type != FIELD_NAME) return false;
  dict_entry* owner = const_cast<dict_entry*>(entry)->field().owner;
  const def_info* i = owner != nullptr ? find_info(owner) : nullptr;
  return qualified_structure(i);
}

// The device word of a program-described file; the blank word otherwise.
std::uint32_t device_word(const dict_entry* file) {
  const file_member& f = file_of(const_cast<dict_entry*>(file));
  if (f.external) return rpgmsg::kXrefBlankWord;
  switch (f.device) {
    case kDeviceDisk: return rpgmsg::kDeviceDisk;
    case kDevicePrinter: return rpgmsg::kDevicePrinter;
    case kDeviceWorkstn: return rpgmsg::kDeviceWorkstn;
    case kDeviceSeq: return rpgmsg::kDeviceSeq;
    case kDeviceSpecial: return rpgmsg::kDeviceSpecial;
    default: return rpgmsg::kXrefBlankWord;
  }
}

// "(" elements ")" of an array, table or multiple-occurrence structure.
std::string element_suffix(const dict_entry* entry) {
  // The multiple-occurrence mark is tested before the shape, so a marked structure shows its
  // occurrences. An array of 12 elements gives "(12)"; a count of zero gives no suffix at all.
  if (entry->type != FIELD_NAME) return {};
  dict_entry* e = const_cast<dict_entry*>(entry);
  const def_info* i = find_info(e);
  std::uint32_t count = 0;
  if (i != nullptr && (i->ds_marks & DS_MULTIPLE) != 0) count = occurrence_count(e);
  else if (e->field().shape == SHAPE_TABLE) count = occurrence_count(e);
  else if (e->field().shape == SHAPE_ARRAY) count = array_element_count(e);
  return count > 0 ? "(" + std::to_string(count) + ")" : std::string();
}

// A procedure's local entries in name order.
std::vector<const dict_entry*> sorted_locals(dict_entry* procedure) {
  // Entries without a name are dropped. The comparison goes by bytes and uses the stored lengths,
  // so the names need no terminators. The vector holds pointers into the dictionary and leaves the
  // scope chain in its own order.
  std::vector<const dict_entry*> out;
  int guard = 0;
  for (dict_entry* e = procedure->proto().locals_first; e != nullptr && guard < 1000000; e = e->scope_next, ++guard) {
    if (e->namelen > 0) out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](const dict_entry* a, const dict_entry* b) {
    return std::string_view(a->name, a->namelen) < std::string_view(b->name, b->namelen);
  });
  return out;
}

// The indicator array *IN and the names *INxx of single indicators: they
// are listed with the indicators.
bool named_indicator(const dict_entry* entry) {
  return entry->type == FIELD_NAME && (const_cast<dict_entry*>(entry)->field().item_flags & ITEM_NAMED_INDICATOR) != 0;
}

// The references an indicator took and those of its *INxx name, in the
// order of their statements, as one ring in `store` (its newest); one list
// alone as it is; null for none.
const xref_reference* merged_references(const xref_reference* own, const xref_reference* named,
                                        std::vector<xref_reference>& store) {
  // With one list missing, the other is returned untouched and the store stays empty. Otherwise
  // the result points into the store, so the caller must keep the store alive and unchanged until
  // the references are printed.
  if (own == nullptr || named == nullptr) return own != nullptr ? own : named;
  for (const xref_reference* newest : {own, named}) {
    const xref_reference* r = newest->next;
    for (;;) {
      store.push_back(*r);
      if (r == newest) break;
      r = r->next;
    }
  }
  // Stable sorting keeps the indicator's own references ahead of those of its name when both fall
  // in the same statement.
  std::stable_sort(store.begin(), store.end(),
                   [](const xref_reference& a, const xref_reference& b) { return a.statement < b.statement; });
  // The links can be set only now: the copied ones still lead into the old rings, and growing or
  // sorting the vector moves records about. Own references at 5 and 20 with a named one at 12 give
  // the ring 5, 12, 20; the result is the record for 20, whose next is 5.
  for (std::size_t i = 0; i < store.size(); ++i) store[i].next = &store[(i + 1) % store.size()];
  return &store.back();
}

// Names the language defines (special words, *IN indicators) that the
// program neither defines nor refers to.
bool unused_predefined(const dict_entry* entry) { return entry->def_stmt == 0 && entry->xref == nullptr; }

}  // namespace

// The numeric letters are indexed by the format number, so their order must match the numeric
// formats: 0 gives "S", 1 gives "P", 5 gives "F". An object falls to the blank;
// format_data_attributes builds the text for that class itself.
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

// A length of 10 in ISO format with the separator "-" gives "D(10*ISO-)".
std::string format_date_attributes(long long length, int format, std::uint8_t separator) {
  return "D(" + number_text(length) + date_word(format) + separator_text(separator) + ")";
}

std::string format_time_attributes(long long length, int format, std::uint8_t separator) {
  // Only the time formats have a word here.
  const bool time_format = format == FMT_ISO || format == FMT_ISO0 || format == FMT_USA || format == FMT_USA0 ||
                           format == FMT_EUR || format == FMT_EUR0 || format == FMT_JIS || format == FMT_JIS0 ||
                           format == FMT_HMS || format == FMT_HMS0;
  return "T(" + number_text(length) + (time_format ? date_word(format) : "") + separator_text(separator) + ")";
}

// The result counts from the start of the span, not from the start of the line. For 'A:B':C the
// colon at offset 2 lies inside apostrophes and is passed over, so the answer is 5. A doubled
// apostrophe switches the quoted state twice and so leaves it as it was.
int find_parameter_colon(int& start, int& length, std::uint32_t message) {
  if (length <= 0) return -1;
  // This test precedes the one for a last-position colon, so a span that is just ":" gives 0, with
  // no message and no change of length.
  if (line_char(start) == ':') return 0;
  bool quoted = false;
  for (int i = 0; i < length; ++i) {
    const char c = line_char(start + i);
    if (c == '\'') quoted = !quoted;
    if (c != ':' || quoted) continue;
    // For "AB:" the colon at offset 2 is the last character: the message points at it, the length
    // drops from 3 to 2 and the caller goes on with "AB". A message of 0 suppresses the message
    // but not the shortening.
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

// Clears the caller's vector first, so texts of an earlier field cannot carry over. A null entry,
// or one that is not a field, gives 18 blanks. Further lines are added in a fixed order: basing
// pointer, varying mark, CCSID, class name.
std::string format_data_attributes(const dict_entry* field, std::vector<std::string>& extra) {
  extra.clear();
  if (field == nullptr || field->type != FIELD_NAME) return padded("");
  const field_member& f = const_cast<dict_entry*>(field)->field();
  const long long length = f.length;
  std::string text;
  // A data structure is shown by its total length whatever its data class, and the later block for
  // varying, CCSID and class lines passes it over as well. A basing pointer is still shown for it.
  if (f.shape == 3) {
    text = "DS(" + number_text(length) + ")";
  } else {
    switch (f.data_class) {
      case kDataNumeric:
        text = std::string(format_letters_from(kDataNumeric, f.intfmt)) + "(" + number_text(length);
        // Floating-point fields have no decimal positions to show: a packed field of 7 digits with
        // 2 decimals gives "P(7,2)", a float of length 8 gives "F(8)".
        if (f.intfmt != kFormatFloat) text += "," + number_text(f.decimals);
        text += ")";
        break;
      case kDataCharacter:
        text = std::string(f.intfmt == kIndicatorFormat ? "N(" : "A(") + number_text(length) + ")";
        break;
      case kDataGraphic: text = "G(" + number_text(length) + ")"; break;
      case kDataPointer: text = "*(16)"; break;
      case kDataProcPointer: text = "*(16) PROCPTR"; break;
      case kDataDate: text = format_date_attributes(length, f.intfmt, f.separator); break;
      case kDataTime: text = format_time_attributes(length, f.intfmt, f.separator); break;
      case kDataTimestamp: text = "Z(" + number_text(length) + ")"; break;
      case kDataUcs2: text = "C(" + number_text(length) + ")"; break;
      // With a class reference the parenthesis stays open here; the further line that carries the
      // class name closes it.
      case kDataObject: text = f.class_reference != nullptr ? "O(*JAVA:" : "O(*JAVA)"; break;
      default: break;
    }
  }
  if (f.basing_pointer != nullptr && f.basing_pointer->name != nullptr) {
    std::string name(f.basing_pointer->name, f.basing_pointer->namelen);
    // Ten characters and the "+" make the whole text 6 + 11 + 1 = 18, so the closing parenthesis
    // survives the cut in padded.
    if (name.size() > 10) name = name.substr(0, 10) + "+";
    extra.push_back(padded("BASED(" + name + ")"));
  }
  if (f.shape != 3) {
    const bool text_class =
        f.data_class == kDataCharacter || f.data_class == kDataGraphic || f.data_class == kDataUcs2;
    if (text_class && f.intfmt == kVaryingFormat) extra.push_back(padded("VARYING"));
    const control_options& c = compile_options();
    // A UCS-2 field gets a CCSID line in every case, a graphic field only when the compile options
    // gave a graphic CCSID. A value above zero on the field itself takes precedence over the
    // option's default.
    if (f.data_class == kDataUcs2) {
      extra.push_back(padded("CCSID(" + number_text(f.ccsid > 0 ? f.ccsid : c.ucs2_ccsid) + ")"));
    } else if (f.data_class == kDataGraphic && c.graphic_ccsid_given) {
      extra.push_back(padded("CCSID(" + number_text(f.ccsid > 0 ? f.ccsid : c.graphic_ccsid) + ")"));
    }
    if (f.data_class == kDataObject && f.class_reference != nullptr && f.class_reference->name != nullptr) {
      std::string name(f.class_reference->name, f.class_reference->namelen);
      if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
      // Sixteen characters, the "+" and the closing parenthesis fill the 18 columns exactly. The
      // enclosing apostrophes are removed before this, so they do not count towards the sixteen.
      if (name.size() > 16) name = name.substr(0, 16) + "+";
      extra.push_back(padded(name + ")"));
    }
  }
  return padded(text);
}

// Rejects null and kinds that are not listed before touching the line buffer; callers use the
// false result to decide whether a section needs its "no entries" line.
bool list_xref_entry(const dict_entry* entry, bool qualified) {
  if (entry == nullptr || !listed_kind(entry->type)) return false;
  blank_listing_line();
  std::vector<std::string> extra;
  std::string attributes;
  if (entry->type == FIELD_NAME) {
    attributes = format_data_attributes(entry, extra);
  } else if (dict_entry* returned = entry->type == PROTOTYPE_NAME
                                        ? prototype_return_value(const_cast<dict_entry*>(entry))
                                        : nullptr) {
    // A prototype that returns a value shows the value's attributes, its
    // kind on the next line.
    attributes = format_data_attributes(returned, extra);
    // The kind goes in front of the value's own further texts, so it follows directly under the
    // attributes.
    extra.insert(extra.begin(), padded(kind_word(entry)));
  } else {
    attributes = padded(kind_word(entry));
  }
  put_flag(entry);
  if ((entry->flags2 & UNDEF_REPORTED) == 0) put_listing_text(kAttributeColumn, attributes);
  std::string name(entry->name != nullptr ? entry->name : "", entry->namelen);
  if (qualified) {
    // Within its structure a subfield is shown without the structure's name.
    const std::size_t dot = name.find('.');
    // The cut is at the first dot: "DS1.FLD" is shown as "FLD", indented by two columns under its
    // structure.
    if (dot != std::string::npos) name = name.substr(dot + 1);
  }
  // The element count joins the name before it is placed, so it counts towards the 17 characters
  // that decide whether the name needs lines of its own.
  name += element_suffix(entry);
  place_entry_name(name, qualified ? 2 : 0);
  list_references(entry->xref, extra);
  // Only the unqualified call expands subfields, so the recursion goes one level deep. The result
  // reports the entry itself and does not depend on the subfields.
  if (!qualified && entry->type == FIELD_NAME) {
    std::vector<const dict_entry*> subfields = qualified_subfields(entry);
    std::sort(subfields.begin(), subfields.end(), [](const dict_entry* a, const dict_entry* b) {
      return std::string_view(a->name, a->namelen) < std::string_view(b->name, b->namelen);
    });
    for (const dict_entry* sub : subfields) list_xref_entry(sub, true);
  }
  return true;
}

void list_cross_reference() {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.xref) return;
  list_text_line(0, rpgmsg::kXrefTitle, nullptr);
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
    put_listing_text(kAttributeColumn, padded(listing_message_text(device_word(e))));
    list_references(e->xref, {});
    any = true;
    // The record formats of the file.
    int guard = 0;
    for (dict_entry* format = file_of(const_cast<dict_entry*>(e)).formats; format != nullptr && guard < 100000;
         format = format_of(format).next_format, ++guard) {
      blank_listing_line();
      put_flag(format);
      put_listing_text(kNameColumn + 2, std::string(format->name, format->namelen));
      list_references(format->xref, {});
    }
  }
  if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
  // Global names.
  list_section_lines(kMsgGlobalTitle[0], kMsgGlobalTitle[1]);
  any = false;
  for (const dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    // Local names, nameless entries, unused predefined names, subfields of qualified structures
    // and named indicators are left out here. Locals, subfields and indicators have their own
    // places in the section.
    if (e->scope != nullptr || e->namelen == 0 || unused_predefined(e) || in_qualified_structure(e) ||
        named_indicator(e))
      continue;
    // The call has to stand to the left of the "or". The other way round, the first listed entry
    // would make the condition true and the remaining entries would no longer be printed.
    any = list_xref_entry(e, false) || any;
  }
  if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
  // The local names of each procedure.
  for (dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    // A procedure without local entries gets no heading. Its own entry was handled with the global
    // names, so this loop prints just what lies within it.
    if (e->type != PROTOTYPE_NAME || e->scope != nullptr || e->proto().locals_first == nullptr) continue;
    blank_listing_line();
    put_listing_text(1, listing_message_text(rpgmsg::kLocalTitle) + " " + std::string(e->name, e->namelen));
    write_listing_line(2);
    list_text_line(1, kMsgGlobalTitle[1], nullptr);
    any = false;
    for (const dict_entry* local : sorted_locals(e)) {
      if (in_qualified_structure(local) || named_indicator(local)) continue;
      any = list_xref_entry(local, false) || any;
    }
    if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
  }
  // Indicators.
  list_section_lines(kMsgIndicatorTitle[0], kMsgIndicatorTitle[1]);
  // The array *IN and the names *INxx, by the indicator's two characters.
  const dict_entry* array = nullptr;
  // Keyed by the two characters after "*IN", so that the loop over the indicator table can find
  // the name: "*IN01" is stored under "01".
  std::map<std::string, const dict_entry*> names;
  for (const dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    if (e->scope != nullptr || !named_indicator(e)) continue;
    const std::string_view name(e->name, e->namelen);
    if (name == "*IN") array = e;
    else if (name.size() == 5) names[std::string(name.substr(3))] = e;
  }
  if (array != nullptr && array->xref != nullptr) {
    blank_listing_line();
    put_listing_text(kNameColumn, "*IN");
    list_references(array->xref, {});
  }
  const indicator_record* table = indicator_table();
  // The first and last records of the indicator table are not visited.
  for (int n = 1; n < kIndicatorRecords - 1; ++n) {
    const auto name = names.find(std::string(table[n].name, 2));
    const xref_reference* named = name != names.end() ? name->second->xref : nullptr;
    // Declared inside the loop so that every indicator starts with an empty store, and so that the
    // merged ring still exists when list_references prints it below.
    std::vector<xref_reference> merged;
    const xref_reference* refs = merged_references(indicator_xref(n), named, merged);
    if (refs == nullptr) continue;
    blank_listing_line();
    if (table[n].entry != nullptr) put_flag(table[n].entry);
    put_listing_text(kNameColumn, std::string(table[n].name, 2));
    list_references(refs, {});
  }
  list_text_line(2, rpgmsg::kXrefEnd, nullptr);
}

namespace {

// The calls of an entry: the statements of its references that are not its
// definition.
std::vector<std::uint32_t> calls_of(const dict_entry* e) {
  // Collects the statements from oldest to newest, including references that modify. A statement
  // that refers to the entry twice appears twice. An entry that is defined but not otherwise
  // referred to gives an empty vector, which the caller takes as not called.
  std::vector<std::uint32_t> calls;
  if (e->xref == nullptr) return calls;
  const xref_reference* r = e->xref->next;
  for (int guard = 0; guard < 1000000; ++guard) {
    if (r->usage != XREF_DEFINE) calls.push_back(r->statement);
    if (r == e->xref) break;
    r = r->next;
  }
  return calls;
}

// One name of the external references with its references; a long one on
// a line of its own.
void list_external_name(const std::string& external, const xref_reference* references) {
  const std::string name = external == "<init>" ? std::string("*CONSTRUCTOR") : external;
  blank_listing_line();
  // A name of 36 characters from column 10 ends at column 45, clear of the references at column
  // 47. From 37 on, the name gets its own line and the references start on the next. Beyond 122
  // characters the rest is dropped and a "+" in the last column shows the cut.
  if (name.size() >= 37) {
    put_listing_text(kNameColumn, name.substr(0, 122));
    if (name.size() > 122) put_listing_text(kListingWidth, "+");
    write_listing_line(1);
    blank_listing_line();
  } else {
    put_listing_text(kNameColumn, name);
  }
  list_references(references, {});
}

// The exported or imported fields: name, attributes and the statement that
// defines each.
void list_external_fields(std::uint32_t title, std::uint32_t mark) {
  // The mark selects the exported or the imported fields from the same dictionary walk. Attributes
  // go into the buffer before the name, since a long name has to carry them over to its entry
  // line.
  list_section_lines(title, rpgmsg::kFieldHeading);
  bool any = false;
  for (const dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    if (e->type != FIELD_NAME || e->namelen == 0) continue;
    const def_info* i = find_info(const_cast<dict_entry*>(e));
    if (i == nullptr || (i->marks & mark) == 0) continue;
    blank_listing_line();
    std::vector<std::string> extra;
    put_listing_text(kAttributeColumn, format_data_attributes(e, extra));
    place_entry_name(std::string(e->name, e->namelen) + element_suffix(e), 0);
    const listing_options& o = current_listing_options();
    char number[16];
    // Both forms fill six columns: a number of 42 prints as "000042" with source statement numbers
    // and as "    42" without.
    if (o.srcstmt) std::snprintf(number, sizeof number, "%06u", srcstmt_number(e->def_stmt) % 1000000u);
    else std::snprintf(number, sizeof number, "%6u", e->def_stmt % 1000000u);
    put_listing_text(kDefinedColumn, number);
    write_listing_line(1);
    for (const std::string& line : extra) {
      blank_listing_line();
      put_listing_text(kAttributeColumn, line);
      write_listing_line(1);
    }
    any = true;
  }
  if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
}

}  // namespace

// Works in two stages: calls are first gathered by external name or Java class, then printed.
// Prototypes with the same listed name share one entry, and calls through a literal procedure name
// are added to the same list before it is printed.
void list_external_references() {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.ext) return;
  // The programs and procedures the prototypes call, each with the
  // statements that call it; procedures of this module are not external.
  external_name_list externals;
  // The Java classes are the run's external-name groups (made in the name
  // order of their first called prototype), each with its methods.
  for (dict_entry* e = sorted_dictionary(); e != nullptr; e = e->next) {
    // A prototype with an interface, or whose procedure lies in this module, is not external. One
    // that is external but has no calls is dropped just below.
    if (e->type != PROTOTYPE_NAME || prototype_has_interface(e) || procedure_in_module(e)) continue;
    const std::vector<std::uint32_t> calls = calls_of(e);
    if (calls.empty()) continue;
    xref_reference** references = nullptr;
    std::string class_name, method;
    const dict_entry* class_literal = nullptr;
    if (prototype_java_method(e, class_name, method, &class_literal)) {
      method_node* node = add_group_method(find_external_group(class_literal, true), method);
      if (node == nullptr) continue;
      references = &node->references;
    } else {
      const std::string name = prototype_listed_name(e);
      if (name.empty()) continue;
      references = &externals.find_or_add(name)->references;
    }
    // The calls are recorded anew as plain references, whatever usage they had in the prototype's
    // own list.
    for (std::uint32_t statement : calls) append_xref_record(references, statement, XREF_PLAIN);
  }
  // Procedures a CALLB names by a literal.
  for (const auto& [name, statement] : bound_calls())
    append_xref_record(&externals.find_or_add(name)->references, statement, XREF_PLAIN);
  list_text_line(0, rpgmsg::kExternalReferencesTitle, nullptr);
  list_section_lines(kMsgExternalHeading[0], kMsgExternalHeading[1]);
  bool any = false;
  for (const external_name_node* n = externals.first(); n != nullptr; n = n->next) {
    list_external_name(n->name, n->references);
    any = true;
  }
  if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
  for (const external_group* group = external_groups(); group != nullptr; group = group->next) {
    const std::string class_name = literal_value(group->class_literal);
    // The class name two columns after the title, continued over further
    // lines ("+" in the last column) when it does not fit.
    const std::string title = listing_message_text(rpgmsg::kJavaClass);
    std::size_t from = 0;
    int column = static_cast<int>(title.size()) + 3;
    blank_listing_line();
    put_listing_text(1, title);
    for (int guard = 0; guard < 1000; ++guard) {
      // The room leaves the last column free for the "+". The final piece needs no mark and may
      // use that column too, hence the room plus one in the next test: with a room of 122, a rest
      // of 123 characters still fits on one line.
      const std::size_t room = static_cast<std::size_t>(kListingWidth - column);
      const bool more = class_name.size() - from > room + 1;
      put_listing_text(column, class_name.substr(from, more ? room : std::string::npos));
      if (more) put_listing_text(kListingWidth, "+");
      write_listing_line(guard == 0 ? 2 : 1);
      if (!more) break;
      from += room;
      // Continuation lines start at the name column instead of after the title, so the room is
      // worked out afresh on each pass.
      column = kNameColumn;
      blank_listing_line();
    }
    list_text_line(1, rpgmsg::kMethodHeading, nullptr);
    for (const method_node* m = group->methods; m != nullptr; m = m->next)
      if (!m->left_out) list_external_name(m->name, m->references);
  }
  list_external_fields(rpgmsg::kExportedTitle, MARK_EXPORTED);
  list_external_fields(rpgmsg::kImportedTitle, MARK_IMPORTED);
  list_text_line(2, rpgmsg::kExternalEnd, nullptr);
}

// Prints the caller's list as it stands: it gathers no calls from prototypes or literals and
// prints no Java classes, so the list must be complete beforehand. The exported and imported
// fields follow as in the other form.
void list_external_references(const external_name_list& externals) {
  const listing_options& o = current_listing_options();
  if (!o.listing || !o.ext) return;
  list_text_line(0, rpgmsg::kExternalReferencesTitle, nullptr);
  list_section_lines(kMsgExternalHeading[0], kMsgExternalHeading[1]);
  bool any = false;
  for (const external_name_node* n = externals.first(); n != nullptr; n = n->next) {
    list_external_name(n->name, n->references);
    any = true;
  }
  if (!any) list_text_line(1, rpgmsg::kNoEntries, nullptr);
  list_external_fields(rpgmsg::kExportedTitle, MARK_EXPORTED);
  list_external_fields(rpgmsg::kImportedTitle, MARK_IMPORTED);
  list_text_line(2, rpgmsg::kExternalEnd, nullptr);
}

const std::vector<std::pair<std::string, std::uint32_t>>& bound_calls() { return bound_call_list(); }

}  // namespace rpgcheck
