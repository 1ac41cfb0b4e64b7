// The items of line 2 that the shared attribute lists name: each attribute
// name the persistent part answers is, where the list gives an access, an
// attribute of the type's descriptor with that access and the type of the
// item's read; where it gives none, the descriptor has no such attribute.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gui/controlkit/partattributes.h"
#include "runtime/partrun/descriptors.h"

namespace partrun {
namespace {

// One row of an attribute list, cut down to what the check needs. An access other than 0 must
// match the descriptor's exactly; 0 means the descriptor has to refuse the name, and then the kind
// is not looked at.
struct Item {
  const char* name;
  unsigned char access;
  controlkit::LineItem kind;
};

// A type may stand in more than one entry, as EntryField and CheckBox do below: each entry is
// checked on its own and nothing is merged.
struct TypeItems {
  controlkit::ClassEnum type;
  std::vector<Item> items;
};

// The lists apply the macro they are given to their rows; this one keeps the fifth, sixth and
// ninth arguments and drops the rest. A row with "INDEX", L and 3 in those places would become
// {"INDEX", 3, controlkit::LineItem::L}, and the trailing comma lets several lists stand side by
// side in one initializer without commas between them.
#define LINE_ITEM(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  {rtName, access, controlkit::LineItem::rtRead},
// Style rows differ in their third and fourth places, but name, read and access stand where the
// line rows have them. Both macros therefore give the same Item, and one type can mix both kinds
// of list.
#define STYLE_ITEM(C, word, style, test, rtName, rtRead, rtMember, rtSince, access, ...) \
  {rtName, access, controlkit::LineItem::rtRead},

// The check runs from the lists to the descriptors only: an attribute that a descriptor has beyond
// the lists goes unnoticed, and so does a type that is not entered here. A new list has to be
// added by hand.
TEST(LineItems, AnsweredNamesAreTheDescriptorsAttributesWithTheirAccess) {
  using controlkit::ClassEnum;
  // Not const, because the text items are appended below. The order of the lists within a type
  // does not matter, since each row is looked up by its name.
  std::vector<TypeItems> types = {
      {ClassEnum::GraphicPushButton, {CONTROLKIT_GRAPHICPUSHBUTTON_LINE(LINE_ITEM, _)}},
      {ClassEnum::Image, {CONTROLKIT_IMAGE_LINE(LINE_ITEM, _)}},
      {ClassEnum::MediaPanel, {CONTROLKIT_MEDIAPANEL_LINE(LINE_ITEM, _)}},
      {ClassEnum::Canvas, {CONTROLKIT_CANVAS_LINE(LINE_ITEM, _)}},
      {ClassEnum::Calendar, {CONTROLKIT_CALENDAR_LINE(LINE_ITEM, _)}},
      {ClassEnum::Graph, {CONTROLKIT_GRAPH_LINE(LINE_ITEM, _)}},
      {ClassEnum::Timer, {CONTROLKIT_TIMER_LINE(LINE_ITEM, _)}},
      {ClassEnum::Audio, {CONTROLKIT_AUDIO_LINE(LINE_ITEM, _)}},
      {ClassEnum::AnimationControl,
       {CONTROLKIT_ANIMATIONCONTROL_VISIBLE_LINE(LINE_ITEM, _) CONTROLKIT_ANIMATIONCONTROL_LINE(LINE_ITEM, _)}},
      {ClassEnum::StatusBar, {CONTROLKIT_STATUSBAR_LINE(LINE_ITEM, _)}},
      {ClassEnum::DDEClient, {CONTROLKIT_DDECLIENT_LINE(LINE_ITEM, _)}},
      {ClassEnum::ODBCInterface, {CONTROLKIT_ODBCINTERFACE_LINE(LINE_ITEM, _)}},
      {ClassEnum::EntryField,
       {CONTROLKIT_LINK_LINE(LINE_ITEM, _) CONTROLKIT_DRAGDROP_LINE(LINE_ITEM, _)
            CONTROLKIT_FORMATTEXTWINDOW_LINE(LINE_ITEM, _) CONTROLKIT_FORMATENTRYWINDOW_LINE(LINE_ITEM, _)
                CONTROLKIT_ENTRYFIELD_MESSAGE_LINE(LINE_ITEM, _) CONTROLKIT_ENTRYFIELD_LIMIT_LINE(LINE_ITEM, _)
                    CONTROLKIT_ENTRYFIELD_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)
                        CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(STYLE_ITEM, _)
                            CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(STYLE_ITEM, _)}},
      {ClassEnum::StaticText,
       {CONTROLKIT_LINK_LINE(LINE_ITEM, _) CONTROLKIT_DRAGDROP_LINE(LINE_ITEM, _)
            CONTROLKIT_FORMATTEXTWINDOW_LINE(LINE_ITEM, _)}},
      {ClassEnum::ComboBox,
       {CONTROLKIT_LINK_LINE(LINE_ITEM, _) CONTROLKIT_DRAGDROP_LINE(LINE_ITEM, _) CONTROLKIT_COMBOBOX_LINE(LINE_ITEM, _)}},
      {ClassEnum::ListBox,
       {CONTROLKIT_LINK_LINE(LINE_ITEM, _) CONTROLKIT_DRAGDROP_LINE(LINE_ITEM, _) CONTROLKIT_LISTBOX_LINE(LINE_ITEM, _)
            CONTROLKIT_LISTBOX_STYLE_LINE(STYLE_ITEM, _)}},
      {ClassEnum::MultiLineEdit,
       {CONTROLKIT_DRAGDROP_LINE(LINE_ITEM, _) CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(LINE_ITEM, _)
            CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(STYLE_ITEM, _) CONTROLKIT_MULTILINEEDIT_WRAP_STYLE_LINE(STYLE_ITEM, _)
            CONTROLKIT_MULTILINEEDIT_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)}},
      {ClassEnum::PushButton,
       {CONTROLKIT_LINK_LINE(LINE_ITEM, _) CONTROLKIT_PUSHBUTTON_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)
            CONTROLKIT_PUSHBUTTON_STYLE_LINE(STYLE_ITEM, _)}},
      {ClassEnum::Slider, {CONTROLKIT_SLIDER_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)}},
      {ClassEnum::FrameWindow,
       {CONTROLKIT_FRAMEWINDOW_LINE(LINE_ITEM, _) CONTROLKIT_FRAMEWINDOW_CLOSE_LINE(LINE_ITEM, _)
            CONTROLKIT_FRAMEWINDOW_HELP_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)}},
      {ClassEnum::MenuItem, {CONTROLKIT_MENUITEM_KEY_LINE(LINE_ITEM, _) CONTROLKIT_MENUITEM_LINE(LINE_ITEM, _)}},
      {ClassEnum::ProgressBar, {CONTROLKIT_PROGRESSBAR_VISIBLE_LINE(LINE_ITEM, _) CONTROLKIT_PROGRESSBAR_LINE(LINE_ITEM, _)}},
      {ClassEnum::VScrollBar, {CONTROLKIT_SCROLLBAR_LINE(LINE_ITEM, _)}},
      {ClassEnum::CheckBox, {CONTROLKIT_CHECK_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)}},
      {ClassEnum::RadioButton, {CONTROLKIT_CHECK_LINE(LINE_ITEM, _)}},
      {ClassEnum::SpinButton,
       {CONTROLKIT_SPINBUTTON_LINE(LINE_ITEM, _) CONTROLKIT_STATE_LINE(LINE_ITEM, _)
            CONTROLKIT_SPINBUTTON_STYLE_LINE(STYLE_ITEM, _)}},
  };
  // The text item: a label, or the entry field's value.
  for (ClassEnum labelled : {ClassEnum::CheckBox, ClassEnum::RadioButton, ClassEnum::PushButton, ClassEnum::GroupBox,
                             ClassEnum::StaticText, ClassEnum::FrameWindow, ClassEnum::MenuItem})
    types.push_back({labelled, {CONTROLKIT_LABEL_LINE(LINE_ITEM, _)}});
  // The entry field has a text list of its own in place of the label list, so it cannot join the
  // loop above.
  types.push_back({ClassEnum::EntryField, {CONTROLKIT_ENTRYFIELD_TEXT_LINE(LINE_ITEM, _)}});
  for (const TypeItems& t : types) {
    // The second lookup is asked only when the first has no descriptor for the type. A type that
    // neither knows ends the whole test, leaving the types after it unchecked in that run.
    TControl* descriptor = descriptorOf(t.type);
    if (!descriptor) descriptor = menuOrSubfileDescriptorOf(t.type);
    ASSERT_NE(descriptor, nullptr) << static_cast<int>(t.type);
    for (const Item& item : t.items) {
      // Rows without a name have nothing to look up. The skip must come before the trace, which
      // appends the name to a std::string and cannot take null.
      if (!item.name) continue;
      SCOPED_TRACE(std::to_string(static_cast<int>(t.type)) + " " + item.name);
      unsigned char access = 0, type = 0;
      const std::int32_t rc = descriptor->queryAttributeInfo(item.name, access, type);
      // Any code but 0 counts as a refusal here, and access and type are not compared.
      if (item.access == 0) {
        EXPECT_NE(rc, 0) << "not an attribute of the live part";
        continue;
      }
      // The push button's part serves its link text behind its table.
      if (rc == 2 && t.type == ClassEnum::PushButton && std::string_view(item.name) == "ADDLINK") continue;
      // These expectations do not stop the test, so one run reports every row that differs.
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(access, item.access);
      // T is expected as text and L as long; every other read falls through to unsigned long, so a
      // new kind of read needs its own branch here if it is neither.
      EXPECT_EQ(type, item.kind == controlkit::LineItem::T   ? kTextAttr
                      : item.kind == controlkit::LineItem::L ? kLongAttr
                                                              : kULongAttr);
    }
  }
}

}  // namespace
}  // namespace partrun
