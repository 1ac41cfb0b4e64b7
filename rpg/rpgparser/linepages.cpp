// The pages of lines without fixed columns: a comment (columns 7-100) and
// the whole line (directives, SQL, compile-time data).
#include <cstring>

#include "rpg/rpgparser/pages.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

const PromptField kCommentLineFields[1] = {{rpid::commentLine::kCommentField, 94, 6, 1, 2}};
const PromptField kWholeLineFields[1] = {{rpid::wholeLine::kLineField, 100, 0, 1, 2}};

namespace {

// The page's one entry field, loaded from its descriptor in the layout row.
IEntryField* loadOnlyField(PromptPage& page, const PromptArea& area, const PromptField& fallback) {
  const PromptField& d = area.layout && area.layout->fields ? area.layout->fields[0] : fallback;
  auto* field = dynamic_cast<IEntryField*>(page.windowWithId(d.controlId));
  if (!field) ITHROW(IAccessError("the page's entry field is missing", d.controlId));
  page.loadField(field, d);
  return field;
}

const PromptField& descriptorOf(const PromptArea& area, const PromptField& fallback) {
  return area.layout && area.layout->fields ? area.layout->fields[0] : fallback;
}

}  // namespace

CommentLinePage::CommentLinePage(IWindow* owner, PromptArea* area) : PromptPage(kCommentLinePage, owner, area) {
  field_ = loadOnlyField(*this, *area, kCommentLineFields[0]);
  field_->setLimit(94);
  firstFocus(field_);
  setPromptFont(this);
}

void CommentLinePage::storeFields() {
  std::memset(session().line + 6, ' ', 94);
  storeField(field_, descriptorOf(promptArea(), kCommentLineFields[0]));
}

WholeLinePage::WholeLinePage(IWindow* owner, PromptArea* area) : PromptPage(kWholeLinePage, owner, area) {
  field_ = loadOnlyField(*this, *area, kWholeLineFields[0]);
  firstFocus(field_);
  setPromptFont(this);
}

void WholeLinePage::storeFields() {
  std::memset(session().line + 6, ' ', 94);
  storeField(field_, descriptorOf(promptArea(), kWholeLineFields[0]));
}

}  // namespace rpgparser
