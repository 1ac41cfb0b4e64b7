// The parts palette and catalog in this process: the words of their
// records, the entries they read from the profile and write back after
// each change, the catalog's pages and default lists, and the tidying of
// their pop-up menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <fstream>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"

namespace {

using paletterecord::decodeFileName;
using paletterecord::decodeText;
using paletterecord::encodeFileName;
using paletterecord::encodeText;

// A record is a row of words split at white space, so each field must become one word without
// losing a character. A blank turns into # in a text and into a double quote in a file name. Both
// of those characters are escaped in either form: "No. #1" is written No.#%231 as a text and
// No."%231 as a file name.
TEST(PaletteRecords, TextsAndFileNamesKeepEveryCharacterInOneWord) {
  struct Case {
    const char* text;
    const char* asText;
    const char* asFileName;
  };
  // The empty string is written as a lone "%", because an empty word would vanish when the record
  // is split and every later word would move up one place. A real percent sign is written %25, so
  // the two cannot be confused.
  const Case cases[] = {
      {"Entry field", "Entry#field", "Entry\"field"},
      {"a\tb", "a%09b", "a%09b"},
      {"two\nlines", "two%0Alines", "two%0Alines"},
      {"No. #1", "No.#%231", "No.\"%231"},
      {"say \"hi\"", "say#%22hi%22", "say\"%22hi%22"},
      {"100%", "100%25", "100%25"},
      {"", "%", "%"},
      {"/home/a b/PARTS.ODF", "/home/a#b/PARTS.ODF", "/home/a\"b/PARTS.ODF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(encodeText(c.text), c.asText);
    EXPECT_EQ(encodeFileName(c.text), c.asFileName);
    EXPECT_EQ(decodeText(c.asText), c.text);
    EXPECT_EQ(decodeFileName(c.asFileName), c.text);
    // White space inside an encoded word would break the record apart for a reader that takes it
    // with the stream operator >>.
    EXPECT_EQ(encodeText(c.text).find_first_of(" \t\n"), std::string::npos);
  }
}

TEST(PaletteRecords, ListsWrittenWithoutEscapesReadAsBefore) {
  // A "%" that starts no escape of the writer's stays a "%".
  EXPECT_EQ(decodeText("50%#off"), "50% off");
  // Although %41 is well-formed hexadecimal, the writer has no reason to escape a plain letter, so
  // it is kept as three characters, just like %zz.
  EXPECT_EQ(decodeText("%41%zz"), "%41%zz");
  EXPECT_EQ(decodeFileName("C:\\my\"parts\\A.ODF"), "C:\\my parts\\A.ODF");
  // A negative number wraps into 32 unsigned bits: 2^32 - 5 is 0xFFFFFFFB. A word that is no
  // number reads as 0 instead of failing.
  EXPECT_EQ(paletterecord::readNumber("-5"), 0xFFFFFFFBu);
  EXPECT_EQ(paletterecord::readNumber("x"), 0u);
}

TEST(PaletteRecords, AnEntryReadsBackFromItsRecord) {
  // The label holds a blank, a # and a line end, and the part file's path holds a blank, so this
  // one entry takes both encodings through the whole round trip.
  const PaletteEntry saved("My\tparts", "Order #7\nform", "<default>", "/tmp/a b/ORDER7.ODF",
                           PaletteEntryBase::kImported, 1, false);
  // The page name is handed to the writer separately, since only catalog records carry one. The
  // palette lists in the tests below go straight from the kind letter to the label.
  const IString page = saved.pageName();
  const std::string record = entryRecord(saved, &page);
  EXPECT_EQ(record, " I My%09parts Order#%237%0Aform <default> /tmp/a\"b/ORDER7.ODF 1");
  // Reading with >> skips the record's leading blank and yields exactly six words: the kind I, the
  // page, the label, the icon file, the part file and the top-level digit.
  std::istringstream in(record);
  std::string kind, pageWord, w1, w2, w3, w4;
  in >> kind >> pageWord >> w1 >> w2 >> w3 >> w4;
  // The page word is decoded by the caller, while the other four go in still encoded. Decoding
  // them here as well would turn an escaped %23 into # and then into a blank.
  const auto back = entryFromWords(kind, decodeText(pageWord), w1, w2, w3, w4, true);
  // The returned pointer keeps the ownership; entry only borrows from it and is valid as long as
  // back lives.
  auto* entry = dynamic_cast<PaletteEntry*>(back.get());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->pageName(), "My\tparts");
  EXPECT_EQ(entry->label(), "Order #7\nform");
  EXPECT_EQ(entry->iconText(), "Order #7\nform");
  EXPECT_EQ(entry->partFile(), "/tmp/a b/ORDER7.ODF");
  EXPECT_EQ(entry->kind(), PaletteEntryBase::kImported);
  EXPECT_EQ(entry->topLevel(), 1u);
  EXPECT_EQ(entry->iconId(), entryres::kImportedPartIcon);
  // An unknown kind gives an empty pointer even when its other words would do, so a caller has to
  // test the result before using it.
  EXPECT_FALSE(entryFromWords("X", "", "a", "b", "c", "1", true));
}

// An empty page name is replaced by the page of the entry's kind. The icon follows another rule:
// "<default>" gives the kind's icon, while a named file that does not exist gives the missing
// icon, whatever the kind.
TEST(PaletteRecords, UserEntriesWithoutAPageGetTheirKindsPage) {
  const PaletteEntry user("", "A", "<default>", "/none/A.ODF", PaletteEntryBase::kUserDefined, 0, false);
  const PaletteEntry imported("", "B", "/none/missing.ico", "/none/B.ODF", PaletteEntryBase::kImported, 0, false);
  EXPECT_EQ(user.pageName(), NylMessageBox::messageText(entryres::kUserPartsPage));
  EXPECT_EQ(imported.pageName(), NylMessageBox::messageText(entryres::kImportedPartsPage));
  EXPECT_NE(user.pageName(), imported.pageName());
  EXPECT_EQ(user.iconId(), entryres::kUserPartIcon);
  EXPECT_EQ(imported.iconId(), entryres::kMissingIcon);
}

// A user entry's icon file shows its own picture at the icon size; a file
// without a picture shows the missing-icon icon, and "<default>" the kind's.
TEST(PaletteRecords, AnIconFileShowsItsPicture) {
  testsupport::TempDir dir("paletteicons");
  const std::string picture = (dir.path() / "part.png").string();
  // The picture is twice the expected size in each direction, so 64 by 48 must come out as 32 by
  // 24 with its proportions kept. The pixel tested at 16, 12 is the middle of the result.
  QImage blue(64, 48, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(QString::fromStdString(picture)));
  const std::string text = (dir.path() / "notes.ico").string();
  // The name ends in .ico but the content is plain text, so the missing icon must come from trying
  // to read the file and not from its extension.
  std::ofstream(text) << "no icon";
  PaletteEntry entry("", "A", picture, "/none/A.ODF", PaletteEntryBase::kUserDefined, 0, false);
  ASSERT_FALSE(entry.iconPicture().isNull());
  EXPECT_EQ(entry.iconPicture().size(), QSize(32, 24));
  EXPECT_EQ(entry.iconPicture().pixelColor(16, 12), QColor(Qt::blue));
  const struct {
    std::string file;
    unsigned long icon;
  } cases[] = {{text, entryres::kMissingIcon},
               {(dir.path() / "gone.png").string(), entryres::kMissingIcon},
               {"<default>", entryres::kUserPartIcon}};
  // The same entry is used again and still holds the blue picture at the first turn, so a null
  // picture here also shows that setting another icon file drops the earlier one.
  for (const auto& c : cases) {
    entry.setIconFile(c.file);
    EXPECT_TRUE(entry.iconPicture().isNull()) << c.file;
    EXPECT_EQ(entry.iconId(), c.icon) << c.file;
  }
}

TEST(PopUpMenus, RedundantSeparatorsGo) {
  struct Case {
    std::vector<unsigned long> items, kept;
  };
  // Zero stands for a separator. In the first case the leading and the trailing zero go and the
  // pair in the middle shrinks to one, which leaves 1, 0, 2. A menu of separators alone becomes
  // empty.
  const Case cases[] = {
      {{0, 1, 0, 0, 2, 0}, {1, 0, 2}},
      {{0, 0, 0}, {}},
      {{1, 2}, {1, 2}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(removeRedundantSeparators(c.items), c.kept);
}

// A frame of this process standing for the main window, and the profile's
// lists set before each palette or catalog is made.
class PartsWindows : public ::testing::Test {
protected:
  // The palette and the catalog get no profile from the tests, yet they read their lists from this
  // one while they are constructed. A test must therefore set its lists before it makes the
  // window.
  void SetUp() override {
    NylMessageBox::setQuiet(true);
    IApplication::current().setUserResourceLibrary("KAPERC");
    owner = std::make_unique<IFrameWindow>(kapeid::mainMenu::kPage, nullptr, nullptr, IRectangle(0, 0, 400, 300));
    owner->show();
    profile = getVProfileObject();
    // With the refresh flag set, a new catalog replaces the stored lists by default ones. Clearing
    // it here keeps the short lists that the tests write.
    profile->setOrmelRefreshRequired(0);
  }
  // The palettes and catalogs are locals of the test bodies, so they are gone before the frame
  // they were given as owner is destroyed here.
  void TearDown() override { owner.reset(); }
  static std::vector<std::string> labels(PartsContainer& container) {
    std::vector<std::string> list;
    for (PaletteEntryBase* entry : container.entries()) list.push_back(entry->label().str());
    return list;
  }
  // Reads the list back from the profile and not from the container, so a comparison with it fails
  // when a change was made on the screen but not stored.
  std::string paletteList() const {
    IString list;
    profile->getPaletteObjectList(list);
    return list.str();
  }
  std::unique_ptr<IFrameWindow> owner;
  VProfile* profile = nullptr;
};

TEST_F(PartsWindows, ThePaletteEditsItsListAndStoresItAfterEachChange) {
  // An S record has four words after its kind: class, library, label and icon number. A U record
  // has label, icon file, part file and top-level digit. The Q record also has four, and unless
  // all of them are consumed the U after it would not be read as a kind.
  profile->setPaletteObjectList(" S KAPESEntryField kapectrr Entry#field 1006 Q junk junk junk 0"
                                " U Saved%09form <default> /none/F.ODF 1 S KAPESPushButton kapectrr Push 1022");
  PartsPalette palette(owner.get());
  PartsContainer& c = palette.container();
  // The record of an unknown kind is skipped, its words consumed.
  ASSERT_EQ(labels(c), (std::vector<std::string>{"Entry field", "Saved\tform", "Push"}));
  EXPECT_EQ(c.entries()[1]->iconText(), "");
  // These pointers keep the order of the first reading through all the moves below: e[0] is the
  // entry field, e[1] the saved form and e[2] the push button, wherever they stand in the
  // container by then.
  const std::vector<PaletteEntryBase*> e = c.entries();

  palette.moveEntryEarlier(e[0]);  // the first stays first
  palette.moveEntryLater(e[2]);    // the last stays last
  EXPECT_EQ(labels(c), (std::vector<std::string>{"Entry field", "Saved\tform", "Push"}));
  palette.moveEntryEarlier(e[1]);
  EXPECT_EQ(labels(c), (std::vector<std::string>{"Saved\tform", "Entry field", "Push"}));
  // Each store writes the list anew from the entries, so the skipped Q record is no longer in it.
  EXPECT_EQ(paletteList(), " U Saved%09form <default> /none/F.ODF 1 S KAPESEntryField kapectrr Entry#field 1006"
                           " S KAPESPushButton kapectrr Push 1022");
  palette.moveEntryLater(e[0]);
  EXPECT_EQ(labels(c), (std::vector<std::string>{"Saved\tform", "Push", "Entry field"}));
  palette.removeEntry(e[2]);
  // Removing no entry is allowed and changes nothing: the list below lacks only the push button.
  palette.removeEntry(nullptr);
  EXPECT_EQ(paletteList(), " U Saved%09form <default> /none/F.ODF 1 S KAPESEntryField kapectrr Entry#field 1006");

  // The keys act on the cursored entry; without one Delete still counts.
  c.setCursor(e[1]);
  // With its second argument true, the down key moves the cursored entry one place later, from
  // first to second. With false the key is reported as not handled, so that it can serve
  // elsewhere.
  EXPECT_TRUE(palette.key(IKeyboardEvent::down, true));
  EXPECT_EQ(labels(c), (std::vector<std::string>{"Entry field", "Saved\tform"}));
  EXPECT_FALSE(palette.key(IKeyboardEvent::down, false));
  EXPECT_TRUE(palette.key(IKeyboardEvent::esc, false));
  // With a part kept loaded Esc gives the frame the standard pointer back.
  NylGlobal::b_IsPaletteStickyOn = 1;
  setPointerShape(palette.frame().impl().widget, IPointerShape::crossHair);
  EXPECT_TRUE(palette.key(IKeyboardEvent::esc, false));
  EXPECT_EQ(pointerShape(palette.frame()), IPointerShape::arrow);
  NylGlobal::b_IsPaletteStickyOn = 0;

  // The menu of the only entry moves nothing; without a design window
  // nothing can be created from it.
  palette.removeEntry(e[0]);
  EXPECT_EQ(palette.popUpItems(c.entries()[0]), (std::vector<unsigned long>{paletteres::kRemove}));
  EXPECT_TRUE(palette.popUpItems(nullptr).empty());
}

TEST_F(PartsWindows, ThePointerRefusesAnEntryThatServesNotTheProjectsTypes) {
  profile->setPaletteObjectList(" U Gone <default> /none/GONE.ODF 0");
  PartsPalette palette(owner.get());
  PartsContainer& c = palette.container();
  // The name exists only so that the loop below can pick this container's widget out of all
  // widgets of the application. It must differ from every other object name in use.
  c.setObjectName("refusingpalette");
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "refusingpalette") widget = w;
  ASSERT_NE(widget, nullptr);
  // A part file that cannot be read serves no type.
  c.showPointerFor(c.entries().at(0));
  EXPECT_EQ(widget->cursor().shape(), Qt::ForbiddenCursor);
  c.showPointerFor(nullptr);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PartsWindows, TheFloatingFrameKeepsOnlyAPlaceOnTheScreen) {
  profile->setPaletteObjectList("");
  // The stored size of 5000 by 680 is too wide for the screen. The frame then takes the place 0,
  // 30 and the width 100 but keeps the height: 30 + 680 = 710.
  profile->setPalettePos(10, 20);
  profile->setPaletteSize(5000, 680);
  PartsPalette off(owner.get());
  EXPECT_EQ(off.frameRectangle(), IRectangle(0, 30, 100, 710));
  profile->setPaletteSize(120, 300);
  PartsPalette on(owner.get());
  // The rectangle is given by its two corners, so the place 10, 20 and the size 120 by 300 end at
  // 130, 320.
  EXPECT_EQ(on.frameRectangle(), IRectangle(10, 20, 130, 320));
  // The flag chooses what the two numbers mean. False moves the frame and keeps its size, so 50 +
  // 120 = 170 and 60 + 300 = 360. True sets the size to 90 by 80 and keeps the corner, which gives
  // 140, 140.
  kapedesign::movePaletteFrame(on, false, 50, 60);
  EXPECT_EQ(on.frameRectangle(), IRectangle(50, 60, 170, 360));
  kapedesign::movePaletteFrame(on, true, 90, 80);
  EXPECT_EQ(on.frameRectangle(), IRectangle(50, 60, 140, 140));
  on.setStyle(PartsPalette::kFloating);
  EXPECT_TRUE(on.frame().isVisible());
  // Style 0 takes away the floating frame but not the entries, so the visibility of the frame and
  // that of the container have to be tested apart. Only the hidden style hides both.
  on.setStyle(0);
  EXPECT_FALSE(on.frame().isVisible());
  EXPECT_TRUE(on.container().isVisible());
  on.setStyle(PartsPalette::kHidden);
  EXPECT_FALSE(on.container().isVisible());
}

TEST_F(PartsWindows, TheCatalogsPagesFollowTheirNamesAndRefuseALabelTwice) {
  profile->setPaletteObjectList("");
  // Pages get their ids in the order the list first names them, so b has 1 and a has 2, but they
  // are shown in the order of their names. Entries on one page keep the list's order, here B1
  // before B2.
  profile->setCatalogObjectList(" U b B1 <default> /none/B1.ODF 0 U a A1 <default> /none/A1.ODF 0"
                                " I b B2 <default> /none/B2.ODF 1");
  CatalogWindow catalog(owner.get());
  const std::vector<CatalogPage*> pages = catalog.pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]->name(), "a");
  EXPECT_EQ(pages[0]->id(), 2u);
  EXPECT_EQ(pages[1]->name(), "b");
  EXPECT_EQ(pages[1]->id(), 1u);
  EXPECT_EQ(labels(*pages[1]), (std::vector<std::string>{"B1", "B2"}));
  EXPECT_TRUE(catalog.hasEntryLabelled("A1"));
  // Labels are compared with regard to upper and lower case, so a1 would still be free.
  EXPECT_FALSE(catalog.hasEntryLabelled("a1"));

