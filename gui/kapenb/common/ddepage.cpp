#include "gui/kapenb/common/ddepage.h"

#include <utility>

#include "gui/kapenb/common/ddeitemdialog.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/ihandler.h"

namespace kapenb {

namespace {

constexpr unsigned long kApplication = nbid::ddeClient::kApplicationField, kTopic = nbid::ddeClient::kTopicField,
                        kItems = nbid::ddeClient::kItemsList, kRemove = nbid::ddeClient::kRemoveButton;
constexpr unsigned long kAdd = nbid::ddeClient::kAddButton, kChange = nbid::ddeClient::kChangeButton,
                        kAddTitle = nbtext::kAddDDEItem, kChangeTitle = nbtext::kChangeDDEItem;
constexpr unsigned long kApplicationNotOneWord = nbtext::kApplicationNameMustOne,
                        kTopicNotOneWord = nbtext::kTopicNameMustOne;

std::string orEmpty(const char* s) { return s ? s : ""; }

bool moreThanOneWord(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t gap = text.find(' ', first);
  return gap != std::string::npos && text.find_first_not_of(' ', gap) != std::string::npos;
}

// The two names are stored on apply (and after an item was added, changed
// or removed while a name was being typed); the items at once. The list's
// keys add, delete and open items as the push buttons do.
class DdeClientPageDialog : public PageDialog, public PageListOwner {
public:
  DdeClientPageDialog(CommonNotebook& notebook, const PageEntry& entry, KAPESDDEClient* client)
      : PageDialog(notebook, entry), client_(client) {
    // All three are read before a failure is told, so that one refused read
    // leaves the others as the part holds them.
    notebook_.guardedStep([this] {
      startApplication_ = orEmpty(client_->_get_s_ApplicationName(env()));
      startTopic_ = orEmpty(client_->_get_s_TopicName(env()));
      startItems_ = orEmpty(client_->_get_s_DDEParentItemList(env()));
      checked();
    });
    items_ = startItems_;
    if (auto* topic = dynamic_cast<IEntryField*>(control(kTopic))) topic->setLimit(255);
    setText(kApplication, startApplication_);
    setText(kTopic, startTopic_);
    fillItemList();
    updateButtons();
    for (unsigned long id : {kAdd, kChange, kRemove})
      if (IWindow* button = control(id)) commands_.handleEventsFor(button);
    for (unsigned long id : {kApplication, kTopic})
      if (IWindow* field = control(id)) {
        edits_.handleEventsFor(field);
        selectOnFocus_.handleEventsFor(field);
      }
    if (IWindow* list = control(kItems)) selections_.handleEventsFor(list);
    listKeys_.attach(itemList());
    if (IWindow* field = control(kApplication)) field->setFocus();
  }

  ~DdeClientPageDialog() override {
    for (unsigned long id : {kAdd, kChange, kRemove})
      if (IWindow* button = control(id)) commands_.stopHandlingEventsFor(button);
    for (unsigned long id : {kApplication, kTopic})
      if (IWindow* field = control(id)) {
        edits_.stopHandlingEventsFor(field);
        selectOnFocus_.stopHandlingEventsFor(field);
      }
    if (IWindow* list = control(kItems)) selections_.stopHandlingEventsFor(list);
    listKeys_.detach();
  }

  // The list's keys: items keep their order.
  void moveItem(unsigned long, unsigned long) override {}
  void deleteItem() override { itemChanged([this] { removeSelected(); }); }
  void insertItem(bool) override { insertText(false, IString()); }
  // A new item whose dialog starts with the text (the clipboard's).
  void insertText(bool, const IString& text) override {
    itemChanged([this, start = std::string(text)] { editItem(false, start); });
  }
  void openItem() override { itemChanged([this] { editItem(true); }); }

