// One line of a column heading (COLHDG): the line's text is the parameter
// at the line's position (1 to 3). An emptied line is taken out where the
// other lines keep their positions, and an empty earlier parameter is
// reused, so the lines stay where they stand.
#pragma once

#include <functional>

#include "forms/sheetpages/kit/component.h"

class kwHeadingLineComponent : public kwValueComponent {
 public:
  static constexpr par_type kTextKind = static_cast<par_type>(6);
  kwHeadingLineComponent(KeywordNode* keyword, unsigned char line)
      : kwValueComponent(keyword, kwPosition{line}), line(line) {}
  int parameterKind() override { return kTextKind; }
  int store(pngGui* gui) override;
  // A line's text is empty when shorter than two characters or an empty
  // quoted text.
  static bool isEmptyLine(const IString& text);
  // Writes the text of the line into the keyword by these rules; `create`
  // makes the line's parameter when the keyword holds none to reuse. 1 when
  // the keyword changed.
  static int storeLine(KeywordNode& keyword, unsigned char line, const char* text,
                       const std::function<ND_Parm*()>& create);

 private:
  unsigned char line;
};
