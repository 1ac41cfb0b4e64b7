// physrules: the semantic checker of physical files. It runs the physical
// and database file rules of the compiler library: for fields the edit,
// validity, default, null-capable, variable-length, date and time keywords;
// for key fields the keywords that exclude one another.
#include <iterator>

#include "dds/ddsverify/scannerapi.h"
#include "standins/ddsoutside/dbchecks.h"
#include "platform/win/exports.h"

namespace {

const ddsoutside::RuleRow kFieldRows[] = {
    {TK_PF_EDTCDE, {PFRule302}},  // not with EDTWRD
    {TK_PF_EDTWRD, {PFRule301}},  // marks the EDTCDE beside it
    {TK_PF_VALUES, {PFRule303}},  // not with COMP
    {TK_PF_RANGE, {PFRule303}},
    {TK_PF_DFT, {PFRule309}},
    {TK_PF_ALWNULL, {PFRule310}},
    {TK_PF_VARLEN, {DBRule308}},
    {TK_PF_DATSEP, {DBRule304}},
    {TK_PF_DATFMT, {DBRule305}},
    {TK_PF_TIMSEP, {DBRule306}},
    {TK_PF_TIMFMT, {DBRule307}},
};

// ABSVAL excludes DIGIT, SIGNED, UNSIGNED and ZONE; DIGIT excludes SIGNED
// and ZONE; SIGNED excludes UNSIGNED and ZONE.
const ddsoutside::RuleRow kKeyRows[] = {
    {TK_PF_ABSVAL, {PFRule402}},
    {TK_PF_DIGIT, {PFRule401, PFRule404}},
    {TK_PF_SIGNED, {PFRule403, PFRule406}},
    {TK_PF_ZONE, {PFRule405}},
    {TK_PF_UNSIGNED, {PFRule407}},
};

}  // namespace

extern "C" PLAT_EXPORT void SemChkPhysical(semchk_level level, semchk_action action) {
  ddsoutside::RunChecks({kFieldRows, std::size(kFieldRows), kKeyRows, std::size(kKeyRows)}, level, action);
}
