// Data-structure layout: subfields are placed at their positions or after
// the highest end so far (aligned where they need it), overlays are placed
// within what they overlay, lengths settle once every subfield's size is
// known, and LIKEDS copies the subfields of another structure.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/defcolumns.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

constexpr std::uint32_t kPointerAlign = 16;
constexpr std::size_t kMaxName = 4096;

// One run's (a part of the run context).
struct likeds_queue_state {
  std::vector<dict_entry*> queue;
};
std::vector<dict_entry*>& likeds_queue() { return current_run().part<likeds_queue_state>().queue; }

std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

source_position def_position(const dict_entry* e) {
  if (e->def_stmt) return {e->def_stmt, e->def_col, e->def_len};
  return {e->ref_stmt, e->ref_col, e->ref_len};
}

void report_name(std::uint32_t message, const dict_entry* e, const dict_entry* second = nullptr) {
  const source_position at = def_position(e);
  const std::string first = name_of(e), other = name_of(second);
  const char* values[] = {first.c_str(), other.c_str()};
  issue_message(message, at.column, at.length, at.statement, second ? 2 : 1, values);
}

bool is_pointer(const dict_entry* e) {
  const std::uint16_t c = const_cast<dict_entry*>(e)->field().data_class;
  return c == CLASS_POINTER || c == CLASS_PROCPTR;
}

bool is_aligned_numeric(dict_entry* e) {
  const field_member& f = e->field();
  return f.data_class == CLASS_NUMERIC &&
         (f.intfmt == FMT_INTEGER || f.intfmt == FMT_UNSIGNED || f.intfmt == FMT_FLOAT);
}

// The subfield's start moved up to the alignment it needs in its structure.
std::uint32_t aligned_start(dict_entry* sub, std::uint32_t start, const def_info& ds) {
  return align_position(sub, start, (ds.ds_marks & DS_ALIGN) != 0);
}

bool is_array_entry(dict_entry* e) {
  return e != nullptr && e->type == FIELD_NAME &&
         (e->field().shape == SHAPE_ARRAY || e->field().shape == SHAPE_TABLE);
}

// Whether a subfield starting at start keeps the alignment: its start, and
// for a subfield over an array (an array of its elements; followed to the
// outermost array) every element, which lies at that array's element steps.
bool subfield_aligned(dict_entry* sub, std::uint32_t start, std::uint32_t alignment) {
  if (alignment <= 1) return true;
  if ((start - 1) % alignment != 0) return false;
  dict_entry* outer = nullptr;
  dict_entry* o = resolve_alias_entry(sub->field().overlaid);
  for (int depth = 0; o != nullptr && o != sub && o->type == FIELD_NAME && o != sub->field().owner && depth < 1000;
       ++depth) {
    if (is_array_entry(o)) outer = o;
    o = resolve_alias_entry(o->field().overlaid);
  }
  if (outer == nullptr || dimension_elements(outer) <= 1) return true;
  return entry_byte_size(outer, 0) % alignment == 0;
}

// Whether the entry waits, directly or through other entries, for the structure.
bool waits_for(dict_entry* sub, dict_entry* ds) { return entry_waits_on(sub, ds) != 0; }

bool usable(dict_entry* sub) { return (sub->flags & (DEFINED | SIZE_PENDING)) != 0; }

bool place_overlay_subfield(dict_entry* ds, dict_entry* sub) {
  def_info& i = info_of(sub);
  dict_entry* over = resolve_alias_entry(sub->field().overlaid);
  // Only a subfield of the same structure can be overlaid.
  if (over->type != FIELD_NAME || over->field().owner != ds) return false;
  def_info& o = info_of(over);
  if (o.start == 0) return false;  // what it overlays is not placed yet
  // An array over an array spans, as far as its overlaid subfield and the
  // structure see, its first element: the others repeat in the overlaid
  // array's later elements.
  const std::uint32_t whole = entry_byte_size(sub, is_array_entry(sub) && is_array_entry(over) ? 0 : 1);
  if (i.start == 0) {
    if (i.overlay_pos < 0) {
      i.start = aligned_start(sub, o.start + o.overlay_high, info_of(ds));
    } else {
      i.start = static_cast<std::uint32_t>(std::max(i.overlay_pos, 1)) + o.start - 1;
    }
    i.end = i.start + std::max<std::uint32_t>(whole, 1) - 1;
  }
  const std::uint32_t first_end = i.start + std::max<std::uint32_t>(entry_byte_size(sub, 0), 1) - 1;
  const std::uint32_t limit = o.start + std::max<std::uint32_t>(entry_byte_size(over, 0), 1) - 1;
  if (first_end > limit) {
    report_name(rpgmsg::kOverlayBeyond, sub);
    sub->flags |= IN_ERROR;
  }
  o.overlay_high = std::max(o.overlay_high, i.end + 1 - o.start);
  return true;
}

