// The web settings lists of a loaded design: which categories a node
// offers, the panels they open, the editors' create-update-delete cycle with
// its announcements, the switches that hide other categories and the
// bookkeeping of a field whose usage changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/formclient/client/lowerpages.h"
#include "forms/formclient/webviews/room.h"
#include "forms/formmodel/tests/designfixture.h"
#include "platform/classlib/gui/classlibgui.h"

namespace {

using Ids = std::vector<unsigned long>;
using Settings = std::vector<std::pair<unsigned, std::string>>;

class WebViews : public DesignTest {
 protected:
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    loadCorpus("dspf/CUSTINQ.dds", 0);
  }
  void TearDown() override {
    list.reset();
    DesignTest::TearDown();
  }
  FieldWebSettingsView& fieldList(const char* recordName, const char* fieldName) {
    list = std::make_unique<FieldWebSettingsView>(nullptr, nullptr, new FieldNode(field(recordName, fieldName), &log));
    list->sizeTo(ISize(640, 360));
    list->fill(1);
    return static_cast<FieldWebSettingsView&>(*list);
  }
  static Settings settings(const ND_Field* f) {
    Settings out;
    for (ND_WebSetting* s = f->webSettings; s; s = s->next) out.emplace_back(s->wsType, s->wsValue ? s->wsValue : "");
    return out;
  }
  void add(const char* recordName, const char* fieldName, unsigned type, const char* value) {
    FieldNode f(field(recordName, fieldName));
    buildLastWSNode(&f, static_cast<int>(type), value);
  }
  // The editor of the type on the panel the category item opens.
  WebSettingEditor& open(unsigned long item, unsigned type) {
    list->selectionChanged(list->item(item));
    EXPECT_NE(list->currentPanel(), nullptr);
    WebSettingEditor* editor = list->currentPanel() ? list->currentPanel()->editorOf(type) : nullptr;
    EXPECT_NE(editor, nullptr);
    return *editor;
  }
  static ICheckBox& switchOf(WebSettingEditor& editor) { return *dynamic_cast<ICheckBox*>(editor.switchControl()); }
  void picture(const IWindow& window, const std::string& name) {
    const std::filesystem::path png = dir.path() / name;
    EXPECT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    if (const char* keep = std::getenv("FORMS_PNG_DIR"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / name, std::filesystem::copy_options::overwrite_existing);
  }

  ChangeLog log;
  std::unique_ptr<WebSettingsView> list;
};

TEST_F(WebViews, AFieldOffersTheCategoriesOfItsUsageTypeAndSettings) {
  struct Case {
    const char* record;
    const char* field;
    unsigned setting;  // 0: none
    Ids shown;
  };
  const Case cases[] = {
      // An output field: image and link categories.
      {"CUSTSFL", "SCUSNM", 0, {1271, 1262, 1263, 1265, 1266, 1264, 1269, 1267, 1268}},
      // Input-capable with VALUES: the choices category.
      {"CUSTSFL", "OPT", 0, {1271, 1262, 1263, 1265, 1266, 1264, 1269, 1270}},
      {"CUSTCTL", "POSNAM", 0, {1271, 1262, 1263, 1265, 1266, 1264, 1269}},
      {"CUSTSFL", "SBAL", 0, {1271, 1275}},
      // The hiding switches.
      {"CUSTSFL", "SCUSNM", 4, {1271, 1262}},
      {"CUSTSFL", "SCUSNM", 16, {1271, 1262, 1263, 1265}},
      {"CUSTSFL", "SCUSNM", 17, {1271, 1262, 1263, 1265, 1266}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.setting));
    for (ND_Field* f = record(c.record)->recFields; f; f = f->next) f->webSettings = nullptr;
    if (c.setting) add(c.record, c.field, c.setting, "");
    EXPECT_EQ(fieldList(c.record, c.field).shownIds(), c.shown);
  }
}

TEST_F(WebViews, ASwitchCreatesTheSettingWithItsDefaultAndOffAndOnBringsBackItsValue) {
  FieldWebSettingsView& l = fieldList("CUSTSFL", "SCUSNM");
  WebSettingEditor& editor = open(1264, 1);
  EXPECT_EQ(list->currentPanel()->kind(), 6);
  ASSERT_FALSE(switchOf(editor).isSelected());
  log.changes.clear();
  switchOf(editor).click();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "defaultField"}}));
  // Announced to the parent and on the setting itself.
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1086}));
  EXPECT_EQ(l.item(1264)->iconId(), WebSettingsView::kUnusedIcon) << "icons are brought up to date when the selection moves";
  // Typed and committed by moving to another category of the same panel.
  auto* entry = dynamic_cast<IEntryField*>(editor.windowWithId(1361));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->limit(), 20u);  // a class name
  entry->setText("bigName");
  list->selectionChanged(list->item(1263));
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "bigName"}}));
  EXPECT_EQ(l.item(1264)->iconId(), WebSettingsView::kUsedIcon);
  EXPECT_EQ(l.item(1263)->iconId(), WebSettingsView::kUnusedIcon);

  WebSettingEditor& again = open(1264, 1);
  ASSERT_TRUE(switchOf(again).isSelected());
  log.changes.clear();
  switchOf(again).click();
  EXPECT_TRUE(settings(field("CUSTSFL", "SCUSNM")).empty());
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1086}));
  switchOf(again).click();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "bigName"}})) << "the value it had";
  // Deleted by another view while shown: the next edit makes a new one.
  FieldNode other(field("CUSTSFL", "SCUSNM"));
  deleteAllWebSettings(&other);
  again.store();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "bigName"}}));
  picture(*list, "webviews-field.png");
  // The categories take about a quarter of the view, the page the rest.
  auto* split = dynamic_cast<ISplitCanvas*>(list->windowWithId(2));
  ASSERT_NE(split, nullptr);
  EXPECT_NEAR(double(split->splitWindowPercentage(list->container())), 26, 1);
  EXPECT_NEAR(double(split->splitWindowPercentage(split->windowWithId(4))), 74, 1);
}

