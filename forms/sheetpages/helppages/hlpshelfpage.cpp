/*
 * The constructor builds one component and its GUI, pairs the first button with a name entry, and
 * passes both to finish along with the *LIST choice.
 */
#include "forms/sheetpages/helppages/hlpshelfpage.h"

#include "forms/sheetpages/kit/widgets.h"

HLPSHELF_KeywordPage::HLPSHELF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ValueOrTokenChoicePage(parent, keyword, helpPanel) {
  widths = {{1, 7}, {3, 7}, {5, 7}, {7, 7}, {9, 7}};
  auto* component = new kwHLPSHELF_Component(keyword);
  auto* shelf = new kwHLPSHELF_ParameterGui(component, tokenNamed("*LIST"));
  name = new kwTextControl(this, 6, 5);
  shelf->setValueChoice(valueButton({10565, "Named"}), name);
  finish(component, shelf, {{10566, "*LIST"}});
}