bool place_subfield(dict_entry* ds, dict_entry* sub, bool report) {
  def_info& i = info_of(sub);
  def_info& d = info_of(ds);
  if (i.marks & MARK_PLACED) return true;
  if (sub->flags & IN_ERROR) return false;
  if (!usable(sub)) {
    if (sub->namelen == 0) return false;
    if ((i.marks & MARK_LIKE) && waits_for(sub, ds)) {
      if (!(i.marks & MARK_REPORTED)) {
        report_name(rpgmsg::kLikeCircle, sub, ds);
        i.marks |= MARK_REPORTED;
      }
      sub->flags |= IN_ERROR;
      return false;
    }
    if (!report) return false;
    // LIKE of a name this source never declares (a field of an externally
    // described file, or a name missing altogether): the name itself is
    // what is reported, not the subfield.
    if (i.like_source && !(resolve_alias_entry(i.like_source)->flags & (DEFINED | DECLARED))) return false;
    if (!(i.marks & MARK_REPORTED)) report_name(rpgmsg::kNotDefined, sub);
    i.marks |= MARK_REPORTED;
    sub->flags |= IN_ERROR;
    return false;
  }
  dict_entry* over = resolve_alias_entry(sub->field().overlaid);
  bool overlay = over != nullptr && over != ds;
  if (over == ds && over != nullptr) {
    if (i.start == 0) {
      i.start = i.overlay_pos > 0 ? static_cast<std::uint32_t>(i.overlay_pos) : d.highest_end + 1;
      i.end = i.start + std::max<std::uint32_t>(entry_byte_size(sub, 1), 1) - 1;
    }
    sub->field().overlaid = nullptr;
  } else if (overlay) {
    if (!place_overlay_subfield(ds, sub)) {
      if (report && !(i.marks & MARK_REPORTED)) {
        report_name(rpgmsg::kNotDefined, sub);
        i.marks |= MARK_REPORTED;
        sub->flags |= IN_ERROR;
      }
      return false;
    }
  } else if (i.start == 0) {
    i.start = aligned_start(sub, d.highest_end + 1, d);
    i.end = i.start + std::max<std::uint32_t>(entry_byte_size(sub, 1), 1) - 1;
  }
  i.marks |= MARK_PLACED;
  d.ds_marks |= DS_LAID_OUT;
  sub->field().from = i.start;
  sub->field().to = i.end;
  if (d.stated_length && d.stated_length < i.end) {
    const std::string start = std::to_string(i.start), end = std::to_string(i.end),
                      stated = std::to_string(d.stated_length), name = name_of(sub), owner = name_of(ds);
    const char* values[] = {start.c_str(), end.c_str(), stated.c_str(), name.c_str(), owner.c_str()};
    const source_position at = def_position(sub);
    issue_message(rpgmsg::kSubfieldBeyondLength, at.column, at.length, at.statement, 5, values);
    sub->flags |= IN_ERROR;
  }
  if (!overlay) d.highest_end = std::max(d.highest_end, i.end);
  if (is_pointer(sub)) {
    d.ds_marks |= DS_POINTERS;
    d.alignment = std::max(d.alignment, kPointerAlign);
    if (!subfield_aligned(sub, i.start, kPointerAlign)) {
      report_name(rpgmsg::kPointerAlignment, sub);
      sub->flags |= IN_ERROR;
    }
  } else if ((d.ds_marks & DS_ALIGN) && is_aligned_numeric(sub)) {
    const std::uint32_t size = std::max<std::uint32_t>(entry_byte_size(sub, 0), 1);
    d.alignment = std::max(d.alignment, size);
    if (!subfield_aligned(sub, i.start, size)) {
      report_name(sub->field().intfmt == FMT_FLOAT ? rpgmsg::kAlignFloat : rpgmsg::kAlignInteger, sub);
      sub->flags |= IN_ERROR;
    }
  }
  return true;
}

