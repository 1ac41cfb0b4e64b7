/*
 * Moves values between GUIs and keyword parameters that need more than a plain replace. In general
 * store changes what the keyword already holds, createParameter builds it from the GUI's source
 * value, and several findOrCreateParameter methods copy the keyword's number into the GUI's value
 * record and return that record. Components whose parameter may change kind remove the old one as
 * part of the store. The qualified name component joins two fields into one text on store and
 * splits it again on load.
 */
#include "forms/sheetpages/paramguis/subcomponents.h"

#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "forms/sheetpages/paramguis/multiname.h"

namespace {
// A missing record or a missing text reads as "", so the result is never null.
const char* textOfValue(const ND_Parm* v) { return v && v->parmValue.text ? v->parmValue.text : ""; }
// A missing record reads as 0, which callers cannot tell from a stored 0.
short shortOf(const ND_Parm* v) { return v ? v->parmValue.num16 : 0; }
}  // namespace

// ---- token with a sub-parameter -------------------------------------------

ND_Parm* kwTokenSubNumberComponent::findParameter(int) {
  if (!keyword || !gui) return nullptr;
  return keyword->findSubParameter(headingToken(), static_cast<par_type>(gui->parameterKind()));
}

int kwTokenSubNumberComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  return keyword->replaceParameter(p, shortOf(v), 0);
}

// The token's parameter has to exist before the number can be put under it. The token's parameter
// is returned, whereas findParameter returns the one beneath it. Position 0 is created with 0 and
// not moved, 1 is created with 1 and not moved, and 3 is created with 1 and then moved.
ND_Parm* kwTokenSubNumberComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* p = keyword->createParameter(headingToken(), position != 0 ? 1 : 0, 0);
  ND_Parm* v = gui->sourceValue();
  parminfo value{};
  value.value.num16 = shortOf(v);
  if (p) keyword->createSubParameter(p, static_cast<par_type>(gui->parameterKind()), value, 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

void kwTokenSubNumberComponent::setActive(int on, int keepParameter) {
  if (on == active) return;
  // The GUIs follow; the token's parameter is handled here.
  kwParameterComponent::setActive(on, 1);
  if (!keepParameter && keyword) {
    // Looks for the token itself, so a token without a number counts as present and switching on
    // does not create a second one.
    ND_Parm* p = keyword->findParameter(headingToken());
    if (on && !p) {
      createAndNotify(1);
    } else if (!on && p) {
      keyword->deleteParameter(p, 0);
      notifyChange(1);
    }
  }
  active = on;
}

int kwTokenSubTextComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  // Only the text under the token is replaced; the heading token and its place are unchanged.
  return keyword->replaceParameter(p, textOfValue(v), 0);
}

ND_Parm* kwTokenSubTextComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* p = keyword->createParameter(headingToken(), position != 0 ? 1 : 0, 0);
  if (p) keyword->createSubParameter(p, static_cast<par_type>(gui->parameterKind()), textOfValue(gui->sourceValue()), 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

// ---- token or number ------------------------------------------------------

ND_Parm* kwTokenOrNumberComponent::findParameter(int) {
  if (!keyword) return nullptr;
  const int k = parameterKind();
  if (k == 0) return keyword->findParameter(static_cast<unsigned short>(1));
  return keyword->findParameterOfKind(static_cast<par_type>(k));
}

int kwTokenOrNumberComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  // The first parameter is removed rather than replaced because its kind may differ from the new
  // one: a number there must give way when a token is chosen. The GUI's value is checked before
  // this, so a missing value deletes nothing.
  keyword->deleteParameter(static_cast<unsigned short>(1), 0);
  if (parameterKind() == PAR_SPECIAL_VALUE)
    return keyword->createParameter(static_cast<tokens>(shortOf(v)), 1, 0) ? 1 : 0;
  keyword->createParameter(static_cast<par_type>(12), shortOf(v), 1);
  return 1;
}

ND_Parm* kwTokenOrNumberComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  if (parameterKind() == PAR_SPECIAL_VALUE) return keyword->createParameter(static_cast<tokens>(shortOf(v)), 1, 0);
  return keyword->createParameter(static_cast<par_type>(12), shortOf(v), 1);
}

// ---- sub-parameters the keyword node keeps -----------------------------------

int kwDspatrSubParmComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  // The cast makes the sixteen bits a non-negative number: 0x8000 arrives as the short -32768 and
  // becomes 32768.
  const unsigned short bits = static_cast<unsigned short>(shortOf(v));
  if (keyword->dspatrSubParm() == bits) return 0;
  keyword->setDspatrSubParm(bits);
  return 1;
}

// Creates no parameter itself: it hands the bits to the keyword node and returns the keyword's
// first parameter, which may be null.
ND_Parm* kwDspatrSubParmComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  keyword->setDspatrSubParm(static_cast<unsigned short>(shortOf(gui->sourceValue())));
  return keyword->findParameter(static_cast<unsigned short>(1));
}

