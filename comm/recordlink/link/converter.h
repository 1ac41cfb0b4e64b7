// The process-wide code-page converter: texts between the workstation's code
// page and host CCSIDs, through the connectivity client's national-language
// service where it is used, else the platform's converters; and the host and
// workstation forms of zoned and packed decimal numbers.
#pragma once

#include "comm/recordlink/items/dsitem.h"

#include <string>
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT DdmCodePageConverter {
public:
  DdmCodePageConverter();

  // Converts the text in place; equal pages leave it untouched. Throws
  // DdmUnsupportedCcsid when a page has no converter and
  // DdmTranslationFailure when the conversion fails (both logged); on
  // failure the text is unchanged.
  std::string& convert(std::string& text, U4 fromCodePage, U4 toCodePage);
  std::string& toHost(std::string& text, U2 ccsid) { return convert(text, workstationCodePage_, ccsid); }
  std::string& fromHost(std::string& text, U2 ccsid) { return convert(text, ccsid, workstationCodePage_); }
  std::string& convertCcsids(std::string& text, U2 fromCcsid, U2 toCcsid) { return convert(text, fromCcsid, toCcsid); }
  static U4 ccsidToCodePage(U2 ccsid) { return ccsid; }

  U4 workstationCodePage() const { return workstationCodePage_; }
  // The workstation page as a CCSID (930 and 939 have CCSIDs of their own).
  U2 workstationCcsid() const;

  // Zoned decimal: host (zone F, sign C/F/A/E or D/B) to workstation (zone 3,
  // negative sign zone 7) and back. Throws DdmInvalidSignZone (logged) for a
  // sign the host form cannot have; the digits are converted by then.
  static void zonedToWorkstation(unsigned char* field, U4 length);
  static void zonedToHost(unsigned char* field, U4 length);
  // Packed decimal sign: host F/D to workstation C/D and back; A, E and B, D
  // are accepted. Throws DdmInvalidSignZone (logged) for any other sign.
  static void packedSignToWorkstation(unsigned char* field, U4 length);
  static void packedSignToHost(unsigned char* field, U4 length);

  // True when the connectivity client's national-language service converts
  // (loaded because the last server protocol set was SNA).
  bool usesNationalLanguage() const { return useNationalLanguage_; }

private:
  std::string& convertByService(std::string& text, U4 fromCodePage, U4 toCodePage);
  U4 workstationCodePage_;
  bool useNationalLanguage_ = false;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT DdmCodePageConverter& converter();
}
