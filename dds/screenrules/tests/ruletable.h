// Tables of end-to-end rule cases: small display files run through the real
// verifier, each with the finding it must draw (number, line, first column,
// severity and a piece of its text) or the findings it must not draw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dds/ddsverify/tests/verifyrun.h"

namespace ruletable {

struct Case {
  const char* what;
  std::string source;
  int id;
  int line;
  int column;  // 1-based first column of the marked area
  char severity;
  std::string text = "";  // a piece of the message text (its insert), when it matters
};

// A source the rules must leave without the findings.
struct Clean {
  const char* what;
  std::string source;
  std::vector<int> absent;
};

class RuleTableRun : public DdsVerifyRun {
protected:
  void expectFindings(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      verify(c.source);
      expectFindingAt(c.id, c.line, c.column, c.severity);
      if (!c.text.empty() && finding(c.id)) {
        EXPECT_NE(finding(c.id)->text.find(c.text), std::string::npos) << finding(c.id)->text;
      }
    }
  }
  void expectNone(const std::vector<Clean>& cases) {
    for (const Clean& c : cases) {
      SCOPED_TRACE(c.what);
      verify(c.source);
      for (int id : c.absent) EXPECT_EQ(finding(id), nullptr) << "DDS" << id << "\n" << events();
    }
  }
  // How often finding `id` was reported.
  int count(int id) const {
    int n = 0;
    for (const DdsFinding& f : findings())
      if (f.id == id) ++n;
    return n;
  }
};

}  // namespace ruletable
