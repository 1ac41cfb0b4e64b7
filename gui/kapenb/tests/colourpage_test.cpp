// The colour page and its chooser: palette codes, each change written to
// the part's colour areas at once, refused values on apply, Undo, and the
// platform's colour dialog with the custom colours and place it keeps.
#include "gui/kapenb/common/colourchooser.h"
#include "gui/kapenb/common/colourpage.h"
#include "gui/kapenb/common/datatypepage.h"

#include <filesystem>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icolordlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

using pagetest::OpenedPageTest;

// These aliases name the page's controls by id: the area list, the palette list and the three
// colour fields here, then the three kinds of colour and the chooser button below.
constexpr unsigned long kAreas = nbid::colour::kColourAreaList, kPalette = nbid::colour::kPaletteList,
                        kRed = nbid::colour::kRedSpin, kGreen = nbid::colour::kGreenSpin,
                        kBlue = nbid::colour::kBlueSpin;
constexpr unsigned long kDefault = nbid::colour::kDefaultColour, kPaletteRadio = nbid::colour::kPaletteColour,
                        kOwn = nbid::colour::kOwnColour, kChoose = nbid::colour::kChooseButton;

// Packs what the part itself holds as 0xRRGGBB, so a check through it proves that a change reached
// the part and not just the page. The custom colours of the chooser use the reverse byte order, so
// the two can't be compared directly.
unsigned long rgbOfArea(PWindow* part, unsigned long area) {
  return (part->getRed(pagetest::env(), area) << 16) | (part->getGreen(pagetest::env(), area) << 8) |
         part->getBlue(pagetest::env(), area);
}

TEST(PaletteCodes, EntriesCodesAndNearestColours) {
  // Entry 1 is black (code 7); entries 2-7 codes 1-6; 8-15 the same codes.
  const unsigned long codes[16] = {0, 7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  // One table drives both directions, so the two functions must stay exact inverses for entries 0
  // to 15: entry 2 gives code 1, and code 1 gives entry 2.
  for (unsigned long entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(kapenb::paletteCodeOfEntry(entry), codes[entry]);
    EXPECT_EQ(kapenb::paletteEntryOfCode(codes[entry]), entry);
  }
  // An entry or code out of range falls back to 0. That is also the valid answer for entry 0, so a
  // caller can't tell the two apart by the result.
  EXPECT_EQ(kapenb::paletteCodeOfEntry(16), 0u);
  EXPECT_EQ(kapenb::paletteEntryOfCode(99), 0u);
  struct Near {
    unsigned long r, g, b, code;
  };
  // Code 0 is the answer for pure white and also for the pale blue 166,202,240, although that blue
  // is only 26, 10 and 48 away from the 0xC0C0C0 of code 15.
  for (const Near& n : {Near{0, 0, 0, 7}, Near{255, 255, 255, 0}, Near{250, 10, 10, 2}, Near{128, 128, 0, 14},
                        Near{190, 190, 190, 15}, Near{166, 202, 240, 0}, Near{0, 0, 140, 9},
                        Near{120, 130, 125, 8}}) {
    SCOPED_TRACE(std::to_string(n.r) + "," + std::to_string(n.g) + "," + std::to_string(n.b));
    EXPECT_EQ(kapenb::nearestPaletteCode(n.r, n.g, n.b), n.code);
  }
  EXPECT_EQ(kapenb::paletteColour(7), 0x000000u);
  EXPECT_EQ(kapenb::paletteColour(15), 0xC0C0C0u);
}

// The inherited fixture opens the page on a part and collects its messages; this class adds a part
// with one set and one default colour, so both states are at hand in one list.
class ColourPage : public OpenedPageTest {
protected:
  // A push button whose background (area 0) is set, foreground default.
  pagetest::PartPtr button(unsigned long rgb) {
    pagetest::PartPtr part = pagetest::newPart("KAPESPushButton");
    part->setColor(pagetest::env(), 0, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, false, false);
    part->setColorAreaDefault(pagetest::env(), 1, true);
    return part;
  }
  // A missing control, or one that is no radio button, counts as not selected, so a check that
  // expects true also proves the button is there.
  static bool on(kapenb::PageDialog* page, unsigned long id) {
    auto* r = dynamic_cast<IRadioButton*>(page->control(id));
    return r && r->isSelected();
  }
};

TEST_F(ColourPage, ShowsEachAreaByItsKind) {
  struct Case {
    unsigned long rgb;
    unsigned long radio;      // the kind shown for area 0
    unsigned long paletteAt;  // the palette entry selected
  };
  // A colour found in the palette opens as a palette colour: 0xFF0000 has code 2, which is entry
  // 3. 0x123456 is not in it and opens as an own colour, yet the list still selects the nearest
  // entry, 9. Black has code 7, which is entry 1.
  for (const Case& c : {Case{0xFF0000, kPaletteRadio, 3}, Case{0x123456, kOwn, 9}, Case{0x000000, kPaletteRadio, 1}}) {
    SCOPED_TRACE(c.rgb);
    auto part = button(c.rgb);
    auto* page = openOn(part.get(), nbid::colour::kPage);
    ASSERT_NE(page, nullptr);
    auto* areas = controlOf<IBaseListControl>(page, kAreas);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->count(), 2u);
    EXPECT_EQ(std::string(areas->itemText(0)), "Background");
    EXPECT_TRUE(on(page, c.radio));
    EXPECT_EQ(controlOf<IBaseListControl>(page, kPalette)->selection(), c.paletteAt);
    EXPECT_EQ(controlOf<ISpinButton>(page, kRed)->value(), long(c.rgb >> 16));
    // The colour fields take input for an own colour only; for a palette colour they show its
    // parts but stay disabled.
    EXPECT_EQ(page->control(kRed)->isEnabled(), c.radio == kOwn);
    // The foreground is default.
    areas->select(1);
    EXPECT_TRUE(on(page, kDefault));
    EXPECT_FALSE(page->control(kPalette)->isEnabled());
    EXPECT_FALSE(page->control(kRed)->isEnabled());
  }
}

