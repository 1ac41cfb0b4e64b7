// logicalrules: the semantic checker of logical files. It runs the database
// file rules of the compiler library that logical files have keywords for:
// edit, validity, variable-length, date and time keywords of fields and the
// keywords of key fields that exclude one another.
#include <iterator>

#include "dds/ddsverify/scannerapi.h"
#include "standins/ddsoutside/dbchecks.h"
#include "platform/win/exports.h"

namespace {

const ddsoutside::RuleRow kFieldRows[] = {
    {TK_LF_EDTCDE, {PFRule302}},
    {TK_LF_EDTWRD, {PFRule301}},
    {TK_LF_VALUES, {PFRule303}},
    {TK_LF_RANGE, {PFRule303}},
    {TK_LF_VARLEN, {DBRule308}},
    {TK_LF_DATSEP, {DBRule304}},
    {TK_LF_DATFMT, {DBRule305}},
    {TK_LF_TIMSEP, {DBRule306}},
    {TK_LF_TIMFMT, {DBRule307}},
};

const ddsoutside::RuleRow kKeyRows[] = {
    {TK_LF_ABSVAL, {PFRule402}},
    {TK_LF_DIGIT, {PFRule401, PFRule404}},
    {TK_LF_SIGNED, {PFRule403, PFRule406}},
    {TK_LF_ZONE, {PFRule405}},
    {TK_LF_UNSIGNED, {PFRule407}},
};

}  // namespace

extern "C" PLAT_EXPORT void SemChkLogical(semchk_level level, semchk_action action) {
  ddsoutside::RunChecks({kFieldRows, std::size(kFieldRows), kKeyRows, std::size(kKeyRows)}, level, action);
}