  // A failure of the part model in one name's step is told and the other
  // name still goes; only a name of more than one word holds the page.
  bool apply() override {
    // The application name is tested and stored before the topic is.
    for (const auto& name : {std::pair{kApplication, kApplicationNotOneWord}, std::pair{kTopic, kTopicNotOneWord}}) {
      bool held = false;
      notebook_.guardedStep([&] { held = !applyName(name.first, name.second); });
      if (held) return false;
    }
    namesTyped_ = false;
    return true;
  }

  // Each step is its own: a failure of the part model is told and the
  // steps after it still run.
  void undo() override {
    bool changed = false;
    for (const unsigned long field : {kApplication, kTopic})
      notebook_.guardedStep([&] {
        const std::string& start = field == kApplication ? startApplication_ : startTopic_;
        if (storedName(field) == start) return;
        changed = true;
        storeName(field, start);
      });
    setText(kApplication, startApplication_);
    setText(kTopic, startTopic_);
    if (items_ != startItems_) {
      changed = true;
      items_ = startItems_;
      fillItemList();
      notebook_.guardedStep([this] {
        client_->_set_s_DDEParentItemList(env(), startItems_.c_str());
        checked();
      });
    }
    if (changed) client_->makeObjectDirty(env());
    namesTyped_ = false;
    updateButtons();
  }

  // Removes the selected item; every other item keeps its place.
  void removeSelected() {
    auto* list = itemList();
    if (!list || list->selection() == IBaseListControl::notFound) return;
    std::vector<DdeItem> items = ddeItems(items_);
    const unsigned long at = list->selection();
    if (at >= items.size()) return;
    list->remove(at);
    items.erase(items.begin() + static_cast<long>(at));
    storeItemList(items);
  }

  // Adds an item at the end, or changes the selected one, through the item
  // dialog; stored at once on OK. A change replaces every occurrence of the
  // old pair in the part's list, and only the selected row of the list box.
  void editItem(bool change, const std::string& startItem = std::string()) {
    auto* list = itemList();
    std::vector<DdeItem> items = ddeItems(items_);
    const unsigned long at = list ? list->selection() : IBaseListControl::notFound;
    if (change && at >= items.size()) return;
    DdeItemDialog dialog(notebook_, change ? kChangeTitle : kAddTitle, change ? items[at].first : startItem,
                         change ? items[at].second : std::string(), items_);
    if (dialog.run() != kDdeItemOk) return;
    const DdeItem edited{dialog.item(), dialog.namePair()};
    if (change) {
      const DdeItem old = items[at];
      for (DdeItem& item : items)
        if (item == old) item = edited;
    } else {
      items.push_back(edited);
    }
    storeItemList(items);
    if (!list) return;
    if (change) {
      list->setItemText(at, rowText(edited));
      list->select(at);
    } else {
      list->select(list->addAsLast(rowText(edited)));
    }
  }

private:
  class Commands : public ICommandHandler {
  public:
    explicit Commands(DdeClientPageDialog& page) : page_(page) {}

  protected:
    bool command(ICommandEvent& event) override {
      const unsigned long id = event.commandId();
      switch (id) {
        case kAdd: page_.insertItem(false); break;
        case kChange: page_.openItem(); break;
        case kRemove: page_.deleteItem(); break;
        default: return false;
      }
      if (IWindow* button = page_.control(id)) button->setFocus();
      return true;
    }

  private:
    DdeClientPageDialog& page_;
  };

