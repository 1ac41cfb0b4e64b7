// Reply messages and reply objects of the DDM server, and the code-point
// factory that creates, empty, the item for each code point of a reply.
#pragma once

#include "comm/recordlink/items/dsitem.h"
#include "comm/recordlink/items/feedback.h"

#include <string>
#include "platform/win/exports.h"

// Code points the library reads from or writes into the data stream.
constexpr U2 kCodePointSeverity = 0x1149;       // SVRCOD
constexpr U2 kCodePointDeclaredName = 0x1136;
constexpr U2 kCodePointRecordData = 0xD405;
constexpr U2 kCodePointIoFeedback = 0xD402;
constexpr U2 kCodePointOpenFeedback = 0xD404;
constexpr U2 kCodePointHostMessage = 0xD201;
constexpr U2 kCodePointUnknown = 0xFFFF;        // the generic item of an unknown code point
constexpr U2 kSeverityError = 8;                // severity codes from here on are errors

// A reply data object: a code point and its sub-objects.
class PLAT_TEST_EXPORT DdmReplyDataDsItem : public DdmCompoundDsItem {
public:
  explicit DdmReplyDataDsItem(U2 codePoint) : DdmCompoundDsItem(codePoint) {}
  DdmReplyDataDsItem(const DdmReplyDataDsItem&) = default;
  void decompose(const DsInput& in, U4& offset) override { decomposeObject(in, offset); }
  DsItem* clone() const override { return new DdmReplyDataDsItem(*this); }
};

// A reply message: a code point, a fixed description and its parameters.
class PLAT_TEST_EXPORT DdmReplyDsItem : public DdmCompoundDsItem {
public:
  DdmReplyDsItem(U2 codePoint, const char* text) : DdmCompoundDsItem(codePoint), text_(text) {}
  DdmReplyDsItem(const DdmReplyDsItem&) = default;
  void decompose(const DsInput& in, U4& offset) override { decomposeObject(in, offset); }
  // A plain reply message with the same code point, text and parameters.
  DsItem* clone() const override { return new DdmReplyDsItem(*this); }
  const std::string& text() const { return text_; }

private:
  std::string text_;
};

// The reply messages: class, code point, description.
#define DDM_REPLY_MESSAGES(X)                                                  \
  X(DdmCsrnsarm, 0x1205, "Cursor Not Selecting a Record Position")            \
  X(DdmDtarecrm, 0x1206, "Invalid Data Record")                               \
  X(DdmDupkdirm, 0x1208, "Duplicate Key Different Index")                     \
  X(DdmDupksirm, 0x1209, "Duplicate Key Same Index")                          \
  X(DdmEndfilrm, 0x120B, "End of file detected")                              \
  X(DdmFilfulrm, 0x120C, "File Is Full")                                      \
  X(DdmFiliusrm, 0x120D, "File In Use")                                       \
  X(DdmFilnfnrm, 0x120E, "File Not Found")                                    \
  X(DdmFilsnarm, 0x120F, "File Space Not Available")                          \
  X(DdmFilnoprm, 0x1211, "File Not Opened")                                   \
  X(DdmFilnamrm, 0x1212, "Invalid File Name")                                 \
  X(DdmReclenrm, 0x1215, "Record Length Mismatch")                            \
  X(DdmCmdathrm, 0x121C, "Not Authorized to Command")                         \
  X(DdmFiltnarm, 0x121E, "File Temporarily Not Available")                    \
  X(DdmDclcnfrm, 0x1220, "Declare Conflict")                                  \
  X(DdmAccathrm, 0x1230, "Not Authorized to Use Access Method")               \
  X(DdmAccmthrm, 0x1231, "Invalid Access Method")                             \
  X(DdmAgnprmrm, 0x1232, "Permanent Agent Error")                             \
  X(DdmRsclmtrm, 0x1233, "Resource Limits Reached")                           \
  X(DdmExscndrm, 0x123A, "Existing Condition")                                \
  X(DdmFilathrm, 0x123B, "Not Authorized to File")                            \
  X(DdmInvrqsrm, 0x123C, "Invalid Request")                                   \
  X(DdmKeyvalrm, 0x1240, "Invalid Key Value")                                 \
  X(DdmOpncnfrm, 0x1242, "Open Conflict Error")                               \
  X(DdmOpnexcrm, 0x1243, "Open Exclusive by Same User")                       \
  X(DdmOpnmaxrm, 0x1244, "Concurrent Opens Exceed Maximum")                   \
  X(DdmPrccnvrm, 0x1245, "Conversational Protocol Error")                     \
  X(DdmRecdmgrm, 0x1249, "Record Damaged")                                    \
  X(DdmReciusrm, 0x124A, "Record In Use")                                     \
  X(DdmCmdcmprm, 0x124B, "Command Processing Completed")                      \
  X(DdmSyntaxrm, 0x124C, "Data Stream Syntax Error")                          \
  X(DdmUpdcsrrm, 0x124D, "Update Cursor Error")                               \
  X(DdmUpdintrm, 0x124E, "No Update Intent On Record")                        \
  X(DdmCmdnsprm, 0x1250, "Command Not Supported")                             \
  X(DdmPrmnsprm, 0x1251, "Parameter Not Supported")                           \
  X(DdmValnsprm, 0x1252, "Parameter Value Not Supported")                     \
  X(DdmObjnsprm, 0x1253, "Object Not Supported")                              \
  X(DdmCmdchkrm, 0x1254, "Command Check")                                     \
  X(DdmDclnamrm, 0x1256, "Invalid Declared Name")                             \
  X(DdmDclnfnrm, 0x1257, "Declared Name Not Found")                           \
  X(DdmRecinarm, 0x1259, "Record Inactive")                                   \
  X(DdmFildmgrm, 0x125A, "File Damaged")                                      \
  X(DdmLodrecrm, 0x125B, "Load Records Count Mismatch")                       \
  X(DdmIntathrm, 0x125C, "Not Authorzed to Open Intent for Named")            \
  X(DdmClsdmgrm, 0x125E, "File Closed with Damage")                           \
  X(DdmTrgnsprm, 0x125F, "Target Not Supported")                              \
  X(DdmKeymodrm, 0x1260, "Key Value Modified After Cursor Was Last")          \
  X(DdmAccintrm, 0x1266, "Access Intent Not Valid for Access Method")         \
  X(DdmRecmaprm, 0x126C, "Record Mapping Error")                              \
  X(DdmRecnavrm, 0x126F, "Record Not Available")                              \
  X(DdmEnduowrm, 0x220C, "End of unit of work")

