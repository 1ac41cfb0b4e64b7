/*
 * Builds a tool bar's command buttons from a list of ids kept in the profile, and stores the list
 * and the button view when they change. The constructor restores the view first and then the
 * buttons; started_ stays 0 until its end, so restoring the view writes nothing. setButtons turns
 * the text into buttons and group marks, and buttonList turns those back into ids. Two tables
 * indexed by the view link it to its stored value and its menu command.
 */
#include "gui/kapedesign/dialogs/speedbar.h"

#include <cstdlib>
#include <sstream>

#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kSpeedBarId = 7000;
constexpr unsigned long kFlyDelay = 100;

// Stored value by view, and the command of each view.
constexpr long kStoredOfView[SpeedBar::kViews] = {2, 5, 3, 4, 1, 0};
// Both tables are also searched by value, so the values within each must stay distinct: view 1 is
// stored as 5, and a stored 5 gives view 1 again.
constexpr unsigned long kCommandOfView[SpeedBar::kViews] = {kapeid::mainMenu::kSpeedBarPictures,
                                                            kapeid::mainMenu::kSpeedBarText,
                                                            kapeid::mainMenu::kSpeedBarPicturesAndText,
                                                            kapeid::mainMenu::kSpeedBarPicturesInTwoRows,
                                                            kapeid::mainMenu::kSpeedBarPicturesAndTextInTwo,
                                                            kapeid::mainMenu::kSpeedBarHidden};

// A word of the list as an unsigned decimal number; 0 for no number.
unsigned long listNumber(const std::string& word) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(word.c_str(), &end, 10);
  // strtoul accepts a leading minus sign and wraps the value round, so such a word is turned down
  // by its first character. A word like "12x" stops the conversion before its end and gives 0 too.
  return end && *end == '\0' && word[0] != '-' ? value : 0;
}

}  // namespace

SpeedBar::SpeedBar(IFrameWindow* frame, IWindow* infoArea, VProfile& profile)
    : IToolBar(kSpeedBarId, frame), profile_(profile) {
  setObjectName("speedbar");
  flyOverHelp_ = std::make_unique<IFlyOverHelpHandler>(kFlyDelay, kFlyDelay);
  flyOverHelp_->setLongTextControl(infoArea);
  // The view of the last run, not written back while the bar is made.
  const long stored = profile_.getLong(layoutkey::kSpeedBarView, -1);
  if (const long view = viewOfStoredValue(stored); view >= 0) setButtonViewOf(static_cast<unsigned long>(view));
  std::string list = profile_.getString(layoutkey::kSpeedButtons, "");
  if (list.empty()) list = commandText(kDefaultButtons);
  // The marker is not a list of ids: setButtons would read it as one word without a number and
  // make a button with the id 0.
  if (list != kNoButtons) setButtons(list);
  flyOverHelp_->handleEventsFor(this);
  started_ = 1;
}

SpeedBar::~SpeedBar() {
  flyOverHelp_->stopHandlingEventsFor(this);
  for (const auto& b : buttons_) remove(b.get());
}

void SpeedBar::setButtons(std::string& list) {
  for (auto& b : buttons_) {
    remove(b.get());
    b->hide();
    retired_.push_back(std::move(b));
  }
  buttons_.clear();
  groupStarts_.clear();
  // The first button starts a group without a separator before it. Several separators in a row
  // count as one, and one at the end has no effect: "11 7010 12" gives two buttons, both marked as
  // group starts.
  bool newGroup = true;
  std::istringstream words(list);
  for (std::string word; words >> word;) {
    const unsigned long id = listNumber(word);
    if (id == kSeparator) {
      newGroup = true;
      continue;
    }
    auto button = std::make_unique<IToolBarButton>(id, this, owner());
    button->setText(buttonText(id));
    flyOverHelp_->setHelpText(button->handle(), commandText(id), commandText(id));
    addAsLast(button.get(), newGroup);
    groupStarts_.push_back(newGroup);
    buttons_.push_back(std::move(button));
    newGroup = false;
  }
  // An empty string in the profile would bring the default buttons back at the next start, so a
  // blank list is stored as the marker. The caller's string changes with it.
  if (list.find_first_not_of(' ') == std::string::npos) list = kNoButtons;
  profile_.setString(layoutkey::kSpeedButtons, list);
}

void SpeedBar::setButtonViewOf(unsigned long view) {
  if (view >= kViews) return;
  view_ = view;
  show(view != 5);
  if (view != 5) {
    // Views 3 and 4 look like 0 and 2 and differ only in the two rows. The last entry just fills
    // the table, as view 5 does not get here.
    static constexpr unsigned long kBarView[kViews] = {pictureOnly, textOnly, pictureAndText,
                                                       pictureOnly, pictureAndText, pictureOnly};
    setRows(view == 3 || view == 4 ? 2 : 1);
    setButtonView(kBarView[view]);
  }
  if (started_) profile_.setLong(layoutkey::kSpeedBarView, storedValueOfView(view));
}

std::vector<unsigned long> SpeedBar::buttonList() const {
  std::vector<unsigned long> ids;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // The first button's mark is always set, so it is passed over here; otherwise the list would
    // begin with a separator.
    if (i > 0 && groupStarts_[i]) ids.push_back(kSeparator);
    ids.push_back(buttons_[i]->id());
  }
  return ids;
}

IToolBarButton* SpeedBar::button(unsigned long id) const {
  for (const auto& b : buttons_)
    if (b->id() == id) return b.get();
  return nullptr;
}

long SpeedBar::storedValueOfView(unsigned long view) { return view < kViews ? kStoredOfView[view] : -1; }

long SpeedBar::viewOfStoredValue(long value) {
  for (unsigned long view = 0; view < kViews; ++view)
    if (kStoredOfView[view] == value) return static_cast<long>(view);
  return -1;
}

long SpeedBar::commandOfView(unsigned long view) {
  return view < kViews ? static_cast<long>(kCommandOfView[view]) : -1;
}

long SpeedBar::viewOfCommand(unsigned long id) {
  for (unsigned long view = 0; view < kViews; ++view)
    if (kCommandOfView[view] == id) return static_cast<long>(view);
  return -1;
}

std::string SpeedBar::buttonText(unsigned long id) {
  const std::string text = commandText(id + kButtonTextOffset);
  // commandText answers a missing string with the number itself, which is the sign tested here:
  // for id 120, "40120" means there is no short text, and the text of 120 is used.
  return text == std::to_string(id + kButtonTextOffset) ? commandText(id) : text;
}

std::string SpeedBar::commandText(unsigned long id) {
  try {
    return IApplication::current().userResourceLibrary().loadString(id).str();
  } catch (const IException&) {
    return std::to_string(id);
  }
}