void run_handle_likeds(dict_entry* source, dict_entry* ds, source_position at, source_position def_at,
                       std::int32_t a, std::int32_t b) {
  handle_likeds(source, ds, at, def_at, a, b);
}

// The named constant of a structure subfield's DIM is defined: the copy of
// the subfield in a LIKEDS structure takes the dimension its source took.
void copy_structure_dimension(dict_entry*, dict_entry* copy, source_position, source_position, std::int32_t,
                              std::int32_t) {
  def_info& ci = info_of(resolve_alias_entry(copy));
  if (ci.likeds_source == nullptr || ci.dims[0] != 0) return;
  const def_info& si = info_of(resolve_alias_entry(ci.likeds_source));
  ci.dims[0] = si.dims[0] != 0 ? si.dims[0] : 1;
}

// The subfields of the source, copied into the new structure's scope as
// NEW.SUB; false when the source is no data structure.
bool copy_likeds_subfields(dict_entry* source, dict_entry* ds) {
  def_info& d = info_of(ds);
  if (d.ds_marks & DS_LIKEDS_COPIED) return true;
  d.ds_marks |= DS_LIKEDS_COPIED;
  if (source->type != FIELD_NAME || source->field().shape != SHAPE_AGGREGATE) {
    const source_position at = d.likeds_position;
    const std::string name = name_of(source);
    const char* values[] = {name.c_str()};
    issue_message(rpgmsg::kLikedsNotDs, at.column, at.length, at.statement, 1, values);
    d.likeds_source = nullptr;
    return false;
  }
  const std::string source_prefix = name_of(source) + ".";
  const std::string prefix = name_of(ds) + ".";
  const source_position at = def_position(ds);
  for (dict_entry* s = info_of(source).first_sub; s; s = info_of(s).next_sub) {
    std::string sub = name_of(s);
    if (sub.compare(0, source_prefix.size(), source_prefix) == 0) sub.erase(0, source_prefix.size());
    std::string full = ds->namelen > 0 ? prefix + sub : std::string();
    if (sub.empty()) full.clear();
    if (full.size() > kMaxName) {
      const char* values[] = {full.c_str()};
      issue_message(rpgmsg::kNameTooLong, at.column, at.length, at.statement, 1, values);
      full.clear();
    }
    dict_entry* copy = resolve_alias_entry(lookup_symbol(full.c_str(), static_cast<std::uint16_t>(full.size()),
                                                         FIELD_NAME));
    if (copy->type != FIELD_NAME) copy = change_entry_kind(copy, FIELD_NAME);
    copy->flags |= DECLARED;
    info_of(copy).marks |= MARK_DEF_BY_DEFINITION;
    append_subfield(ds, copy);
    copy->def_stmt = at.statement;
    copy->def_col = at.column;
    copy->def_len = at.length;
    if (copy->ref_stmt == 0) {
      copy->ref_stmt = at.statement;
      copy->ref_col = at.column;
      copy->ref_len = at.length;
    }
    if (xref_wanted()) add_xref_reference(copy, at.statement, XREF_DEFINE);
  }
  return true;
}

// Whether the structure `from` holds `target`: as one of its subfields, or
// in a structure one of them takes by LIKEDS, at any depth.
bool structure_holds(dict_entry* from, const dict_entry* target) {
  std::vector<dict_entry*> open = {resolve_alias_entry(from)};
  std::vector<const dict_entry*> seen;
  while (!open.empty()) {
    dict_entry* s = open.back();
    open.pop_back();
    if (s == target) return true;
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
    seen.push_back(s);
    const def_info* i = find_info(s);
    if (!i) continue;
    if (i->likeds_source) open.push_back(resolve_alias_entry(i->likeds_source));
    for (dict_entry* sub = i->first_sub; sub; sub = find_info(sub) ? find_info(sub)->next_sub : nullptr)
      open.push_back(resolve_alias_entry(sub));
  }
  return false;
}