// Each page's switches say what they switch on; the command-key page has
// none to see and no caption; a constant's page has no lengths panel and
// names its style class as the constant's.
TEST_F(WebViews, EachPagesSwitchesSayWhatTheySwitch) {
  struct Case {
    const char* field;
    unsigned long item;
    unsigned type;
    unsigned text;
  };
  const Case cases[] = {{"SCUSNM", 1264, 1, 11123}, {"SCUSNM", 1264, 3, 11121}, {"SCUSNM", 1264, 5, 11164},
                        {"SCUSNM", 1263, 15, 11149}, {"SCUSNM", 1263, 2, 11122}, {"SCUSNM", 1265, 16, 11148},
                        {"SCUSNM", 1266, 17, 11147}, {"SCUSNM", 1267, 13, 11151}, {"SCUSNM", 1268, 12, 11150},
                        {"OPT", 1270, 14, 11170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.type));
    fieldList("CUSTSFL", c.field).show();
    WebSettingEditor& editor = open(c.item, c.type);
    IApplication::current().dispatchEventsFor(20);
    ASSERT_NE(editor.switchControl(), nullptr);
    EXPECT_EQ(switchOf(editor).text().str(), RString(c.text).str());
    EXPECT_TRUE(editor.isVisible());
  }
  // The words themselves: the style class, the text, the two lengths.
  fieldList("CUSTSFL", "SCUSNM");
  EXPECT_EQ(switchOf(open(1264, 1)).text().str(), "Use this style class");
  EXPECT_EQ(switchOf(open(1264, 3)).text().str(), "Use this text");
  WebSettingEditor& lengths = open(1264, 5);
  EXPECT_EQ(lengths.windowWithId(1370)->text().str(), "Minimum length");
  EXPECT_EQ(lengths.windowWithId(1371)->text().str(), "Length");
  // The field page: each switch in the row of its panel, beside it.
  fieldList("CUSTSFL", "SCUSNM").show();
  WebSettingEditor& text = open(1264, 1);
  IApplication::current().dispatchEventsFor(20);
  EXPECT_LE(switchOf(text).rect().maxX(), text.rect().minX());

  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->sizeTo(ISize(640, 360));
  list->fill(1);
  EXPECT_EQ(switchOf(open(1255, 11)).text().str(), RString(11169).str());
  WebSettingEditor& keys = open(1254, 9);
  EXPECT_EQ(keys.switchControl(), nullptr);
  EXPECT_EQ(dynamic_cast<IStaticText*>(list->currentPanel()->windowWithId(1339)), nullptr);

  // A text constant, and a DATE constant (kinds 2 to 6 take no lengths).
  struct Constant {
    unsigned lowest, highest;
    bool lengths;
  };
  for (const Constant& c : {Constant{0, 1, true}, Constant{2, 6, false}}) {
    SCOPED_TRACE(c.lowest);
    ND_Field* constant = nullptr;
    for (void* r = QryFirst(file, NT_RECORD); r && !constant; r = QryNxt(r))
      for (ND_Field* f = static_cast<ND_Record*>(r)->recFields; f && !constant; f = f->next)
        if (FieldNode(f).isUnnamedConstantField() && FieldNode(f).fieldType() >= c.lowest &&
            FieldNode(f).fieldType() <= c.highest)
          constant = f;
    ASSERT_NE(constant, nullptr);
    list = std::make_unique<FieldWebSettingsView>(nullptr, nullptr, new FieldNode(constant, &log));
    list->sizeTo(ISize(640, 360));
    list->fill(1);
    list->show();
    ASSERT_NE(list->item(1264), nullptr);
    EXPECT_EQ(switchOf(open(1264, 1)).text().str(), RString(11197).str());
    EXPECT_EQ(switchOf(open(1264, 3)).text().str(), RString(11121).str());
    WebSettingEditor& lengths = open(1264, 5);
    IApplication::current().dispatchEventsFor(20);
    EXPECT_EQ(lengths.isVisible(), c.lengths);
  }
}

