// The CCSID keyword of a graphic or UCS-2 definition: a number whose
// encoding scheme suits the field's type, or *DFT for the compilation's
// default. The field's type may come later (LIKE), so the last check waits
// for the field's definition.
#include <algorithm>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr int kWordDft = 89;
// These negative values share the field's ccsid with real numbers. handle_ccsid takes only 1 to
// 99999 from a literal, so a mark can't be mistaken for a CCSID given in the source.
constexpr std::int32_t kIgnoreGraphic = -1;
constexpr std::int32_t kDftPending = -2;
constexpr std::int32_t kRefusedOnCharacter = -3;

std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

void report_two(std::uint32_t message, const source_position& at, const dict_entry* v, const dict_entry* f) {
  const std::string first = name_of(v), second = name_of(f);
  const char* values[] = {first.c_str(), second.c_str()};
  issue_message(message, at.column, at.length, at.statement, 2, values);
}

void report_plain(std::uint32_t message, const source_position& at) {
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// Declared ahead because the two functions refer to each other: final_ccsid_checks queues this
// runner, and the runner calls final_ccsid_checks again.
void run_final_checks(dict_entry* field, dict_entry* value, source_position at, source_position, std::int32_t,
                      std::int32_t);

// Settles the CCSID once the field's data class is known, reading back what handle_ccsid left in
// m.ccsid: a number or kDftPending. While the field is undefined it queues itself and changes
// nothing, so it may run more than once for one keyword. The order is field, value, the reverse of
// handle_ccsid.
void final_ccsid_checks(dict_entry* field, dict_entry* value, const source_position& at) {
  dict_entry* f = resolve_alias_entry(field);
  if (!(f->flags & DEFINED)) {
    queue_deferred_check(run_final_checks, "final_ccsid_checks", f, value, at, nullptr, 0, 0);
    return;
  }
  field_member& m = f->field();
  switch (m.data_class) {
    case CLASS_GRAPHIC:
      // With graphic data ignored, the mark replaces whatever was given, and both tests below then
      // leave it alone: it is not kDftPending and is kept from the type check.
      if (default_graphic_ccsid() == kIgnoreGraphic) {
        report_plain(rpgmsg::kCcsidNotHere, at);
        m.ccsid = kIgnoreGraphic;
      }
      // kDftPending is tested first because it is no CCSID and must not reach the type check.
      // Example: 13488 waiting on a field that turns out graphic is not in the local graphic
      // table, so the default replaces it and kBadCcsid names value and field.
      if (m.ccsid == kDftPending) {
        m.ccsid = default_graphic_ccsid();
      } else if (m.ccsid != kIgnoreGraphic && ccsid_type_mismatch(m.ccsid, 'G')) {
        m.ccsid = default_graphic_ccsid();
        report_two(rpgmsg::kBadCcsid, at, value, f);
      }
      break;
    case CLASS_UCS2:
      if (m.ccsid == kDftPending) {
        m.ccsid = default_ucs2_ccsid();
      } else if (ccsid_type_mismatch(m.ccsid, 'X')) {
        m.ccsid = default_ucs2_ccsid();
        report_two(rpgmsg::kBadCcsid, at, value, f);
      }
      break;
    case CLASS_CHARACTER:
      report_plain(rpgmsg::kCcsidNotHere, at);
      m.ccsid = kRefusedOnCharacter;
      break;
    default:
      report_plain(rpgmsg::kCcsidNotHere, at);
      m.ccsid = 0;
      break;
  }
}

void run_final_checks(dict_entry* field, dict_entry* value, source_position at, source_position, std::int32_t,
                      std::int32_t) {
  final_ccsid_checks(field, value, at);
}

// Passes the queued pair on in the order handle_ccsid queued it, value before field.
void run_handle_ccsid(dict_entry* value, dict_entry* field, source_position at, source_position, std::int32_t,
                      std::int32_t) {
  handle_ccsid(value, field, at);
}

// CCSIDs whose encoding scheme is double-byte (graphic) or UCS-2.
bool graphic_scheme(std::int32_t c) {
  static const std::int32_t kGraphic[] = {300, 834, 835, 837, 926, 927, 928, 4396, 4930, 4933, 16684, 65535};
  return std::find(std::begin(kGraphic), std::end(kGraphic), c) != std::end(kGraphic);
}
bool ucs2_scheme(std::int32_t c) {
  static const std::int32_t kUcs2[] = {1200, 13488, 17584, 61952};
  return std::find(std::begin(kUcs2), std::end(kUcs2), c) != std::end(kUcs2);
}

}  // namespace

