// printrules: the semantic checker of printer files. It runs the date and
// time rules of the compiler library for the DATFMT, DATSEP, TIMFMT and
// TIMSEP keywords of every field.
#include <iterator>

#include "dds/ddsverify/scannerapi.h"
#include "standins/ddsoutside/dbchecks.h"
#include "platform/win/exports.h"

namespace {

const ddsoutside::RuleRow kFieldRows[] = {
    {TK_PRTF_DATSEP, {DBRule304}},
    {TK_PRTF_DATFMT, {DBRule305}},
    {TK_PRTF_TIMSEP, {DBRule306}},
    {TK_PRTF_TIMFMT, {DBRule307}},
};

}  // namespace

extern "C" PLAT_EXPORT void SemChkPrinter(semchk_level level, semchk_action action) {
  ddsoutside::RunChecks({kFieldRows, std::size(kFieldRows), nullptr, 0}, level, action);
}