// Creates nothing, despite what its callers may expect from the name: the GUI's record is filled
// from the bits the node keeps.
ND_Parm* kwDspatrSubParmComponent::findOrCreateParameter() {
  if (!keyword || !gui) return nullptr;
  kwStoreValueNumber(gui->valueRecord(), keyword->dspatrSubParm());
  return gui->valueRecord();
}

int kwColorSubParmComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const tokens colour = static_cast<tokens>(shortOf(v));
  // An unchanged colour returns 0, so it is not reported as a write.
  if (keyword->colorSubParm() == colour) return 0;
  keyword->setColorSubParm(colour);
  return 1;
}

ND_Parm* kwColorSubParmComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  keyword->setColorSubParm(static_cast<tokens>(shortOf(gui->sourceValue())));
  // The colour has to be set first; the search then goes by the token in subKind, not by the
  // colour, and may find nothing to position.
  ND_Parm* p = findParameter(1);
  if (p && position != 1) positionParameter(p);
  return p;
}

ND_Parm* kwColorSubParmComponent::findParameter(int) {
  return keyword ? keyword->findParameter(static_cast<tokens>(subKind)) : nullptr;
}

ND_Parm* kwColorSubParmComponent::findOrCreateParameter() {
  if (!keyword || !gui) return nullptr;
  kwStoreValueNumber(gui->valueRecord(), keyword->colorSubParm());
  return gui->valueRecord();
}

// ---- operators and short numbers ------------------------------------------

int kwRelOperComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  return keyword->replaceParameterRelOper(p, static_cast<rel_ops>(shortOf(v)), 0);
}

ND_Parm* kwRelOperComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  parminfo value{};
  // The operator is held in the one-byte code member, so only the low eight bits of the GUI's
  // number survive: 300 would become 44.
  value.value.code = static_cast<uint8_t>(shortOf(gui->sourceValue()));
  return keyword->createParameter(static_cast<par_type>(13), value, 1);
}

ND_Parm* kwRelOperComponent::findOrCreateParameter() {
  ND_Parm* p = kwValueComponent::findOrCreateParameter();
  if (!p || !gui) return p;
  // Reads the code member, matching what createParameter wrote, and gives the GUI a plain number.
  kwStoreValueNumber(gui->valueRecord(), p->parmValue.code);
  return gui->valueRecord();
}

int kwShortNumberComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  return keyword->replaceParameter(p, shortOf(v), 0);
}

ND_Parm* kwShortNumberComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(parameterKind()), shortOf(gui->sourceValue()),
                                        position != 0 ? 1 : 0);
  // As with the token components, positions 0 and 1 stay where creation put them, and only later
  // places are moved.
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

ND_Parm* kwShortNumberComponent::findOrCreateParameter() {
  ND_Parm* p = kwValueComponent::findOrCreateParameter();
  if (!p || !gui) return p;
  kwStoreValueNumber(gui->valueRecord(), static_cast<int>(p->parmValue.num16));
  return gui->valueRecord();
}

// ---- parameters whose kind changes --------------------------------------------

void ChoiceTextComponent::rememberOther() {
  ND_Parm* p = findParameter(0);
  if (p && p->parmType != parameterKind()) otherParameter = p;
}

void ChoiceTextComponent::deleteOther() {
  if (!otherParameter) return;
  keyword->deleteParameter(otherParameter, 0);
  // Cleared at once, so the deleted parameter is neither used nor deleted again by a later store.
  otherParameter = nullptr;
}

// Accepts a parameter of another kind too, so an existing value is shown instead of a second one
// being created beside it.
ND_Parm* ChoiceTextComponent::findOrCreateParameter() {
  ND_Parm* p = findParameter(0);
  if (!p && createWhenMissing) p = createAndNotify(0);
  return p;
}

int ChoiceTextComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  // Must come before the write, while the old parameter is still the one at this place. For a
  // token where a text is now entered, the token is remembered, the text is created, and
  // deleteOther then removes the token.
  rememberOther();
  ND_Parm* v = gui->value();
  if (!v) return 0;
  int written = 0;
  if (ND_Parm* p = findParameter(1)) {
    written = keyword->replaceParameter(p, textOfValue(v), 0);
  } else if (ND_Parm* created = keyword->createParameter(static_cast<par_type>(parameterKind()), textOfValue(v), 1)) {
    if (position != 1) positionParameter(created);
    written = 1;
  }
  deleteOther();
  return written;
}

// Follows the same remember, write, delete order as the text-only store, but the GUI's kind
// decides whether its value is written as a token number or as text.
int kwTokenOrTextComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  rememberOther();
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const int k = parameterKind();
  int written = 0;
  if (ND_Parm* p = findParameter(1)) {
    written = k == PAR_SPECIAL_VALUE ? keyword->replaceParameter(p, static_cast<tokens>(shortOf(v)), 0)
                                     : keyword->replaceParameter(p, textOfValue(v), 0);
  } else {
    ND_Parm* created = k == PAR_SPECIAL_VALUE
                           ? keyword->createParameter(static_cast<par_type>(PAR_SPECIAL_VALUE), shortOf(v), 1)
                           : keyword->createParameter(static_cast<par_type>(k), textOfValue(v), 1);
    if (created && position != 1) positionParameter(created);
    written = created ? 1 : 0;
  }
  deleteOther();
  return written;
}

