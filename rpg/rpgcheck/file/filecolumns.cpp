// Columns 17-43 of a file statement: each column is read, a wrong value is
// reported once and replaced by a usable one, and the columns are then
// checked against each other.
#include <string>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

// 0-based columns.
constexpr int kTypeAt = 16, kDesignationAt = 17, kEndOfFileAt = 18, kAdditionAt = 19, kSequenceAt = 20,
              kFormatAt = 21, kLengthAt = 22, kLimitsAt = 27, kKeyLengthAt = 28, kRaTypeAt = 33,
              kOrganisationAt = 34, kDeviceAt = 35, kReservedAt = 42;

// Columns are passed 0-based, as in the constants above. `value`, where a caller gives it, is the
// type letter the caller stores next in place of the wrong one.
void at(const char* id, int column, int length, const char* value = nullptr) {
  file_report(id, column, length, current_statement_number(), value);
}

// The result is the word's position in `table`, and callers store it straight into fields compared
// with the k... constants, so table order and constant values must change together. Without a
// match the result is 0, the first entry: blank in " E", but F in "FE". A null `id` passes message
// 0, for callers that choose their own message from the other columns.
int word(int column, int length, const char* table, int count, int width, const char* id, bool& found) {
  int index = 0;
  found = find_word_in_table(column, length, table, count, width, id ? file_message(id) : 0, index) == 1;
  return found ? index : 0;
}

// The limit depends on the device, so f.device must be settled before this is asked: a length of
// 40000 is kept for SPECIAL but cut to 32766 for DISK.
std::int32_t longest_record(const file_member& f) { return f.device == kDeviceSpecial ? 99999 : 32766; }

}  // namespace