TEST_F(WebViews, SelectingTheSameItemKeepsThePanelAndTheRootShowsAnEmptyOne) {
  fieldList("CUSTSFL", "SCUSNM");
  // As the user picks a category in the tree.
  list->container()->setCursor(list->item(1263)).setSelected(list->item(1263));
  ASSERT_NE(list->currentPanel(), nullptr);
  EXPECT_EQ(list->currentPanel()->kind(), 7);
  EXPECT_EQ(list->selectedItem(), list->item(1263));
  // Panels have the dialog face, whatever their kind.
  const IColor face = IColor::systemColor(IColor::dialogBackground);
  ASSERT_NE(face, IColor(IColor::paleGray)) << "the test needs the two to differ";
  EXPECT_EQ(list->currentPanel()->backgroundColor(), face);
  // A fill keeps the selection and its panel.
  WebSettingsPanel* kept = list->currentPanel();
  list->fill(1);
  EXPECT_EQ(list->currentPanel(), kept);
  EXPECT_TRUE(list->container()->isSelected(list->item(1263)));
  open(1264, 1);
  WebSettingsPanel* panel = list->currentPanel();
  list->selectionChanged(list->item(1264));
  EXPECT_EQ(list->currentPanel(), panel);
  list->selectionChanged(list->item(1271));
  ASSERT_NE(list->currentPanel(), nullptr);
  EXPECT_EQ(list->currentPanel()->kind(), 0);
  EXPECT_TRUE(list->currentPanel()->editors().empty());
  EXPECT_EQ(list->currentPanel()->backgroundColor(), face);
  // Nothing has the focus: the edit queries answer 0.
  EXPECT_EQ(list->isEditable(), 0);
  EXPECT_EQ(list->hasSelection(), 0);

  // The HTML around the field: an empty text is no setting, a text is one.
  add("CUSTSFL", "SCUSNM", 1, "title");
  auto& before = dynamic_cast<TextSettingEditor&>(open(1269, 6));
  EXPECT_EQ(list->currentPanel()->editors().size(), 3u);
  EXPECT_EQ(list->currentPanel()->backgroundColor(), face);
  // The notebook panel: a page each for types 6, 7 and 8, in that order,
  // each holding the editor of its type.
  auto* book = dynamic_cast<WebSettingsNotebook*>(list->currentPanel());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->notebook(), book->windowWithId(1250));
  for (unsigned at = 0; at < 3; ++at) {
    ASSERT_NE(book->page(at), nullptr);
    EXPECT_EQ(book->page(at)->settingType(), 6 + at);
    EXPECT_EQ(book->page(at)->editor(), book->editorOf(6 + at));
  }
  EXPECT_EQ(book->page(3), nullptr);
  auto* text = dynamic_cast<IMultiLineEdit*>(before.windowWithId(TextSettingEditor::kSampleTextId));
  ASSERT_NE(text, nullptr);
  before.gotFocus(text);
  EXPECT_EQ(list->isEditable(), 1) << "the edit commands reach the focused text";
  EXPECT_EQ(list->currentPanel()->activeEditor(), &before);
  EXPECT_EQ(before.editTargets().text, text);
  text->setText("<b>");
  before.lostFocus();
  EXPECT_EQ(list->currentPanel()->activeEditor(), nullptr) << "the focus left: the page's edit requests do nothing";
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "title"}, {6, "<b>"}}));
  list->currentPanel()->load();
  auto* preview = dynamic_cast<IMultiLineEdit*>(before.windowWithId(TextSettingEditor::kPreviewId));
  ASSERT_NE(preview, nullptr);
  // The text before the element is one of its attribute texts.
  EXPECT_EQ(preview->text(), "<span ... class=\"title\"... <b>>&FieldValue</span>");
  picture(*list, "webviews-html.png");
  // The other pages load their setting when they are turned to.
  add("CUSTSFL", "SCUSNM", 7, "<i>");
  auto* after =
      dynamic_cast<IMultiLineEdit*>(list->currentPanel()->editorOf(7)->windowWithId(TextSettingEditor::kSampleTextId));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->text(), "");
  INotebook* pages = book->notebook();
  EXPECT_EQ(pages->tabText(0), "Before");
  EXPECT_EQ(pages->tabText(1), "After");
  pages->turnToPage(1);
  EXPECT_EQ(after->text(), "<i>");
  pages->turnToPage(0);
  for (ND_WebSetting* s = field("CUSTSFL", "SCUSNM")->webSettings; s; s = s->next)
    if (s->wsType == 7) s->wsType = 0;
  text->setText("");
  before.gotFocus(text);
  before.lostFocus();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "title"}, {0, "<i>"}}));
}

TEST_F(WebViews, TheTypeFourSwitchHidesTheOtherSettingsAndBringsThemBack) {
  add("CUSTSFL", "SCUSNM", 1, "name");
  add("CUSTSFL", "SCUSNM", 13, "");
  fieldList("CUSTSFL", "SCUSNM");
  open(1262, 4);
  auto* on = dynamic_cast<IRadioButton*>(list->currentPanel()->windowWithId(1234));
  ASSERT_NE(on, nullptr);
  log.changes.clear();
  on->click();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{4, ""}}));
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1090, 1086, 1092}));
  EXPECT_EQ(list->shownIds(), (Ids{1271, 1262})) << "the other categories go with their settings";
  auto* off = dynamic_cast<IRadioButton*>(list->currentPanel()->windowWithId(1235));
  ASSERT_NE(off, nullptr);
  off->click();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{1, "name"}, {13, ""}})) << "an empty value comes back empty";
  EXPECT_EQ(list->shownIds().size(), 9u);
}

// The choice panels show their own texts; the second-size choices name the
// file's display sizes in the order the file gives them.
TEST_F(WebViews, ChoicePanelsNameTheirChoicesAndTheSecondSizeOnesFollowTheFilesSizes) {
  auto text = [&](unsigned long id) {
    auto* choice = dynamic_cast<IRadioButton*>(list->currentPanel()->windowWithId(id));
    return choice ? choice->text().str() : std::string("(none)");
  };
  fieldList("CUSTSFL", "SCUSNM");
  open(1262, 4);
  EXPECT_EQ(text(1234), "Hide the field on the web page");
  EXPECT_EQ(text(1235), "Show the field on the web page");
  fieldList("CUSTSFL", "SBAL");
  WebSettingEditor& hidden = open(1275, 19);
  EXPECT_EQ(text(1234), "No");
  EXPECT_EQ(text(1235), "Yes");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(hidden.windowWithId(1234))->isSelected()) << "no setting: No";

  struct Case {
    const char* dspsiz;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"24 80 *DS3 27 132 *DS4", "Web page in the first display size, 24 x 80", "Web page in the second display size, 27 x 132"},
      {"27 132 *DS4 24 80 *DS3", "Web page in the first display size, 27 x 132", "Web page in the second display size, 24 x 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dspsiz);
    loadText(std::string("     A                                      DSPSIZ(") + c.dspsiz + ")\n" +
                 "     A          R PANEL\n"
                 "     A                                  1  2'Parts'\n",
             0);
    list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("PANEL"));
    list->fill(1);
    WebSettingEditor& size = open(1256, 10);
    EXPECT_EQ(text(1218), c.first);
    EXPECT_EQ(text(1219), c.second);
    auto* on = dynamic_cast<IRadioButton*>(size.windowWithId(1219));
    ASSERT_NE(on, nullptr);
    on->click();
    ASSERT_NE(record("PANEL")->webSettings, nullptr) << "the second choice turns the setting on";
    EXPECT_EQ(record("PANEL")->webSettings->wsType, 10);
  }
}