// 0 means that the CCSID suits the type. Without a host only the two tables count, so a number in
// neither is a mismatch for both types; a type other than 'G' is tested as UCS-2.
int ccsid_type_mismatch(std::int32_t ccsid, char type) {
  // A run on a host system asks the host for the CCSID's encoding scheme.
  const std::string& server = state().system_name;
  if (server != "LOCAL" && !server.empty()) return host_ccsid_type_mismatch(server, ccsid, type);
  if (type == 'G') return graphic_scheme(ccsid) ? 0 : 1;
  return ucs2_scheme(ccsid) ? 0 : 1;
}

void handle_ccsid(dict_entry* value, dict_entry* field, const source_position& at) {
  dict_entry* v = resolve_alias_entry(value);
  dict_entry* f = resolve_alias_entry(field);
  // Entries that don't resolve, and anything but a field, are dropped without a message.
  if (!v || !f || f->type != FIELD_NAME) return;
  if (!(v->flags & DEFINED)) {
    queue_deferred_check(run_handle_ccsid, "handle_ccsid", v, f, at, nullptr, 0, 0);
    return;
  }
  const bool literal = v->type >= CHAR_LITERAL && v->type <= UCS2_LITERAL;
  const bool dft = v->type == FIGURATIVE_NAME && entry_code(v) == kWordDft;
  if (!literal && !dft) {
    report_two(rpgmsg::kBadCcsid, at, v, f);
    return;
  }
  field_member& m = f->field();
  // An undefined field's data class isn't final, so it counts as unknown, which leads to the
  // waiting path through final_ccsid_checks.
  const int data_class = (f->flags & DEFINED) ? static_cast<int>(m.data_class) : static_cast<int>(CLASS_UNKNOWN);
  if (dft) {
    switch (data_class) {
      case CLASS_UNKNOWN:
        m.ccsid = kDftPending;
        final_ccsid_checks(f, v, at);
        break;
      case CLASS_GRAPHIC:
        if (default_graphic_ccsid() == kIgnoreGraphic) report_plain(rpgmsg::kGraphicIgnored, at);
        m.ccsid = default_graphic_ccsid();
        break;
      case CLASS_UCS2:
        m.ccsid = default_ucs2_ccsid();
        break;
      default:
        final_ccsid_checks(f, v, at);
        break;
    }
    return;
  }
  long double number = 0;
  // The bounds and the zero decimals make the cast below exact: 1200 passes, while 0 and 1200.5
  // are refused with kBadCcsid.
  const bool valid = v->type == NUMERIC_LITERAL && literal_number_value(v, number) && number >= 1 &&
                     number <= 99999 && literal_of(v).decimals == 0;
  if (!valid) {
    report_two(rpgmsg::kBadCcsid, at, v, f);
    return;
  }
  const std::int32_t c = static_cast<std::int32_t>(number);
  switch (data_class) {
    case CLASS_UNKNOWN:
      // Stored before the call, since final_ccsid_checks takes the number from the field and not
      // from the value entry.
      m.ccsid = c;
      final_ccsid_checks(f, v, at);
      break;
    case CLASS_GRAPHIC:
      if (default_graphic_ccsid() == kIgnoreGraphic) report_plain(rpgmsg::kGraphicIgnored, at);
      if (ccsid_type_mismatch(c, 'G')) {
        m.ccsid = default_graphic_ccsid();
        report_two(rpgmsg::kBadCcsid, at, v, f);
      } else {
        m.ccsid = c;
      }
      break;
    case CLASS_UCS2:
      if (ccsid_type_mismatch(c, 'X')) {
        m.ccsid = default_ucs2_ccsid();
        report_two(rpgmsg::kBadCcsid, at, v, f);
      } else {
        m.ccsid = c;
      }
      break;
    default:
      final_ccsid_checks(f, v, at);
      break;
  }
}

}  // namespace rpgcheck
