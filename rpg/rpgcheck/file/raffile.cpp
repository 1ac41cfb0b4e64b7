// Record-address files and the data files they process: RAFDATA names the
// data file; the two files must suit each other, and a file of limits
// records must match the data file's key. A data file defined later is
// checked when its statement defines it.
#include <string>

#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

void at(const char* id, const source_position& span, const char* v1 = nullptr, const char* v2 = nullptr) {
  file_report(id, span.column, span.length, span.statement, v1, v2);
}

bool defined_file(dict_entry* e) { return (e->flags & DEFINED) != 0; }

// Waits for the data file's definition; false (after a message) when the
// record-address file already waits on it.
void wait_for(deferred_handler handler, const char* name, dict_entry* data_file, dict_entry* raf,
              const source_position& parameter, const source_position& name_span) {
  // The handler passed on is the calling check itself, so the same check starts again from its top
  // with the same entries and positions when the queue runs it.
  if (queue_deferred_check(handler, name, data_file, raf, parameter, &name_span, 0, 0) == 0) {
    at("RNF2341", parameter);
    mark_file_in_error(raf);
  }
}

// Ties the two files to each other through related. The kFlagRafDataFile mark set here is what
// makes proc_rafdata_parm_rel refuse a second record-address file for the same data file with
// RNF2343.
void link_record_address_file(dict_entry* data_file, dict_entry* raf) {
  data_file->flags |= REFERENCED;
  raf->flags |= REFERENCED;
  file_details& d = details_of(data_file);
  file_details& r = details_of(raf);
  d.flags |= kFlagRafDataFile;
  d.related = raf;
  r.flags |= kFlagRafRelated;
  r.related = data_file;
  // The mask is built from the bit numbers of file_operation_flag (8, 9, 4 and 7, so 0x390); the
  // other operations of the data file stay as its statement set them.
  d.operations &= ~(1u << kOpSetll | 1u << kOpSetgt | 1u << kOpReadp | 1u << kOpChain);
  // The check may run while no file statement is current; the use is then recorded under the
  // record-address file.
  dict_entry* current = file_statement().file ? file_statement().file : raf;
  add_file_use(current, raf->def_stmt, 18);
}

// Makes key lengths of different types comparable: a kRaP key of length 5 counts as 2 * 5 - 1 = 9
// digits and so matches a key of length 9 of another untyped kind.
int key_digits(int ra_type, int length) { return ra_type == kRaP ? 2 * length - 1 : length; }

}  // namespace

// Checks that the two files suit each other, then brings their settings into line. The refusals
// come first and leave before any setting of the data file is changed; the later messages only
// adjust a setting and let the pair stand.
void proc_rafdata_parm_rel(dict_entry* data_file, dict_entry* raf, source_position parameter,
                           source_position name_span, std::int32_t, std::int32_t) {
  if (file_in_error(raf)) return;
  data_file = resolve_alias_entry(data_file);
  if (!defined_file(data_file)) {
    wait_for(proc_rafdata_parm_rel, "proc_rafdata_parm_rel", data_file, raf, parameter, name_span);
    return;
  }
  const std::string data_name = entry_name(data_file), raf_name = entry_name(raf);
  if (data_file->type != FILE_NAME) {
    at("RNF2341", parameter, data_name.c_str(), raf_name.c_str());
    mark_file_in_error(raf);
    return;
  }
  file_member& df = file_of(data_file);
  file_details& d = details_of(data_file);
  file_member& rf = file_of(raf);
  file_details& r = details_of(raf);
  // The first refusal that holds is the only one reported. A record-address file of kOrgTable
  // needs a data file of kOrgNone that is not external with a kRaK key; one of kOrgNone needs a
  // data file with limits.
  const char* refusal = nullptr;
  if (!(d.kinds & kKindReadable)) refusal = "RNF2342";
  else if (d.flags & kFlagRafDataFile) refusal = "RNF2343";
  else if (df.device != kDeviceDisk) refusal = "RNF2344";
  else if (r.organisation == kOrgTable && (d.organisation != kOrgNone || (df.external && d.ra_type == kRaK)))
    refusal = "RNF2348";
  else if (r.organisation == kOrgNone && !d.limits) refusal = "RNF2349";
  if (refusal) {
    at(refusal, parameter);
    mark_file_in_error(raf);
    return;
  }
  if (xref_wanted()) add_xref_reference(data_file, parameter.statement, XREF_PLAIN);
  if (d.flags & kFlagUsropn) {
    at("RNF2345", parameter);
    d.flags &= ~kFlagUsropn;
  }
  // Zero counts as not given, and the file that has an indicator lends it to the other: 0 and 3
  // become 3 and 3. With 2 on the data file and 3 on the record-address file, the message is given
  // and 3 wins.
  if (d.extind == 0) {
    d.extind = r.extind;
  } else if (r.extind == 0) {
    r.extind = d.extind;
  } else if (d.extind != r.extind) {
    at("RNF2346", parameter);
    d.extind = r.extind;
  }
  if (df.designation == kDesignationPrimary || df.designation == kDesignationSecondary) {
    if (r.end_of_file) d.end_of_file = 1;
  } else if (r.end_of_file) {
    at("RNF2347", name_span);
    r.end_of_file = 0;
  }
  if (d.flags & kFlagBlocking) {
    at("RNF2272", parameter, data_name.c_str());
    d.flags &= ~(kFlagBlockGiven | kFlagBlocking);
  }
  (void)rf;
  // Only a kOrgTable file is linked here; a file of limits records is linked by
  // proc_rafdata_limits_rel once its key has been compared.
  if (r.organisation == kOrgTable) link_record_address_file(data_file, raf);
}