  auto twice = std::make_unique<PaletteEntry>("b", "B1", "<default>", "/none/X.ODF", PaletteEntryBase::kUserDefined,
                                              0, true);
  // A refused entry, reported by 0, stays with the caller, so the unique pointer keeps it and only
  // lends it out. An accepted one, reported by 1, belongs to the catalog, which is why the next
  // call releases it.
  EXPECT_EQ(catalog.addEntry(twice.get(), true, false), 0);
  EXPECT_TRUE(catalog.palette().container().entries().empty());

  // A new page in its place by name; the entry and its palette copy stored.
  auto fresh = std::make_unique<PaletteEntry>("Order\tforms", "Order #1", "<default>", "/none/O1.ODF",
                                              PaletteEntryBase::kUserDefined, 0, true);
  EXPECT_EQ(catalog.addEntry(fresh.release(), true, true), 1);
  // The pages are asked for again after each change, because the vector taken at the start does
  // not follow pages added or removed later.
  ASSERT_EQ(catalog.pages().size(), 3u);
  // Capital letters sort before small ones, so "Order" comes before "a"; an order that ignored
  // case would put it last.
  EXPECT_EQ(catalog.pages()[0]->name(), "Order\tforms");
  IString stored;
  profile->getCatalogObjectList(stored);
  // The list is written page by page, so the records of b, which stood on both sides of a, now
  // stand together.
  EXPECT_EQ(stored.str(), " U Order%09forms Order#%231 <default> /none/O1.ODF 0 U a A1 <default> /none/A1.ODF 0"
                          " U b B1 <default> /none/B1.ODF 0 I b B2 <default> /none/B2.ODF 1");
  EXPECT_EQ(paletteList(), " U Order#%231 <default> /none/O1.ODF 0");
  EXPECT_EQ(labels(catalog.palette().container()), (std::vector<std::string>{"Order #1"}));