// The area names are texts of the part type's own resource library: its
// own areas start at the id the type gives.
TEST_F(ColourPage, TheAreaNamesComeFromThePartTypesLibrary) {
  struct Case {
    const char* className;
    std::vector<std::string> names;  // the first names, then the last one
    unsigned long count;
  };
  const Case cases[] = {
      {"KAPESPushButton", {"Background", "Foreground"}, 2},
      {"KAPESSubfile", {"Background", "Foreground", "Heading background", "Heading foreground"}, 4},
      {"KAPESGraph", {"Chart area 1", "Chart area 2", "Chart area 8"}, 8},
      {"KAPESCalendar", {"Calendar area 1", "Calendar area 17"}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto part = pagetest::newPart(c.className);
    auto* page = openOn(part.get(), nbid::colour::kPage);
    ASSERT_NE(page, nullptr);
    auto* areas = controlOf<IBaseListControl>(page, kAreas);
    // The list is looked for under a second id when the page has none under the first; the test
    // stops if neither finds it.
    if (!areas) areas = controlOf<IBaseListControl>(page, 17052);
    ASSERT_NE(areas, nullptr);
    ASSERT_EQ(areas->count(), c.count);
    std::vector<std::string> shown;
    // The leading names are compared from the top and the final one with the last item. For the
    // calendar that is item 0 and item 16, so the names between are not checked. The count
    // asserted above keeps the last index valid.
    for (unsigned long i = 0; i + 1 < c.names.size(); ++i) shown.push_back(areas->itemText(i).str());
    shown.push_back(areas->itemText(c.count - 1).str());
    EXPECT_EQ(shown, c.names);
  }
}

TEST_F(ColourPage, EveryChoiceIsWrittenAtOnceAndUndone) {
  auto part = button(0x123456);
  auto* page = openOn(part.get(), nbid::colour::kPage);
  ASSERT_NE(page, nullptr);
  auto* palette = controlOf<IBaseListControl>(page, kPalette);
  dynamic_cast<IRadioButton*>(page->control(kPaletteRadio))->click();
  // The palette colour nearest to the own value is taken at once.
  EXPECT_EQ(rgbOfArea(part.get(), 0), kapenb::paletteColour(kapenb::nearestPaletteCode(0x12, 0x34, 0x56)));
  // Entry 4 maps to code 3, and the selection alone writes 0xFF00FF to the part.
  palette->select(4);  // pink, code 3
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0xFF00FFu);
  EXPECT_EQ(controlOf<ISpinButton>(page, kBlue)->value(), 255) << "the fields show the palette colour";
  // Changing to an own colour starts from the palette colour still in the fields, so setting green
  // to 17 (0x11) turns 0xFF00FF into 0xFF11FF and leaves red and blue alone.
  dynamic_cast<IRadioButton*>(page->control(kOwn))->click();
  controlOf<ISpinButton>(page, kGreen)->spinTo(17);
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0xFF11FFu);
  EXPECT_FALSE(part->isColorAreaDefault(pagetest::env(), 0));
  dynamic_cast<IRadioButton*>(page->control(kDefault))->click();
  EXPECT_TRUE(part->isColorAreaDefault(pagetest::env(), 0));
  // The foreground area is area 1 of every colour call.
  controlOf<IBaseListControl>(page, kAreas)->select(1);
  // Choosing an own colour must also end the default state of the area, or the part would go on
  // reporting the default.
  dynamic_cast<IRadioButton*>(page->control(kOwn))->click();
  controlOf<ISpinButton>(page, kRed)->spinTo(200);
  EXPECT_FALSE(part->isColorAreaDefault(pagetest::env(), 1));
  EXPECT_EQ(part->getRed(pagetest::env(), 1), 200u);

  // Undo covers both areas, not just the one selected. The list stays on the foreground, which is
  // why the page shows the default kind afterwards.
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0x123456u);
  EXPECT_FALSE(part->isColorAreaDefault(pagetest::env(), 0));
  EXPECT_TRUE(part->isColorAreaDefault(pagetest::env(), 1));
  EXPECT_TRUE(on(page, kDefault)) << "the page shows the foreground as it was";
}

