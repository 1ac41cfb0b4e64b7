// What the stand-in host's change-management product keeps: parts filed by
// project, group, type and part name, each held by a member of a source
// file, and who has it checked out. Kept in "<root>/.plx/PARTS", one part a
// line, tab-separated: project, group, type, part, library, source file,
// checked-out user (empty when nobody), text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

struct PlxPart {
  std::string project, group, type, part, library, file, checkedOutBy, text;
};

PLAT_TEST_EXPORT std::vector<PlxPart> readPlxParts(const std::filesystem::path& root);
// Replaces the store whole (a temporary file, then renamed).
PLAT_TEST_EXPORT void writePlxParts(const std::filesystem::path& root, const std::vector<PlxPart>& parts);
PLAT_TEST_EXPORT void putPlxPart(const std::filesystem::path& root, const PlxPart& part);

// Information bits of a list entry and the part field each carries; other
// bits carry an empty text.
constexpr std::uint32_t kPlxProject = 0x80000000, kPlxGroup = 0x40000000, kPlxType = 0x20000000,
                        kPlxPartName = 0x10000000, kPlxText = 0x08000000, kPlxCheckedOut = 0x04000000,
                        kPlxLibrary = 0x00020000, kPlxFile = 0x00004000;
// The text of the field an information bit selects.
std::string plxField(const PlxPart& part, std::uint32_t bit);
// The fields of the part record of the part level (list level 0x200),
// whose 17 fields stand at the bits 31 to 26, 24 and 22 to 13. Beside those
// above: the member's source type as the part's attribute (bit 27) and its
// host type (bit 16), the member's date and time (bits 22 and 21,
// "MM/DD/YY" and "HH:MM:SS"), the text last (bit 13).
struct PlxMemberFacts {
  std::string sourceType, date, time;
};
std::string plxRecordField(const PlxPart& part, const PlxMemberFacts& member, std::uint32_t bit);
// The parts a list specification selects: PRJ, GRP, TYPE and PART values,
// each a name or a pattern with "*"; a keyword left out selects all. A named
// group also sees the parts of the group PROD that it has no copy of.
std::vector<PlxPart> selectPlxParts(const std::filesystem::path& root, const std::string& specification);

// Runs a change-management command (CHKOUTPART, CHGPARTINF, the exit
// programs ZOLCCOEN and ZOLCCOEX, QRYPRJ, PRTPRJ) for `user`: its messages
// ("ID text") and the return code (0, or 576 when it failed); nothing when
// the command is none of them. The outfiles of QRYPRJ and PRTPRJ are written
// by `writeOutfile`(library, file, member, lines). Every exit-program call is
// noted, as it came, in "<root>/.plx/CALLS".
struct PlxOutfileWriter {
  virtual ~PlxOutfileWriter() = default;
  virtual void write(const std::string& library, const std::string& file, const std::string& member,
                     const std::vector<std::string>& lines) = 0;
};
std::optional<std::uint16_t> runPlxCommand(const std::filesystem::path& root, const std::string& command,
                                           const std::string& user, std::vector<std::string>& messages,
                                           PlxOutfileWriter& outfiles);

}  // namespace hostsim