  // A detached entry leaves its page empty; the empty page goes.
  PaletteEntryBase* a1 = catalog.pages()[1]->entries()[0];
  // Detaching takes the entry off its page without destroying it, so the caller has to delete it.
  // The page itself stays, empty, until it is removed by a step of its own.
  catalog.detachEntry(a1);
  delete a1;
  catalog.removeFirstEmptyPage();
  ASSERT_EQ(catalog.pages().size(), 2u);
  EXPECT_EQ(catalog.pages()[1]->name(), "b");
}

TEST_F(PartsWindows, DefaultListsComeFromTheRegistryAndKeepTheUsersEntries) {
  ODFManager document(0);
  profile->setCatalogObjectList(" S Old KAPESTimer kapectrr Timer 1032 U Mine M1 <default> /none/M1.ODF 0");
  profile->setPaletteObjectList(" S KAPESTimer kapectrr Timer 1032 U M1 <default> /none/M1.ODF 0");
  // The flag has to be set before the catalog is made, because its constructor rebuilds both lists
  // and then clears the flag. A later start thus keeps what the user has changed since.
  profile->setOrmelRefreshRequired(1);
  CatalogWindow catalog(owner.get());
  EXPECT_EQ(profile->isOrmelRefreshRequired(), 0);
  IString catalogList;
  profile->getCatalogObjectList(catalogList);
  const std::string text = catalogList.str();
  // Classes with bit 2 of their catalog information; the user's record last.
  EXPECT_NE(text.find(" KAPESEntryField kapectrr "), std::string::npos) << text;
  EXPECT_NE(text.find(" KAPESFrameWindow kapectrr "), std::string::npos) << text;
  EXPECT_EQ(text.find("KAPESSubfileEntryField"), std::string::npos) << text;
  // The S records are replaced and not merged: the page "Old" is gone with its only entry, while
  // the U record of the same list is kept.
  EXPECT_EQ(text.find(" S Old "), std::string::npos) << text;
  // Taking the text from the last U record to the end shows that no default record follows it.
  EXPECT_EQ(text.substr(text.rfind(" U ")), " U Mine M1 <default> /none/M1.ODF 0");
  // The palette: classes with bit 1 too (no frame window), then the user's.
  const std::string palette = paletteList();
  EXPECT_NE(palette.find(" S KAPESPushButton kapectrr "), std::string::npos) << palette;
  EXPECT_EQ(palette.find(" S KAPESFrameWindow "), std::string::npos) << palette;
  EXPECT_EQ(palette.substr(palette.rfind(" U ")), " U M1 <default> /none/M1.ODF 0");
  ASSERT_FALSE(catalog.palette().container().entries().empty());
  EXPECT_EQ(catalog.palette().container().entries().back()->label(), "M1");
}