// ---- qualified names ------------------------------------------------------

kwQualifiedNameComponent::kwQualifiedNameComponent(KeywordNode* keyword, par_type kind, kwNameSource* libraryFields,
                                                   kwNameSource* fileFields)
    : kwParameterComponent(keyword, kind), libraryFields(libraryFields), fileFields(fileFields) {}

// Defined here because the header only declares kwNameSource, and the unique_ptr members need the
// complete type to delete it.
kwQualifiedNameComponent::~kwQualifiedNameComponent() = default;

void kwQualifiedNameComponent::addGuis(kwParameterGui* library, kwParameterGui* file) {
  libraryGui = library;
  fileGui = file;
  addWithOwner(library);
  addWithOwner(file);
}

// Null parts count as empty. "LIB" and "FILE" give LIB/FILE, while "&" and "FILE" give a name
// built from FILE alone. An empty library is not treated like "&": it goes to the two-part
// constructor.
void kwQualifiedNameComponent::qualifiedName(IString& out, const char* library, const char* file) {
  if (std::string(library ? library : "") == "&")
    out = TarsinFileName(file ? file : "");
  else
    out = TarsinFileName(file ? file : "", library ? library : "");
}

int kwQualifiedNameComponent::maxFileNameLength() const {
  if (fileGui)
    for (const kwWidget* widget : fileGui->items())
      if (const int n = widget->maxCharacters(); n > 0) return n;
  return 10;
}

// Both value records are filled before either GUI is refreshed, so neither refresh runs while the
// other part still holds the old name.
void kwQualifiedNameComponent::showName(const IString& qualified) {
  if (!libraryGui || !fileGui) return;
  const TarsinFileName name(qualified.c_str());
  setParameterValueText(libraryGui->valueRecord(), name.library());
  setParameterValueText(fileGui->valueRecord(), name.fileName());
  libraryGui->refresh(libraryGui->valueRecord(), 0);
  fileGui->refresh(fileGui->valueRecord(), 0);
}

ND_Parm* kwQualifiedNameComponent::findParameter(int exact) {
  if (ND_Parm* p = kwParameterComponent::findParameter(exact)) return p;
  const int k = parameterKind();
  // Falls back to the kind only when a place is set and the kind is not 0; the exact flag has no
  // effect on this second search.
  return position && keyword && k ? keyword->findParameterOfKind(static_cast<par_type>(k)) : nullptr;
}

void kwQualifiedNameComponent::load(pngGui*) {
  // Refreshing the fields can lead back here; a load during a notification or another load is
  // dropped.
  if (notifying || loading) return;
  loading = 1;
  ND_Parm* p = findOrCreateParameter();
  showName(IString(parameterText(p)));
  loading = 0;
}

int kwQualifiedNameComponent::store(pngGui* g) {
  if (!keyword || !libraryGui || !fileGui) return 0;
  // Both parts are read whichever field changed, because the keyword holds them as one text.
  const IString library(textOfValue(libraryGui->value())), file(textOfValue(fileGui->value()));
  IString text;
  qualifiedName(text, library.c_str(), file.c_str());
  ND_Parm* p = findParameter(1);
  const int written = p ? replaceParameterText(p, text.c_str(), 0) : createParameter() ? 1 : 0;
  // Runs only after a successful write. Any GUI other than the library's, null included, is
  // treated as the file part.
  if (written) followField(g, g == libraryGui ? library : file);
  return written;
}

void kwQualifiedNameComponent::followField(pngGui* changed, const IString& text) {
  auto* names = changed && changed->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui)
                    ? static_cast<kwMultiNameParameterGui*>(changed)
                    : nullptr;
  kwNameSource* fields = (changed == libraryGui ? libraryFields : fileFields).get();
  // A lone "&" names no field, hence the length test. IString counts from 1, so subString(2) turns
  // "&ABC" into "ABC". A GUI that is not a name GUI supplies an empty field default.
  if (fields && text.length() > 1 && text.c_str()[0] == '&')
    fields->followName(names ? names->fieldDefault() : IString(), text.subString(2), fields->defaultLength());
  // Back in name mode the field made for the field default goes.
  if (names) names->refreshList(1);
}

ND_Parm* kwQualifiedNameComponent::createParameter() {
  if (!keyword || !libraryGui || !fileGui) return nullptr;
  IString text;
  qualifiedName(text, textOfValue(libraryGui->sourceValue()), textOfValue(fileGui->sourceValue()));
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(parameterKind()), text.c_str(), position != 0 ? 1 : 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

// A file chosen in the database browser fills both fields and is written.
int kwQualifiedNameComponent::handlesGui(pngGui* gui) {
  if (!gui || !gui->isA(dbBrowser::dbBrowserdbBrowser)) return kwParameterComponent::handlesGui(gui);
  // The fields are filled first, because the store reads both GUIs; the commit then goes through
  // the file GUI, and 1 marks the browser's change as handled.
  showName(static_cast<dbBrowser*>(gui)->qualifiedFileName);
  commitGui(0, fileGui);
  return 1;
}
