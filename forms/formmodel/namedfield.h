// Fields with a name: their kind, keyboard shift and continued-entry width
// changed, taken from or turned into creation settings, and new ones made in
// a record; the date, time and timestamp fields made from their settings.
#pragma once

#include "forms/formmodel/fieldnode.h"
#include "platform/win/exports.h"

class FieldSettings;
class CNTFLDSettings;

class PLAT_EXPORT NamedField : public FieldNode {
 public:
  // A node without a record, for subclasses that make their own.
  explicit NamedField(AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  explicit NamedField(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                      int autoDelete = 0);
  // A new field in the record from the settings, with a default name.
  NamedField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer, UndoStack* undo,
             int autoDelete, const FieldSettings& settings);
  // A new continued-entry field from the creation default (display files,
  // not in a subfile); the number is not read.
  NamedField(ND_Record* record, unsigned ignored, const FieldPosition& where, AnynodeObserver* observer = nullptr,
             UndoStack* undo = nullptr, int autoDelete = 0);

  virtual void setFieldType(FldTypes kind, int notify);
  // `item` is the entry of the designer's shift list; gives the shift letter.
  virtual char setShift(unsigned item, int notify);
  // The shift letter of an entry of the shift list (blank for none).
  static char shiftOf(unsigned item);
  virtual void setCNTFLD(unsigned width, int lookUp);
  virtual unsigned CNTFLD();
  virtual void setDefaultName();
  virtual void changeToSettings(const FieldSettings& settings);
  virtual void changeToSettings(const CNTFLDSettings& settings);
  virtual int hasEditKeyword();

  // `name` when no other field of the record has it, else a free name with
  // it as prefix (in one buffer that the next call overwrites).
  static const char* uniqueName(ND_Record* record, const char* name, ND_Field* except);

 private:
  void finishCreation();
  // The settings' kind, shift, usage, length and decimals; with a width,
  // the continued-entry width too.
  void takeSettings(const FieldSettings& settings, const unsigned* continuedWidth);
};

class PLAT_EXPORT DateField : public NamedField {
 public:
  using NamedField::NamedField;
  DateField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
            UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT TimeField : public NamedField {
 public:
  using NamedField::NamedField;
  TimeField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
            UndoStack* undo = nullptr, int autoDelete = 0);
};

class PLAT_EXPORT TimestampField : public NamedField {
 public:
  using NamedField::NamedField;
  TimestampField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
                 UndoStack* undo = nullptr, int autoDelete = 0);
};

// The continued-entry settings of a field as it stands.
PLAT_EXPORT CNTFLDSettings currentCNTFLDSettings(NamedField& field);