TEST_F(PartsWindows, TheStickyPartFollowsTheEntrySelectedWhereThePaletteShows) {
  profile->setPaletteObjectList(" S KAPESPushButton kapectrr Push 1022");
  profile->setCatalogObjectList(" U Mine Saved <default> /none/S.ODF 1");
  CatalogWindow catalog(owner.get());
  PaletteEntryBase* inPalette = catalog.palette().container().entries().at(0);
  PaletteEntryBase* inCatalog = catalog.pages().at(0)->entries().at(0);
  NylGlobal::b_IsPaletteStickyOn = 1;
  NylGlobal::str_StickyPartName = "";
  // The palette shown in the catalog: only the catalog's entries count.
  NylGlobal::_PaletteView = 6;
  inPalette->selectionChanged(catalog.palette().container(), true);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "");
  catalog.pages()[0]->setCursor(inCatalog);
  catalog.pages()[0]->setSelected(inCatalog);
  // A user's entry is known by its part file and a system entry by its class name, as the push
  // button further down shows. The user-defined flag tells the two forms apart, and the top-level
  // flag comes from the last word of the record, here 1.
  EXPECT_EQ(NylGlobal::str_StickyPartName, "/none/S.ODF");
  EXPECT_EQ(NylGlobal::b_IsStickyUserDefined, 1);
  EXPECT_EQ(NylGlobal::b_IsStickyTopLevel, 1);
  EXPECT_EQ(catalog.infoText(), "Saved");
  // An entry menu's item under the pointer is named, and nothing once the
  // menu ended; the pointer over an entry meanwhile changes nothing.
  catalog.pages()[0]->sendEvent(IMessageId::menuSelect, IEventData(static_cast<unsigned short>(catalogres::kCreate), 0));
  EXPECT_EQ(catalog.infoText(), "Create");
  catalog.pages()[0]->sendEvent(IMessageId::mouseMove, IEventData(5, 5));
  EXPECT_EQ(catalog.infoText(), "Create");
  // The end of the menu arrives as the same event, with 0xFFFF in place of an item id and the
  // closed flag. It empties the text instead of bringing back the entry's label.
  catalog.pages()[0]->sendEvent(IMessageId::menuSelect, IEventData(0xFFFF, IMenuEvent::closed));
  EXPECT_EQ(catalog.infoText(), "");
  // The palette docked: its entries count, and a deselection clears the name.
  NylGlobal::_PaletteView = 2;
  inPalette->selectionChanged(catalog.palette().container(), true);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "KAPESPushButton");
  EXPECT_EQ(NylGlobal::b_IsStickyUserDefined, 0);
  EXPECT_NE(NylGlobal::_stickyIcon, nullptr) << "the entry's icon is the pointer";
  // A deselection must clear the name and the icon together, or the pointer would go on showing a
  // part that is no longer loaded.
  inPalette->selectionChanged(catalog.palette().container(), false);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "");
  EXPECT_EQ(NylGlobal::_stickyIcon, nullptr);
  NylGlobal::b_IsPaletteStickyOn = 0;
  NylGlobal::_PaletteView = 0;
}