TEST_F(ColourPage, AColourNoticeShowsWhatThePartHoldsNow) {
  auto part = button(0xFF0000);
  auto* page = openOn(part.get(), nbid::colour::kPage);
  ASSERT_NE(page, nullptr);
  // Elsewhere: the background an own value, the foreground red.
  part->setColor(pagetest::env(), 0, 0x12, 0x34, 0x56, false, true);
  part->setColor(pagetest::env(), 1, 0xFF, 0, 0, false, true);
  // The part has already changed here, but the page still shows the red it opened with, because
  // only the colour notice makes it read the part again.
  page->attributeChanged("font");
  EXPECT_TRUE(on(page, kPaletteRadio)) << "another attribute's notice changes nothing";
  page->attributeChanged("colour");
  EXPECT_TRUE(on(page, kOwn));
  EXPECT_EQ(controlOf<ISpinButton>(page, kGreen)->value(), 0x34);
  controlOf<IBaseListControl>(page, kAreas)->select(1);
  // After a notice a colour that is not the default shows as an own colour even if the palette has
  // it: 0xFF0000 opens as a palette colour, but shows as own here.
  EXPECT_TRUE(on(page, kOwn));
  EXPECT_EQ(controlOf<ISpinButton>(page, kRed)->value(), 0xFF);
  // The background back to its default elsewhere: the page shows the default.
  part->setColor(pagetest::env(), 0, 0, 0, 0, true, true);
  page->attributeChanged("colour");
  controlOf<IBaseListControl>(page, kAreas)->select(0);
  EXPECT_TRUE(on(page, kDefault));
  EXPECT_TRUE(part->isColorAreaDefault(pagetest::env(), 0)) << "the notice writes no old colour back";
  // Undo goes back to the colours the page was built with.
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  // The state Undo returns to is taken when the page is built, and notices don't move it: red
  // background and default foreground, not the values set elsewhere.
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0xFF0000u);
  EXPECT_TRUE(part->isColorAreaDefault(pagetest::env(), 1));
}

