/*
 * Shows keyword parameters as a column of labelled text entries driven by a table of parts, and
 * writes a parameter back when its entry is left with a changed text. refreshPage fills the
 * entries and records their texts in shown; controlLeft compares against that and calls store,
 * which replaces the parameter, announces the change and refreshes again. The message page adds an
 * optional indicator below the entries. The factory functions at the end supply the part tables,
 * kinds and help panels.
 */
#include "forms/sheetpages/kwpages/helppages.h"

#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/widgets.h"

TextPartsKeywordPage::TextPartsKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Part> given,
                                           int pairFrom, unsigned long extraRows)
    : KeywordInputPage(parent, keyword), parts(std::move(given)), pairFrom(pairFrom) {
  unsigned long row = 2;
  for (const Part& part : parts) {
    addLabel(part.labelId, 2, row)->setText(kwResourceText(part.labelId, part.fallback));
    auto field = std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this);
    field->setLimit(part.limit);
    // Room for the limit at 8 units a character plus 16, capped at 30 characters: a limit of 7
    // gives 72, one of 65 gives 256.
    field->setMinimumSize(
        ISize(std::min<unsigned long>(part.limit, 30) * 8 + 16, field->font().maxCharHeight() + 10));
    watch(field.get());
    addToCell(field.get(), 4, row++);
    entries.push_back(std::move(field));
  }
  // Three parts fill rows 2 to 4 and leave row at 5; one extra row moves the closing margin to 6
  // and keeps row 5 free.
  row += extraRows;
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {row, 7}});
  fillBeyond(5, row);
  refreshPage(kShowEveryValue, nullptr);
}

int TextPartsKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool library = pairFrom >= 0 && i == static_cast<size_t>(pairFrom);
    const bool object = pairFrom >= 0 && i == static_cast<size_t>(pairFrom) + 1;
    // Both halves of a pair read the same parameter, the one of the second half's kind, and each
    // shows its own half of the qualified name.
    const Part& part = parts[library ? i + 1 : i];
    ND_Parm* p = keyword->findParameterOfKind(parameterKind(part.kind));
    const IString value = p ? IString(parameterText(p)) : IString();
    if (library)
      entries[i]->setText(TarsinFileName(value.c_str()).library());
    else if (object)
      entries[i]->setText(TarsinFileName(value.c_str()).fileName());
    else
      entries[i]->setText(value);
  }
  shown.clear();
  // Read back from the entries rather than taken from the parameters, so the later comparison is
  // with what the entry really holds.
  for (const auto& e : entries) shown.push_back(e->text());
  refreshing = 0;
  return 1;
}

// An entry holding only blanks counts as empty and yields the part's default.
IString TextPartsKeywordPage::typedOrDefault(size_t part) const {
  const IString typed = IString::upperCase(IString::strip(entries[part]->text()));
  return typed.length() ? typed : parts[part].defaultText;
}

void TextPartsKeywordPage::store(size_t part) {
  // Leaving either half of a pair rewrites the whole qualified name, with the other half taken
  // from its entry or its default.
  const bool paired = pairFrom >= 0 && (part == static_cast<size_t>(pairFrom) || part == static_cast<size_t>(pairFrom) + 1);
  if (paired) {
    const auto library = static_cast<size_t>(pairFrom);
    const TarsinFileName name(typedOrDefault(library + 1).c_str(), typedOrDefault(library).c_str());
    keyword->replaceParameter(name.c_str(), parameterKind(parts[library + 1].kind), 0);
  } else {
    keyword->replaceParameter(typedOrDefault(part).c_str(), parameterKind(parts[part].kind), 0);
  }
  notifyKeywordChange();
  // Shows the stored form, including a default put in for an empty entry, and renews shown so that
  // leaving again without an edit writes nothing.
  refreshPage(kShowEveryValue, nullptr);
}

void TextPartsKeywordPage::controlLeft(IWindow* control, Leave) {
  // An entry left as it was shown writes nothing.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].get() == control && keyword && (i >= shown.size() || entries[i]->text() != shown[i])) store(i);
}

void TextPartsKeywordPage::controlEdited(IWindow* control) { raiseToUpperCase(control); }

// ---- message identifiers ------------------------------------------------------

MessageIdKeywordPage::MessageIdKeywordPage(IWindow* parent, KeywordNode* keyword, int fileKind, int withIndicator)
    : TextPartsKeywordPage(parent, keyword,
                           {{10682, "Message identifier", 19, 7, IString("?")},
                            {10701, "Library", fileKind, 10, IString()},
                            {10683, "Message file", fileKind, 10, IString("?")}},
                           1, withIndicator ? 1 : 0) {
  if (!withIndicator) return;
  // Row 5 is the extra row requested from the base constructor above.
  createIndicator(indicator, 10480, 2, 5);
  // The refresh in the base constructor ran the base version, as virtual calls do during
  // construction, so the indicator still has to be filled here.
  refreshPage(kShowEveryValue, nullptr);
}

int MessageIdKeywordPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The base makes the same test but also returns 1 when it skips, so the indicator needs its own
  // guard.
  if (refreshing || isOwnChange() || !keyword) return 1;
  TextPartsKeywordPage::refreshPage(id, data);
  showIndicator(indicator);
  return 1;
}

void MessageIdKeywordPage::controlLeft(IWindow* control, Leave why) {
  // The indicator's controls are tried first; only a control it does not handle is treated as a
  // text entry.
  if (!indicatorLeft(indicator, control, why)) TextPartsKeywordPage::controlLeft(control, why);
}

void MessageIdKeywordPage::controlSelected(IWindow* control) { indicatorSelected(indicator, control); }

namespace kwpages {

PropertiesPage* makeMessageIdPage(IWindow* parent, KeywordNode* keyword) {
  // A missing keyword gets id 0, which leads to the page with an indicator and file kind 33.
  const unsigned id = keyword ? static_cast<unsigned>(keyword->keywordId()) : 0u;
  const bool check = id == 70 || id == 384 || id == 462;
  auto* page = new MessageIdKeywordPage(parent, keyword, check ? 31 : 33, check ? 0 : 1);
  page->setHelpId(check ? 28169 : id == TK_SFLMSGID ? 28188 : 28195);
  return page;
}

// The library and panel group are stored as one parameter because pairFrom is 1. Their defaults
// are copied from the settings when the page is made.
PropertiesPage* makeHelpPanelGroupPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new TextPartsKeywordPage(parent, keyword,
                                        {{10716, "Help module", 29, 32, IString("?")},
                                         {10701, "Library", 31, 10, IString(Settings::defaultHLPPNLGRPLibrary())},
                                         {10717, "Panel group", 31, 10,
                                          IString(Settings::defaultHLPPNLGRPPanelGroup())}},
                                        1);
  page->setHelpId(28249);
  return page;
}

// With pairFrom -1 the label, document and folder are three separate parameters.
PropertiesPage* makeHelpDocumentPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new TextPartsKeywordPage(parent, keyword,
                                        {{10690, "Help label", 74, 12, IString("?")},
                                         {10692, "Document", 75, 14, IString(Settings::defaultHLPDOCDocument())},
                                         {10691, "Folder", 78, 65, IString(Settings::defaultHLPDOCFolder())}},
                                        -1);
  page->setHelpId(28247);
  return page;
}

}  // namespace kwpages