TEST_F(WebViews, AUsageChangeSavesTheSettingsOfTheOldUsageAndRestoresThoseOfTheNew) {
  ND_Field* f = field("CUSTSFL", "SCUSNM");
  add("CUSTSFL", "SCUSNM", 1, "name");
  add("CUSTSFL", "SCUSNM", 5, "1 30");
  add("CUSTSFL", "SCUSNM", 12, "1 link");
  add("CUSTSFL", "SCUSNM", 13, "a|b|c");
  FieldWebSettingsView& l = fieldList("CUSTSFL", "SCUSNM");
  f->fieldUse = 'I';
  l.fill(1);
  EXPECT_EQ(settings(f), (Settings{{1, "name"}})) << "output-only settings go";
  EXPECT_EQ(l.savedSettings().output[5], "5 1 30");
  EXPECT_EQ(l.savedSettings().output[13], "13 a|b|c");
  // Changed while the field takes input, the setting both usages have
  // keeps that value; it is updated in place and announced.
  WebSettingsNode(f->webSettings).setValue("new name");
  ND_WebSetting* kept = f->webSettings;
  log.changes.clear();
  f->fieldUse = 'O';
  l.fill(1);
  EXPECT_EQ(settings(f), (Settings{{1, "new name"}, {5, "1 30"}, {12, "1 link"}, {13, "a|b|c"}}))
      << "the output table brings back what it saved; what stayed is not doubled";
  EXPECT_EQ(f->webSettings, kept);
  const std::vector<unsigned> ids = log.ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1086u), ids.end());
  EXPECT_EQ(l.savedSettings().output[1], "1 name") << "the saved table stays as it was";
  // A panel open on a setting that the change deletes lets go of it.
  list->selectionChanged(list->item(1264));
  WebSettingEditor* length = list->currentPanel()->editorOf(5);
  ASSERT_NE(length, nullptr);
  ASSERT_NE(length->webSetting(), nullptr);
  f->fieldUse = 'I';
  l.fill(1);
  EXPECT_EQ(length->webSetting(), nullptr);
  list->selectionChanged(list->item(1263));  // commits the panel it leaves
  EXPECT_EQ(settings(f), (Settings{{1, "new name"}}));
  f->fieldUse = 'O';
  l.fill(1);
  // Hidden: everything goes, the hidden table's settings come back.
  l.savedSettings().hidden[19] = "19 tag";
  f->fieldUse = 'H';
  l.fill(1);
  EXPECT_EQ(settings(f), (Settings{{19, "tag"}}));
  EXPECT_EQ(l.shownIds(), (Ids{1271, 1275}));
}

TEST_F(WebViews, EditorsWriteAndReadTheirValueForms) {
  fieldList("CUSTSFL", "SCUSNM");
  // Type 13: three parts split at the first and the last "|".
  auto& image = dynamic_cast<ImageSettingEditor&>(open(1267, 13));
  const struct {
    const char* value;
    const char* parts[3];
  } splits[] = {{"a|b", {"a", "b", ""}}, {"a|b|c|d", {"a", "b|c", "d"}}, {"x", {"x", "", ""}}};
  for (const auto& c : splits) {
    SCOPED_TRACE(c.value);
    for (ND_WebSetting* s = field("CUSTSFL", "SCUSNM")->webSettings; s; s = s->next) s->wsType = 0;
    add("CUSTSFL", "SCUSNM", 13, c.value);
    list->currentPanel()->load();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image.part(i)->text(), c.parts[i]);
    EXPECT_EQ(image.value(), c.value == std::string("a|b") ? "a|b|" : c.value == std::string("x") ? "x||" : "a|b|c|d");
  }
  // The record's output fields are the substitution tokens, the field's own first.
  ASSERT_GE(image.tokens()->count(), 3u);
  EXPECT_EQ(image.tokens()->itemText(0), "&{SCUSNM}");
  EXPECT_EQ(image.tokens()->itemText(1), "&{OPT}") << "then the others in record order";

  // The chosen token goes into the part that had the focus.
  ASSERT_TRUE(switchOf(image).isSelected());
  image.gotFocus(image.part(2));
  image.lostFocus();
  image.tokens()->select(1);
  dynamic_cast<IPushButton*>(image.windowWithId(ImageSettingEditor::kInsert))->click();
  EXPECT_EQ(image.part(2)->text(), "&{OPT}");

  // Defaults of the entry editors; the plain text is no longer than the sample.
  WebSettingEditor& plain = open(1264, 3);
  EXPECT_EQ(dynamic_cast<IEntryField*>(plain.windowWithId(1361))->limit(), 30u);
  WebSettingEditor& rows = open(1263, 15);
  EXPECT_EQ(rows.defaultValue(), "1 30");
  EXPECT_EQ(open(1263, 2).defaultValue(), "8 16");
  auto& token = dynamic_cast<TextSettingEditor&>(open(1266, 17));
  EXPECT_EQ(token.defaultValue(), "&FieldValue");
  switchOf(token).click();
  // The token goes in at the caret, in place of the selected text.
  const struct {
    const char* text;
    long selectFrom, selectTo, caret;
    const char* result;
  } inserts[] = {
      {"Total: ", -1, -1, 7, "Total: &FieldValue"},
      {"ab cd", -1, -1, 2, "ab&FieldValue cd"},
      {"say XX now", 4, 6, -1, "say &FieldValue now"},
      {"all", 0, 3, -1, "&FieldValue"},
  };
  IMultiLineEdit* text = token.textControl();
  for (const auto& c : inserts) {
    SCOPED_TRACE(c.text);
    text->setText(c.text);
    if (c.caret >= 0) text->setCursorPosition(static_cast<unsigned long>(c.caret));
    else text->selectRange(static_cast<unsigned long>(c.selectFrom), static_cast<unsigned long>(c.selectTo));
    dynamic_cast<IPushButton*>(token.windowWithId(TextSettingEditor::kInsert))->click();
    EXPECT_EQ(token.value(), c.result);
  }
}

// Cut, Copy, Paste and Delete work on the focused text control, the entry
// field as well as the multi-line one, at its caret and on its selection.
TEST_F(WebViews, EditOperationsWorkOnTheFocusedTextControlAtItsCaret) {
  fieldList("CUSTSFL", "SCUSNM");
  WebSettingEditor& plain = open(1264, 3);
  switchOf(plain).click();
  auto* entry = dynamic_cast<IEntryField*>(plain.windowWithId(1361));
  ASSERT_NE(entry, nullptr);
  entry->setText("Hello World");
  plain.gotFocus(entry);
  entry->selectRange(0, 6);
  EXPECT_EQ(plain.hasSelection(), 1);
  plain.cut();
  EXPECT_EQ(entry->text(), "World");
  entry->setCursorPosition(0);
  plain.paste();
  EXPECT_EQ(entry->text(), "Hello World");
  entry->selectRange(6, 5);
  plain.copy();
  entry->setCursorPosition(5);
  plain.paste();
  EXPECT_EQ(entry->text(), "HelloWorld World");
  entry->selectRange(0, 5);
  plain.clearSelection();
  EXPECT_EQ(entry->text(), "World World");
  EXPECT_EQ(plain.hasSelection(), 0);

  auto& token = dynamic_cast<TextSettingEditor&>(open(1266, 17));
  switchOf(token).click();
  auto* text = dynamic_cast<IMultiLineEdit*>(token.windowWithId(1361));
  ASSERT_NE(text, nullptr);
  text->setText("one two three");
  token.gotFocus(text);
  text->selectRange(3, 7);  // " two"
  EXPECT_EQ(token.hasSelection(), 1);
  token.clearSelection();
  EXPECT_EQ(text->text(), "one three");
  text->selectRange(0, 3);
  token.copy();
  text->setCursorPosition(9);
  token.paste();
  EXPECT_EQ(text->text(), "one threeone");
}

