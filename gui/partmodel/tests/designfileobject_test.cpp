// The design file object: its versions, the older layout it upgrades, and
// the document it holds, through the object model's class lookup.
#include <gtest/gtest.h>

#include <string>
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/odf/common/odf.h"
#include "gui/partmodel/ormelmanager.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using ormel::Environment;

namespace {

// A document of one text, standing for the document classes.
class TDocument : public ORMELPKAPE {
public:
  // The keyword table names the fields in the order they are written and ends with a null pointer.
  // In the text form the title therefore comes out as "[Title]=" followed by its value.
  void externalize_to_stream(CosPersistenceStream::Stream& s) override {
    static const char* const keywords[] = {"[Title]=", nullptr};
    s.setKeywordTable(keywords);
    s.write_string(title);
  }
  void internalize_from_stream(CosPersistenceStream::Stream& s) override { title = s.read_string(); }
  // Keeps the object handed over ahead of the read, so a test can check that a restored document
  // was given the design file object that holds it.
  void ormelpActivatedBeforeRead(StreamedObject* p) override { parent = p; }
  // The flag starts out true, so finding it false after addGUIDO shows that the add reached this
  // method.
  void _set_b_IGUIDO(Environment*, bool v) { standAlone = v; }
  std::string title;
  StreamedObject* parent = nullptr;
  bool standAlone = true;
};

// The method table lists _set_b_IGUIDO, and the factory lambda casts to the model's base class so
// that its return type is the base pointer.
ormel::ClassInfo documentInfo() {
  return {"TDocument", kDocumentModule, &ORMELPKAPENewClass, nullptr,
          [] { return static_cast<ormel::OrmelObject*>(new TDocument); }, nullptr, nullptr,
          {ORMEL_METHOD(TDocument, _set_b_IGUIDO)}, {}, 0};
}

}  // namespace

ORMEL_DECLARE_CLASS(TDocument);
// Registered where the lookup by name looks for stored classes.
ORMEL_DEFINE_CLASS(TDocument, TDocument, kDocumentModule, documentInfo);

