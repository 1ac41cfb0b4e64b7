/*
 * Binds a node's CCSID keyword to two controls: refresh copies the keyword into them, and write,
 * run by the relay when the box is switched or the entry is left, copies them back. Both look the
 * keyword up afresh, so no pointer to it is kept between calls. They share the refreshing count,
 * and the relay's callbacks do nothing while it is above zero.
 */
#include "forms/sheetpages/nodepages/ccsidgroup.h"

#include <string>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pagetexts.h"
#include "forms/sheetpages/props/pages.h"

namespace {
// CCSID's value as the scanner reads it: its digits.
constexpr par_type kCcsidKind = static_cast<par_type>(82);
constexpr unsigned long kCcsidText = 10987;
}  // namespace

CcsidGroup::CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      node(node),
      ccsid(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kCcsidText)),
      entry(kwWidget::nextWindowId(), this, this) {
  entry.setLimit(5);
  entry.setMinimumSize(ISize(8 * entry.font().avgCharWidth(), entry.font().maxCharHeight() + 10));
  addToCell(&ccsid, 1, 1);
  setColumnWidth(2, 7);
  addToCell(&entry, 3, 1);
  relay.watch(&entry);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (control == &entry && !refreshing) write();
  };
  relay.onSelect = [this](IWindow* control) {
    if (control != &ccsid || refreshing) return 0;
    // Ticking the box writes at once whatever the entry holds; after a refresh that found no
    // keyword, that is 65535.
    entry.enable(ccsid.isSelected());
    write();
    return 1;
  };
}

CcsidGroup::~CcsidGroup() = default;

void CcsidGroup::refresh() {
  ++refreshing;
  ND_Keyword* k = node.findKeyword(TK_PF_CCSID, nullptr, 1);
  ccsid.select(k != nullptr);
  const ND_Parm* p = k ? k->firstParm : nullptr;
  const std::string value = p && p->parmValue.text ? std::string(p->parmValue.text, p->parmTextLength) : "65535";
  entry.setText(IString(value));
  entry.enable(k != nullptr);
  showMarked(&entry, false);
  --refreshing;
}

void CcsidGroup::write() {
  ND_Keyword* k = node.findKeyword(TK_PF_CCSID, nullptr, 1);
  ++refreshing;
  if (!ccsid.isSelected()) {
    if (k) node.deleteKeywords(TK_PF_CCSID);
    --refreshing;
    return;
  }
  kwTextNumberValidation check(5, 0);
  check.setRange(1, 65535);
  const IString typed = entry.text();
  // A refusal returns before createKeyword, so ticking the box over a bad value adds no keyword,
  // and one already there keeps the value it had.
  if (const unsigned long refused = check.validate(typed)) {
    showMarked(&entry, true);
    showDesignerMessage(static_cast<unsigned>(refused), {typed.c_str(), "1", "65535"});
    --refreshing;
    return;
  }
  showMarked(&entry, false);
  // Kept as its digits (no 16-bit word to overflow), without leading zeros.
  const std::string digits = std::to_string(std::stol(typed.str()));
  // Only a checked value gets here; 00037, for instance, has become 37 by now.
  if (!k) k = node.createKeyword(TK_PF_CCSID, 0, nullptr, 1);
  KeywordNode(k).replaceParameter(digits.c_str(), kCcsidKind, 1);
  --refreshing;
}