// The editors' buttons and titles carry the designer's texts, and the
// function key editor's controls their own window ids.
TEST_F(WebViews, EditorsShowTheirTitlesAndButtonTexts) {
  fieldList("CUSTSFL", "SCUSNM");
  const struct {
    unsigned long item;
    unsigned type;
    unsigned long window;
    unsigned text;
  } cases[] = {
      {1264, 5, 1370, 11213}, {1264, 5, 1371, 11214},  // the pair of a field's lengths
      {1263, 15, 1370, 11175}, {1263, 15, 1371, 11176}, {1263, 2, 1370, 10308}, {1263, 2, 1371, 10309},
      {1266, 17, TextSettingEditor::kInsert, 11177},  // the token button
      {1269, 6, 1370, 11174},                        // the sample's title
      {1267, 13, ImageSettingEditor::kInsert, 11177}, {1267, 13, ImageSettingEditor::kChooseFile, 10356},
      {1267, 13, 1370, 11130}, {1267, 13, 1371, 11134}, {1267, 13, 1372, 11179}, {1267, 13, 1373, 11180},
  };
  // A sample's text and its HTML are three and a half times as wide as a
  // multi-line control is at least.
  IMultiLineEdit probe(1399, list.get(), list.get());
  WebSettingEditor& sample = open(1269, 6);
  const long wide = static_cast<long>(probe.minimumSize().width() * 3.5);
  EXPECT_EQ(sample.windowWithId(TextSettingEditor::kSampleTextId)->minimumSize().width(), wide);
  EXPECT_EQ(sample.windowWithId(TextSettingEditor::kPreviewId)->minimumSize().width(), wide);
  for (const auto& c : cases) {
    WebSettingEditor& editor = open(c.item, c.type);
    IWindow* window = editor.windowWithId(c.window);
    ASSERT_NE(window, nullptr) << c.type << " " << c.window;
    EXPECT_EQ(window->text(), RString::orEmpty(c.text)) << c.type << " " << c.window;
    EXPECT_NE(window->text().length(), 0u) << c.type << " " << c.window;
  }
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->fill(1);
  auto& keys = dynamic_cast<KeyLabelsSettingEditor&>(open(1254, 9));
  EXPECT_EQ(keys.windowWithId(1228), keys.list());
  EXPECT_EQ(keys.windowWithId(1230), keys.labelField());
  const std::pair<unsigned long, unsigned> keyTexts[] = {{1231, 11145}, {1232, 11146}, {1370, 11152},
                                                         {1371, 11153}, {1372, 11127}};
  for (const auto& [window, text] : keyTexts) {
    ASSERT_NE(keys.windowWithId(window), nullptr) << window;
    EXPECT_EQ(keys.windowWithId(window)->text(), RString::orEmpty(text)) << window;
  }
}

TEST_F(WebViews, ALinkToAnotherFieldStoresTheFieldAndTheValueItPasses) {
  fieldList("CUSTSFL", "SCUSNM");
  WebSettingEditor& editor = open(1268, 12);
  auto& link = dynamic_cast<LinkSettingEditor&>(editor);
  switchOf(editor).click();
  link.modeButton(2)->click();
  EXPECT_EQ(link.mode(), 2);
  EXPECT_FALSE(link.linkField()->isEnabled()) << "mode 2 uses the field list, not the link text";
  ASSERT_EQ(link.fields()->count(), 1u) << "the record's input-capable fields";
  EXPECT_EQ(link.fields()->itemText(0), "OPT");
  // Without a chosen field the first is taken: the value passed is no
  // longer than it (OPT is one character), and the setting is stored.
  EXPECT_EQ(link.fields()->selection(), 0u);
  EXPECT_EQ(link.passedValue()->limit(), 1u);
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{12, "2 fld=OPT|value="}}));
  EXPECT_EQ(link.windowWithId(LinkSettingEditor::kFieldsId), link.fields());
  EXPECT_EQ(link.windowWithId(LinkSettingEditor::kLinkId), link.linkField());
  link.passedValue()->setText("5");
  link.store();
  EXPECT_EQ(link.value(), "2 fld=OPT|value=5");
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{12, "2 fld=OPT|value=5"}}));
  // Read back as it was stored.
  list->currentPanel()->load();
  EXPECT_EQ(link.mode(), 2);
  EXPECT_EQ(link.fields()->selection(), 0u);
  EXPECT_EQ(link.passedValue()->text(), "5");
  // Mode 1: the link text, with a substitution token put in.
  link.modeButton(1)->click();
  link.linkField()->setText("page?id=");
  link.insertToken();
  link.store();
  EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{12, "1 page?id=&{SCUSNM}"}}));
}

