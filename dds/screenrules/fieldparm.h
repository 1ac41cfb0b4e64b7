// Small forms shared by the rules that read "&name" field parameters and the
// display-size texts of their findings. Internal to the library.
#pragma once

#include <string>

#include "dds/ddsverify/kwdqueries.h"
#include "dds/screenrules/ruleforms.h"

namespace fieldparm {

// The field name a "&name" parameter gives, without its "&" (the whole text
// when it has none).
inline std::string refName(const ND_Parm* p) {
  const std::string text = ruleforms::parmText(p);
  return !text.empty() && text[0] == '&' ? text.substr(1) : text;
}

// The field of the current record that a "&name" parameter names (whatever
// its flags), or null.
inline ND_Field* refField(const ND_Parm* p) {
  const std::string name = refName(p);
  return name.empty() ? nullptr : QueryFldName(ruleforms::recordFields(), nullptr, name.c_str());
}

// How the findings name display-size entry 0 and 1.
inline const char* sizeText(int index) { return index == 0 ? "24x80" : "27x132"; }

// A data-type letter of column 35 that was left blank.
inline bool blankType(char type) { return type == ' ' || type == 0; }

}  // namespace fieldparm