// A drag out of the palette shows the icon of the entry it starts on; an
// entry without a picture, or no entry, shows none.
TEST_F(PartsWindows, ADragShowsTheIconOfTheEntryItStartsOn) {
  profile->setPaletteObjectList(" S KAPESPushButton kapectrr Push 1022 U Gone <default> /none/GONE.ODF 0");
  PartsPalette palette(owner.get());
  PartsContainer& c = palette.container();
  const std::vector<PaletteEntryBase*> e = c.entries();
  ASSERT_EQ(e.size(), 2u);
  // The drag takes its picture from the cursored entry, so moving the cursor is enough here and no
  // mouse event is needed.
  c.setCursor(e[0]);
  const QImage image = ITextDragDrop::dragImage(c);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image, e[0]->entryPicture());
  c.setCursor(e[1]);
  EXPECT_EQ(ITextDragDrop::dragImage(c), e[1]->entryPicture());
  c.setCursor(nullptr);
  EXPECT_TRUE(ITextDragDrop::dragImage(c).isNull());
}

TEST_F(PartsWindows, ATurnedCatalogPageMakesItsCursoredEntryTheStickyPart) {
  profile->setPaletteObjectList("");
  profile->setCatalogObjectList(" U A One <default> /none/A.ODF 0 U B Two <default> /none/B.ODF 0");
  CatalogWindow catalog(owner.get());
  ASSERT_EQ(catalog.pages().size(), 2u);
  // The cursors are set before sticky mode is turned on and the name is cleared, so the names
  // expected below can only come from turning the pages.
  for (CatalogPage* page : catalog.pages()) page->setCursor(page->entries().at(0));
  NylGlobal::b_IsPaletteStickyOn = 1;
  NylGlobal::_PaletteView = 6;
  NylGlobal::str_StickyPartName = "";
  catalog.notebook().turnToPage(1);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "/none/B.ODF");
  catalog.notebook().turnToPage(0);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "/none/A.ODF");
  NylGlobal::b_IsPaletteStickyOn = 0;
  NylGlobal::_PaletteView = 0;
  NylGlobal::str_StickyPartName = "";
}