TEST_F(ColourPage, AFieldBeyondTheRangeIsRefusedOnApply) {
  auto part = button(0x123456);
  auto* page = openOn(part.get(), nbid::colour::kPage);
  ASSERT_NE(page, nullptr);
  // The field itself accepts 256 and 999; the range is checked when the page is left. A refusal
  // gives exactly one message, keeps the page open for the next value and leaves the part at
  // 0x123456.
  for (long bad : {256L, 999L}) {
    SCOPED_TRACE(bad);
    controlOf<ISpinButton>(page, kBlue)->spinTo(bad);
    messages.clear();
    EXPECT_FALSE(leave());
    EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageBadValue});
    EXPECT_EQ(rgbOfArea(part.get(), 0), 0x123456u);
  }
  // Zero is the lower bound and is valid: only the blue byte changes, from 0x56 to 0x00.
  controlOf<ISpinButton>(page, kBlue)->spinTo(0);
  EXPECT_TRUE(leave());
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0x123400u);
}

// The colour dialog answered as a user would: the fields set, then OK or Cancel.
void answerColourDialog(unsigned long rgb, bool keepAsCustom, unsigned long result, IPoint* shownAt = nullptr) {
  // The answer runs later, when a dialog opens, so the arguments are captured by value. Only the
  // pointer of shownAt is copied, so its target must live until the dialog has run. The answer
  // stays in place until another one or null is set.
  setModalAnswer([=](IFrameWindow& frame) {
    auto* dialog = dynamic_cast<IColorDialog*>(&frame);
    ASSERT_NE(dialog, nullptr);
    if (shownAt) *shownAt = frame.position();
    dynamic_cast<ISpinButton*>(frame.windowWithId(IColorDialog::kRed))->spinTo(long(rgb >> 16));
    dynamic_cast<ISpinButton*>(frame.windowWithId(IColorDialog::kGreen))->spinTo(long((rgb >> 8) & 0xFF));
    dynamic_cast<ISpinButton*>(frame.windowWithId(IColorDialog::kBlue))->spinTo(long(rgb & 0xFF));
    // The fields must be set before this click, since the custom colour is made from what they
    // hold at that moment.
    if (keepAsCustom) dynamic_cast<IPushButton*>(frame.windowWithId(IColorDialog::kAddCustom))->click();
    // The result is used as the id of the button that ends the dialog, so it must be kOK or
    // kCancel.
    dynamic_cast<IPushButton*>(frame.windowWithId(result))->click();
  });
}

TEST_F(ColourPage, TheChooserSetsAnOwnColourAndKeepsItsColoursAndPlace) {
  // The profile is written below the configuration directory, so it is pointed at a temporary one
  // before the chooser runs; otherwise the test would write to the user's own settings. The
  // variable is restored before the directory goes, as locals are destroyed in reverse order.
  testsupport::TempDir config("kapenb-colours");
  testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", config.path().string());
  auto part = button(0xFFFFFF);
  auto* page = openOn(part.get(), nbid::colour::kPage);
  ASSERT_NE(page, nullptr);
  answerColourDialog(0x102030, true, IColorDialog::kOK);
  dynamic_cast<IPushButton*>(page->control(kChoose))->click();
  // Takes the answer away so that a later dialog isn't answered with these values.
  setModalAnswer(nullptr);
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0x102030u);
  EXPECT_TRUE(on(page, kOwn));
  VProfile* profile = getVProfileObject();
  ASSERT_NE(profile, nullptr);
  // The first custom colour in the window system's order (0x00BBGGRR).
  EXPECT_EQ(profile->getString(kapenb::kChooserColoursKey, "").substr(0, 8), std::to_string(0x302010) + " ");
  EXPECT_NE(profile->getString(kapenb::kChooserPositionKey, ""), "");
  EXPECT_TRUE(std::filesystem::exists(config.path() / "ostrin" / "designer.ini"));

  // Cancel changes nothing but the kept place.
  answerColourDialog(0x405060, false, IColorDialog::kCancel);
  dynamic_cast<IPushButton*>(page->control(kChoose))->click();
  setModalAnswer(nullptr);
  EXPECT_EQ(rgbOfArea(part.get(), 0), 0x102030u);
}

