// Fields of a record that overlap an earlier field on a display size, and
// program-to-system fields that no keyword of their record uses.
#include <string_view>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// The overlap mark of a field for one display size: bit 0x2000 of the
// compiler's flags for the primary size, bit 0x10 of the data-type flags for
// the other.
constexpr uint8_t kOverlapOnSecondary = 0x10;
void setOverlap(const ND_File* file, ND_Field* f, int d, bool on) {
  if (d == primaryIndex(file)) {
    if (on)
      f->compFlags |= FCF_OVERLAP;
    else
      f->compFlags &= static_cast<uint16_t>(~FCF_OVERLAP);
  } else {
    if (on)
      f->dataTypeFlags |= kOverlapOnSecondary;
    else
      f->dataTypeFlags &= static_cast<uint8_t>(~kOverlapOnSecondary);
  }
}

// The kind of a message file, [library/]file, as MSGID and the choice
// keywords write it.
constexpr par_type kMessageFileName = 33;

// Whether one parameter of a keyword names the field `name` ("&NAME", or a
// qualified name or message file whose part before or after the "/" is
// "&NAME"). Compared in place: a record's program-to-system fields are each
// looked for in every parameter of the record and of its fields.
bool parmNamesField(const ND_Parm* p, std::string_view name) {
  if (!ParmKindHoldsText(static_cast<par_type>(p->parmType)) || p->parmType == PAR_CHAR_LITERAL) return false;
  const std::string_view text = parmText(p);
  auto isRef = [&](std::string_view part) { return part.size() > 1 && part[0] == '&' && part.substr(1) == name; };
  if (p->parmType == PAR_QUALIFIED_NAME || p->parmType == kMessageFileName) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return isRef(text);
    return isRef(text.substr(0, slash)) || isRef(text.substr(slash + 1));
  }
  return text.size() > 1 && text.substr(1) == name;
}

}  // namespace

extern "C" {

int KwdRefersToFld(ND_Keyword* keyword, const char* name) {
  if (!keyword || !name) return 0;
  const std::string_view wanted(name);
  for (const ND_Parm* p = keyword->firstParm; p; p = p->next)
    if (parmNamesField(p, wanted)) return 1;
  return 0;
}

void Rule400(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!file || !r) return;
  const int p = primaryIndex(file);
  // Fields whose places rule out every earlier field need not be asked.
  OverlapScreen screens[2] = {OverlapScreen(file, r, 0), OverlapScreen(file, r, 1)};
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (isInError(f) || isDropped(f) || !isDisplayable(f) || isMessageKeyOrQueue(f)) continue;
    f->compFlags &= static_cast<uint16_t>(~FCF_OVERLAP_REPORTED);
    for (int s = 0; s < 2; ++s) {
      int conditioned = 0;
      if (!sizeDefined(file, s) || f == r->recFields || f->row[s] == 0 || f->col[s] == 0 ||
          !screens[s].mayOverlap(f) || !FldOverlap(file, r, f, static_cast<short>(s), &conditioned)) {
        setOverlap(file, f, s, false);
        continue;
      }
      const unsigned long id = conditioned || f->fieldIndicators ? ddsmsg::kMsgOverlapConditioned
                                                                 : ddsmsg::kMsgOverlap;
      if (s == p || !hasOwnSecondaryPosition(file, f)) {
        if (!(f->compFlags & FCF_OVERLAP_REPORTED))
          reportAt(id, kLocationColumn, kLocationWidth, f->linenum, f->fieldName);
      } else {
        reportAt(id, kLocationColumn, kLocationWidth, secondaryPositionLine(file, f), f->fieldName);
      }
      // Only the semantic mark: the later rules still check the field.
      warnFlag(f);
      f->compFlags |= FCF_OVERLAP_REPORTED;
      setOverlap(file, f, s, true);
    }
  }
}

void Rule406(ND_Field* field) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!field || !r || field->fieldUse != 'P' || !isUsableOrKept(field)) return;
  const char* name = field->fieldName;
  // A keyword of the record, or of a field without errors, that names the
  // field uses it: SFLMSGID, WINDOW, SFLSIZ, MSGID, DSPATR, the choice
  // keywords, and also SFLMODE, RTNCSRLOC and the like, for which a warning
  // would be wrong.
  auto namedBy = [&](ND_Keyword* chain) {
    for (ND_Keyword* k = chain; k; k = k->next)
      if (!isDropped(k) && KwdRefersToFld(k, name)) return true;
    return false;
  };
  bool used = namedBy(r->recKeywords);
  for (ND_Keyword* k = r->recKeywords; k && !used; k = k->next) {
    if (k->token != TK_WDWTITLE || isDropped(k)) continue;
    const ND_Parm* textGroup = QuerySysParm(k->firstParm, TK_STAR_TEXT);
    const ND_Parm* v = textGroup ? textGroup->subParms : nullptr;
    used = v && parmNamesField(v, name);
  }
  for (ND_Field* f = r->recFields; f && !used; f = f->next)
    if (!isInError(f) && !isDropped(f)) used = namedBy(f->fieldKeywords);
  if (used) return;
  reportAtName(ddsmsg::kMsgProgramFieldUnused, field, name);
  softFlag(field);
  softFlag(r);
}

}  // extern "C"