  IBaseListControl* itemList() const { return dynamic_cast<IBaseListControl*>(control(kItems)); }
  // An item operation, then the names being typed stored, the buttons
  // following the selection and the list taking the focus.
  void itemChanged(const std::function<void()>& change) {
    change();
    if (namesTyped_) apply();
    updateButtons();
    if (IWindow* list = control(kItems)) list->setFocus();
  }
  // Change and remove only with an item selected.
  void updateButtons() const {
    auto* list = itemList();
    const bool any = list && list->selection() != IBaseListControl::notFound && list->selection() < list->count();
    for (unsigned long id : {kChange, kRemove})
      if (IWindow* w = control(id)) w->enable(any);
  }
  std::string textOf(unsigned long id) const {
    IWindow* w = control(id);
    return w ? std::string(w->text()) : std::string();
  }
  void setText(unsigned long id, const std::string& text) const {
    if (IWindow* w = control(id)) w->setText(IString(text.c_str()));
  }
  // Tests the name typed in the field and stores it when it differs from
  // the part's; false (the page stays) for more than one word.
  bool applyName(unsigned long field, unsigned long refusal) {
    const std::string typed = textOf(field);
    if (typed == storedName(field)) return true;
    if (moreThanOneWord(typed)) return refuse(refusal, field);
    storeName(field, typed);
    client_->makeObjectDirty(env());
    return true;
  }
  // The part's application name (for its field) or topic name, each read
  // and written with the part model's check.
  std::string storedName(unsigned long field) const {
    std::string name =
        orEmpty(field == kApplication ? client_->_get_s_ApplicationName(env()) : client_->_get_s_TopicName(env()));
    checked();
    return name;
  }
  void storeName(unsigned long field, const std::string& name) const {
    if (field == kApplication)
      client_->_set_s_ApplicationName(env(), name.c_str());
    else
      client_->_set_s_TopicName(env(), name.c_str());
    checked();
  }
  bool refuse(unsigned long message, unsigned long field) {
    notebook_.showPageMessage(message);
    if (IWindow* w = control(field)) w->setFocus();
    return false;
  }
  // The items, then an odd last word of the list as the list held it; the
  // list box has its rows changed by the caller.
  void storeItemList(const std::vector<DdeItem>& items) {
    std::string rebuilt = ddeItemList(items);
    const std::vector<std::string> words = ddeListWords(items_);
    if (words.size() % 2 == 1) rebuilt += ddeListWord(words.back()) + " ";
    items_ = rebuilt;
    notebook_.writeAttribute(client_, [this] { client_->_set_s_DDEParentItemList(env(), items_.c_str()); });
  }
  // A failure the part model left pending, raised (and cleared).
  void checked() const { CommonNotebook::checkPartModel(env()); }
  static IString rowText(const DdeItem& item) { return IString((item.first + " ( " + item.second + ")").c_str()); }
  void fillItemList() const {
    auto* list = itemList();
    if (!list) return;
    list->removeAll();
    for (const DdeItem& item : ddeItems(items_)) list->addAsLast(rowText(item));
  }

  KAPESDDEClient* client_;
  std::string startApplication_, startTopic_, startItems_, items_;
  bool namesTyped_ = false;
  Commands commands_{*this};
  EditForwarder edits_{[this](unsigned long) { namesTyped_ = true; }};
  SelectOnFocus selectOnFocus_;
  SelectFunctionHandler selections_{[this](unsigned long id) {
    if (id != kItems) return false;
    updateButtons();
    return true;
  }};
  PageEventHandler listKeys_{*this};
};

}  // namespace

std::vector<std::string> ddeListWords(const std::string& list) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const std::size_t n = list.size();
  while (i < n) {
    while (i < n && list[i] == ' ') ++i;
    if (i >= n) break;
    std::string word;
    if (list[i] == '"') {
      // A quoted word ends at a quote that is not doubled (or at the end).
      for (++i; i < n; ++i) {
        if (list[i] != '"') {
          word += list[i];
        } else if (i + 1 < n && list[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < n && list[i] != ' ') word += list[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<DdeItem> ddeItems(const std::string& list) {
  const std::vector<std::string> words = ddeListWords(list);
  std::vector<DdeItem> items;
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) items.emplace_back(words[i], words[i + 1]);
  return items;
}

std::string ddeListWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \"") == std::string::npos) return word;
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ddeItemList(const std::vector<DdeItem>& items) {
  std::string list;
  for (const DdeItem& item : items) list += ddeListWord(item.first) + " " + ddeListWord(item.second) + " ";
  return list;
}

std::unique_ptr<PageDialog> makeDdeClientPage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* client = dynamic_cast<KAPESDDEClient*>(notebook.editedControl()))
    return std::make_unique<DdeClientPageDialog>(notebook, entry, client);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