// An imported part goes on the page its description names (the page of
// imported parts when it names none), with its icon or the default one,
// and the catalog stays on the page it shows.
TEST_F(PartsWindows, AnImportedPartGoesOnThePageItsDescriptionNames) {
  profile->setPaletteObjectList("");
  profile->setCatalogObjectList(" U A One <default> /none/A.ODF 0 U B Two <default> /none/B.ODF 0");
  CatalogWindow catalog(owner.get());
  // The import side works on the same catalog through this object. It is declared after the
  // catalog and so is destroyed before it.
  std::unique_ptr<kapedesign::ImportCatalog> imports = kapedesign::importCatalogOf(catalog);
  const struct {
    std::string description, name, icon, page, shownIcon;
    bool onPalette;
  } cases[] = {
      {"Orders", "ORDHDR", "", "Orders", "<default>", false},
      {"B", "CONFIRM", "", "B", "<default>", true},
      {"", "ORDSFL", "", NylMessageBox::messageText(entryres::kImportedPartsPage), "<default>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page on top is noted before the entry is added, because the first and the third case
    // create a page, and that must not turn the notebook to it.
    CatalogPage* shown = catalog.topPage();
    EXPECT_FALSE(imports->containsPart(c.name));
    kapedesign::ImportedPart part;
    part.description = c.description;
    part.name = c.name;
    part.iconFile = c.icon;
    part.partFilePath = "/none/" + c.name + ".ODF";
    imports->addEntry(part, c.onPalette);
    // A part is looked up by its bare name, without the folder and the .ODF extension of its file.
    EXPECT_TRUE(imports->containsPart(c.name));
    EXPECT_EQ(catalog.topPage(), shown);
    CatalogPage* page = catalog.pageNamed(c.page);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->entries().empty());
    // A new entry goes to the end of its page, so on page B it is found after "Two".
    PaletteEntryBase* entry = page->entries().back();
    EXPECT_EQ(entry->label().str(), c.name);
    EXPECT_EQ(entry->kind(), PaletteEntryBase::kImported);
    EXPECT_EQ(dynamic_cast<PaletteEntry&>(*entry).iconFile().str(), c.shownIcon);
  }
  // Only the second case asks for a palette copy, so the other two must not appear there.
  EXPECT_EQ(labels(catalog.palette().container()), (std::vector<std::string>{"CONFIRM"}));
}