// A link's text keeps its blanks: shown again and stored on the next focus
// loss, the value is written back as it was read.
TEST_F(WebViews, ALinksTextWithBlanksIsShownAndStoredWhole) {
  const struct {
    const char* value;
    const char* linkText;
    const char* passed;
  } cases[] = {
      {"1 Go to page 2", "Go to page 2", ""},
      {"1 a  b ", "a  b ", ""},
      {"2 fld=OPT|value=New York", "", "New York"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    fieldList("CUSTSFL", "SCUSNM");
    add("CUSTSFL", "SCUSNM", 12, c.value);
    auto& link = dynamic_cast<LinkSettingEditor&>(open(1268, 12));
    EXPECT_EQ(link.linkField()->text(), c.linkText);
    EXPECT_EQ(link.passedValue()->text(), c.passed);
    link.gotFocus(c.linkText[0] ? static_cast<IWindow*>(link.linkField()) : link.passedValue());
    link.lostFocus();
    EXPECT_EQ(settings(field("CUSTSFL", "SCUSNM")), (Settings{{12, c.value}}));
    FieldNode f(field("CUSTSFL", "SCUSNM"));
    deleteAllWebSettings(&f);
  }
}

// An input-capable field's own link may pass its own value: the field list
// holds it too.
TEST_F(WebViews, AnInputFieldsLinkOffersItsOwnName) {
  fieldList("CUSTSFL", "OPT");
  auto& link = dynamic_cast<LinkSettingEditor&>(open(1268, 12));
  ASSERT_EQ(link.fields()->count(), 1u);
  EXPECT_EQ(link.fields()->itemText(0), "OPT");
}

TEST_F(WebViews, TheChoicesOfAFieldWithValuesPairEachValueWithItsText) {
  add("CUSTSFL", "OPT", 14, "2=Change|5=Display");
  fieldList("CUSTSFL", "OPT");
  auto& choices = dynamic_cast<ChoicesSettingEditor&>(open(1270, 14));
  ASSERT_EQ(choices.list()->count(), 4u);
  EXPECT_EQ(choices.list()->itemText(0), " =");
  EXPECT_EQ(choices.list()->itemText(1), "2=Change");
  EXPECT_EQ(choices.list()->itemText(2), "4=");
  EXPECT_EQ(choices.list()->itemText(3), "5=Display");
  choices.list()->select(2);
  EXPECT_EQ(choices.valueField()->text(), "4");
  choices.textField()->setText("Delete");
  choices.store();
  EXPECT_EQ(settings(field("CUSTSFL", "OPT")), (Settings{{14, " =|2=Change|4=Delete|5=Display"}}));
  picture(*list, "webviews-choices.png");
  // A field without VALUES offers no choices to name.
  FieldNode plain(field("CUSTSFL", "SCUSNM"));
  auto panel = std::make_unique<WebSettingsPanel>(list.get(), &plain, char{14});
  auto* editor = dynamic_cast<ChoicesSettingEditor*>(panel->editorOf(14));
  ASSERT_NE(editor, nullptr);
  panel->load();
  EXPECT_FALSE(editor->switchControl()->isEnabled());
  EXPECT_EQ(editor->list()->count(), 0u);
}

// The sample of the element a field becomes: an image before it, a link
// around it, the field's name or the text set in place of the sample in it.
TEST_F(WebViews, TheHtmlSampleShowsImageLinkAndContent) {
  fieldList("CUSTSFL", "OPT");
  auto& editor = dynamic_cast<TextSettingEditor&>(open(1269, 6));
  auto* preview = dynamic_cast<IMultiLineEdit*>(editor.windowWithId(TextSettingEditor::kPreviewId));
  ASSERT_NE(preview, nullptr);
  // OPT takes its values from a list (VALUES).
  EXPECT_EQ(preview->text(), "<select ... class=\"defaultField\"...>OPT</select>");
  add("CUSTSFL", "OPT", 13, "logo.gif");
  add("CUSTSFL", "OPT", 12, "next.html");
  add("CUSTSFL", "OPT", 3, "Choose");
  list->currentPanel()->load();
  EXPECT_EQ(preview->text(), "<img src=\"/images/generated/...\" alt=\"logo.gif\"... >"
                             "<A href=\"...\" ... ><select ... class=\"defaultField\"...>Choose</select></A>");
}

// A record's text that refers to fields offers the references to its own
// fields and to those of its related record; the one chosen goes into the
// text and the setting at once.
TEST_F(WebViews, ARecordsFieldReferencesComeFromItAndItsRelatedRecord) {
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->fill(1);
  auto& editor = dynamic_cast<TextSettingEditor&>(open(1274, 18));
  ASSERT_NE(editor.fieldReferences(), nullptr);
  std::vector<std::string> offered;
  for (unsigned long i = 0; i < editor.fieldReferences()->count(); ++i)
    offered.push_back(editor.fieldReferences()->itemText(i).str());
  EXPECT_EQ(offered, (std::vector<std::string>{"&{RCDNBR}", "&{POSNAM}", "&{OPT}", "&{SCUSNO}", "&{SCUSNM}",
                                               "&{SCITY}", "&{SSTATE}", "&{SBAL}"}));
  editor.fieldReferences()->select(1);
  EXPECT_TRUE(editor.buttonPressed(TextSettingEditor::kInsertField));
  ASSERT_NE(record("CUSTCTL")->webSettings, nullptr);
  EXPECT_EQ(record("CUSTCTL")->webSettings->wsType, 18u);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "&{POSNAM}");
  list->currentPanel()->load();
  EXPECT_EQ(editor.fieldReferences()->selection(), 1u) << "the item of the text";
}

// The sample's tag by the field: input for input-capable fields (a select
// with a VALUES list), an output field a span of its value, and any other
// usage a span whatever its keywords.
TEST_F(WebViews, TheSampleTagFollowsTheUsageAndTheKeywords) {
  fieldList("CUSTSFL", "OPT");
  struct Row {
    const char* record;
    const char* field;
    const char* sample;
  } rows[] = {
      {"CUSTCTL", "POSNAM", "<input ... class=\"defaultField\"...>POSNAM</input>"},
      {"CUSTSFL", "OPT", "<select ... class=\"defaultField\"...>OPT</select>"},
      {"CUSTSFL", "SCUSNM", "<span ... class=\"defaultField\"...>&FieldValue</span>"},
      {"CUSTSFL", "SBAL", "<span ... class=\"defaultField\"...>SBAL</span>"},
  };
  for (const Row& r : rows) {
    FieldNode node(field(r.record, r.field));
    auto panel = std::make_unique<WebSettingsNotebook>(list.get(), &node);
    auto* editor = dynamic_cast<TextSettingEditor*>(panel->editorOf(6));
    ASSERT_NE(editor, nullptr) << r.field;
    panel->load();
    auto* preview = dynamic_cast<IMultiLineEdit*>(editor->windowWithId(TextSettingEditor::kPreviewId));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text().str(), r.sample);
  }
  // A hidden field with a VALUES list is still a span.
  FieldNode hidden(field("CUSTSFL", "SBAL"));
  hidden.createKeyword(TK_VALUES, 0, nullptr, 1);
  auto panel = std::make_unique<WebSettingsNotebook>(list.get(), &hidden);
  panel->load();
  auto* preview =
      dynamic_cast<IMultiLineEdit*>(panel->editorOf(6)->windowWithId(TextSettingEditor::kPreviewId));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->text().str(), "<span ... class=\"defaultField\"...>SBAL</span>");
}