#define DDM_DECLARE_REPLY_MESSAGE(Name, CodePoint, Text)          \
  class Name : public DdmReplyDsItem {                            \
  public:                                                         \
    static constexpr U2 kCodePoint = CodePoint;                   \
    Name() : DdmReplyDsItem(CodePoint, Text) {}                   \
  };
DDM_REPLY_MESSAGES(DDM_DECLARE_REPLY_MESSAGE)
#undef DDM_DECLARE_REPLY_MESSAGE

// The host message reply: while it is decomposed, its message is converted
// from the host code page and logged, and for the message types "15", "14"
// and "F0" the application's message handler is asked whether the request
// may go on; a refusal throws HvncTarsinHandlerException.
class PLAT_TEST_EXPORT DdmK38msgrm : public DdmReplyDsItem {
public:
  static constexpr U2 kCodePoint = 0xD201;
  DdmK38msgrm() : DdmReplyDsItem(kCodePoint, "Kolvar specific message") {}
  void decompose(const DsInput& in, U4& offset) override;
};


// The reply scalars and reply data objects: class, code point, payload.
#define DDM_REPLY_SCALARS(X)                        \
  X(DdmParm110B, 0x110B, DsI4Item)                  \
  X(DdmParm110E, 0x110E, DsBytesItem)               \
  X(DdmParm111A, 0x111A, DsI4Item)                  \
  X(DdmParm111D, 0x111D, DsI4Item)                  \
  X(DdmParm1136, 0x1136, DsBytesItem)               \
  X(DdmSrvclsnm, 0x1147, DsBytesItem)               \
  X(DdmSvrcod, 0x1149, DsU2Item)                    \
  X(DdmParm114E, 0x114E, DsU2Item)                  \
  X(DdmSrvdgn, 0x1153, DsBytesItem)                 \
  X(DdmSrvrlslv, 0x115A, DsBytesItem)               \
  X(DdmParm115B, 0x115B, DsBooleanItem)             \
  X(DdmParm115C, 0x115C, DsBooleanItem)             \
  X(DdmExtnam, 0x115E, DsBytesItem)                 \
  X(DdmSrvnam, 0x116D, DsBytesItem)                 \
  X(DdmSecmec, 0x11A2, DsU2Item)                    \
  X(DdmSecchkcd, 0x11A4, DsU1Item)                  \
  X(DdmParm144A, 0x144A, DsBytesItem)               \
  X(DdmUowdsp, 0x2115, DsU1Item)                    \
  X(DdmParmD10E, 0xD10E, DsBytesItem)               \
  X(DdmParmD111, 0xD111, DsBytesItem)               \
  X(DdmParmD112, 0xD112, DsBytesItem)               \
  X(DdmParmD116, 0xD116, DsPrefixedBytesItem)       \
  X(DdmParmD117, 0xD117, DsBytesItem)               \
  X(DdmParmD401, 0xD401, DsBytesItem)               \
  X(DdmParmD402, 0xD402, DsIoFeedbackItem)          \
  X(DdmParmD404, 0xD404, DsOpenFeedbackItem)        \
  X(DdmParmD405, 0xD405, DsBytesItem)

