// The table of output positions: where each field and constant of the
// output specifications stands in its record, with the length it prints in
// (edited numbers, edit words, data formats, whole arrays), listed after the
// source.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/lists/desclist.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

constexpr std::uint32_t kMsgHeadings[2] = {rpgmsg::kHeadings1, rpgmsg::kHeadings2};
constexpr std::uint32_t kMsgHeadingsSrcstmt[2] = {rpgmsg::kHeadingsSrcstmt1, rpgmsg::kHeadingsSrcstmt2};
constexpr int kLastColumn = 132;

struct placed_item {
  std::uint32_t statement;
  std::int64_t start;
  std::int64_t end;
  std::string text;
};

struct positions_state {
  std::vector<placed_item> items;
  std::int64_t last_end = 0;  // of the record being described
};

// The run's output positions (a part of the run context).
positions_state& positions() { return current_run().part<positions_state>(); }

std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// The value of a character literal: apostrophes removed, doubled ones single.
std::string literal_value(const dict_entry* e) {
  const std::string t = name_of(e);
  const std::size_t open = t.find('\'');
  const std::size_t close = t.rfind('\'');
  if (open == std::string::npos || close <= open) return t;
  std::string out;
  for (std::size_t i = open + 1; i < close; ++i) {
    out += t[i];
    if (t[i] == '\'' && i + 1 < close && t[i + 1] == '\'') ++i;
  }
  return out;
}

// The date words and the page numbers print their own number of digits.
std::uint32_t special_word_digits(const std::string& name) {
  static const struct {
    const char* name;
    std::uint32_t digits;
  } kWords[] = {{"UDAY", 2}, {"UMONTH", 2}, {"UYEAR", 2}, {"UDATE", 6}, {"*DAY", 2},
                {"*MONTH", 2}, {"*YEAR", 4}, {"*DATE", 8}};
  for (const auto& w : kWords)
    if (name == w.name) return w.digits;
  if (name == "PAGE" || (name.size() == 5 && name.compare(0, 4, "PAGE") == 0 && name[4] >= '1' && name[4] <= '7'))
    return 4;
  return 0;
}

// The characters one element of a field takes in the record.
std::uint32_t element_length(dict_entry* e, const position_record& r, const dict_entry* edit_word) {
  field_member& f = e->field();
  const std::uint8_t bits = r.get8(outdesc::kFieldBits);
  const int edit_code = (bits >> 2) & 0x1F;
  const bool format_given = (bits & 0x80) == 0;
  const int format = r.get8(outdesc::kFieldFormat);
  std::uint32_t digits = f.length;
  int decimals = f.decimals;
  int data_class = f.data_class;
  if (const std::uint32_t special = special_word_digits(name_of(e))) {
    digits = special;
    decimals = 0;
    data_class = CLASS_NUMERIC;
  }
  switch (data_class) {
    case CLASS_NUMERIC:
      if (edit_code != 0) return edited_length(digits, decimals, edit_code, false, nullptr);
      if (edit_word != nullptr) return static_cast<std::uint32_t>(literal_value(edit_word).size());
      if (format_given) {
        // Binary beyond 9 digits prints as 8 bytes; a float field prints in
        // its own length, other numbers in 4 or 8 bytes.
        if (format == FMT_BINARY && digits >= 10) return 8;
        if (format == FMT_FLOAT) return f.intfmt == FMT_FLOAT ? digits : (digits <= 9 ? 4 : 8);
        return bytes_from_digits(digits, CLASS_NUMERIC, format);
      }
      // A float prints in its external form.
      if (f.intfmt == FMT_FLOAT) return digits <= 4 ? 14 : 23;
      return digits;
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
      return 2 * f.length;
    case CLASS_DATE:
      if (format_given && format != 0) return static_cast<std::uint32_t>(date_length(format, r.get8(outdesc::kFieldSeparator)));
      return f.length;
    case CLASS_TIME:
      if (format_given && format != 0) return static_cast<std::uint32_t>(time_length(format, r.get8(outdesc::kFieldSeparator)));
      return f.length;
    default:
      return f.length;
  }
}

