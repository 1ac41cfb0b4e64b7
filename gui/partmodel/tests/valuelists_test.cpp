// The value lists of the combination and list boxes: their operations and
// reasons, the stream in both forms and its older layouts, the
// part-definition values, the copy and the live control.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

// Reads and clears the pending failure in one step, so each check starts with none pending. Only a
// reason of the kMultTextGroup group is passed on; no failure, or one of another group, reads as
// 0.
unsigned long valueReason() {
  const NylExceptionRecord* record = pendingNylException(env());
  const unsigned long reason = record && record->classCode == kMultTextGroup ? record->reason : 0;
  ormel::ormelExceptionFree(env());
  return reason;
}

// `which` picks the list: 0 the own values, 1 the database values. The index stays below the
// count, so the lookup itself raises no failure that a later valueReason() would pick up.
std::vector<std::string> valuesOf(PMultTextWindow* p, unsigned char which) {
  std::vector<std::string> out;
  for (long i = 0; i < p->getMultTextEntryCount(env(), which); ++i) out.push_back(p->getMultTextEntry(env(), i, which));
  return out;
}

// A list values reader of a part-definition text: "D" or "V" numbers, plain values.
class ValueReader : public PartDefinitionReader {
public:
  explicit ValueReader(std::vector<std::string> items) : items_(std::move(items)) {}
  // True means "keep the default" and takes one item; otherwise the tag and then the number are
  // taken. "V", "2" leaves 2 in longValue and returns false. std::stol throws if the item after
  // the tag is not a number.
  bool readDefinitionLong() override { return next() == "D" ? true : (longValue = std::stol(next()), false); }
  bool readDefinitionString() override { return item(); }
  bool readDefinitionHexLong() override { return item(); }
  bool readDefinitionChar() override { return item(); }
  // Takes the item as it stands, with no "D" or "V" before it; the values in a list come this way
  // after their tagged count.
  void readDefinitionWord() override { textValue = next(); }

private:
  bool item() {
    if (next() == "D") return true;
    textValue = next();
    return false;
  }
  // Past the last item every read gets "D", so a part that asks for more than was given sees
  // defaults.
  std::string next() { return at_ < items_.size() ? items_[at_++] : "D"; }
  std::vector<std::string> items_;
  std::size_t at_ = 0;
};

}  // namespace