TEST(ColourChooserTest, CustomColoursAsText) {
  kapenb::ColourChooser chooser({}, nullptr);
  EXPECT_EQ(chooser.flags(), kapenb::ColourChooser::kEnableHook);
  // Words are taken by place, so the unreadable third one still uses up its slot and the 4 lands
  // at index 3. Written back, all 16 slots appear in decimal, each followed by a space, the last
  // one too.
  chooser.setCustomColoursFromText("1 2 x 4");
  EXPECT_EQ(chooser.customColours()[0], 1u);
  EXPECT_EQ(chooser.customColours()[2], 0u) << "a word that is no number reads as 0";
  EXPECT_EQ(chooser.customColours()[3], 4u);
  EXPECT_EQ(chooser.customColours()[4], 0u) << "missing words read as 0";
  EXPECT_EQ(chooser.customColoursText(), "1 2 0 4 0 0 0 0 0 0 0 0 0 0 0 0 ");
  kapenb::ColourChooser titled({IString("Part colour")}, nullptr);
  EXPECT_EQ(std::string(titled.dialogTitle()), "Colour - Part colour");
  EXPECT_EQ(std::string(chooser.dialogTitle()), "Colour") << "no title of its own: the dialog's";
}

TEST(ColourChooserTest, CancelRestoresTheCallersColoursAndThePlaceIsKept) {
  // This test has no page fixture to set up the application, which the dialog needs.
  pagetest::ensureApplication();
  kapenb::ColourChooser::Colours mine{};
  mine[0] = 0x0000FF;
  kapenb::ColourChooser::Template from;
  // The chooser gets a pointer to the caller's array and writes through it, so the array must
  // outlive the chooser.
  from.callerColours = &mine;
  kapenb::ColourChooser chooser(from, nullptr);
  IPoint first;
  answerColourDialog(0x00FF00, true, IColorDialog::kCancel, &first);
  EXPECT_FALSE(chooser.run());
  EXPECT_EQ(chooser.customColours()[0], 0x0000FFu) << "the user's edit of the custom colours is dropped";
  EXPECT_EQ(mine[0], 0x0000FFu);
  // The place was recorded but is not used until it is set.
  const long x = chooser.x(), y = chooser.y();
  // Having run once does not make the recorded place valid; only setPosition does, so the second
  // run is the one that opens at a given place.
  EXPECT_FALSE(chooser.positionValid());
  chooser.setPosition(x + 40, y + 30);
  IPoint again;
  answerColourDialog(0x00FF00, true, IColorDialog::kOK, &again);
  EXPECT_TRUE(chooser.run());
  setModalAnswer(nullptr);
  EXPECT_EQ(again.x(), x + 40);
  EXPECT_EQ(chooser.y(), y + 30) << "the bottom edge where it was put";
  EXPECT_EQ(chooser.colour(), IColor(0, 255, 0));
  // The added green replaces the first slot, 0x0000FF, only now that the dialog ended with OK; the
  // same addition was dropped after Cancel.
  EXPECT_EQ(mine[0], 0x00FF00u) << "a chosen colour hands the custom colours to the caller";
}

}  // namespace
