#include "gui/kapenb/typepages/memberpages.h"

#include <utility>

#include "gui/controlkit/components/beancenter.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

constexpr unsigned long kPropertiesChoice = nbid::properties::kProperties, kMethodsChoice = nbid::properties::kMethods,
                        kEventsChoice = nbid::properties::kEvents, kMemberList = nbid::properties::kItemsList,
                        kShowControl = nbid::properties::kActivateButton;
constexpr unsigned long kShowBeanText = nbtext::kShowBean;
constexpr unsigned long kTypeColumn = 80;  // dialog units

OcxControlLookup& ocxLookup() {
  static OcxControlLookup find;
  return find;
}

BeanBridge& beanBridge() {
  static BeanBridge bridge;
  return bridge;
}

// The process's bean centre: nothing until it is started; a bridge failure
// lists nothing.
std::vector<std::string> centreMembers(unsigned long id, MemberKind kind) {
  controlkit::BeanCenter* centre = controlkit::BeanCenter::getBeanCenter();
  if (!centre || !centre->isInitialized()) return {};
  try {
    const int number = static_cast<int>(id);
    const int count = kind == MemberKind::Properties ? centre->getBeanPropertyCount(number)
                      : kind == MemberKind::Methods  ? centre->getBeanMethodCount(number)
                                                     : centre->getBeanEventCount(number);
    if (count == 0) return {};
    const IString names = kind == MemberKind::Properties ? centre->getPropertyNames(number)
                          : kind == MemberKind::Methods  ? centre->getMethodNames(number)
                                                         : centre->getEventNames(number);
    return beanNameLines(std::string(names));
  } catch (const controlkit::ABeanException&) {
    return {};
  }
}

void centreShow(unsigned long id) {
  controlkit::BeanCenter* centre = controlkit::BeanCenter::getBeanCenter();
  if (!centre || !centre->isInitialized()) return;
  try {
    centre->showBean(static_cast<int>(id), 1);
  } catch (const controlkit::ABeanException&) {
  }
}

// One line a member of the type information in the control's document, in
// its order: a property's name and its type text, a method's description,
// an event's name. A control without type information lists nothing.
std::vector<std::string> ocxMembers(const controlkit::AOCXPart* control, MemberKind kind) {
  std::vector<std::string> lines;
  if (!control) return lines;
  switch (kind) {
    case MemberKind::Properties:
      if (controlkit::OCXPropertyInfo* const* list = control->getPropertyList())
        for (unsigned i = 0; i < control->numOfProperties(); ++i)
          lines.push_back(std::string(list[i]->name()) + "\t" + std::string(list[i]->typeText()));
      break;
    case MemberKind::Methods:
      if (controlkit::OCXMethodInfo* const* list = control->getMethodList())
        for (unsigned i = 0; i < control->numOfMethods(); ++i) lines.emplace_back(list[i]->description());
      break;
    case MemberKind::Events:
      if (controlkit::OCXEventInfo* const* list = control->getEventList())
        for (unsigned i = 0; i < control->numOfEvents(); ++i) lines.emplace_back(list[i]->name());
      break;
  }
  return lines;
}

// The page over one source of member lines and one show command.
class MemberPage : public PageDialog {
public:
  using Members = std::function<std::vector<std::string>(MemberKind)>;

  MemberPage(CommonNotebook& notebook, const PageEntry& entry, Members members, std::function<void()> show)
      : PageDialog(notebook, entry), members_(std::move(members)), show_(std::move(show)) {
    // A property's line is two columns: its name, and its type at the stop.
    if (auto* list = dynamic_cast<IListBox*>(control(kMemberList)))
      list->enableHorizontalScroll().setHorizontalExtent(IWindow::desktopRect().width()).setTabStops(kTypeColumn);
    if (auto* properties = dynamic_cast<IRadioButton*>(control(kPropertiesChoice))) properties->select();
    fillList();
    for (unsigned long id : {kPropertiesChoice, kMethodsChoice, kEventsChoice})
      if (IWindow* w = control(id)) choices_.handleEventsFor(w);
    if (IWindow* button = control(kShowControl)) commands_.handleEventsFor(button);
    if (IWindow* properties = control(kPropertiesChoice)) properties->setFocus();
  }

  ~MemberPage() override {
    for (unsigned long id : {kPropertiesChoice, kMethodsChoice, kEventsChoice})
      if (IWindow* w = control(id)) choices_.stopHandlingEventsFor(w);
    if (IWindow* button = control(kShowControl)) commands_.stopHandlingEventsFor(button);
  }

  void setShowText(const IString& text) const {
    if (IWindow* button = control(kShowControl)) button->setText(text);
  }

private:
  bool chosen(unsigned long id) const {
    auto* radio = dynamic_cast<IRadioButton*>(control(id));
    return radio && radio->isSelected();
  }
  void fillList() const {
    auto* list = dynamic_cast<IBaseListControl*>(control(kMemberList));
    if (!list) return;
    list->removeAll();
    const MemberKind kind = chosen(kPropertiesChoice) ? MemberKind::Properties
                            : chosen(kMethodsChoice)  ? MemberKind::Methods
                                                : MemberKind::Events;
    for (const std::string& line : members_(kind)) list->addAsLast(IString(line.c_str()));
  }

  Members members_;
  std::function<void()> show_;
  SelectFunctionHandler choices_{[this](unsigned long id) {
    if (id != kPropertiesChoice && id != kMethodsChoice && id != kEventsChoice) return false;
    fillList();
    return true;
  }};
  ICommandFunctionHandler commands_{[this](unsigned long id) {
    if (id == kShowControl && show_) show_();
  }};
};

}  // namespace

std::vector<std::string> beanNameLines(const std::string& names) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t feed; (feed = names.find('\n', from)) != std::string::npos; from = feed + 1)
    lines.push_back(names.substr(from, feed - from));
  if (from < names.size()) lines.push_back(names.substr(from));
  return lines;
}

void setOcxControlLookup(OcxControlLookup lookup) { ocxLookup() = std::move(lookup); }

void setBeanBridge(BeanBridge bridge) { beanBridge() = std::move(bridge); }

std::unique_ptr<PageDialog> makeMemberPage(CommonNotebook& notebook, const PageEntry& entry) {
  PWindow* part = notebook.editedControl();
  if (dynamic_cast<KAPESJavaBean*>(part)) {
    const unsigned long id = part->_get_ul_ID(notebook.env());
    auto page = std::make_unique<MemberPage>(
        notebook, entry,
        [id](MemberKind kind) {
          return beanBridge().members ? beanBridge().members(id, kind) : centreMembers(id, kind);
        },
        [id] { beanBridge().show ? beanBridge().show(id) : centreShow(id); });
    page->setShowText(notebook.text(kShowBeanText));
    return page;
  }
  if (dynamic_cast<KAPESOCX*>(part)) {
    // The control the part's design window holds, looked for on each fill:
    // the window may come or go while the notebook is open.
    ormel::Environment* ev = notebook.env();
    const auto live = [part, ev] { return ocxLookup() ? ocxLookup()(part) : heldOcx(part->get_pIWindow(ev)); };
    return std::make_unique<MemberPage>(
        notebook, entry, [live](MemberKind kind) { return ocxMembers(live(), kind); },
        [live] {
          if (controlkit::AOCXPart* control = live()) control->activateControl();
        });
  }
  return nullptr;
}

}  // namespace kapenb