void proc_rafdata_limits_rel(dict_entry* data_file, dict_entry* raf, source_position parameter,
                             source_position name_span, std::int32_t, std::int32_t) {
  if (file_in_error(raf)) return;
  data_file = resolve_alias_entry(data_file);
  if (!defined_file(data_file)) {
    wait_for(proc_rafdata_limits_rel, "proc_rafdata_limits_rel", data_file, raf, parameter, name_span);
    return;
  }
  if (data_file->type != FILE_NAME) return;  // the parameter relation reported it
  file_details& d = details_of(data_file);
  file_details& r = details_of(raf);
  // A type left out is taken from the data file before the length check and the comparison below,
  // which both work on r.ra_type.
  if (r.ra_type == kRaNone) r.ra_type = d.ra_type;
  check_key_length_by_type(raf);
  const std::string raf_name = entry_name(raf), data_name = entry_name(data_file);
  if (!file_of(data_file).external) {
    const bool typed = d.ra_type == kRaD || d.ra_type == kRaT || d.ra_type == kRaZ || d.ra_type == kRaG;
    const char* refusal = nullptr;
    bool values = true;
    // Keys are compared only for a program-described data file. Date, time and timestamp kinds
    // need the same type, kRaG also the same length, and the rest the same number of digits: kRaP
    // of length 5 against another untyped key of length 5 is 9 against 5, so RNF2355.
    switch (r.ra_type) {
      case kRaD:
      case kRaT:
      case kRaZ:
        if (d.ra_type != r.ra_type) refusal = "RNF2352";
        break;
      case kRaG:
        if (d.ra_type != kRaG) refusal = "RNF2352";
        else if (d.key_length != r.key_length) refusal = "RNF2560";
        break;
      default:
        if (typed) {
          refusal = "RNF2352";
        } else if (key_digits(r.ra_type, r.key_length) != key_digits(d.ra_type, d.key_length)) {
          refusal = "RNF2355";
          values = false;
        }
        break;
    }
    if (refusal) {
      if (values) at(refusal, name_span, raf_name.c_str(), data_name.c_str());
      else at(refusal, name_span);
      mark_file_in_error(raf);
    }
  }
  if (d.flags & kFlagBlocking) {
    at("RNF2272", parameter, data_name.c_str());
    d.flags &= ~(kFlagBlockGiven | kFlagBlocking);
  }
  // A record-address file in error is not linked, so the data file keeps all its operations and
  // can still be named by another one.
  if (!file_in_error(raf)) link_record_address_file(data_file, raf);
}

}  // namespace rpgcheck
