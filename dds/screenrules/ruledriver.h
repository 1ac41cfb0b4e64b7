// Inside the rule driver: the dispatch tables, the keyword step and the
// passes from which the driver builds its actions, the window set-up and the
// menu-bar checks. Each works on the compiler's current-node pointers as
// said; none of them returns a result the driver uses unless said.
#pragma once

#include "dds/screenrules/rules.h"
#include "platform/win/exports.h"

using RuleFn = void (*)(void);

// Slots of a dispatch row (record rows have five, the others four) and the
// keyword ids a dispatch map covers.
constexpr int kMaxRowRules = 5;
constexpr unsigned kDispatchMapSize = 232;

// The rules of keyword `id` at `level`, in order, ended by the first null
// slot; null when the keyword has none there.
PLAT_TEST_EXPORT const RuleFn* DispatchRow(semchk_level level, unsigned id);

// ---- Keyword step and passes ----------------------------------------------

// Placement of the keyword in Gsem_KwdPtr at `level`.
PLAT_TEST_EXPORT void ChkKwdPlacement(semchk_level level);
// The placement check and then the dispatch row of Gsem_KwdPtr at `level`.
void RunKeywordStep(semchk_level level);
// Runs a dispatch row for Gsem_KwdPtr: the first rule always, each later one
// while the keyword is neither dropped nor in error without being checkable.
PLAT_TEST_EXPORT void RunRuleRow(semchk_level level, const RuleFn* row);

void ChkFileKwds();
void ChkRecordKwds(ND_Record* record);
void ChkFieldKwds(ND_Field* field);
void ChkHelpSpecs(ND_Record* record);
void ChkHelpKwds(ND_Help* help);
PLAT_TEST_EXPORT void ChkRecLayout(ND_Record* record);
PLAT_TEST_EXPORT void FinishRecordChecks();
PLAT_TEST_EXPORT void RemeasureRecord(ND_Record* record);
PLAT_TEST_EXPORT void ChkDupMouseBtn(ND_Record* record, int onlyThis);
PLAT_TEST_EXPORT void ChkWdwTitleText(ND_Record* record);
PLAT_TEST_EXPORT void SetHasCondFields(ND_Record* record);
void ClearLayoutFigures(ND_Record* record);

// ---- Window set-up ---------------------------------------------------------

// Pull-down marks and window entries of every record (flag 1: own
// positions and sizes; flag 0: references, one-size windows, subfiles).
PLAT_TEST_EXPORT void BuildWdwInfo(ND_File* file, int flag);

// ---- Menu bars and pull-downs ------------------------------------------------

PLAT_TEST_EXPORT void ChkMenuBarFlds(ND_Record* record);
PLAT_TEST_EXPORT int MbFldPosVfy(ND_Field* field);
void MbFldVfy(ND_Field* field, ND_Record* record);
PLAT_TEST_EXPORT void CleanUpMenuBarDsp(ND_Record* record);
PLAT_TEST_EXPORT void MarkReferencedRecs();
PLAT_TEST_EXPORT void ChkUnusedPullDown(ND_Record* record);
PLAT_TEST_EXPORT void ChkUnusedMenuBar(ND_Record* record);

// Node tests the passes share.
inline bool isPulldown(const ND_Record* r) { return r && (r->recFlagsC & RFC_PULLDOWN); }
// A subfile, message-subfile or subfile-control record, or one with a usable
// ASSUME: the records whose layout figures the rules read.
bool needsLayoutFigures(ND_Record* record);
