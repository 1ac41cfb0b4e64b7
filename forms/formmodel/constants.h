// Constant fields: the text constant, the system constants (date, time,
// user, system name, page number) and the message constant whose text comes
// from a host message file.
#pragma once

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/referencefield.h"
#include "platform/win/exports.h"

class MSGCONSettings;

class PLAT_EXPORT ConstantField : public FieldNode {
 public:
  ConstantField(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  using AnyNodeWithKeywords::createKeyword;
  // The constant's keyword as the field's keyword chain.
  virtual ND_Keyword* createKeyword(tokens token);

 protected:
  ConstantField(AnynodeObserver* observer, UndoStack* undo, int autoDelete);
  // Makes the constant in the record; the concrete class's checkPlacement
  // runs first (called from its constructor, where it is reached).
  void build(FldTypes kind, tokens token, unsigned short length, const char* name, ND_Record* record,
             const FieldPosition& where, char editCode);
  // The placement message of a constant of `kind`.
  [[noreturn]] void refuse(unsigned message, FldTypes kind);
};

class PLAT_EXPORT DateConstant : public ConstantField {
 public:
  DateConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
               UndoStack* undo = nullptr, int autoDelete = 0);
  explicit DateConstant(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                        int autoDelete = 0)
      : ConstantField(field, observer, undo, autoDelete) {}
  void checkPlacement(ND_Record* record) override;
  // Printer files: the DATE keyword names the system date (*SYS).
  virtual int systemDate();
  virtual void setSystemDate(int on);
};

class PLAT_EXPORT TimeConstant : public ConstantField {
 public:
  TimeConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
               UndoStack* undo = nullptr, int autoDelete = 0);
  void checkPlacement(ND_Record* record) override;
};

class PLAT_EXPORT UserConstant : public ConstantField {
 public:
  UserConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
               UndoStack* undo = nullptr, int autoDelete = 0);
  void checkPlacement(ND_Record* record) override;
};

class PLAT_EXPORT SystemConstant : public ConstantField {
 public:
  SystemConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
                 UndoStack* undo = nullptr, int autoDelete = 0);
  void checkPlacement(ND_Record* record) override;
};

class PLAT_EXPORT PageNumberConstant : public ConstantField {
 public:
  PageNumberConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
                     UndoStack* undo = nullptr, int autoDelete = 0);
  void checkPlacement(ND_Record* record) override;
};

class PLAT_EXPORT TextConstantNode : public FieldNode {
 public:
  // A text constant with its DFT keyword; `text` is the text itself, or a
  // hexadecimal (X'...') or double-byte (G'...') literal as written.
  TextConstantNode(ND_Record* record, const FieldPosition& where, const char* text, AnynodeObserver* observer = nullptr,
                   UndoStack* undo = nullptr, int autoDelete = 0);
  explicit TextConstantNode(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                            int autoDelete = 0)
      : FieldNode(field, observer, undo, autoDelete) {}
  // The field's text, length and marks from the literal (null: none).
  virtual void setDFTKeyword(const char* text, int notify);
  virtual IString asText();
  virtual int isPureDBCS();
  virtual int isHexdecimal();

 private:
  // Replaces the parameters of the DFT keyword by the literal in source
  // form (a plain text quoted); 0 when the parameter cannot be made.
  int writeDftParameter(ND_Keyword* dft, const std::string& literal);
};

class PLAT_EXPORT MessageConstant : public FieldNode {
 public:
  explicit MessageConstant(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                           int autoDelete = 0)
      : FieldNode(field, observer, undo, autoDelete) {}
  // A new message constant at the position, its MSGCON as the creation
  // default's settings say; its text comes from the host.
  MessageConstant(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer = nullptr,
                  UndoStack* undo = nullptr, int autoDelete = 0);
  // Length, message id and message file of the MSGCON keyword; empty
  // settings without one.
  virtual MSGCONSettings MSGCONKeyword();
  // Writes the length, message id and message file into MSGCON (made when
  // the constant has none).
  virtual void setMSGCONKeyword(const MSGCONSettings& settings, int notify);
  // Fetches the message text from the host on a worker thread while the
  // caller waits; refused while an extraction of the field runs.
  virtual void spawnExtractMessageString(std::chrono::milliseconds limit = std::chrono::milliseconds(100000));
  virtual void setMessageString(const char* text, int notify);
  virtual IString messageString();
  virtual IString extractErrorString();
  const ExtractReturnCode& lastExtraction() const { return lastExtraction_; }

 protected:
  virtual void createFieldTextChain(const char* text);
  virtual void updateFieldTextChain(const char* text);

 private:
  // MSGCON in the file's kind (display or printer).
  ND_Keyword* msgconKeyword();
  ExtractReturnCode lastExtraction_;
};