TEST(ValueLists, InsertReplaceDeleteAndTheirReasons) {
  PartPtr<PMultTextWindow> combo(newPart<PMultTextWindow>("KAPESComboBox", 1));
  TestDocument* doc = newDocument();
  combo->_set_p_GUIDO(env(), asGUIDO(doc));  // a deletion marks the document changed
  EXPECT_EQ(combo->_get_c_KeySeparator(env()), ';');
  EXPECT_EQ(combo->_get_us_FieldLength(env()), 255);
  EXPECT_EQ(combo->_get_c_Delimiter(env()), ' ');
  struct Case {
    long index;
    const char* text;
    unsigned long reason;
  };
  // Applied in order to the own list.
  const Case cases[] = {
      {3, "X", PMultTextWindow::kEmptyAtIndex}, {-2, "X", PMultTextWindow::kBelowMinusOne},
      {0, "B", 0}, {-1, "D", 0}, {0, "A", 0}, {2, "C", 0}, {5, "X", PMultTextWindow::kBeyondLength},
  };
  // The order matters, as each case works on the list the earlier ones left: B, then B D, A B D
  // and A B C D. Index 3 is refused while the list is still empty, and 5 lies past the final
  // length of 4. A refused add leaves the list as it was.
  for (const Case& c : cases) {
    combo->addMultTextEntry(env(), c.text, c.index, 0);
    EXPECT_EQ(valueReason(), c.reason) << c.index;
  }
  EXPECT_EQ(valuesOf(combo.get(), 0), (std::vector<std::string>{"A", "B", "C", "D"}));
  combo->replaceMultTextEntry(env(), "b", 1, 0);
  combo->deleteMultTextEntry(env(), 3, 0);
  EXPECT_EQ(valuesOf(combo.get(), 0), (std::vector<std::string>{"A", "b", "C"}));
  EXPECT_EQ(doc->dirty, 2) << "adds mark nothing; the replace and the delete mark the document";
  combo->deleteMultTextEntry(env(), -1, 0);  // negative counts as beyond
  EXPECT_EQ(valueReason(), PMultTextWindow::kDeleteBeyond);
  // Three values are left, so 3 is the first index that no longer names one.
  combo->replaceMultTextEntry(env(), "x", 3, 0);
  EXPECT_EQ(valueReason(), PMultTextWindow::kReplaceBeyond);
  // The lookup returns null and also leaves a failure pending, which the next line reads and
  // clears.
  EXPECT_EQ(combo->getMultTextEntry(env(), 3, 0), nullptr);
  EXPECT_EQ(valueReason(), PMultTextWindow::kGetBeyond);
  combo->addMultTextEntry(env(), "DB", -1, 1);
  EXPECT_EQ(valuesOf(combo.get(), 1), (std::vector<std::string>{"DB"}));

  PartPtr<PMultTextWindow> copy(makePart<PMultTextWindow>("KAPESComboBox"));
  // Differs from the default ';', so the copy can't pass by keeping its own default.
  combo->_set_c_KeySeparator(env(), ':');
  combo->copyAttributes(env(), copy.get(), false);
  EXPECT_EQ(valuesOf(copy.get(), 0), valuesOf(combo.get(), 0));
  EXPECT_EQ(valuesOf(copy.get(), 1), valuesOf(combo.get(), 1));
  EXPECT_EQ(copy->_get_c_KeySeparator(env()), ':');
}

TEST(ValueLists, StreamedInBothFormsAndReadFromOlderLayouts) {
  OrmelStreamHost host;
  PartPtr<PMultTextWindow> list(newPart<PMultTextWindow>("KAPESListBox", 1));
  list->addMultTextEntry(env(), "one", -1, 0);
  list->addMultTextEntry(env(), "two words", -1, 0);
  list->addMultTextEntry(env(), "db", -1, 1);
  // The separator, length and delimiter all differ from their defaults (';', 255 and a blank), so
  // a field lost on the way would show.
  list->_set_c_KeySeparator(env(), '|');
  list->_set_us_FieldLength(env(), 20);
  list->_set_c_Delimiter(env(), ',');
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    std::unique_ptr<P1Stream> out = text ? std::make_unique<P2Stream>(host) : std::make_unique<P1Stream>(host);
    // The text form needs initASCII() on the writing and the reading stream alike, before either
    // is used.
    if (text) out->initASCII();
    list->externalize_to_stream(*out);
    const std::string content = out->content();
    std::unique_ptr<P1Stream> in = text ? std::make_unique<P2Stream>(host) : std::make_unique<P1Stream>(host);
    if (text) in->initASCII();
    in->set_buffer(content.data(), static_cast<long>(content.size()));
    PartPtr<PMultTextWindow> back(makePart<PMultTextWindow>("KAPESListBox"));
    back->ormelpActivatedBeforeRead(nullptr);
    back->internalize_from_stream(*in);
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_EQ(valuesOf(back.get(), 0), (std::vector<std::string>{"one", "two words"}));
    EXPECT_EQ(valuesOf(back.get(), 1), (std::vector<std::string>{"db"}));
    EXPECT_EQ(back->_get_c_KeySeparator(env()), '|');
    EXPECT_EQ(back->_get_us_FieldLength(env()), 20);
    EXPECT_EQ(back->_get_c_Delimiter(env()), ',');
  }

  // Older layouts: 0x70000 keeps a key separator only, 0x60000 not even that.
  for (unsigned long version : {0x60000ul, 0x70000ul}) {
    // A failure prints the version in decimal: 393216 for 0x60000, 458752 for 0x70000.
    SCOPED_TRACE(version);
    PartPtr<PMultTextWindow> old(newPart<PMultTextWindow>("KAPESListBox", 2));
    old->_set_ul_MinorVersion(env(), version);
    P1Stream out(host);
    // The qualified call writes the inherited part only. The older list fields follow by hand: a
    // count of one with its value, a count of zero for the database list, and for 0x70000 the
    // separator.
    old->PDBWindow::externalize_to_stream(out);
    out.write_long(1);
    out.write_string("kept");
    out.write_long(0);
    if (version == 0x70000) out.write_char('#');
    const std::string content = out.content();
    P1Stream in(host);
    in.set_buffer(content.data(), static_cast<long>(content.size()));
    PartPtr<PMultTextWindow> back(makePart<PMultTextWindow>("KAPESListBox"));
    back->ormelpActivatedBeforeRead(nullptr);
    back->internalize_from_stream(in);
    EXPECT_FALSE(host.exceptionPending());
    EXPECT_EQ(valuesOf(back.get(), 0), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(back->_get_c_KeySeparator(env()), version == 0x70000 ? '#' : ';');
    // Neither older layout holds this length, so it must come from the default.
    EXPECT_EQ(back->_get_us_DBFieldLength(env()), 255);
    // Once read, the part carries the current version, not the one it was stored with.
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), kMultTextMinorVersion);
    EXPECT_EQ(in.get_position(), in.get_length()) << "read to its end";
  }
}

