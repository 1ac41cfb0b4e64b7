/*
 * Passes what the checks find to ddsDiags, the diagnostics of the running compile, and drops it
 * silently when there is none.
 */
#include "dds/ddsverify/checkreport.h"

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "forms/formextract/formextract.h"

namespace ddscheck {

void report(unsigned long number, int position, const char* line, const IString& insert1,
            unsigned length, const IString& insert2) {
  if (!ddsDiags) return;
  // A negative position becomes column 0, because converted to unsigned it would be a huge column.
  // A null line becomes an empty text.
  ddsDiags->addErrorMessage(number, position < 0 ? 0u : static_cast<unsigned>(position), length,
                            IString(line ? line : ""), insert1, insert2);
}

IString hostFailureText() {
  char text[256] = {};
  return ExtHostFailureText(text, sizeof text) ? IString(text) : IString();
}

void reportSevere(unsigned long number) {
  if (ddsDiags) ddsDiags->severeError(number);
}

}  // namespace ddscheck