// The palette and the catalog pages show their entries in the designer's
// font on the window background.
TEST_F(PartsWindows, AContainerHasTheDesignersFontOnTheWindowBackground) {
  // This widget serves as the measure: it gets the designer's font by the same call, so the test
  // need not know the font's name or size.
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  for (const bool catalogPage : {false, true}) {
    PartsContainer container(catalogPage, owner.get(), catalogPage ? 1 : partsui::kPaletteId, owner.get());
    QWidget* widget = container.impl().widget;
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->font(), nice.font());
    // Qt paints the background of item views with the Base colour, so it has to equal the Window
    // colour for the entries to stand on the window background.
    EXPECT_EQ(widget->palette().color(QPalette::Base), widget->palette().color(QPalette::Window));
  }
}

// Both frames show the designer's icon, and their seven buttons lie inside
// the narrow floating palette's width.
TEST_F(PartsWindows, TheFramesShowTheDesignersIconAndButtonsInsideTheirWidth) {
  for (const bool catalog : {false, true}) {
    SCOPED_TRACE(catalog ? "catalog" : "palette");
    PartsFrame frame(partsui::kPaletteId, owner.get(), catalog);
    EXPECT_TRUE(frame.hasIcon());
    // The loop relies on the view ids following each other without a gap. A frame need not have
    // all of them, as the palette has no Floating button, so an id without a window is passed
    // over.
    for (unsigned long id = partsui::kViewInCatalog; id <= partsui::kViewHidden; ++id) {
      IWindow* button = frame.windowWithId(id);
      if (!button) continue;
      const IRectangle place = button->rect();
      EXPECT_LE(place.maxX(), 100) << id;
    }
    // The sticky button is looked up by its own id and, unlike the view buttons, has to be there
    // in both frames.
    const IWindow* sticky = frame.windowWithId(partsui::kStickyButton);
    ASSERT_NE(sticky, nullptr);
    EXPECT_LE(sticky->rect().maxX(), 100);
  }
}