#define DDM_DECLARE_SCALAR(Name, CodePoint, Payload)                      \
  class Name : public ScalarDsItem {                                      \
  public:                                                                 \
    static constexpr U2 kCodePoint = CodePoint;                           \
    Name() : ScalarDsItem(CodePoint, new Payload) {}                      \
    explicit Name(Payload* value) : ScalarDsItem(CodePoint, value) {}     \
  };
DDM_REPLY_SCALARS(DDM_DECLARE_SCALAR)
#undef DDM_DECLARE_SCALAR

// The security token: 8 blanks until a value is read or given.
class PLAT_TEST_EXPORT DdmSectkn : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x11DC;
  DdmSectkn() : ScalarDsItem(kCodePoint, new DsBytesItem(nullptr, 8)) {}
  // 8 bytes from the pointer (8 blanks without one).
  explicit DdmSectkn(const void* token) : ScalarDsItem(kCodePoint, new DsBytesItem(token, 8)) {}
};

// A parameter of which only LL and CP are read; further bytes are skipped.
class PLAT_TEST_EXPORT DdmParm115D : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x115D;
  DdmParm115D() : ScalarDsItem(kCodePoint, nullptr) {}
};

// One-byte parameters whose arrival is written to the error log.
class PLAT_TEST_EXPORT DdmParm114A : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x114A;
  DdmParm114A() : ScalarDsItem(kCodePoint, new DsU1Item) {}
  void decompose(const DsInput& in, U4& offset) override;
};

class DdmParm113F : public ScalarDsItem {
public:
  static constexpr U2 kCodePoint = 0x113F;
  DdmParm113F() : ScalarDsItem(kCodePoint, new DsU1Item) {}
  void decompose(const DsInput& in, U4& offset) override;
};

// The item of any code point the factory does not know: read as a scalar,
// kept under the code point 0xFFFF.
class PLAT_TEST_EXPORT DdmUnknownParm : public ScalarDsItem {
public:
  DdmUnknownParm() : ScalarDsItem(kCodePointUnknown, new DsBytesItem) {}
};

// The manager-level list: (manager, level) pairs of 2-byte values.
class PLAT_TEST_EXPORT DdmMgrlvlls : public DdmValueListDsItem {
public:
  static constexpr U2 kCodePoint = 0x1404;
  DdmMgrlvlls() : DdmValueListDsItem(kCodePoint) {}
  void addPair(U2 manager, U2 level) {
    addValue(manager);
    addValue(level);
  }
};

#define DDM_REPLY_DATA(X)              \
  X(DdmSecchkrm, 0x1219)               \
  X(DdmReplyData1424, 0x1424)          \
  X(DdmReplyData1430, 0x1430)          \
  X(DdmExcsatrd, 0x1443)               \
  X(DdmAccsecrd, 0x14AC)

#define DDM_DECLARE_REPLY_DATA(Name, CodePoint) DDM_CODE_POINT_CLASS(Name, DdmReplyDataDsItem, CodePoint)
DDM_REPLY_DATA(DDM_DECLARE_REPLY_DATA)
#undef DDM_DECLARE_REPLY_DATA

// The DDM code-point factory: the new, empty item for the code point of the
// object at the offset (the offset is not moved). Never none: an unknown code
// point gives a DdmUnknownParm and a line in the error log.
PLAT_TEST_EXPORT DsItem* createDdmItem(const DsInput& in, U4 offset);
// How many code points the factory knows.
PLAT_TEST_EXPORT U4 ddmFactoryCodePointCount();