namespace {

std::vector<std::string> itemsOf(const IListBox* list) {
  std::vector<std::string> items;
  for (unsigned long i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).str());
  return items;
}

}  // namespace

// The setting keeps only the texts the user gives; the keys' own texts stay
// with their keywords.
TEST_F(WebViews, KeyLabelsComeFromTheCommandKeysAndTheSetting) {
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->sizeTo(ISize(640, 360));
  list->fill(1);
  auto& keys = dynamic_cast<KeyLabelsSettingEditor&>(open(1254, 9));
  EXPECT_EQ(keys.windowWithId(1229), keys.namedList());
  // The file's command keys count for its records.
  EXPECT_EQ(itemsOf(keys.list()), (std::vector<std::string>{"F3=Exit", "F5=Refresh", "F12=Cancel"}));
  EXPECT_TRUE(itemsOf(keys.namedList()).empty());
  keys.keyField()->setText("3");
  keys.labelField()->setText("Leave");
  keys.writeEntry();
  keys.keyField()->setText("7");
  keys.labelField()->setText("Back");
  keys.writeEntry();
  ND_WebSetting* s = record("CUSTCTL")->webSettings;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->wsType, 9u);
  EXPECT_STREQ(s->wsValue, "3=Leave|7=Back");
  EXPECT_EQ(itemsOf(keys.list()), (std::vector<std::string>{"F3=Exit", "F5=Refresh", "F12=Cancel"}));
  EXPECT_EQ(itemsOf(keys.namedList()), (std::vector<std::string>{"F3=Leave"})) << "no key 7 to show";
  picture(*list, "webviews-keys.png");
  // A key chosen in either list: the text field shows its text, and Set
  // with no key typed stores the text for that key.
  keys.keyField()->setText("");
  list->show();
  keys.list()->setFocus();
  keys.list()->select(2);
  for (int i = 0; i < 3; ++i) IApplication::current().dispatchEventsFromQueue();
  EXPECT_EQ(keys.labelField()->text(), "Cancel");
  EXPECT_TRUE(keys.labelField()->hasFocus()) << "the text field takes the focus";
  keys.labelField()->setText("Stop");
  keys.writeEntry();
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "3=Leave|7=Back|12=Stop");
  keys.namedList()->select(0);
  EXPECT_EQ(keys.labelField()->text(), "Leave");
  EXPECT_EQ(keys.keyField()->text(), "") << "the key field is left alone";
  keys.removeChosen();
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "7=Back|12=Stop") << "a pair of no shown key stays";
  EXPECT_EQ(itemsOf(keys.namedList()), (std::vector<std::string>{"F12=Stop"}));
  keys.removeChosen();
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "7=Back|12=Stop") << "nothing chosen since";
  struct Chosen {
    const char* item;
    const char* text;
  };
  for (IListBox* chosenIn : {keys.list(), keys.namedList()})
    for (const Chosen& c : std::initializer_list<Chosen>{{"F4=a=b", "a=b"}, {"F6=", ""}, {"F8", ""}}) {
      keys.labelField()->setText("old");
      chosenIn->addAsLast(c.item);
      chosenIn->select(chosenIn->count() - 1);
      EXPECT_EQ(keys.labelField()->text(), c.text) << c.item;
    }
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "7=Back|12=Stop");
}

// Stored key texts are pairs of a key number and a text: the file's show in
// the list of every key, the record's in the list of the keys it names, and
// a pair whose number carries the items' "F" changes nothing.
TEST_F(WebViews, StoredKeyLabelsOfTheFileAndTheRecordAreShown) {
  FileNode file(DDSModel::filePtr());
  buildLastWSNode(&file, 9, IString("3=Quit|12=Stop"));
  RecordNode ctl(record("CUSTCTL"));
  buildLastWSNode(&ctl, 9, IString("F12=Back|05=Again"));
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->fill(1);
  auto& keys = dynamic_cast<KeyLabelsSettingEditor&>(open(1254, 9));
  EXPECT_EQ(itemsOf(keys.list()), (std::vector<std::string>{"F3=Quit", "F5=Refresh", "F12=Stop"}));
  EXPECT_EQ(itemsOf(keys.namedList()), (std::vector<std::string>{"F5=Again"}));
}

// Every CA and CF key of the file and of the record is one entry, in the
// order found, with or without a text; a pair gives its text to the CA and
// the CF key of its number.
TEST_F(WebViews, EveryCommandKeyIsListedInTheOrderFound) {
  loadText("     A                                      CF07(07 'Up')\n"
           "     A                                      CA03(03 'Exit')\n"
           "     A          R ONE\n"
           "     A                                      CA10(10 'Ten')\n"

           "     A                                  1  2'X'\n",
           0);
  RecordNode one(record("ONE"));
  // The source refuses a CF key of a number a CA key uses; the designer's
  // keyword pages make one.
  ASSERT_NE(one.createKeyword(TK_CF03, 0, nullptr, 0), nullptr);
  buildLastWSNode(&one, 9, IString("3=Out|25=No|0=No"));
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("ONE"));
  list->fill(1);
  auto& keys = dynamic_cast<KeyLabelsSettingEditor&>(open(1254, 9));
  EXPECT_EQ(itemsOf(keys.list()), (std::vector<std::string>{"F7=Up", "F3=Exit", "F10=Ten", "F3="}));
  EXPECT_EQ(itemsOf(keys.namedList()), (std::vector<std::string>{"F3=Out", "F3=Out"}));
  // Set on the chosen key writes its one pair.
  keys.namedList()->select(1);
  keys.labelField()->setText("Leave");
  keys.writeEntry();
  EXPECT_STREQ(record("ONE")->webSettings->wsValue, "3=Leave|25=No|0=No");
  EXPECT_EQ(itemsOf(keys.namedList()), (std::vector<std::string>{"F3=Leave", "F3=Leave"}));
}

