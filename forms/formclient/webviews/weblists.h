// The web settings lists of a file, a record and a field: a small tree of
// the node and its categories of web settings beside the panel of the
// selected category.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "forms/formclient/webviews/webeditors.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/recordnode.h"
#include "platform/win/exports.h"

// One item of a list: the node itself (a root item) or a category.
class WebSettingsItem : public IContainerObject {
 public:
  WebSettingsItem(const IString& text, unsigned long id, unsigned long second = 0);
  WebSettingsItem(unsigned long id, unsigned long second = 0);
  unsigned long id() const { return id_; }
  unsigned long iconId() const { return icon_; }
  void setItemIcon(unsigned long icon);

 private:
  unsigned long id_;
  unsigned long second_;
  unsigned long icon_ = 0;
};

class PLAT_TEST_EXPORT WebSettingsView : public IMultiCellCanvas {
 public:
  static constexpr unsigned long kUsedIcon = 330, kUnusedIcon = 329;
  ~WebSettingsView() override;

  virtual void fill(int) = 0;
  virtual void showPanel(WebSettingsPanel* panel);
  virtual void closePanel();
  virtual void updateItemIcons() = 0;
  virtual void refresh();
  virtual void cut();
  virtual void copy();
  virtual void paste();
  virtual void clearSelection();
  virtual void selectAll(int select);
  virtual int isEditable();
  virtual int hasSelection();

  // Another item became the selected one: its category's panel is shown.
  void selectionChanged(WebSettingsItem* item);
  // The ids of the items shown, depth first.
  std::vector<unsigned long> shownIds() const;
  WebSettingsItem* item(unsigned long id) const;
  WebSettingsPanel* currentPanel() const { return panel_; }
  WebSettingsItem* selectedItem() const { return selected_; }
  IContainerControl* container() const { return container_; }
  // The panel kind of a category item's id; 0 for none.
  static char panelKindOf(unsigned long itemId);

 protected:
  // A panel was made for the selected category.
  virtual void panelMade(WebSettingsPanel*) {}
  WebSettingsView(unsigned long id, IWindow* parent, IWindow* owner);
  // The list's node object, made over its data when missing.
  virtual AnyNodeWithDescription* listNode() = 0;
  // The item of the id, made with the resource text when missing.
  WebSettingsItem* category(unsigned long id, unsigned long textId);
  WebSettingsItem* root(unsigned long id);
  // Icon 330 when the node has a setting of one of the types, else 329.
  void iconByTypes(unsigned long itemId, std::initializer_list<unsigned> types);
  void reselect(bool onlyWithPanel);
  // The root item and the categories in the order given.
  void showItems(const std::vector<unsigned long>& categories);

  OwnedWindows owned_;
  IContainerControl* container_;
  IMultiCellCanvas* layout_;
  WebSettingsItem* selected_ = nullptr;
  WebSettingsPanel* panel_ = nullptr;
  std::map<unsigned long, std::unique_ptr<WebSettingsItem>> items_;
  unsigned long rootId_ = 0;

 private:
  struct Handler;
  std::unique_ptr<Handler> handler_;
};

class PLAT_TEST_EXPORT FileWebSettingsView : public WebSettingsView {
 public:
  FileWebSettingsView(IWindow* parent, IWindow* owner, ND_File* file);
  void fill(int) override;
  void updateItemIcons() override;

 protected:
  AnyNodeWithDescription* listNode() override;

 private:
  ND_File* file_;
  std::unique_ptr<FileNode> node_;
};

class PLAT_TEST_EXPORT RecordWebSettingsView : public WebSettingsView {
 public:
  RecordWebSettingsView(IWindow* parent, IWindow* owner, ND_Record* record);
  void fill(int) override;
  void updateItemIcons() override;

 protected:
  AnyNodeWithDescription* listNode() override;

 private:
  ND_Record* record_;
  std::unique_ptr<RecordNode> node_;
};

class PLAT_TEST_EXPORT FieldWebSettingsView : public WebSettingsView {
 public:
  // The list owns the field node the page made.
  FieldWebSettingsView(IWindow* parent, IWindow* owner, FieldNode* field);
  ~FieldWebSettingsView() override;
  void fill(int) override;
  void updateItemIcons() override;
  // After a hiding switch changed: the categories after the selected one.
  virtual void arrangeFieldItems();
  // The field's usage changed since it was last seen: its settings are
  // saved under the old usage and the new usage's are brought back.
  void usageChanged();
  // The usage the next fill compares the field's usage with.
  void startFromUsage(char usage) { lastUsage_ = usage; }
  WebSettingsTables& savedSettings() { return saved_; }

 protected:
  AnyNodeWithDescription* listNode() override { return field_.get(); }
  // A hiding switch of the panel re-arranges the categories after it.
  void panelMade(WebSettingsPanel* panel) override {
    panel->onSettingsHidden([this] { arrangeFieldItems(); });
  }

 private:
  void arrangeItems();
  bool hasType(unsigned type);
  // The categories shown after 1264 and 1269 by usage, field type and VALUES.
  std::vector<unsigned long> tailItems();
  void saveSettingsForUsage(char usage);
  void deleteSettingsOfTypes(std::initializer_list<unsigned> types);
  void deleteAll();
  void restore(char usage);
  void closePanelOfKinds(std::initializer_list<char> kinds);

  std::unique_ptr<FieldNode> field_;
  char lastUsage_;
  WebSettingsTables saved_;
};
