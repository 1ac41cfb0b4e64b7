// Reading the parameters of one printer keyword: the steps that every
// parameter handler shares.
#pragma once

#include <string>

#include "dds/ddsverify/scannerapi.h"

namespace prtparm {

// The value kind (par_type) of a special value of a keyword's value table.
constexpr par_type kKindSpecialValue = 2;

// One parameter as the reader gave it.
struct Parameter {
  int position = 0;
  ParmType type = NAME_PAR;
};

// Reads the next parameter into KeywdData: 0, or -1 when the keyword area
// ended inside the list. LenKeywdData 0 means the list has ended.
int read(Parameter& p);

// A refused parameter: ParmPos, ParType and ErrInKwParm are set for the
// keyword-area scanner, which reports the returned message number.
int refuse(unsigned long message, const Parameter& p);

// An empty parameter: 7512, reported in front of it.
int empty(const Parameter& p);

// No parameter list: 7498 when the keyword needs parameters, else 0.
int noList(const keyword_table* entry);

// Whether the list goes on: fewer than `maxParms` read, the keyword area
// not ended and no ")" at the reading position.
bool listContinues(int maxParms);

// The link after the parameter a successful ParValidate stored at `slot`.
ND_Parm** next(ND_Parm** slot);

// Whether an accepted special value (kind 2) of the chain has this token.
bool valueStored(const ND_Parm* chain, uint16_t token);

// The first word of a text, up to a blank or ")".
std::string firstWord(const char* text);

}  // namespace prtparm