// The steps depend on their order, because each one tests values already repaired by those before
// it. Device decides which types are allowed, type limits the designation, and organisation must
// be known before record length, record address type and key length. Moving a step up would make
// it judge a raw value and report differently.
void file_spec_columns() {
  file_statement_state& s = file_statement();
  dict_entry* e = s.file;
  file_member& f = file_of(e);
  file_details& d = details_of(e);
  file_pass_state& p = file_pass();
  const bool nomain = compile_options().nomain;
  bool found = false;

  // 1. Device.
  f.device =
      static_cast<std::uint8_t>(word(kDeviceAt, 7, "DISK   PRINTERSEQ    SPECIALWORKSTN", 5, 7, "RNF2013", found));
  if (!found) f.device = kDeviceDisk;
  // The count runs across the file statements of the pass and rises only for printers, since the
  // left test stops the increment for other devices. The ninth printer is the first one reported,
  // and being in error it is not registered in step 4.
  if (f.device == kDevicePrinter && ++p.printer_count > 8) {
    at("RNF2055", kDeviceAt, 7);
    mark_file_in_error(e);
  }
  // 2. Type.
  f.type = static_cast<std::uint8_t>(word(kTypeAt, 1, "IOUC", 4, 1, "RNF2003", found));
  if (found) {
    if (f.device == kDevicePrinter && f.type != kFileOutput) {
      at("RNF2053", kTypeAt, 1, "O");
      f.type = kFileOutput;
    } else if (f.device == kDeviceWorkstn && f.type == kFileUpdate) {
      at("RNF2053", kTypeAt, 1, "C");
      f.type = kFileCombined;
    }
  } else {
    // With an unreadable type the designation column decides: an output file has none, so a blank
    // there means output and anything else means input. This way the guess does not cause a second
    // message about the designation.
    f.type = columns_blank(kDesignationAt, 1) ? kFileOutput : kFileInput;
  }
  // 3. Designation.
  const bool output = f.type == kFileOutput;
  // No message id is given because the message for a wrong letter depends on whether the file is
  // output.
  int designation = word(kDesignationAt, 1, " PSFTR", 6, 1, nullptr, found);
  if (!found) {
    if (output) {
      at("RNF2079", kDesignationAt, 1);
      designation = kDesignationNone;
    } else {
      at("RNF2080", kDesignationAt, 1);
      designation = kDesignationFullProcedural;
    }
  } else {
    if (output && designation != kDesignationNone) {
      at("RNF2040", kDesignationAt, 1);
      designation = kDesignationNone;
    }
    // An output file arrives here only with no designation, so the cases below deal with input,
    // update and combined files.
    switch (designation) {
      case kDesignationNone:
        if (!output) {
          at("RNF2093", kDesignationAt, 1);
          designation = kDesignationFullProcedural;
        }
        break;
      case kDesignationPrimary:
        if (nomain) {
          at("RNF2102", kDesignationAt, 1);
          mark_file_in_error(e);
          // The first primary file is remembered even when it is in error. Later ones then become
          // secondary without a message about a second primary.
          if (p.primary == nullptr) p.primary = e;
          else designation = kDesignationSecondary;
        } else if (p.primary == nullptr) {
          p.primary = e;
        } else {
          at("RNF2048", kDesignationAt, 1);
          designation = kDesignationSecondary;
        }
        break;
      case kDesignationSecondary:
        if (nomain) {
          at("RNF2102", kDesignationAt, 1);
          mark_file_in_error(e);
        }
        break;
      case kDesignationTable:
        if (f.device == kDeviceSpecial) {
          at("RNF2047", kDesignationAt, 1);
          designation = kDesignationFullProcedural;
        }
        break;
      case kDesignationRecordAddress:
        // Without a main procedure the file is in error, and its columns are
        // still checked as those of any record-address file.
        if (nomain) {
          at("RNF2102", kDesignationAt, 1);
          mark_file_in_error(e);
        }
        if (f.device == kDeviceSpecial) {
          at("RNF2047", kDesignationAt, 1);
          designation = kDesignationFullProcedural;
        } else {
          // A second record-address file is put in error but keeps its designation, so its
          // remaining columns are still judged by the record-address rules.
          if (p.record_address_seen) {
            at("RNF2034", kDesignationAt, 1);
            mark_file_in_error(e);
          }
          p.record_address_seen = true;
          // Only U or C can be changed here, as O lost its designation above; `output` therefore
          // stays correct for the later steps.
          if (f.type != kFileInput) {
            at("RNF2320", kTypeAt, 1);
            f.type = kFileInput;
          }
        }
        break;
      default:
        break;
    }
  }
  // Later steps here use the local `designation`; the stored copy is what
  // check_column_consistency() reads.
  f.designation = static_cast<std::uint8_t>(designation);
  // 4. Registration.
  if (!file_in_error(e)) register_file(e);
  // 5. End of file.
  d.end_of_file = static_cast<std::uint8_t>(word(kEndOfFileAt, 1, " E", 2, 1, "RNF2004", found));
  if (d.end_of_file && (output || (designation != kDesignationPrimary && designation != kDesignationSecondary &&
                                   designation != kDesignationRecordAddress))) {
    at("RNF2045", kEndOfFileAt, 1);
    d.end_of_file = 0;
  }
  // 6. Addition.
  f.addition = static_cast<std::uint8_t>(word(kAdditionAt, 1, " A", 2, 1, "RNF2015", found));
  if (f.addition && f.device != kDeviceDisk) {
    at("RNF2028", kAdditionAt, 1);
    f.addition = 0;
  }
  // 7. Sequence.
  d.sequence = static_cast<std::uint8_t>(word(kSequenceAt, 1, " AD", 3, 1, "RNF2005", found));
  // The first A or D on a primary or secondary file sets the sequence for the pass, with 0 meaning
  // none seen yet. If the first is A and a later file says D, the later one is reported and stored
  // as A.
  if (d.sequence) {
    if (designation != kDesignationPrimary && designation != kDesignationSecondary) {
      at("RNF2046", kSequenceAt, 1);
      d.sequence = 0;
    } else if (p.first_sequence == 0) {
      p.first_sequence = d.sequence;
    } else if (d.sequence != p.first_sequence) {
      at("RNF2049", kSequenceAt, 1);
      d.sequence = p.first_sequence;
    }
  }
  // 8. Format.
  f.external = static_cast<std::uint8_t>(word(kFormatAt, 1, "FE", 2, 1, "RNF2006", found));
  // This comes before the organisation check, so a record-address file with E in this column can
  // still keep its organisation.
  if (f.external && designation == kDesignationRecordAddress) {
    at("RNF2304", kFormatAt, 1);
    f.external = 0;
  }
  // 9. Organisation.
  d.organisation = static_cast<std::uint8_t>(word(kOrganisationAt, 1, " IT", 3, 1, "RNF2117", found));
  // From here on, a file with an organisation is not external; later tests of kOrgIndexed and
  // kOrgTable rely on that.
  if (d.organisation != kOrgNone && f.external) {
    at("RNF2287", kOrganisationAt, 1);
    d.organisation = kOrgNone;
  } else if (d.organisation == kOrgIndexed) {
    if (f.device != kDeviceDisk) {
      at("RNF2009", kOrganisationAt, 1);
      d.organisation = kOrgNone;
    } else if (designation == kDesignationTable || designation == kDesignationRecordAddress) {
      at("RNF2027", kOrganisationAt, 1);
      d.organisation = kOrgNone;
    }
  } else if (d.organisation == kOrgTable) {
    if (designation != kDesignationRecordAddress) {
      at("RNF2115", kOrganisationAt, 1);
      d.organisation = kOrgNone;
    } else if (f.device == kDeviceSpecial || f.device == kDevicePrinter) {
      at("RNF2116", kOrganisationAt, 1);
      d.organisation = kOrgNone;
    }
  }
  // 10. Record length.
  long long length = 0;
  int read = parse_column_number(kLengthAt, 5, 0, length);
  // The steps treat 1 as a number read, 2 as no entry and 3 as unusable. A written zero counts as
  // unusable, not as an empty column.
  if (read == 1 && length == 0) read = 3;
  if (read != 2 && f.external) {
    at("RNF2007", kLengthAt, 5);
    read = 2;
    length = 0;
  } else if (read == 3) {
    at("RNF2007", kLengthAt, 5);
    length = longest_record(f);
  } else if (read == 2) {
    length = 0;
    // A record-address file of the table kind may leave the length empty; it stays 0 until step 15
    // settles it together with the key length.
    if (!f.external && !(designation == kDesignationRecordAddress && d.organisation == kOrgTable)) {
      at("RNF2007", kLengthAt, 5);
      length = longest_record(f);
    }
  } else if (length > longest_record(f)) {
    at("RNF2007", kLengthAt, 5);
    length = longest_record(f);
  }
  f.record_length = static_cast<std::uint32_t>(length);
  // 11. Limits.
  d.limits = static_cast<std::uint8_t>(word(kLimitsAt, 1, " L", 2, 1, "RNF2062", found));
  if (d.limits && (designation == kDesignationTable || designation == kDesignationRecordAddress)) {
    at("RNF2063", kLimitsAt, 1);
    d.limits = 0;
  }
  // 12. Record address type.
  int ra = word(kRaTypeAt, 1, " APDTZGKF", 9, 1, nullptr, found);
  // The message and the replacement both depend on device and organisation, so the lookup above
  // reports nothing itself. An indexed file must end with a type other than blank or K, and falls
  // back to A.
  if (f.device == kDeviceSpecial) {
    if (!found || ra != kRaNone) at("RNF2031", kRaTypeAt, 1);
    ra = kRaNone;
  } else if (!found) {
    if (d.organisation == kOrgIndexed) {
      at("RNF2353", kRaTypeAt, 1);
      ra = kRaA;
    } else {
      at("RNF2041", kRaTypeAt, 1);
      ra = kRaNone;
    }
  } else if (ra == kRaNone) {
    if (d.organisation == kOrgIndexed) {
      at("RNF2353", kRaTypeAt, 1);
      ra = kRaA;
    }
  } else if (ra == kRaK) {
    if (d.organisation == kOrgIndexed) {
      at("RNF2353", kRaTypeAt, 1);
      ra = kRaA;
    } else if (!f.external) {
      at("RNF2290", kRaTypeAt, 1);
      ra = kRaNone;
    } else if (f.device != kDeviceDisk) {
      at("RNF2041", kRaTypeAt, 1);
      ra = kRaNone;
    }
  } else if (!(d.organisation == kOrgIndexed ||
               (designation == kDesignationRecordAddress && d.organisation == kOrgNone))) {
    at(f.device == kDeviceDisk ? "RNF2041" : "RNF2284", kRaTypeAt, 1);
    ra = kRaNone;
  }
  d.ra_type = static_cast<std::uint8_t>(ra);
  // 13. Limits need an index or keys.
  if (d.limits && d.organisation != kOrgIndexed && d.ra_type != kRaK) {
    // This runs after the type is repaired: a K that was just cleared no longer supports limits,
    // so such a statement gets a message for each column.
    at("RNF2043", kLimitsAt, 1);
    d.limits = 0;
  }
  // 14. Key length.
  long long key = 0;
  read = parse_column_number(kKeyLengthAt, 5, 0, key);
  if (read == 1 && key == 0) read = 3;
  if (read != 2 && f.external) {
    at("RNF2289", kKeyLengthAt, 5);
    read = 2;
  }
  // A G key must have an even length, so its smallest usable length is 2.
  const int default_key = d.ra_type == kRaG ? 2 : 1;
  const bool keyed_place = d.organisation == kOrgIndexed ||
                           (designation == kDesignationRecordAddress && d.organisation == kOrgNone);
  if (read != 1) {
    key = 0;
    if (keyed_place && !f.external) {
      at("RNF2008", kKeyLengthAt, 5);
      key = default_key;
    } else if (read == 3) {
      at("RNF2301", kKeyLengthAt, 5);
    }
  } else if (d.organisation != kOrgIndexed && designation != kDesignationRecordAddress) {
    at("RNF2301", kKeyLengthAt, 5);
    key = 0;
  } else {
    // The repaired length goes on to the type checks below. An F key of 3000 first becomes 1,
    // which is neither 4 nor 8, so the type is then changed to A as well.
    if (key > 2000) {
      if (d.organisation == kOrgTable) {
        at("RNF2094", kKeyLengthAt, 5);
        key = 4;
      } else {
        at("RNF2008", kKeyLengthAt, 5);
        key = default_key;
      }
    }
    if (d.ra_type == kRaG && key % 2 != 0) {
      at("RNF2561", kKeyLengthAt, 5);
      key = 2;
    } else if (d.ra_type == kRaP && key > 16) {
      // For P and F the type gives way and the length is kept: P with length 20 becomes A with
      // length 20.
      at("RNF2354", kRaTypeAt, 1);
      d.ra_type = kRaA;
    } else if (d.ra_type == kRaF && key != 4 && key != 8) {
      at("RNF2563", kRaTypeAt, 1);
      d.ra_type = kRaA;
    }
  }
  // 15. Record-address files of the table kind.
  if (d.organisation == kOrgTable) {
    if (key != 0 && key != 3 && key != 4) {
      at("RNF2094", kKeyLengthAt, 5);
      key = 4;
    }
    // Each check sees the values the ones before it repaired.
    if (key == 3 && f.record_length != 3) {
      at("RNF2340", kLengthAt, 5);
      f.record_length = 3;
    }
    // When both lengths are absent, one message covers them and both stay 0. Otherwise the missing
    // one is filled in. With no key length and a record length of 3, the key becomes 4, and the
    // last check then raises the record length to 4.
    if (key == 0 && f.record_length == 0) {
      at("RNF2167", kKeyLengthAt, 5);
    } else if (key == 0) {
      at("RNF2082", kKeyLengthAt, 5);
      key = 4;
    } else if (f.record_length == 0) {
      at("RNF2007", kLengthAt, 5);
      f.record_length = static_cast<std::uint32_t>(longest_record(f));
    }
    if (f.record_length < key) {
      at("RNF2419", kLengthAt, 5);
      f.record_length = static_cast<std::uint32_t>(key);
    }
  }
  // 16.
  d.key_length = static_cast<std::int32_t>(key);
  if (!columns_blank(kReservedAt, 1)) at("RNF2016", kReservedAt, 1);
}