TEST_F(WebViews, KeysShownAsButtonsMoveBetweenTheOfferedAndTheChosen) {
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->fill(1);
  WebSettingEditor& editor = open(1255, 11);
  auto& keys = dynamic_cast<KeyButtonsSettingEditor&>(editor);
  // The keys the record or its file carries: the command keys first.
  std::vector<std::string> offered;
  for (unsigned long i = 0; i < keys.offered()->count(); ++i) offered.push_back(keys.offered()->itemText(i).str());
  EXPECT_EQ(offered, (std::vector<std::string>{"CA03", "CA05", "CA12", "PAGEUP", "PAGEDOWN"}));
  switchOf(editor).click();
  keys.offered()->select(0);
  keys.move(KeyButtonsSettingEditor::kAdd);
  keys.offered()->select(1);
  keys.move(KeyButtonsSettingEditor::kAdd);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA03 CA12");
  list->currentPanel()->load();
  EXPECT_EQ(keys.chosen()->count(), 2u) << "read back from the setting";
  EXPECT_EQ(keys.offered()->locateText("CA03"), IBaseListControl::notFound);
  EXPECT_EQ(keys.button(KeyButtonsSettingEditor::kUp)->text(), "Move up");
  EXPECT_EQ(keys.button(KeyButtonsSettingEditor::kAdd)->text(), "  >  ");

  // The chosen keys keep the order they are put in; up and down stop at the ends.
  keys.chosen()->select(1);
  keys.move(KeyButtonsSettingEditor::kUp);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA12 CA03");
  EXPECT_EQ(keys.chosen()->selection(), 0u) << "the moved key stays selected";
  EXPECT_FALSE(keys.button(KeyButtonsSettingEditor::kUp)->isEnabled()) << "the first key goes no higher";
  keys.move(KeyButtonsSettingEditor::kUp);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA12 CA03");
  keys.move(KeyButtonsSettingEditor::kDown);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA03 CA12");
  EXPECT_EQ(keys.chosen()->selection(), 1u);
  keys.move(KeyButtonsSettingEditor::kDown);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA03 CA12");

  // Taken back, the key before the one taken (the first, when it was first) is selected.
  keys.move(KeyButtonsSettingEditor::kRemove);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "CA03");
  EXPECT_EQ(keys.chosen()->selection(), 0u);
  EXPECT_EQ(keys.offered()->itemText(keys.offered()->count() - 1), "CA12") << "added at the end";
  keys.move(KeyButtonsSettingEditor::kRemove);
  EXPECT_STREQ(record("CUSTCTL")->webSettings->wsValue, "");
  EXPECT_FALSE(keys.button(KeyButtonsSettingEditor::kRemove)->isEnabled());
}

TEST_F(WebViews, RecordAndFileListsOfferTheirCategories) {
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("CUSTCTL"));
  list->fill(1);
  EXPECT_EQ(list->shownIds(), (Ids{1272, 1254, 1255, 1274})) << "one display size: no second-size category";
  EXPECT_EQ(list->item(1272)->iconId(), 295u);
  list = std::make_unique<FileWebSettingsView>(nullptr, nullptr, file);
  list->fill(1);
  EXPECT_EQ(list->shownIds(), (Ids{1273, 1253}));
  EXPECT_EQ(list->item(1273)->iconId(), 279u);
  open(1253, 9);
  EXPECT_EQ(list->currentPanel()->kind(), 1);

  loadCorpus("dspf/PARTLST.dds", 0);
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, file->firstRecord);
  list->fill(1);
  EXPECT_EQ(list->shownIds(), (Ids{1272, 1254, 1255, 1274, 1256}));

  // A printer record placed by spacing shows the relative record's icon.
  loadCorpus("prtf/INVOICE.dds", 1);
  list = std::make_unique<RecordWebSettingsView>(nullptr, nullptr, record("INVADR"));
  list->fill(1);
  EXPECT_EQ(list->item(1272)->iconId(), 273u);
  list = std::make_unique<FileWebSettingsView>(nullptr, nullptr, file);
  list->fill(1);
  EXPECT_EQ(list->item(1273)->iconId(), 281u);
}

TEST_F(WebViews, ThePageShowsTheListOfTheNodeKindsThatHaveOne) {
  NodeWebSettingsPage page(1, nullptr, nullptr);
  page.sizeTo(ISize(720, 280));
  struct Case {
    anynode* node;
    unsigned long listId;  // 0: no list
    const char* png;
  };
  const Case cases[] = {
      {reinterpret_cast<anynode*>(file), 42, "webpage-file.png"},
      {reinterpret_cast<anynode*>(record("CUSTCTL")), 41, "webpage-record.png"},
      {reinterpret_cast<anynode*>(record("CUSTSFL")), 0, nullptr},  // a subfile shows none
      {reinterpret_cast<anynode*>(field("CUSTSFL", "OPT")), 40, "webpage-field.png"},
      {nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    page.showNode(c.node);
    EXPECT_EQ(page.panel() ? page.panel()->id() : 0ul, c.listId);
    if (!c.png) continue;
    // The node's first category with a page of its own is shown.
    WebSettingsView& view = *page.panel();
    const std::vector<unsigned long> ids = view.shownIds();
    for (unsigned long id : ids)
      if (WebSettingsView::panelKindOf(id)) {
        view.selectionChanged(view.item(id));
        break;
      }
    picture(page, c.png);
  }
  page.showNode(reinterpret_cast<anynode*>(field("CUSTSFL", "OPT")));
  EXPECT_EQ(page.isEditable(), 0) << "nothing has the focus";
  EXPECT_EQ(page.pageType(), 14);
}

}  // namespace
