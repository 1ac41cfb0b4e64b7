// The field-level rule tests: a record with the field that a test builds its
// keywords on, and a rule run on a keyword of it as the driver runs it.
#pragma once

#include "dds/screenrules/tests/rulefixture.h"

class FieldRuleRun : public RuleRun {
protected:
  // Runs `rule` with the record, the field (or `f` when given) and keyword k
  // as the current nodes.
  void run(void (*rule)(), ND_Keyword* k, ND_Field* f = nullptr) {
    at(record, f ? f : field, k);
    rule();
  }

  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
};
