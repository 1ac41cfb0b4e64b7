#include "gui/partmodel/parts/subfileparts.h"

#include <string_view>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/buttonparts.h"

namespace {

constexpr const char* kSubfileModule = "control\\common\\ssubfile";
constexpr unsigned long kNoColumn = 1;
constexpr unsigned long kColumnOutsideSubfile = 3;
constexpr unsigned long kNotOnFrame = 1;
constexpr char kHeadingSeparator = '\x1F';
// The fields of the subfile's items of line 2 after its link.
struct RunTimeSubfile {
  unsigned long selection, styles, separators, flags, buttons;
  const char *firstTip, *pageUpTip, *prevTip, *nextTip, *pageDownTip, *lastTip;
};

// The fields of a column's items of line 2 after its input check.
struct RunTimeSubfileColumn {
  const char* name;
  unsigned long lines;
  const char *heading, *heading2, *heading3;
  unsigned long hidden, readOnly, hdgAlign, dataAlign;
};
// Subfiles this system stored before they kept data of their own carry the
// text window's layout version; their columns carry the format's.
constexpr unsigned long kEarlierSubfileVersion = kTextWindowMinorVersion;
constexpr unsigned long kEarlierColumnVersion = kFormatMinorVersion;
// Columns below this version are of the older layout.
constexpr unsigned long kOlderColumnBelow = 0x80000;

// In the text form, whether the object being read has nothing more: its
// "END_OBJECT=" line (or the end) comes next. False in the binary form.
bool textObjectEndsHere(CosPersistenceStream::Stream& s) {
  const auto* text = dynamic_cast<const P2Stream*>(&s);
  if (!text) return false;
  const std::string_view rest = text->unreadBytes();
  const std::size_t start = rest.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos || rest.substr(start).starts_with("END_OBJECT=");
}

// A subfile recorded with the text window's version is one this system
// stored before subfiles kept data of their own, or one of the older layout
// at that version, whose selection and switches follow its columns. The
// text form tells them apart by what follows the columns (this system's
// ends the object there). The binary form carries no such mark, as what
// follows is the parent's: there a column of the older layout, which this
// system's earlier subfiles never held, marks the older subfile.
bool isEarlierOwnSubfile(CosPersistenceStream::Stream& s, const PContainerWindow& subfile) {
  if (dynamic_cast<const P2Stream*>(&s)) return textObjectEndsHere(s);
  for (const PWindow* child : subfile.children())
    if (child->storedMinorVersion() < kOlderColumnBelow) return false;
  return true;
}

// The selection kind's style bit of a selection number (0, 1, 2; any other
// the single selection).
unsigned long selectionStyle(long selection) {
  switch (selection) {
    case 1: return subfilestyle::kMultiple;
    case 2: return subfilestyle::kExtended;
    default: return subfilestyle::kSingle;
  }
}

// Sets the first, second or third bit from `first` up for 0, 1 or 2;
// any other value sets none.
unsigned long threeWayBit(long value, unsigned long first) {
  return value >= 0 && value <= 2 ? first << value : 0;
}

std::string joined(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& v : values) out += (out.empty() ? "" : "|") + v;
  return out;
}

}  // namespace

// --- the subfile

PARTMODEL_SCHEMA_CLASS(KAPESSubfile, kSubfileModule, "KAPESSubfile", kSubfileGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESSubfile, CONTROLKIT_SUBFILE_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESSubfile, CONTROLKIT_SUBFILE_ATTRIBUTES)
PARTMODEL_SCHEMA_CLASS(KAPESSubfileEntryField, kSubfileModule, "KAPESSubfileEntryField", kSubfileColumnGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESSubfileEntryField, CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESSubfileEntryField, CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESSubfileEntryField, CONTROLKIT_SUBFILEENTRYFIELD_LINE)

unsigned long KAPESSubfile::getSelection(Environment*) const {
  if (subfileStyles_ & subfilestyle::kMultiple) return 1;
  if (subfileStyles_ & subfilestyle::kExtended) return 2;
  return 0;
}

void KAPESSubfile::setTips(Environment* ev, const char* text) {
  for (auto set : {&KAPESSubfile::_set_s_FirstRecTipText, &KAPESSubfile::_set_s_PageUpTipText,
                   &KAPESSubfile::_set_s_PrevRecTipText, &KAPESSubfile::_set_s_NextRecTipText,
                   &KAPESSubfile::_set_s_PageDownTipText, &KAPESSubfile::_set_s_LastRecTipText})
    (this->*set)(ev, text);
}

