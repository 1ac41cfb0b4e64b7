/*
 * Builds the class record that lets parts call the test document's five methods by name through
 * the object model. newDocument makes a document on the global environment and returns it as a raw
 * pointer, which nothing here frees for the caller.
 */
#include "gui/partmodel/tests/partfixtures.h"

namespace {
ormel::ClassInfo testDocumentInfo() {
  using parttest::TestDocument;
  return {"TestDocument", "partmodeltest", nullptr, nullptr,
          [] { return static_cast<ormel::OrmelObject*>(new TestDocument); }, nullptr, nullptr,
          {ORMEL_METHOD(TestDocument, getActionSubroutineIndex), ORMEL_METHOD(TestDocument, addName),
           ORMEL_METHOD(TestDocument, removeName), ORMEL_METHOD(TestDocument, addLink),
           ORMEL_METHOD(TestDocument, makeObjectDirty)},
          {}, 0};
}
}  // namespace

ORMEL_DECLARE_CLASS(TestDocument);
ORMEL_DEFINE_CLASS(TestDocument, parttest::TestDocument, "partmodeltest", testDocumentInfo);

namespace parttest {
TestDocument* newDocument() { return static_cast<TestDocument*>(TestDocumentNewClass(0, 0)->ormelNew(env())); }
}  // namespace parttest