// A LIKEDS that would make a structure part of itself: the source is the
// structure, or holds it or a structure it lies in (directly, or through
// other structures' LIKEDS).
bool likeds_makes_cycle(dict_entry* source, dict_entry* ds) {
  int depth = 0;
  for (dict_entry* o = ds; o && depth < 1000; o = resolve_alias_entry(o)->field().owner, ++depth) {
    if (structure_holds(source, resolve_alias_entry(o))) return true;
  }
  return false;
}

// The length of one element of a structure subfield: an array of
// structures in an ALIGN structure pads each element to the largest size
// among its integer, unsigned, float and pointer subfields, so that these
// stay aligned in every element; otherwise the source's length.
std::uint32_t layout_nested_ds(dict_entry* nested, dict_entry* source, std::uint32_t length) {
  dict_entry* owner = nested->field().owner;
  if (owner == nullptr || !(info_of(resolve_alias_entry(owner)).ds_marks & DS_ALIGN) || info_of(nested).dim_count == 0)
    return length;
  std::uint32_t unit = 1;
  for (dict_entry* s = info_of(source).first_sub; s; s = info_of(s).next_sub) {
    dict_entry* e = resolve_alias_entry(s);
    if (is_pointer(e) || is_aligned_numeric(e)) unit = std::max(unit, entry_byte_size(e, 0));
  }
  return (length + unit - 1) / unit * unit;
}

// Once every subfield has its place, the structure's list is kept in start
// position order for the checks that follow; the subfields are taken in
// the order they were defined (so of two with one start the later comes
// first), and a list already in order stays as it is.
void order_subfields_by_position(dict_entry* ds) {
  def_info& d = info_of(ds);
  bool ordered = true;
  for (dict_entry* sub = d.first_sub; sub != nullptr && ordered; sub = info_of(sub).next_sub) {
    dict_entry* next = info_of(sub).next_sub;
    ordered = next == nullptr || info_of(sub).start <= info_of(next).start;
  }
  if (ordered) return;
  dict_entry* sub = d.first_sub;
  d.first_sub = d.last_sub = nullptr;
  while (sub != nullptr) {
    dict_entry* next = info_of(sub).next_sub;
    insert_by_position(sub, ds);
    sub = next;
  }
}

}  // namespace

std::uint32_t layout_ds_subfields(dict_entry* ds, bool report) {
  def_info& d = info_of(ds);
  d.alignment = std::max<std::uint32_t>(d.alignment, 1);
  d.ds_marks &= ~DS_LAID_OUT;
  bool all = true;
  for (dict_entry* sub = d.first_sub; sub; sub = info_of(sub).next_sub) {
    dict_entry* s = resolve_alias_entry(sub);
    if (!place_subfield(ds, s, report) && !(s->flags & IN_ERROR) && s->namelen > 0) all = false;
  }
  if (!all) return 0;
  if (!(d.ds_marks & DS_OPEN)) order_subfields_by_position(ds);
  const std::uint32_t length = d.stated_length ? d.stated_length : std::max<std::uint32_t>(d.highest_end, 1);
  d.occurrence_length = length;
  if (d.ds_marks & DS_MULTIPLE) {
    if (d.alignment >= 2) {
      d.occurrence_length = (length + d.alignment - 1) / d.alignment * d.alignment;
    } else if (d.marks & MARK_INDICATOR_DS) {
      d.occurrence_length = 99;
    }
  }
  return length;
}

void finish_ds_length(dict_entry* ds, bool report) {
  ds = resolve_alias_entry(ds);
  def_info& d = info_of(ds);
  if ((ds->flags & DEFINED) || (d.ds_marks & DS_OPEN)) return;
  const std::uint32_t length = layout_ds_subfields(ds, report);
  if (length == 0) return;
  if (d.ds_marks & DS_LENGTH_FINAL) return;
  d.ds_marks |= DS_LAID_OUT | DS_LENGTH_FINAL;
  apply_def_attributes(ds, def_position(ds), CLASS_CHARACTER, FMT_ZONED, 0, static_cast<std::int32_t>(length), 0, 0);
}

