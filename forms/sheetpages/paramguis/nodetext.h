// Text GUIs for properties of nodes rather than keyword parameters (the
// name of a group or record, a description, a text constant, the one text
// parameter of a keyword of a node) and the node components that load
// them from the node and store them back.
#pragma once

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"

class TextConstantNode;
class kwRadioButton;
class kwTextControl;
class kwGraphicStringValidation;
class kwHexStringValidation;
class kwGraphicLiteralConverter;
class kwHexLiteralConverter;

// A label and one entry field.
class pngTextGui : public pngGui {
  KW_ISA(pngTextGui, pngGui)
 public:
  pngTextGui(pngComponent* owner, kwWidget* label, kwTextControl* textControl, int maxLength, kwHandler* handler,
             kwValidation* validation, kwValueConverter* converter);

  // Shows a source text in display form; null empties the field.
  virtual void showText(const IString* text);
  // The refresh of a text: the refreshing flag is set while it shows.
  void refreshText(const IString* text, int force);
  void showValue(ND_Parm*) override { showText(nullptr); }
  int validateWidget(kwWidget* widget) override;
  // The typed text in source form (empty stays empty).
  IString* textValue();
  // The text written for a new value: the typed one, else the default, in
  // source form.
  IString* sourceText();
  ND_Parm* value() override { return nullptr; }
  void showValidationError(unsigned long code) override;

  void setDefaultText(const IString& text) { defaultText = text; }
  kwTextControl* textControl() const { return textControl_; }

 protected:
  kwTextControl* textControl_;
  IString defaultText = "?";
  IString valueBuffer;
};

// The text of a text constant, written as character text, as a double-byte
// (graphic) literal or as a hexadecimal literal as its buttons choose. The
// buttons report through the GUI's handler when they become selected.
class pngTextConstantGui : public pngTextGui {
  KW_ISA(pngTextConstantGui, pngTextGui)
 public:
  pngTextConstantGui(pngComponent* owner, kwWidget* label, kwTextControl* textControl, kwRadioButton* character,
                     kwRadioButton* dbcs, kwRadioButton* hex, int maxLength);
  ~pngTextConstantGui() override;

  kwValidation* validation() override;
  kwValueConverter* converter() override;
  // Sets the buttons by the node's kind of text, then shows its text.
  void showConstant(TextConstantNode* node);
  void refreshConstant(TextConstantNode* node, int force);
  void selected(long value) override;
  void buttonPressed(kwWidget* button) override;
  // The selected form's button clicked again checks and commits the text.
  void radioClickedAgain(kwWidget* button) override { buttonPressed(button); }

 private:
  kwRadioButton* characterButton;
  kwRadioButton* dbcsButton;
  kwRadioButton* hexButton;
  kwGraphicStringValidation* graphicValidation = nullptr;
  kwHexStringValidation* hexValidation = nullptr;
  kwGraphicLiteralConverter* graphicConverter = nullptr;
  kwHexLiteralConverter* hexConverter = nullptr;
};

// A component over one node and one text GUI. It switches its GUIs only;
// nothing is created or deleted in the node.
class pngNodeComponent : public pngComponent {
 public:
  explicit pngNodeComponent(AnyNode* node) : pngComponent(nullptr), node(node) {}
  void setGui(pngTextGui* g);
  void setActive(int on, int keepParameter) override;
  // The change is announced by the node to its observers.
  void notifyChange(int toParent) override;
  AnyNode* boundNode() const { return node; }

 protected:
  AnyNode* node;
  pngTextGui* gui = nullptr;
};

class pngNameComponent : public pngNodeComponent {
 public:
  using pngNodeComponent::pngNodeComponent;
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return changeid::kNameChanged; }
};

class pngDescriptionComponent : public pngNodeComponent {
 public:
  explicit pngDescriptionComponent(AnyNodeWithDescription* node) : pngNodeComponent(node), described(node) {}
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return changeid::kDescriptionChanged; }

 private:
  void writeTextKeyword(const IString& text);
  AnyNodeWithDescription* described;
};

class pngConstantTextComponent : public pngNodeComponent {
 public:
  explicit pngConstantTextComponent(TextConstantNode* node);
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return 1062; }

 private:
  TextConstantNode* constant;
};

// The text parameter of one kind of a keyword of the node; an inherited
// keyword's text shows, marked with the refresh's inherited flag. It stores
// silently (1025 is never announced).
class pngKeywordTextComponent : public pngNodeComponent {
 public:
  pngKeywordTextComponent(AnyNodeWithKeywords* node, tokens token, par_type kind)
      : pngNodeComponent(node), keywordOwner(node), token(token), kind(kind) {}
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return kShowEveryValue; }
  // 1 when the last load showed an inherited text.
  int showedInherited() const { return inherited; }

 private:
  // The text the control shows: the node's own keyword's, else an inherited
  // one's (fromInherited then 1), else empty.
  IString shownText(int* fromInherited);

  AnyNodeWithKeywords* keywordOwner;
  tokens token;
  par_type kind;
  int inherited = 0;
};
