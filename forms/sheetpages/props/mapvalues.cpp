#include "forms/sheetpages/props/mapvalues.h"

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordguis.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
constexpr unsigned long kFirstHeading = 10944, kSecondHeading = 10945, kAddText = 10265, kRemoveText = 10267,
                        kMapValuesHelp = 28246;
constexpr MNotifier::ChangeId kKeywordChanged = 1072;

// The list writes each pair into the keyword itself; the component only
// carries the GUI and names the change the keyword announces.
class MapValuesComponent : public pngComponent {
 public:
  MapValuesComponent() : pngComponent(nullptr) {}
  int store(pngGui*) override { return 0; }
  void load(pngGui*) override {}
  MNotifier::ChangeId changeId() override { return kKeywordChanged; }
  void setActive(int, int) override {}
};

}  // namespace

std::string mappedValueFormat(FieldNode& field) {
  // The format's value by its name, as the source writes it: the tokens of
  // the values differ between the kinds of file.
  // A keyword's value by its name, as the source writes it ("*EUR",
  // "'-'"): the tokens of the values differ between the kinds of file.
  auto valueOf = [&field](tokens keyword) -> std::string {
    ND_Keyword* k = field.findKeyword(keyword);
    if (!k || !k->firstParm) return std::string();
    if (QryParmIsText(k->firstParm)) return parameterText(k->firstParm);
    const char* name = keywordValueName(static_cast<tokens>(k->token), k->firstParm->parmValue.token);
    return name ? std::string(name) : std::string();
  };
  auto formatOf = [&valueOf](tokens keyword) { return valueOf(keyword); };
  // The one character of a separator, its apostrophes aside.
  auto separatorOf = [&valueOf](tokens keyword, char fallback) {
    const std::string held = valueOf(keyword);
    const size_t at = held.find_first_not_of('\'');
    return at != std::string::npos ? held[at] : fallback;
  };
  // A database field read from source keeps only its data type letter.
  auto* record = reinterpret_cast<ND_Field*>(field.pnode());
  const unsigned type = record ? kwdFieldType(record) : field.fieldType();
  if (type == FT_TIMESTAMP) return "yyyy-MM-dd-hh.ii.ss.nnnnnn";
  if (type == FT_TIME) {
    const char sep = separatorOf(TK_TIMSEP, ':');
    const std::string format = formatOf(TK_TIMFMT);
    if (format == "*HMS") return std::string("hh") + sep + "ii" + sep + "ss";
    if (format == "*JIS") return "hh:ii:ss";
    if (format == "*USA") return "hh:ii AM";
    return "hh.ii.ss";  // *ISO, *EUR
  }
  if (type != FT_DATE) return std::string();
  const char sep = separatorOf(TK_DATSEP, '/');
  const std::string format = formatOf(TK_DATFMT);
  if (format == "*DMY") return std::string("dd") + sep + "MM" + sep + "yy";
  if (format == "*EUR") return "dd.MM.yyyy";
  if (format == "*JUL") return std::string("yy") + sep + "DDD";
  if (format == "*MDY") return std::string("MM") + sep + "dd" + sep + "yy";
  if (format == "*USA") return "MM/dd/yyyy";
  if (format == "*YMD") return std::string("yy") + sep + "MM" + sep + "dd";
  return "yyyy-MM-dd";  // *ISO, *JIS, *JOB
}

void giveMapValuesTheirDefault(ND_Keyword* keyword) {
  if (!keyword || keyword->firstParm) return;
  KeywordNode node(keyword);
  if (ND_Parm* value = node.createParameter(TK_STAR_CUR, 1, 0)) node.createSubParameter(value, TK_STAR_CUR, 1);
  node.notifyWithData(changeid::kKeywordChanged, keyword, 1);
  node.notifyParent();
}

namespace {

// A resource text without its mnemonic mark.
IString plainText(unsigned long id) {
  std::string out;
  for (const char c : std::string(pageText(id).c_str()))
    if (c != '~') out += c;
  return IString(out);
}
}  // namespace

MapValuesPage::MapValuesPage(IWindow* parent, FieldNode* field)
    : PropertyPage(pageId, parent),
      fieldNode(field),
      firstHeading(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kFirstHeading)),
      secondHeading(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kSecondHeading)),
      buttonCanvas(kwWidget::nextWindowId(), this, this),
      component(std::make_unique<MapValuesComponent>()),
      check(new kwMAPVAL_Validation) {
  const IString format(mappedValueFormat(*field));
  check->setFormat(&format);
  addToCell(&firstHeading, 4, 2);
  addToCell(&secondHeading, 5, 2);
  pairs = new kwMAPVAL_DisplayList(this, 4, 4, 3);
  add = new kwPushButton(plainText(kAddText), &buttonCanvas, 1, 2);
  remove = new kwPushButton(plainText(kRemoveText), &buttonCanvas, 1, 4);
  buttonCanvas.setRowHeight(1, 0, true);
  buttonCanvas.setRowHeight(3, 7);
  buttonCanvas.setRowHeight(5, 0, true);
  addToCell(&buttonCanvas, 8, 4);
  pairs->takeFormat(format);
  mapValuesGui = new kwMAPVAL_ParameterGui(component.get(), pairs, add, remove, check);
  component->add(mapValuesGui);
  // The headings stand over the list's two columns: each as wide as its
  // column (the first also over the port's border), the scroll bar's
  // column after them.
  const unsigned long headingHeight = firstHeading.minimumSize().height();
  firstHeading.setMinimumSize(ISize(pairs->cellWidth() + kwMAPVAL_DisplayList::kBorder, headingHeight));
  secondHeading.setMinimumSize(ISize(pairs->cellWidth(), headingHeight));
  setRowHeight(1, 7);
  setRowHeight(3, 3);
  // Eight pairs in sight within the port's border.
  setRowHeight(4, 8 * pairs->pairHeight() + 2 * kwMAPVAL_DisplayList::kBorder);
  setRowHeight(6, 7);
  setColumnWidth(1, 7);
  setColumnWidth(3, 3);
  setColumnWidth(4, 0);
  setColumnWidth(5, 0);
  setColumnWidth(6, pairs->scrollBarWidth() + kwMAPVAL_DisplayList::kBorder);
  setColumnWidth(7, 7);
  setColumnWidth(9, 7);
  // Room the notebook gives beyond the page's cells stays right of and
  // below them, so the list and its headings keep their sizes.
  setColumnWidth(10, 0, true);
  setRowHeight(7, 0, true);
  helpId_ = kMapValuesHelp;
}

MapValuesPage::~MapValuesPage() = default;

void MapValuesPage::placeGuis() { component->place(); }

int MapValuesPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  // The pair being typed stays in the editor; every other change reloads.
  if (pairs->isEditing()) return true;
  // The field's date or time format may have changed with its keywords.
  pairs->takeFormat(IString(mappedValueFormat(*fieldNode)));
  mapValuesGui->showNode(fieldNode);
  return true;
}
