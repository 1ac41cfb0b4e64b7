// The record-level rule tests: one record of the file that a test builds
// its keywords on, and a rule run on a keyword of it as the driver runs a
// keyword's row.
#pragma once

#include "dds/screenrules/tests/rulefixture.h"

class RecordRuleRun : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    rec_ = nullptr;
  }

  // The record, made on first use.
  ND_Record* record() {
    if (!rec_) rec_ = addRecord("REC");
    return rec_;
  }
  // Runs `rule` with the record and keyword k as the current nodes.
  void run(void (*rule)(void), ND_Keyword* k) {
    at(record(), nullptr, k);
    rule();
  }
  // The same, but as the driver's row: not for a keyword in error that is
  // no longer checkable.
  void runRow(void (*rule)(void), ND_Keyword* k) {
    if (!inError(k) || checkable(k)) run(rule, k);
  }

  ND_Record* rec_ = nullptr;
};
