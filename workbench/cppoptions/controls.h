// The controls of the C and C++ notebooks that compute their own value.
#pragma once

#include "workbench/optionnotebook/optionnotebook.h"

// MODULE and PGM: starts at the first entries of its lists.
class CppObjectNameCombo : public ObjectNameCombo {
public:
  CppObjectNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                     MrwNotebook* notebook);
  void setDefault() override { selectFirstEntries(); }
};

// SRCSTMF: the source's stream file, which the program generator puts in.
class StreamFileCheck : public MrwCheckBox {
public:
  using MrwCheckBox::MrwCheckBox;
  IString parmValue() override;
};

// PPSRCFILE: a qualified file name, always written, never refused.
class SourceFileNameCombo : public ObjectNameCombo {
public:
  SourceFileNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                      MrwNotebook* notebook);
  void setDefault() override { selectFirstEntries(); }
  int isValid() override { return 1; }
};

// INCDIR: a special value, or the listed directories each quoted.
class IncludeDirectoryList : public MrwComboListBox {
public:
  using MrwComboListBox::MrwComboListBox;
  IString parmValue() override;
};

// The three-state check lists with their own value.
class ThreeStateControl : public MrwNLabel3StateCheckBox {
public:
  ThreeStateControl(const MRWNLABEL3STATECHECKBOX_DESC* desc, MrwPageNotebook* page,
                    MrwNotebook* notebook, int n)
      : MrwNLabel3StateCheckBox(desc, page, notebook, n) {}

protected:
  // The default of the three-state controls: the events-file item
  // selected, every other item and every box at the command's default.
  void threeStateDefault();
  // A box is given when its text is neither "*CMDDFT" nor empty.
  bool given(int box) const;
  IString boxValue(int box) const;
};

class MessageLimitControl : public ThreeStateControl {
public:
  using ThreeStateControl::ThreeStateControl;
  void setDefault() override;
  IString parmValue() override;
};

class TeraspaceControl : public ThreeStateControl {
public:
  using ThreeStateControl::ThreeStateControl;
  IString parmValue() override;
};

class ListingOutputControl : public ThreeStateControl {
public:
  using ThreeStateControl::ThreeStateControl;
  IString parmValue() override;
};

class InlineControl : public ThreeStateControl {
public:
  using ThreeStateControl::ThreeStateControl;
  void setDefault() override;
  IString parmValue() override;
};

class CheckoutControl : public ThreeStateControl {
public:
  using ThreeStateControl::ThreeStateControl;
  IString parmValue() override;
};