namespace {

void run_redef_ds_len(dict_entry*, dict_entry* ds, source_position at, source_position, std::int32_t length,
                      std::int32_t);

// The end of the last subfield once all are placed (0 while one still
// waits), without the structure's stated length limiting the placing.
std::uint32_t laid_out_end(dict_entry* ds) {
  def_info& d = info_of(ds);
  const std::uint32_t stated = d.stated_length;
  d.stated_length = 0;
  const std::uint32_t laid_out = layout_ds_subfields(ds, false);
  d.stated_length = stated;
  return laid_out;
}

void report_length_differs(dict_entry* ds, const source_position& at) {
  const std::string name = name_of(ds);
  const char* values[] = {name.c_str()};
  issue_message(rpgmsg::kLengthDiffers, at.column, at.length, at.statement, 1, values);
}

// The subfields not defined yet get the check again once they are: their
// sizes may make the structure longer than the length given to it.
void wait_for_subfields(dict_entry* ds, const source_position& at, std::uint32_t length) {
  for (dict_entry* sub = info_of(ds).first_sub; sub; sub = info_of(sub).next_sub) {
    dict_entry* s = resolve_alias_entry(sub);
    if (usable(s) || (s->flags & IN_ERROR)) continue;
    queue_deferred_check(run_redef_ds_len, "redef_ds_len", s, ds, at, nullptr, static_cast<std::int32_t>(length), 1);
  }
}

// A subfield the structure's length waited for is defined: the length must
// still hold every subfield; when it does not, the laid-out length is taken.
void run_redef_ds_len(dict_entry*, dict_entry* ds, source_position at, source_position, std::int32_t length,
                      std::int32_t) {
  ds = resolve_alias_entry(ds);
  def_info& d = info_of(ds);
  if (d.stated_length != static_cast<std::uint32_t>(length)) return;  // settled or reported already
  const std::uint32_t laid_out = laid_out_end(ds);
  if (laid_out == 0) return;
  if (laid_out > d.stated_length) {
    report_length_differs(ds, at);
    d.stated_length = laid_out;
    ds->field().length = laid_out;
    finish_entry_size(ds, at);
  }
  layout_ds_subfields(ds, false);  // the occurrence length from the stated one
}

}  // namespace

void redef_ds_len(dict_entry* ds, const source_position& at, std::uint32_t length) {
  ds = resolve_alias_entry(ds);
  def_info& d = info_of(ds);
  if (d.stated_length != 0) {
    if (length != d.stated_length) report_length_differs(ds, at);
    return;
  }
  wait_for_subfields(ds, at, length);
  const std::uint32_t laid_out = layout_ds_subfields(ds, false);
  if (laid_out != 0 && length < laid_out) {
    report_length_differs(ds, at);
    length = laid_out;
  }
  if (apply_def_attributes(ds, at, CLASS_CHARACTER, FMT_ZONED, 0, static_cast<std::int32_t>(length), 0, 0)) {
    d.stated_length = length;
  }
}

void resolve_ds_lengths() {
  // Structures may wait for each other: repeat while a pass placed something.
  for (int round = 0; round < 10000; ++round) {
    bool progress = false;
    for (dict_entry* ds = data_structure_list_head(); ds; ds = info_of(ds).next_ds) {
      if (ds->flags & DEFINED) continue;
      finish_ds_length(ds, false);
      if (ds->flags & DEFINED) progress = true;
    }
    if (!progress) break;
  }
  for (dict_entry* ds = data_structure_list_head(); ds; ds = info_of(ds).next_ds) {
    if (!(ds->flags & DEFINED) && !(info_of(ds).ds_marks & DS_EXTERNAL) && !info_of(ds).likeds_source) {
      finish_ds_length(ds, true);
    }
  }
}