bool KAPESSubfile::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                     bool quiet) {
  if (!KAPESContainerPart::mayPWindowBeAdded(ev, child, className, check, quiet)) return false;
  ormel::OrmelClass* cls = findPartClass(ev, child, className, kSubfileGroup);
  if (checkException(ev)) return false;
  const auto* meta = dynamic_cast<const M_PWindow*>(cls);
  const bool column = meta && meta->isSubfileEntryFieldType(ev);
  if (!column && !quiet) setNylException(this, kSubfileGroup, kNoColumn);
  return column;
}

void KAPESSubfile::moveChildPWindow(Environment* ev, long from, long to) {
  KAPESContainerPart::moveChildPWindow(ev, from, to);
  refreshSettingsNotebook(ev, "children");
}

void KAPESSubfile::setTolqaStyles(Environment* ev, unsigned long flags) {
  const unsigned long old = _get_ul_TolqaStyles(ev);
  _set_ul_TolqaStyles(ev, flags);
  if (((old ^ flags) & kSubfileSampleData) == 0) return;
  OmnuiControls::showSubfileSampleData(get_pIWindow(ev), (flags & kSubfileSampleData) != 0);
}

void KAPESSubfile::initDefaultAttributes(Environment* ev) {
  KAPESContainerPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  _set_l_Height(ev, 180);
  _set_l_Width(ev, 405);
}

void KAPESSubfile::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESContainerPart::copyAttributes(ev, target, flag);
}

IString KAPESSubfile::getAttributesAsString(Environment* ev) {
  namespace sf = subfilestyle;
  const unsigned long styles = subfileStyles_;
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 0, 4);
  getLink(this, text, ev);
  const RunTimeSubfile line{static_cast<unsigned long>(getSelection(ev)),
                            styles,
                            ((styles & sf::kVerticalSeparator) ? 1ul : 0ul) + ((styles & sf::kItemHSeparator) ? 2ul : 0ul),
                            _get_ul_TolqaStyles(ev),
                            sf::buttonMask(styles),
                            _get_s_FirstRecTipText(ev),
                            _get_s_PageUpTipText(ev),
                            _get_s_PrevRecTipText(ev),
                            _get_s_NextRecTipText(ev),
                            _get_s_PageDownTipText(ev),
                            _get_s_LastRecTipText(ev)};
  CONTROLKIT_SUBFILE_LINE(PARTMODEL_RECORD_LINE_ITEM, line)
  getFontsInfo(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESSubfile::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESContainerPart::initializeAttributesFromFile(ev, r);
  if (!r.readDefinitionLong()) subfileStyles_ = selectionStyle(r.longValue);
  if (!r.readDefinitionLong() && r.longValue != 0) subfileStyles_ |= subfilestyle::kSelectionOption1;
  if (!r.readDefinitionLong() && r.longValue != 0) subfileStyles_ |= subfilestyle::kSelectionOption2;
}

void KAPESSubfile::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESContainerPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESSubfile::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESContainerPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  const unsigned long stored = storedMinorVersion();
  setTips(ev, "");
  if (stored == kEarlierSubfileVersion && isEarlierOwnSubfile(s, *this)) {
    // No data of its own: the look of a new subfile.
    subfileStyles_ = subfilestyle::kDefault;
  } else if (stored < 0x60000) {
    // The older layout: a selection number and four look switches; every
    // record button shown.
    subfileStyles_ = selectionStyle(s.read_unsigned_short());
    for (unsigned long bit : {subfilestyle::kSelectionOption1, subfilestyle::kSelectionOption2,
                              subfilestyle::kLeadingColSpace, subfilestyle::kVerticalSeparator})
      if (s.read_boolean()) subfileStyles_ |= bit;
    subfileStyles_ |= subfilestyle::kAllButtons;
  } else if (stored == 0x60000) {
    subfileStyles_ = s.read_unsigned_long_hex() | subfilestyle::kAllButtons;
  } else {
    readSchemaAttributes(s);
    return;
  }
  _set_ul_MinorVersion(ev, kSubfileMinorVersion);
}

void KAPESSubfile::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESContainerPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- the subfile column

const char* KAPESSubfileEntryField::getMultTextEntry(Environment*, long index, unsigned char which) {
  const std::vector<std::string>& values = list(which);
  if (static_cast<unsigned long>(index) >= values.size()) {
    setNylException(this, kSubfileColumnGroup, PMultTextWindow::kGetBeyond);
    return nullptr;
  }
  return values[static_cast<std::size_t>(index)].c_str();
}

