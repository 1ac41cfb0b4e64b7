/*
 * Answers, for the number of a part type, which pages its settings notebook holds and which frame
 * and title text it opens with. Two separate lookups do this: pagesOfType builds an ordered list
 * in a switch, and frameOfType searches a constant table. Both keep only the low 16 bits and treat
 * 4000 and 4001 as type 26. Both know the same types apart from the vendor type, which has a frame
 * only, so a new type has to be entered in each. The small builders at the top join a dialog id, a
 * tab text and a page kind, and no state is kept between calls.
 */
#include "gui/kapenb/pagetable.h"

#include "gui/kapenb/pageids.h"

#include <array>
#include <utility>

namespace kapenb {

namespace {

// Not a row of the frame table: frameOfType answers it by a branch of its own, and in pagesOfType
// it falls to the default and gets no pages.
constexpr unsigned long kVendorType = 0x7fff;

PageEntry general() { return {nbid::general::kPage, nbtext::kTabGeneral, PageKind::General}; }
PageEntry size() { return {nbid::size::kPage, nbtext::kTabSize, PageKind::Size}; }
PageEntry colour() { return {nbid::colour::kPage, nbtext::kTabColour, PageKind::Colour}; }
PageEntry font() { return {nbid::font::kPage, nbtext::kTabFont, PageKind::Font}; }
PageEntry namePair() { return {nbid::namePair::kPage, nbtext::kTabNames, PageKind::NamePair}; }
PageEntry notes() { return {nbid::notes::kPage, nbtext::kTabNotes, PageKind::Notes}; }
PageEntry reference() { return {nbid::databaseReference::kPage, nbtext::kTabReference, PageKind::Reference}; }
// The tab text is looked up from the dialog id, so a styles page that stylesTabText does not know
// gets tab text 0. A new styles page has to be entered there too.
PageEntry styles(unsigned long id) { return {id, stylesTabText(id), PageKind::Styles}; }
PageEntry other(unsigned long id, unsigned long tab, long argument = 0) {
  return {id, tab, PageKind::Other, argument};
}
// The data type page and the format page of the entry-like types.
PageEntry dataType(unsigned long id) { return other(id, nbtext::kTabData); }
// Types 6 and 30 pass 1 and type 28 passes 0: they share one dialog and differ only in this
// argument.
PageEntry format(long entryMode) { return other(nbid::numberFormat::kPage, nbtext::kTabFormat, entryMode); }

}  // namespace

// Four pages have a tab text of their own. The switch answers them before the list is searched, so
// an id found in both would still get its own text. The ids in the list share the options text,
// and an id found in neither place ends at 0.
unsigned long stylesTabText(unsigned long dialogId) {
  // The ul suffix matters on each number: the array's element type is deduced from its
  // initializers, which have to agree, and it is then the same type as dialogId.
  static constexpr std::array kStylesPages = {17020ul, 17035ul, 17040ul, 17080ul, 17150ul, 17240ul, 17280ul,
                                              17320ul, 17362ul, 17370ul, 17390ul, 17410ul, 17450ul, 17520ul,
                                              17565ul, 17570ul, 17680ul, 17770ul, 17904ul, 17950ul, 17970ul,
                                              17982ul};
  switch (dialogId) {
    case nbid::pushButtonPress::kPage:
      return nbtext::kTabGraphic;
    case nbid::frameDesign::kPage:
      return nbtext::kTabFrame;
    case nbid::calendarDays::kPage:
      return nbtext::kTabDays;
    case nbid::subfileButtons::kPage:
      return nbtext::kTabView;
    default: break;
  }
  for (unsigned long id : kStylesPages)
    if (id == dialogId) return nbtext::kTabOptions;
  return 0;
}

// Types come in two shapes. Most put their special pages into middle and break, and the code after
// the switch wraps these in the common ones. The others return a finished list from inside the
// switch because they have no size page, so a change to the common pages has to be made in those
// lists as well.
std::vector<PageEntry> pagesOfType(unsigned long type) {
  // A class number of 0x10006 becomes 6 here, so whatever stands above the low 16 bits does not
  // change the pages.
  type &= 0xffff;
  // Neither number has a case below, so without this step they would end at the default with no
  // pages.
  if (type == 4000 || type == 4001) type = 26;
  std::vector<PageEntry> middle;
  // Cleared by type 30 alone, which otherwise takes the common path after the switch.
  bool withSize = true;
  switch (type) {
    case 0:
      middle = {other(nbid::audio::kPage, nbtext::kTabOptions), namePair()};
      break;
    case 1:
      // Returned as it stands, so it has to name the general page and the notes itself.
      return {general(), font(), colour(), other(nbid::canvas::kPage, nbtext::kTabBitmap), notes()};
    case 2:
      middle = {styles(nbid::checkBoxStyles::kPage), namePair(), font(), colour()};
      break;
    case 3:
      middle = {reference(),
                styles(nbid::comboBoxStyles::kPage),
                other(nbid::separator::kPage, nbtext::kTabSeparator),
                other(nbid::comboBoxValues::kPage, nbtext::kTabData),
                font(),
                colour()};
      break;
    case 4:
      middle = {other(nbid::containerOptions::kPage, nbtext::kTabOptions),
                other(nbid::containerView::kPage, nbtext::kTabView),
                other(nbid::containerColumns::kPage, nbtext::kTabColumns), font(), colour()};
      break;
    case 5:
      middle = {other(nbid::ddeClient::kPage, nbtext::kTabOptions)};
      break;
    case 6:
      middle = {reference(),
                styles(nbid::entryFieldStyles::kPage),
                dataType(nbid::fieldDataType::kPage),
                format(1),
                other(nbid::validation::kPage, nbtext::kTabValidation),
                namePair(),
                font(),
                colour()};
      break;
    // 7 and 8 share these pages, and frameOfType gives both the same frame and title as well.
    case 7:
    case 8:
      middle = {styles(nbid::frameDesign::kPage), other(nbid::frameStyles::kPage, nbtext::kTabOptions),
                other(nbid::frameIcon::kPage, nbtext::kTabView), font()};
      break;
    // The press page is the same dialog that type 22 uses; its tab text comes from the switch in
    // stylesTabText, not from the list there.
    case 9:
      middle = {other(nbid::graphicButton::kPage, nbtext::kTabOptions), styles(nbid::pushButtonPress::kPage)};
      break;
    case 10: middle = {font(), colour()}; break;
    case 12:
      middle = {other(nbid::image::kPage, nbtext::kTabOptions), namePair(), colour()};
      break;
    case 13:
      middle = {styles(nbid::listBoxStyles::kPage), other(nbid::separator::kPage, nbtext::kTabSeparator), namePair(),
                font(), colour()};
      break;
    case 14:
      middle = {other(nbid::mediaPanel::kPage, nbtext::kTabOptions), namePair(), colour()};
      break;
    // Five types with only the two common pages. They still differ in their frames, except 34 and
    // 36, which share frame 19026.
    case 15:
    case 31:
    case 34:
    case 35:
    case 36: return {general(), notes()};
    case 16:
      return {general(), styles(nbid::menuItemStyles::kPage), notes()};
    case 17:
      return {general(), styles(nbid::messageSubfileStyles::kPage), font(), colour(), notes()};
    case 18:
      middle = {other(nbid::multiLineEdit::kPage, nbtext::kTabOptions), font(), colour()};
      break;
    case 20:
      middle = {styles(nbid::notebookStyles::kPage), other(nbid::notebookPages::kPage, nbtext::kTabPages), font()};
      break;
    case 21:
      middle = {styles(nbid::outlineBoxStyles::kPage)};
      break;
    case 22:
      middle = {styles(nbid::pushButtonStyles::kPage), styles(nbid::pushButtonPress::kPage), font(), colour()};
      break;
    case 23:
      middle = {styles(nbid::radioButtonStyles::kPage), font(), colour()};
      break;
    case 25:
      middle = {other(nbid::sliderStyles::kPage, nbtext::kTabOptions),
                other(nbid::sliderScale::kPage, nbtext::kTabScale),
                other(nbid::sliderTickTexts::kPage, nbtext::kTabTickTexts),
                namePair(),
                font(),
                colour()};
      break;
    case 26:
      middle = {styles(nbid::spinButtonStyles::kPage), font(), colour()};
      break;
    case 28:
      middle = {other(nbid::staticTextStyles::kPage, nbtext::kTabOptions), dataType(nbid::textDataType::kPage),
                format(0), font(), colour()};
      break;
    case 29:
      middle = {styles(nbid::subfileStyles::kPage), styles(nbid::subfileButtons::kPage),
                other(nbid::subfileFields::kPage, nbtext::kTabFields), font(), colour()};
      break;
    case 30:
      withSize = false;
      middle = {reference(), styles(nbid::subfileFieldStyles::kPage), dataType(nbid::fieldDataType::kPage), format(1),
                other(nbid::validation::kPage, nbtext::kTabValidation)};
      break;
    case 32:
      middle = {other(nbid::timer::kPage, nbtext::kTabOptions), namePair()};
      break;
    case 37:
      middle = {other(nbid::componentReference::kPage, nbtext::kTabReference, 1),
                other(nbid::componentNotification::kPage, nbtext::kTabNotification, 0)};
      break;
    case 38:
      middle = {styles(nbid::graphStyles::kPage), other(nbid::graphAxes::kPage, nbtext::kTabGraph), font(), colour()};
      break;
    case 39:
      middle = {styles(nbid::calendarStyles::kPage), styles(nbid::calendarDays::kPage), font(), colour()};
      break;
    // Nothing special to add, yet the case is needed: general, size and notes still follow, where
    // the default would answer an empty list.
    case 40: break;
    case 41:
      middle = {other(nbid::animation::kPage, nbtext::kTabOptions)};
      break;
    case 42:
      middle = {other(nbid::progressBar::kPage, nbtext::kTabOptions)};
      break;
    case 43:
      middle = {other(nbid::properties::kPage, nbtext::kTabProperties)};
      break;
    case 44:
      return {general(), styles(nbid::statusBarStyles::kPage), notes()};
    // Types 45 and 46 use one dialog, and the argument, 1 here and 0 for 46, is all that tells
    // their pages apart.
    case 45:
      middle = {other(nbid::scrollBar::kPage, nbtext::kTabOptions, 1)};
      break;
    case 46:
      middle = {other(nbid::scrollBar::kPage, nbtext::kTabOptions, 0)};
      break;
    case 47:
      middle = {other(nbid::properties::kPage, nbtext::kTabProperties)};
      break;
    // Also reached by the gaps in the numbering, such as 11, 19 and 24. The list is then empty,
    // without even the general page.
    default: return {};
  }
  // The common order is fixed here: general, size, the special pages as listed above, notes. Type
  // 5, for example, gives general, size, its options page and notes.
  std::vector<PageEntry> pages{general()};
  if (withSize) pages.push_back(size());
  pages.insert(pages.end(), middle.begin(), middle.end());
  pages.push_back(notes());
  return pages;
}

NotebookFrame frameOfType(unsigned long type) {
  type &= 0xffff;
  // The count has to equal the number of rows. More rows do not compile; fewer would leave
  // zero-filled rows at the end, which carry type 0 and are harmless only because the real row for
  // type 0 is found first.
  static constexpr std::array<std::pair<unsigned long, NotebookFrame>, 43> kFrames = {{
      {0, {19019, nbtext::kAudioSettings}},
      {1, {19005, nbtext::kCanvasSettings}},
      {2, {19001, nbtext::kCheckBoxSettings}},
      {3, {19000, nbtext::kCombinationBoxSettings}},
      {4, {19027, nbtext::kContainerSettings}},
      {5, {19002, nbtext::kDDEClientSettings}},
      {6, {19006, nbtext::kEntryFieldSettings}},
      {7, {19004, nbtext::kFrameWindowSettings}},
      {8, {19004, nbtext::kFrameWindowSettings}},
      {9, {19024, nbtext::kGraphicPushButtonSettings}},
      {10, {19007, nbtext::kGroupBoxSettings}},
      {12, {19018, nbtext::kImageSettings}},
      {13, {19008, nbtext::kListBoxSettings}},
      {14, {19022, nbtext::kMediaPanelSettings}},
      {15, {19017, nbtext::kMenuBarSettings}},
      {16, {19010, nbtext::kMenuItemSettings}},
      {17, {19020, nbtext::kMessageSubfileSettings}},
      {18, {19009, nbtext::kMultilineEditSettings}},
      {20, {19025, nbtext::kNotebookSettings}},
      {21, {19011, nbtext::kOutlineBoxSettings}},
      {22, {19003, nbtext::kPushButtonSettings}},
      {23, {19012, nbtext::kRadioButtonSettings}},
      {25, {19013, nbtext::kSliderSettings}},
      {26, {19014, nbtext::kSpinButtonSettings}},
      {28, {19015, nbtext::kStaticTextSettings}},
      {29, {19021, nbtext::kSubfileSettings}},
      {30, {19023, nbtext::kSubfileFieldSettings}},
      {31, {19029, nbtext::kSubmenuSettings}},
      {32, {19016, nbtext::kTimerSettings}},
      {34, {19026, nbtext::kNotebookPageSettings}},
      {35, {19028, nbtext::kPopUpMenuSettings}},
      {36, {19026, nbtext::kNotebookPageSettings}},
      {37, {19060, nbtext::kComponentReferenceSettings}},
      {38, {19061, nbtext::kGraphSettings}},
      {39, {19062, nbtext::kCalendarSettings}},
      {40, {19063, nbtext::kOdbcInterfaceSettings}},
      {41, {19065, nbtext::kAnimationSettings}},
      {42, {19066, nbtext::kProgressBarSettings}},
      {43, {19064, nbtext::kOCXSettings}},
      {44, {19067, nbtext::kStatusBarSettings}},
      {45, {19068, nbtext::kVerticalScrollBarSettings}},
      {46, {19069, nbtext::kHorizontalScrollBarSettings}},
      {47, {19070, nbtext::kJavaBeanSettings}},
  }};
  // Keeps the two numbers in step with pagesOfType, which gives them the pages of 26; the table
  // has no rows for them.
  if (type == 4000 || type == 4001) type = 26;
  // A frame with title text 0. A title of 0 therefore does not mean an unknown type; only a frame
  // id of 0 does.
  if (type == kVendorType) return {20003, 0};
  for (const auto& [t, frame] : kFrames)
    if (t == type) return frame;
  return {0, 0};
}

}  // namespace kapenb