TEST(ValueLists, ReadFromAPartDefinitionAndShownByTheLiveControls) {
  // Qt widgets can't be created before the application object exists.
  ensureApplication();
  // The inherited items first, all defaults, then the two lists.
  ItemCounter counter;
  PartPtr<PMultTextWindow> probe(newPart<PMultTextWindow>("KAPESComboBox", 1));
  // The qualified call counts the items the inherited reading takes, so the lists start at the
  // right place even if that number changes.
  probe->PDBWindow::initializeAttributesFromFile(env(), counter);
  std::vector<std::string> items(static_cast<std::size_t>(counter.n), "D");
  // Each list is a tagged count followed by that many bare values. The literal is split after \x1F
  // because the b of "blue" would otherwise be read as another hex digit. The separator comes out
  // as a blank in the stored value.
  for (const char* item : {"V", "2", "Red", "Dark\x1F" "blue", "V", "1", "DBVAL"}) items.push_back(item);

  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 2));
  frame->_set_p_GUIDO(env(), asGUIDO(newDocument()));
  auto* combo = newPart<PMultTextWindow>("KAPESComboBox", 3, frame.get());
  ValueReader reader(items);
  combo->initializeAttributesFromFile(env(), reader);
  EXPECT_EQ(valuesOf(combo, 0), (std::vector<std::string>{"Red", "Dark blue"}));
  EXPECT_EQ(valuesOf(combo, 1), (std::vector<std::string>{"DBVAL"}));
  auto* list = newPart<PMultTextWindow>("KAPESListBox", 4, frame.get());
  list->addMultTextEntry(env(), "Only", -1, 0);
  // Both lists are filled before the live controls are made, so this checks that creation itself
  // carries the values over.
  frame->restorePWindow(env(), nullptr, -1);
  auto* liveCombo = dynamic_cast<QComboBox*>(combo->get_pIWindow(env()));
  ASSERT_NE(liveCombo, nullptr);
  ASSERT_EQ(liveCombo->count(), 2);
  EXPECT_EQ(liveCombo->itemText(1), "Dark blue");
  auto* liveList = dynamic_cast<QListWidget*>(list->get_pIWindow(env()));
  ASSERT_NE(liveList, nullptr);
  // Stops the test on a wrong count, since item(0) returns null for an empty list.
  ASSERT_EQ(liveList->count(), 1);
  EXPECT_EQ(liveList->item(0)->text(), "Only");
  frame->deleteIWindow(env());
}