// Works on the stored, already repaired columns, so file_spec_columns() must have run for the same
// statement. Type is settled first, then designation, then limits, as each later test reads the
// earlier results.
void check_column_consistency() {
  file_member& f = file_of(file_statement().file);
  file_details& d = details_of(file_statement().file);
  if (f.type == kFileUpdate) {
    if ((f.device == kDeviceDisk || f.device == kDeviceSpecial) && f.designation != kDesignationPrimary &&
        f.designation != kDesignationSecondary && f.designation != kDesignationFullProcedural) {
      at("RNF2101", kDesignationAt, 1);
      f.designation = kDesignationSecondary;
    }
    if (f.device == kDeviceSeq) {
      if (f.designation == kDesignationTable) {
        at("RNF2053", kTypeAt, 1, "C");
        // The C set here passes the next combined-file test, which accepts SEQ when the
        // designation is table.
        f.type = kFileCombined;
      } else {
        at("RNF2053", kTypeAt, 1, "I");
        f.type = kFileInput;
      }
    }
    if (f.type == kFileUpdate &&
        (f.designation == kDesignationTable || f.designation == kDesignationRecordAddress)) {
      at("RNF2320", kTypeAt, 1);
      f.type = kFileInput;
    }
  }
  if (f.type == kFileCombined && (f.device == kDeviceDisk || f.device == kDeviceSeq) &&
      f.designation != kDesignationTable) {
    at("RNF2053", kTypeAt, 1, "I");
    f.type = kFileInput;
  }
  if (f.designation == kDesignationTable &&
      ((f.device != kDeviceDisk && f.device != kDeviceSeq) || f.external)) {
    at("RNF2095", kDesignationAt, 1);
    f.designation = kDesignationFullProcedural;
  }
  // The type may have changed just above: a combined DISK file that is full procedural is input by
  // now, so its L is kept.
  if ((f.type == kFileOutput || f.type == kFileCombined) && d.limits) {
    at("RNF2036", kLimitsAt, 1);
    d.limits = 0;
  }
  if (f.addition && d.limits) {
    at("RNF2038", kLimitsAt, 1);
    d.limits = 0;
  }
}

}  // namespace rpgcheck