void handle_likeds(dict_entry* source, dict_entry* ds, source_position at, source_position def_at, std::int32_t,
                   std::int32_t) {
  check_stack_depth();
  dict_entry* src = resolve_alias_entry(source);
  ds = resolve_alias_entry(ds);
  if (src->type == FIELD_NAME && likeds_makes_cycle(src, ds)) {
    // The structure would hold a copy of itself without end: the LIKEDS
    // cannot be used, and the subfield is left out of the layout.
    issue_message(rpgmsg::kLikedsItself, at.column, at.length, at.statement, 0, nullptr);
    info_of(ds).likeds_source = nullptr;
    ds->flags |= IN_ERROR;
    return;
  }
  if (!(src->flags & DEFINED)) {
    if (std::find(likeds_queue().begin(), likeds_queue().end(), ds) == likeds_queue().end())
      likeds_queue().push_back(ds);
    queue_deferred_check(run_handle_likeds, "handle_likeds", src, ds, at, &def_at, 0, 0);
    return;
  }
  if (!copy_likeds_subfields(src, ds)) return;
  def_info& d = info_of(ds);
  dict_entry* from = info_of(src).first_sub;
  for (dict_entry* copy = d.first_sub; copy && from; copy = info_of(copy).next_sub, from = info_of(from).next_sub) {
    dict_entry* s = resolve_alias_entry(from);
    def_info& si = info_of(s);
    def_info& ci = info_of(copy);
    if ((s->flags & IN_ERROR) && si.likeds_source == nullptr && si.likeds_position.statement != 0) {
      // A subfield whose LIKEDS could not be used: so is its copy's.
      copy->flags |= IN_ERROR;
      continue;
    }
    if (s->field().shape == SHAPE_ARRAY || s->field().shape == SHAPE_TABLE) {
      copy->field().shape = s->field().shape;
      for (int n = 0; n < kMaxDimensions; ++n) ci.dims[n] = n < si.dim_count ? si.dims[n] : 1;
      ci.dim_count = si.dim_count;
      copy_array_record(s, copy);
    }
    if (si.likeds_source != nullptr) {
      // A subfield that is a structure of its own: the copy is one too, with
      // the source's dimension and its own NEW.SUB.X subfields.
      copy->field().shape = SHAPE_AGGREGATE;
      std::copy(std::begin(si.dims), std::end(si.dims), std::begin(ci.dims));
      ci.dim_count = si.dim_count;
      ci.dim_entry = si.dim_entry;
      if (ci.dim_count > 0 && ci.dims[0] == 0 && si.dim_entry != nullptr) {
        dict_entry* constant = resolve_alias_entry(si.dim_entry);
        if (!(constant->flags & DEFINED))
          queue_deferred_check(copy_structure_dimension, "copy_structure_dimension", constant, copy, def_at,
                               nullptr, 0, 0);
      }
      defcol::add_to_ds_list(copy);
      ci.likeds_source = s;
      ci.likeds_position = d.likeds_position;
      if (d.ds_marks & DS_INZ_LIKEDS) {
        // The nested copy starts out as the nested source does.
        ci.ds_marks |= DS_INZ_LIKEDS | (si.ds_marks & DS_INZ);
        ci.inz_position = d.inz_position;
      }
      handle_likeds(s, copy, d.likeds_position, def_at, 0, 0);
    } else {
      define_like(s, copy, def_position(s), def_at, 0, LIKE_KEYWORD);
      // INZ(*LIKEDS): each copy starts out with its source's initial value.
      if ((d.ds_marks & DS_INZ_LIKEDS) && s->field().initial_value != nullptr)
        handle_inz(copy, s->field().initial_value, def_position(copy), d.inz_position);
    }
    ci.start = si.start;
    ci.end = si.end;
    if (ci.start) ci.marks |= MARK_PLACED;
    ci.marks |= si.marks & MARK_NO_ALTSEQ;
  }
  const def_info& sd = info_of(src);
  d.marks |= sd.marks & MARK_NO_ALTSEQ;
  d.alignment = std::max<std::uint32_t>(sd.alignment, 1);
  d.stated_length = layout_nested_ds(ds, src, entry_byte_size(src, 0));
  d.highest_end = d.stated_length;
  d.occurrence_length = sd.occurrence_length;
  if (d.marks & MARK_INDICATOR_DS && d.stated_length > 99) {
    issue_message(rpgmsg::kIndicatorDsLength, at.column, at.length, at.statement, 0, nullptr);
  }
  finish_ds_length(ds, false);
}


void resolve_pending_likeds() {
  std::vector<dict_entry*> queue;
  queue.swap(likeds_queue());
  for (dict_entry* ds : queue) {
    ds = resolve_alias_entry(ds);
    def_info& d = info_of(ds);
    if (!(d.ds_marks & DS_LIKEDS_COPIED) && d.likeds_source) {
      dict_entry* src = resolve_alias_entry(d.likeds_source);
      if (src->flags & DEFINED) handle_likeds(src, ds, d.likeds_position, def_position(ds), 0, 0);
    }
  }
}

}  // namespace rpgcheck
