// The includes, constants and file-local helpers the node page files share
// (page texts, name entries, labels and spins, undo steps, message names,
// the subfile pages' labels and display-size copies).
#pragma once

#include "forms/sheetpages/props/pages.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "forms/formclient/design/designtools.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formextract/fielddetails.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formmodel/sizedkeywords.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumotoolbar.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/paramguis/valuelists.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/fieldnamecomponent.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {
// Fly-over texts of the subfile pages: a size's own value for the second
// display size, the command key of SFLDROP, SFLENTER and SFLFOLD, folding.
constexpr unsigned long kSecondSizeFlyOver = 882, kCommandKeyFlyOver = 759, kFoldFlyOver = 758;

constexpr MNotifier::ChangeId kFullRefresh = 1025, kKeywordCreated = 1070, kKeywordDeleted = 1071,
                              kKeywordChanged = 1072;
// The properties window's message: fit the window to its top page again.
constexpr unsigned long kFitPageMessage = 1083;
// The MAPVAL switch of the reference definition page and the frame of its
// switches that drop the referenced editing and checks.
constexpr unsigned long kMapValuesText = 11053, kDropFrameText = 10842, kDropEditingText = 10362,
                        kDropChecksText = 10363;
// The data-type choice list of the type group and its label.
constexpr unsigned long kDataTypeLabel = 10311;
// A window title names a program-to-system field the record does not have.
constexpr unsigned long kNewTitleField = 24289;
// A window title given as text has none.
constexpr unsigned long kEmptyTitleText = 24019;
// A field's type and usage changed.
constexpr MNotifier::ChangeId kTypeChanged = 1063, kUsageChanged = 1064, kLengthChanged = 1061,
                              kDecimalsChanged = 1054, kShiftChanged = 1060;
// Tab and label texts of the pages.
constexpr unsigned long kPositionFrame = 10306, kDisplaySizeLabel = 10307, kRowLabel = 10308,
                        kColumnLabel = 10309, kLengthFrame = 10302, kLengthLabel = 10303,
                        kDecimalsLabel = 10304, kContinuedLabel = 10305, kWidthLabel = 10313,
                        kNameLabel = 11500, kTextLabel = 11502, kColorsLabel = 10364,
                        kAddLabel = 10265, kDeleteLabel = 10267, kChangeLabel = 11503,
                        kIndicatorsLabel = 10298, kPageLengthLabel = 11504, kPageWidthLabel = 11505,
                        kPlainLabel = 11506, kHexLabel = 11507, kGraphicLabel = 11508,
                        kTextFlyOver = 10351, kHexFlyOver = 10413, kGraphicFlyOver = 10417, kUsageFirst = 10394,
                        kRefShiftLabel = 10612, kAllocatedLabel = 10637, kVarlenLabel = 10969, kNoColorLabel = 11606,
                        kBorderCharactersLabel = 10263, kAttributeValuesLabel = 11614, kAttributeFieldLabel = 11615,
                        kMsgAttributeFieldUnknown = 24403, kMsgAttributeFieldAdded = 24289, kTitleLabel = 11608, kTitleTextLabel = 11609,
                        kTitleFieldLabel = 11610, kAlignLabel = 11611, kPlaceLabel = 11612, kDefaultLabel = 11613;
constexpr par_type kAllocatedKind = 81;

// A resource text, without the marks of its mnemonic ("~").
inline IString pageText(unsigned long id) {
  std::string out;
  try {
    const RString text(static_cast<unsigned>(id));
    for (const char c : std::string(text.c_str(), text.length()))
      if (c != '~') out += c;
  } catch (const IException&) {
  }
  return IString(out);
}