TEST_F(PartsWindows, TheFramesButtonsAndCloseGoToTheMainWindow) {
  std::vector<unsigned long> told;
  ICommandFunctionHandler commands([&told](unsigned long id) { told.push_back(id); });
  // The handler is attached to the owner and not to the frame, so a command is recorded only when
  // the frame passes it on.
  commands.handleEventsFor(owner.get());
  {
    PartsFrame frame(partsui::kPaletteId, owner.get(), false);
    frame.show();
    auto button = [&frame](unsigned long id) { return dynamic_cast<IPushButton*>(frame.windowWithId(id)); };
    auto* sticky = dynamic_cast<ILatchButton*>(frame.windowWithId(partsui::kStickyButton));
    ASSERT_NE(sticky, nullptr);
    sticky->click();
    button(partsui::kViewInCatalog)->click();
    EXPECT_EQ(button(partsui::kViewFloating), nullptr);  // the catalog's own button
    // The main window's answer latches the button, or lets it up.
    for (const bool on : {true, false, true}) {
      // Setting the latch from outside must not send a command, or the main window's answer would
      // set off another one; the list checked below has none from this loop. The last value is
      // true, so Esc finds sticky mode on.
      frame.setStickyButton(on);
      EXPECT_EQ(sticky->isLatched(), on);
    }
    // Esc ends sticky mode and gives the frame the standard pointer back.
    setPointerShape(frame.impl().widget, IPointerShape::crossHair);
    frame.postEvent(IMessageId::command, 2);
    // The event was posted and not sent, so nothing happens until the queue is run. The same holds
    // for the close below.
    IApplication::current().dispatchEventsFor(100);
    EXPECT_EQ(pointerShape(frame), IPointerShape::arrow);
    frame.close();
    IApplication::current().dispatchEventsFor(100);
    // Closing hides the palette and keeps the frame.
    EXPECT_EQ(told, (std::vector<unsigned long>{partsui::kStickyOn, partsui::kViewInCatalog, partsui::kStickyOff,
                                                partsui::kViewHidden}));
    EXPECT_NE(frame.windowWithId(partsui::kStickyButton), nullptr);
  }
  // The handler is a local object while the owner lives on until TearDown, so it has to be
  // detached before the test ends.
  commands.stopHandlingEventsFor(owner.get());
}

}  // namespace