namespace {

class DesignFileObject : public ::testing::Test {
protected:
  // The environment is the global one and the object type outlives a test, so both are reset here;
  // a pending exception or a chosen form would otherwise carry over into the next test.
  void TearDown() override {
    ormel::ormelExceptionFree(ev);
    setObjectType(0);
  }
  ODF* newODF() { return static_cast<ODF*>(ODFNewClass(0, 0)->ormelNew(ev)); }
  const NylExceptionRecord* failure() { return pendingNylException(ev); }
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(DesignFileObject, NewObjectAndItsDocument) {
  ODF* odf = newODF();
  EXPECT_EQ(odf->_get_ul_MinorVersion(ev), kODFMinorVersion);
  EXPECT_EQ(odf->_get_ul_FileVersion(ev), 0u);
  odf->incrementFileVersion(ev);
  EXPECT_EQ(odf->_get_ul_FileVersion(ev), 1u);
  auto* doc = static_cast<TDocument*>(TDocumentNewClass(0, 0)->ormelNew(ev));
  odf->addGUIDO(ev, doc);
  EXPECT_EQ(odf->_get_guido(ev), doc);
  EXPECT_FALSE(doc->standAlone);
  ormel::ormelFree(odf, ev);
  EXPECT_FALSE(ormel::ormelIsObj(doc));  // the document went with it
}

TEST_F(DesignFileObject, BothFormsThroughTheMetaclass) {
  const std::string file = (dir.path() / "P0000001.ODF").string();
  // The class object of a stored class is an instance of its metaclass.
  auto* meta = dynamic_cast<M_ORMELPKAPE*>(ODFNewClass(0, 0));
  ASSERT_NE(meta, nullptr);
  // Both rounds use the same path, so the second store replaces the first file.
  for (char form : {'A', 'B'}) {
    SCOPED_TRACE(form);
    ODF* odf = newODF();
    auto* doc = static_cast<TDocument*>(TDocumentNewClass(0, 0)->ormelNew(ev));
    // The line break inside the title must survive a text form that is itself made of lines.
    doc->title = "Orders\r\nand more";
    odf->addGUIDO(ev, doc);
    // The largest 32-bit value: the text form writes it as -1, and reading must give 0xFFFFFFFF
    // again, not a sign-extended wider number.
    odf->_set_ul_FileVersion(ev, 0xFFFFFFFFul);
    meta->setObjectType(ev, form);
    ASSERT_TRUE(meta->ormelpStoreObject(ev, odf, file.c_str()));
    ormel::ormelFree(odf, ev);

    const std::string bytes = plat::readFileBytes(file);
    if (form == 'A') {
      // Inside the title, CR becomes \x10 followed by r and LF becomes \x10 followed by n, so the
      // value stays on one line.
      EXPECT_EQ(bytes, "[MinorVersion]=00050000\r\n[FileVersion]=-1\r\n  BEGIN_OBJECT=TDocument\r\n"
                       "    [Title]=Orders\x10r\x10nand more\r\n  END_OBJECT=TDocument\r\n[Strings]=plain\r\n");
    } else {
      // The compared prefix adds up to 1 + 27 + 1 + 5 + 1 + 10 + 1 = 46 bytes; what follows is
      // covered by reading the file back.
      EXPECT_EQ(bytes.substr(0, 46), "B" + std::string(27, ' ') + "1" + "3 ODF" + "2" + std::string(10, ' ') + "2");
    }
    // Cleared so that the form found after the restore can only have come from the file.
    meta->setObjectType(ev, 0);
    auto* back = static_cast<ODF*>(meta->ormelpRestoreObject(ev, file.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(failure(), nullptr);
    EXPECT_EQ(meta->getObjectType(ev), form);
    EXPECT_EQ(back->_get_ul_FileVersion(ev), 0xFFFFFFFFul);
    auto* read = dynamic_cast<TDocument*>(back->_get_guido(ev));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->title, "Orders\r\nand more");
    EXPECT_EQ(read->parent, back);
    ormel::ormelFree(back, ev);
  }
}

TEST_F(DesignFileObject, OlderLayoutsAndAMissingDocument) {
  struct Case {
    const char* minor;
    std::uint32_t after;
  };
  // The minor version is read as hexadecimal. 0002ffff lies just below 00030000 and is raised to
  // the current version, while 00030000 itself is kept as it stands.
  const Case cases[] = {{"0002ffff", kODFMinorVersion}, {"00000001", kODFMinorVersion}, {"00030000", 0x30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    // Only the upgraded cases carry the additional [Extra] line; the values after it must still
    // land in their own fields.
    const bool old = c.after == kODFMinorVersion;
    const std::string text = std::string("[MinorVersion]=") + c.minor + "\r\n[FileVersion]=3\r\n" +
                             (old ? "[Extra]=77\r\n" : "") + "  BEGIN_OBJECT=TDocument\r\n    [Title]=x\r\n" +
                             "  END_OBJECT=TDocument\r\n";
    OrmelStreamHost host;
    char type = 0;
    auto* odf = dynamic_cast<ODF*>(readDesignImage(host, "ODF", text, type));
    ASSERT_NE(odf, nullptr);
    EXPECT_EQ(failure(), nullptr);
    EXPECT_EQ(odf->_get_ul_MinorVersion(ev), c.after);
    EXPECT_EQ(odf->_get_ul_FileVersion(ev), 3u);
    EXPECT_NE(odf->_get_guido(ev), nullptr);
    ormel::ormelFree(odf, ev);
    ormel::ormelExceptionFree(ev);
  }

  // A file without its document, and one naming a class nobody knows.
  for (const char* child : {"  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n",
                            "  BEGIN_OBJECT=NoSuchClass\r\n  END_OBJECT=NoSuchClass\r\n"}) {
    SCOPED_TRACE(child);
    OrmelStreamHost host;
    char type = 0;
    const std::string text = std::string("[MinorVersion]=00050000\r\n[FileVersion]=3\r\n") + child;
    auto* odf = dynamic_cast<ODF*>(readDesignImage(host, "ODF", text, type));
    ASSERT_NE(odf, nullptr);
    // Both failures still return an object, with its document left null, so the caller has to look
    // at the pending exception and still free the object.
    ASSERT_NE(failure(), nullptr);
    const bool unknown = std::string(child).find("NoSuch") != std::string::npos;
    // A NULL child is reported by the design file object itself with kODFNoDocument; an unknown
    // class name keeps the class code of the stream's lookup.
    EXPECT_EQ(failure()->classCode, unknown ? kClassCodeTextStreamLookup : kClassCodeODF);
    if (!unknown) {
      EXPECT_EQ(failure()->reason, kODFNoDocument);
    }
    EXPECT_EQ(odf->_get_guido(ev), nullptr);
    ormel::ormelFree(odf, ev);
    // Without this the second round could pass on the record left by the first.
    ormel::ormelExceptionFree(ev);
  }
}
