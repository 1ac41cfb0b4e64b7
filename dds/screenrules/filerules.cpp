// File-level and help-specification rules of the dispatch tables. Most of
// them have no check of their own in this library yet: they run in their
// rows and report nothing. The CHECK rule records a file-level CHECK(RL),
// which the record-level CHECK rule reads.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/rules.h"

using namespace screenrules;

extern "C" {

void Rule001(void) {}
void Rule002(void) {}
void Rule003(void) {}
void Rule004(void) {}
void Rule005(void) {}

void Rule007(void) {
  ND_Keyword* k = Gsem_KwdPtr;
  ND_File* file = Gsem_FilePtr;
  if (!k || !file || k->token != TK_CHECK || !isUsable(k)) return;
  bool atFileLevel = false;
  for (ND_Keyword* e = file->fileKeywords; e && !atFileLevel; e = e->next) atFileLevel = e == k;
  if (!atFileLevel) return;
  static const par_table* rl = Schpmtab("RL", check_par);
  if (rl && QuerySysParm(k->firstParm, static_cast<tokens>(rl->token))) file->fileCheckFlags |= 0x80;
}

void Rule008(void) {}
void Rule009(void) {}
void Rule010(void) {}
void Rule011(void) {}
void Rule012(void) {}
void Rule013(void) {}
void Rule015(void) {}
void Rule016(void) {}
void Rule018(void) {}
void Rule019(void) {}
void Rule020(void) {}
void Rule021(void) {}
void Rule022(void) {}
void Rule023(void) {}
void Rule024(void) {}
void Rule025(void) {}
void Rule026(void) {}
void Rule027(void) {}
void Rule030(void) {}
void Rule031(void) {}
void Rule032(void) {}
void Rule033(void) {}
void Rule034(void) {}

// Default values of date and time fields are checked by the date and time
// value check; nothing more here.
void Rule269(void) {}

void Rule300(void) {}
void Rule301(void) {}
void Rule302(void) {}
void Rule303(void) {}
void Rule304(void) {}
void Rule305(void) {}
void Rule306(void) {}
void Rule307(void) {}
void Rule308(void) {}
void Rule309(void) {}
void Rule311(void) {}
void Rule312(void) {}
void Rule313(void) {}

}  // extern "C"