void KAPESSubfileEntryField::addMultTextEntry(Environment*, const char* text, long index, unsigned char which) {
  if (const unsigned long reason = insertListValue(list(which), text, index))
    setNylException(this, kSubfileColumnGroup, reason);
}

void KAPESSubfileEntryField::deleteMultTextEntry(Environment* ev, long index, unsigned char which) {
  std::vector<std::string>& values = list(which);
  if (static_cast<unsigned long>(index) >= values.size())
    return setNylException(this, kSubfileColumnGroup, PMultTextWindow::kDeleteBeyond);
  values.erase(values.begin() + index);
  makeObjectDirty(ev);
}

long KAPESSubfileEntryField::getMultTextEntryCount(Environment*, unsigned char which) const {
  return static_cast<long>(list(which).size());
}

bool KAPESSubfileEntryField::isIWindowInstantiated(Environment* ev) const {
  PWindow* parent = get_pPWParentNoExceptions(ev);
  return parent && parent != unattached<PWindow>() && parent->get_pIWindow(ev) != nullptr;
}

bool KAPESSubfileEntryField::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  if (!KAPESFormatEntryPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart ? parentPart->metaclassObject() : nullptr;
  if (meta && meta->isSubfileType(ev)) return true;
  setNylException(this, kSubfileColumnGroup, kColumnOutsideSubfile);
  return false;
}

void KAPESSubfileEntryField::notifyCloseSettingsNotebook(Environment* ev, bool keep) {
  if (!OmnuiControls::instance()->isBuilderClosing()) {
    PWindow* parent = get_pPWParent(ev);
    if (checkException(ev)) return;
    if (parent) parent->refreshSettingsNotebook(ev, "children");
  }
  KAPESFormatEntryPart::notifyCloseSettingsNotebook(ev, keep);
}

void KAPESSubfileEntryField::initDefaultText(Environment* ev) {
  IString name;
  if (const M_PWindow* meta = metaclassObject()) meta->getControlRealName(ev, name, 0);
  _set_s_Text(ev, (std::string(name) + std::string(3, kHeadingSeparator)).c_str());
}

void KAPESSubfileEntryField::initDefaultAttributes(Environment* ev) {
  KAPESFormatEntryPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  _set_us_DataLength(ev, 8);
  _set_ul_TolqaStyles(ev, _get_ul_TolqaStyles(ev) | columnflag::kThirdOption | columnflag::kFourthOption);
}

void KAPESSubfileEntryField::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  if (auto* t = dynamic_cast<KAPESSubfileEntryField*>(target)) {
    t->values_ = values_;
    t->dbValues_ = dbValues_;
  }
  KAPESFormatEntryPart::copyAttributes(ev, target, flag);
}

IString KAPESSubfileEntryField::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getEntryFieldAttributes(this, text, ev);
  getEntryCheckAttributes(this, text, ev);
  std::string lines[3];
  unsigned long count = 0;
  for (unsigned long i = 0; i < 3; ++i) {
    lines[i] = getExternalText(ev, i + 1);
    if (!lines[i].empty()) count = i + 1;
  }
  RunTimeSubfileColumn head{_get_s_Name(ev), count, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), 0, 0, 0, 0};
  OmnuiControls::subfileColumnOptions(_get_ul_TolqaStyles(ev), head.hidden, head.readOnly, head.hdgAlign,
                                      head.dataAlign);
  CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(PARTMODEL_RECORD_LINE_ITEM, head)
  appendSchemaItems(text, ev);
  // The values go only to a column that checks against its list; a number
  // column's value loses its one leading plus sign.
  const bool listed = _get_us_ValidityCheck(ev) == 3;
  appendNumber(text, listed ? static_cast<long long>(values_.size()) : 0);
  if (listed)
    for (const std::string& value : values_) {
      const bool unsign = _get_us_DataType(ev) == 0 && !value.empty() && value[0] == '+';
      appendTextItem(text, value.c_str() + (unsign ? 1 : 0));
    }
  // A column raises no events of its own: no action subroutines follow.
  return text;
}