inline IString number(long value) { return IString(std::to_string(value)); }

}  // namespace
namespace {

inline void showOrMark(ISpinButton* spin, long value) {
  if (!spin) return;
  spin->spinTo(value);
  showMarked(spin, value < spin->lower() || value > spin->upper());
}
// The value itself, marked when out of the spin's range: a stored value
// the range leaves out is shown, not the nearest limit.
inline void showAsStored(ISpinButton* spin, long value) {
  if (!spin) return;
  spin->spinToUnchecked(value);
  showMarked(spin, value < spin->lower() || value > spin->upper());
}

// A label at a cell of the canvas, kept with the others; a window id of 0
// takes the next free one.
inline IStaticText* addLabel(IMultiCellCanvas& canvas, std::vector<std::unique_ptr<IWindow>>& keep,
                             const IString& words, unsigned long column, unsigned long row,
                             unsigned long windowId = 0) {
  auto* label = new IStaticText(windowId ? windowId : kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(), words);
  keep.emplace_back(label);
  canvas.addToCell(label, column, row);
  return label;
}

inline void sizeSpin(ISpinButton& spin, int digits) {
  spin.setMinimumSize(ISize(static_cast<unsigned long>(digits) * 10 + 40, spin.font().maxCharHeight() + 10));
}

// After an entry of a keyword list went: the entry before it is selected
// (the first when the first went).
inline void selectAfterRemoval(IBaseListControl& list, unsigned long removedAt) {
  if (list.count() > 0) list.select(removedAt > 0 ? removedAt - 1 : 0);
}

// A name typed for a node, upper-cased: written only when it is a valid
// name that no other node of its kind has; else the node keeps its name and
// the message says why.
// The message that refuses a name typed for a node, 0 when it may be
// written (the node's own name included).
inline unsigned long nameRefusal(AnyNode& node, IString& typed) {
  typed.strip();
  typed.upperCase();
  if (typed == node.name()) return 0;
  if (!typed.length()) return pagemsg::emptyName;
  unsigned message = 0;
  if (!node.isNameValid(typed, &message) || !node.isNameUnique(typed, &message)) return message;
  return 0;
}

// 1 when the name was written or is the node's own; 0 when refused.
inline int writeCheckedName(AnyNode& node, const IString& text) {
  IString typed(text);
  if (const unsigned long message = nameRefusal(node, typed)) {
    showPageMessage(message, typed);
    return 0;
  }
  clearPageMessage();
  if (typed != node.name()) {
    const std::string before = IString::strip(node.name()).str();
    node.setName(typed, 1);
    if (node.nodeType() == NT_FIELD)
      FieldNameComponent::followFieldRename(reinterpret_cast<ND_Field*>(node.pnode()), before,
                                            IString::strip(node.name()).str());
  }
  return 1;
}

// While the user types: the message of a refused text, or none, and the
// entry's look; nothing is written.
inline void checkWhileTyping(IEntryField& entry, unsigned long message, const IString& typed) {
  if (message) {
    showPageMessage(message, typed);
  } else {
    clearPageMessage();
  }
  showMarked(&entry, message != 0);
}

// A node's name entry on a page: ten characters, checked while typed and
// written when left.
inline void serveNameEntry(ControlRelay& relay, IEntryField& entry, AnyNode& node) {
  entry.setLimit(10);
  entry.setMinimumSize(ISize(120, entry.font().maxCharHeight() + 10));
  relay.watch(&entry);
  relay.onLeave = [&entry, &node](IWindow* control, Leave) {
    if (control == &entry) showMarked(&entry, !writeCheckedName(node, entry.text()));
  };
  relay.onEdit = [&entry, &node](IWindow* control) {
    if (control != &entry) return 0;
    IString typed = entry.text();
    checkWhileTyping(entry, nameRefusal(node, typed), typed);
    return 0;
  };
}

// A keyword's parameters as the source writes them ("" without any).
inline std::string parametersOf(ND_Keyword* keyword) {
  if (!keyword) return std::string();
  const std::string text = KeywordNode(keyword).asText().str();
  const size_t open = text.find('('), close = text.rfind(')');
  return open == std::string::npos || close == std::string::npos || close <= open ? std::string()
                                                                                : text.substr(open + 1, close - open - 1);
}

// The keyword's parameter replaced by a value the source takes as written.
inline void writeParameterText(ND_Keyword* keyword, const char* text) {
  KeywordNode node(keyword);
  node.stripParameters();
  if (text && *text) node.createParameter(static_cast<par_type>(PAR_VALUE_LITERAL), text, 0);
  node.notifyWithData(kKeywordChanged, keyword, 1);
}
inline IString upperStripped(const IString& text) {
  IString out = IString::strip(text);
  out.upperCase();
  return out;
}
// A message's names checked in order (identifier, library, file, a field
// of message data): the first that does not fit is shown with its message
// on the information line; the library and the field only when given.
// 0 when all fit.
inline unsigned long refuseMessageNames(const IString& id, const IString& library, const IString& file,
                                        const IString& data, int specialLibraries) {
  kwMessageIdValidation idCheck(0, 0);
  kwLibraryNameValidation libraryCheck(specialLibraries);
  kwFileNameValidation fileCheck(0);
  const struct {
    kwValidation* check;
    const IString& text;
    bool optional;
  } checks[] = {{&idCheck, id, false}, {&libraryCheck, library, true}, {&fileCheck, file, false}, {&fileCheck, data, true}};
  for (const auto& c : checks) {
    if (c.optional && !c.text.length()) continue;
    if (const unsigned long message = c.check->validate(c.text)) {
      if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(message, c.text);
      return message;
    }
  }
  return 0;
}
}  // namespace

namespace {
// Label texts of the subfile control page.
// The second-size switches of the subfile and message subfile pages, named
// by the other display size: 27 x 132 (Wide) or 24 x 80 (Narrow).
constexpr unsigned long kOwnValueWide = 10897, kOwnValueNarrow = 11321, kOwnPageWide = 10898, kOwnPageNarrow = 11322;
constexpr unsigned long kControlNameLabel = 10366, kSubfileSizeLabel = 11580, kByNumberLabel = 11581, kSecondSizeLabel = 11582,
                        kByFieldLabel = 11583, kPageSizeLabel = 11584, kLinesLabel = 11585,
                        kDisplayControlLabel = 11586, kOkLabel = 11587, kDisplayIndicatorsLabel = 11588,
                        kControlIndicatorsLabel = 11589, kCancelLabel = 10892, kHelpLabel = 28249,
                        kIndicatorsHelpPanel = 876, kIndicatorsTitle = 1339;
constexpr par_type kSizeKind = 59, kPageKind = 58, kLinesKind = PAR_NUMBER;
}  // namespace

namespace {

using sizedkw::primarySize;
using sizedkw::makeSizeSpecific;
using sizedkw::writeValueForSize;

// Shows one copy of a keyword by display size: the second size's copy
// checks its box and fills its spin button, the other fills the first.
// 1 when the copy is the second size's.
inline int showSizedCopy(RecordNode& record, ND_Keyword* k, ISpinButton& first, ICheckBox& second,
                         ISpinButton& secondValue) {
  const unsigned condition = KeywordNode(k).displaySizeCondition();
  ND_Parm* parm = k->firstParm;
  const bool number = parm && parm->parmType != PAR_PROGRAM_FIELD;
  if (condition != KeywordNode::kAllSizes && condition != primarySize(record)) {
    second.select(true);
    if (number) secondValue.spinTo(parm->parmValue.num16);
    return 1;
  }
  if (number) first.spinTo(parm->parmValue.num16);
  return 0;
}

}  // namespace