// The characters a field line or a constant takes; 0 when not known.
std::uint32_t printed_length(const position_record& r, dict_entry* field, const dict_entry* constant) {
  if (field == nullptr) {
    if (constant == nullptr) return 0;
    if (constant->type == HEX_LITERAL) return static_cast<std::uint32_t>(literal_value(constant).size() / 2);
    return static_cast<std::uint32_t>(literal_value(constant).size());
  }
  if (field->type != FIELD_NAME) return 0;
  const std::uint32_t one = element_length(field, r, constant);
  // A whole array prints every element; edited elements after the first get
  // two blanks before them.
  std::uint32_t elements = 1;
  const def_info* i = find_info(field);
  if (field->field().shape == SHAPE_ARRAY && r.get32(outdesc::kFieldIndex) == 0 && i != nullptr) {
    for (int d = 0; d < i->dim_count && d < 3; ++d) elements *= std::max<std::uint32_t>(i->dims[d], 1);
  }
  const bool edited = (r.get8(outdesc::kFieldBits) >> 2 & 0x1F) != 0;
  return one * elements + (edited && elements > 1 ? 2 * (elements - 1) : 0);
}

}  // namespace

void reset_output_positions() { positions() = positions_state{}; }

void note_output_position(int kind, const position_record& r) {
  positions_state& s = positions();
  if (kind == 0) {
    s.last_end = 0;
    return;
  }
  if (kind != 2) return;
  const std::uint8_t bits2 = r.get8(outdesc::kFieldBits2);
  // Format-name lines and the fields of described formats place nothing here.
  if ((bits2 & 0x18) != 0 || (r.get8(outdesc::kFieldBits) & 0x01) == 0 || r.get16(18) != 0) return;
  dict_entry* field = output_entry_of(r.get32(outdesc::kFieldEntry));
  dict_entry* constant = output_entry_of(r.get32(outdesc::kFieldConstant));
  field = field ? resolve_alias_entry(field) : nullptr;
  constant = constant ? resolve_alias_entry(constant) : nullptr;
  if (field == nullptr && constant == nullptr) return;
  const std::int64_t length = printed_length(r, field, constant);
  const std::int64_t value = r.get32(outdesc::kFieldEnd);
  std::int64_t end = 0;
  switch (r.get16(outdesc::kFieldEndForm)) {
    case 0: end = value; break;
    case 1: end = s.last_end + value + length; break;
    default: end = s.last_end - value + length; break;
  }
  s.last_end = end;
  placed_item item;
  item.statement = r.get32(0);
  item.end = end;
  item.start = length > 0 ? end - length + 1 : end;
  item.text = field != nullptr ? name_of(field) : name_of(constant);
  s.items.push_back(std::move(item));
}

void list_output_positions() {
  const listing_options& o = current_listing_options();
  const positions_state& s = positions();
  if (!o.listing || s.items.empty()) return;
  list_text_line(3, rpgmsg::kTitle, nullptr);
  const std::uint32_t* headings = o.srcstmt ? kMsgHeadingsSrcstmt : kMsgHeadings;
  list_text_line(1, headings[0], nullptr);
  list_text_line(1, headings[1], nullptr);
  for (const placed_item& item : s.items) {
    blank_listing_line();
    char number[16];
    int shift = 0;
    if (o.srcstmt) {
      std::snprintf(number, sizeof number, "%06u", srcstmt_number(item.statement) % 1000000u);
      shift = 4;
    } else {
      std::snprintf(number, sizeof number, "%6u", item.statement % 1000000u);
    }
    put_listing_text(1, number);
    char places[16];
    std::snprintf(places, sizeof places, "%5lld", static_cast<long long>(std::clamp<std::int64_t>(item.start, -9999, 99999)));
    put_listing_text(8 + shift, places);
    std::snprintf(places, sizeof places, "%5lld", static_cast<long long>(std::clamp<std::int64_t>(item.end, -9999, 99999)));
    put_listing_text(14 + shift, places);
    const int from = 20 + shift;
    const std::size_t room = static_cast<std::size_t>(kLastColumn - from);  // the last column may hold "+"
    put_listing_text(from, item.text.size() > room + 1 ? item.text.substr(0, room) + "+" : item.text);
    write_listing_line(1);
  }
  list_text_line(2, rpgmsg::kEnd, nullptr);
}

}  // namespace rpgcheck