void KAPESSubfileEntryField::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESFormatEntryPart::initializeAttributesFromFile(ev, r);
  if (!r.readDefinitionString()) setExternalText(ev, r.restoreDefinitionBlanks().c_str(), false);
  unsigned long flags = _get_ul_TolqaStyles(ev);
  if (!r.readDefinitionLong()) flags = r.longValue == 0 ? flags | kFlagVisible : flags & ~kFlagVisible;
  if (!r.readDefinitionLong() && r.longValue != 0) flags |= columnflag::kSecondOption;
  // Each three-way option keeps exactly one of its bits.
  flags &= ~columnflag::kOptionBits;
  flags |= threeWayBit(r.readDefinitionLong() ? 0 : r.longValue, columnflag::kThirdOption);
  flags |= threeWayBit(r.readDefinitionLong() ? 0 : r.longValue, columnflag::kFourthOption);
  _set_ul_TolqaStyles(ev, flags);
}

void KAPESSubfileEntryField::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESFormatEntryPart::externalize_to_stream(s);
  static const char* const item[] = {"[Values]=", nullptr};
  static const char* const dbItem[] = {"[DBRefValues]=", nullptr};
  writeSchemaAttributes(s);
  writeValueLists(s, values_, dbValues_, item, dbItem);
}

void KAPESSubfileEntryField::readOlderColumn(Environment* ev, CosPersistenceStream::Stream& s) {
  // The heading's lines were apart by line feeds; three separators at least.
  std::string heading = s.read_string();
  long separators = 0;
  for (char& c : heading) {
    if (c == '\n') c = kHeadingSeparator;
    if (c == kHeadingSeparator) ++separators;
  }
  for (; separators < 3; ++separators) heading += kHeadingSeparator;
  _set_s_Text(ev, heading.c_str());
  unsigned long flags = _get_ul_TolqaStyles(ev) & ~(kFlagVisible | columnflag::kThirdOption | columnflag::kFourthOption);
  if (!s.read_boolean()) flags |= kFlagVisible;
  if (s.read_boolean()) flags |= columnflag::kSecondOption;
  flags |= threeWayBit(s.read_unsigned_short(), columnflag::kThirdOption);
  flags |= threeWayBit(s.read_unsigned_short(), columnflag::kFourthOption);
  _set_ul_TolqaStyles(ev, flags);
  defaultSchemaAttributes();
}

void KAPESSubfileEntryField::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESFormatEntryPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  const unsigned long stored = storedMinorVersion();
  PWindow* parent = get_pPWParentNoExceptions(ev);
  // In the text form the column of an older subfile holds its width; one
  // of this system's earlier subfiles holds nothing of its own.
  const bool inEarlierSubfile = parent && parent != unattached<PWindow>() &&
                                parent->storedMinorVersion() == kEarlierSubfileVersion &&
                                (!dynamic_cast<const P2Stream*>(&s) || textObjectEndsHere(s));
  values_.clear();
  dbValues_.clear();
  if (stored == kEarlierColumnVersion && inEarlierSubfile) {
    // No data of its own: the width follows from the data length.
    defaultSchemaAttributes();
    _set_ul_MinorVersion(ev, kSubfileColumnMinorVersion);
    return;
  }
  // Compared with the version as stored: the bases raise it to 0x90000.
  if (stored < 0x80000) {
    readOlderColumn(ev, s);
    _set_ul_MinorVersion(ev, 0x90000);
  } else {
    readSchemaAttributes(s);
    if (_get_ul_MinorVersion(ev) < 0x90000) _set_ul_MinorVersion(ev, 0x90000);
  }
  if (_get_ul_MinorVersion(ev) < kSubfileColumnMinorVersion) {
    _set_ul_MinorVersion(ev, kSubfileColumnMinorVersion);
    return;
  }
  readValueLists(s, values_, dbValues_);
}

void KAPESSubfileEntryField::describeAttributes(Environment* ev,
                                                std::vector<std::pair<std::string, std::string>>& out) {
  KAPESFormatEntryPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
  out.emplace_back("Values", joined(values_));
  out.emplace_back("DBRefValues", joined(dbValues_));
}

// --- the message subfile

bool KAPESMessageSubfile::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  if (!KAPESDBPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart ? parentPart->metaclassObject() : nullptr;
  if (meta && meta->isFrameWindowType(ev, 0) && meta->getControlID(ev) != ClassEnum::NoPartType) return true;
  setNylException(this, kMessageSubfileGroup, kNotOnFrame);
  return false;
}

void KAPESMessageSubfile::initDefaultAttributes(Environment* ev) {
  KAPESDBPart::initDefaultAttributes(ev);
  _set_l_Height(ev, 50);
}

IString KAPESMessageSubfile::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  appendNumber(text, _get_l_Height(ev));
  getSEV(this, text, ev, 2);
  getColor(this, text, ev, 3, 0);
  fontsOrDefault(this, text, ev);
  getDragDrop(this, text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}
