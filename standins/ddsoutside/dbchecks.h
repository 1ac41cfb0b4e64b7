// The semantic checks shared by the stand-ins of the printer, physical and
// logical checkers: each checker names, per keyword token, the rules of the
// compiler library that run for that keyword, and this walks the nodes of a
// check and runs them.
#pragma once

#include <cstddef>

#include "dds/ddsverify/scannerapi.h"

namespace ddsoutside {

// The rules run for one keyword token, in order; unused slots are null.
struct RuleRow {
  int token;
  void (*rules[2])();
};

struct CheckTables {
  const RuleRow* fieldRows;
  std::size_t fieldRowCount;
  const RuleRow* keyRows;  // key fields (none for printer files)
  std::size_t keyRowCount;
};

// Runs the rows over the nodes the check is about: the one keyword of a
// keyword check (action 2), the record of a record check (action 4), else
// every record of the file. Reports go through the run's diagnostics.
void RunChecks(const CheckTables& tables, semchk_level level, semchk_action action);

}  // namespace ddsoutside
