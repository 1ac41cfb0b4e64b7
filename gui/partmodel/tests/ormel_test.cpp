/*
 * Builds a two-level class hierarchy with matching metaclasses and checks how the object model
 * registers, creates, resolves and frees it. Four ClassInfo functions feed the class macros, and
 * the resulting NewClass functions give the tests their classes. The hooks write to a shared
 * journal, from which the construction and destruction order is read back. Further tests cover the
 * class manager's lookups, ownership of the exception value and the trace line. They share the
 * global environment, so each one frees or resets what it sets there.
 */
#include "gui/partmodel/ormel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel;

namespace {

// Both Shape's and Square's hooks append here, from whichever test creates or frees an object, so
// a test that compares the journal has to clear it first.
std::vector<std::string> journal;

// A root, a child that overrides one method and a metaclass with a
// class-level answer, written the way the part classes are.
class MShape : public OrmelClass {
public:
  virtual long corners(Environment*) const { return 0; }
};
class MSquare : public MShape {
public:
  long corners(Environment*) const override { return 4; }
};

// describe multiplies by 1 here, by 2 in Square's C++ override and by 100 in Square's method table
// entry. A factor of 3 therefore gives 3, 6 or 300, and the result tells which route a call took.
class Shape : public OrmelObject {
public:
  long area = 0;
  virtual long describe(Environment*, long factor) { return 1 * factor; }
  long plain(Environment*) { return area; }
};
class Square : public Shape {
public:
  long side = 0;
  long describe(Environment*, long factor) override { return 2 * factor; }
};

// Declared ahead because the class macros name these functions, while their bodies in turn need
// the NewClass functions that the macros provide.
ClassInfo mshapeInfo();
ClassInfo msquareInfo();
ClassInfo shapeInfo();
ClassInfo squareInfo();

}  // namespace

ORMEL_DECLARE_CLASS(TMShape);
ORMEL_DECLARE_CLASS(TMSquare);
ORMEL_DECLARE_CLASS(TShape);
ORMEL_DECLARE_CLASS(TSquare);
ORMEL_DEFINE_CLASS(TMShape, MShape, "shapes", mshapeInfo);
ORMEL_DEFINE_CLASS(TMSquare, MSquare, "shapes", msquareInfo);
ORMEL_DEFINE_CLASS(TShape, Shape, "shapes", shapeInfo);
ORMEL_DEFINE_CLASS(TSquare, Square, "shapes", squareInfo);

namespace {

ClassInfo mshapeInfo() {
  // The cast gives the lambda the return type OrmelObject*, so the creators of all four classes
  // share one signature.
  return {"TMShape", "shapes", nullptr, nullptr, [] { return static_cast<OrmelObject*>(new MShape); },
          nullptr, nullptr, {ORMEL_METHOD(MShape, corners)}, {}, 0};
}
ClassInfo msquareInfo() {
  return {"TMSquare", "shapes", &TMShapeNewClass, nullptr,
          [] { return static_cast<OrmelObject*>(new MSquare); }, nullptr, nullptr, {}, {}, 0};
}
// Shape has no parent class, but takes TMShape as its metaclass. The order of the two methods
// matters: describe becomes token 0 and plain token 1.
ClassInfo shapeInfo() {
  return {"TShape",
          "shapes",
          nullptr,
          &TMShapeNewClass,
          [] { return static_cast<OrmelObject*>(new Shape); },
          [](OrmelObject* o, Environment*) {
            journal.push_back("init Shape");
            // The member initializer leaves area at 0, so a later 7 proves that this hook ran.
            static_cast<Shape*>(o)->area = 7;
          },
          [](OrmelObject*, Environment*) { journal.push_back("uninit Shape"); },
          {ORMEL_METHOD(Shape, describe), ORMEL_METHOD(Shape, plain)},
          {},
          0x10000};
}
// Square introduces no method of its own and replaces describe by name. The unary plus turns the
// lambda into a plain function pointer, which reinterpret_cast needs; a closure object could not
// be cast to Method.
ClassInfo squareInfo() {
  return {"TSquare",
          "shapes",
          &TShapeNewClass,
          &TMSquareNewClass,
          [] { return static_cast<OrmelObject*>(new Square); },
          [](OrmelObject*, Environment*) { journal.push_back("init Square"); },
          [](OrmelObject*, Environment*) { journal.push_back("uninit Square"); },
          {},
          {{"describe", reinterpret_cast<Method>(+[](OrmelObject*, Environment*, long f) { return 100 * f; })}},
          0x20000};
}

TEST(OrmelClasses, RecordsHoldTheClassAndOneTokenPerIntroducedMethodInReleaseOrder) {
  OrmelClass* square = TSquareNewClass(0, 0);
  EXPECT_EQ(square, TSquareNewClass(0, 0)) << "a class is built once";
  EXPECT_EQ(TSquareClassData.classObject, square);
  EXPECT_EQ(TSquareCClassData.parentClass, TShapeClassData.classObject);
  // Fatal on a mismatch, because the next lines index the vector.
  ASSERT_EQ(TShapeClassData.tokens.size(), 2u);
  EXPECT_EQ(TShapeClassData.tokens[0]->name, "describe");
  EXPECT_EQ(TShapeClassData.tokens[1]->name, "plain");
  EXPECT_TRUE(TSquareClassData.tokens.empty());
  // Square has no tokens of its own, so the search must go on to the parent and return the
  // parent's very token, not an equal copy.
  EXPECT_EQ(square->tokenOf("plain"), TShapeClassData.tokens[1]);
  EXPECT_EQ(square->tokenOf("absent"), nullptr);
  EXPECT_TRUE(square->isSubclassOf(TShapeClassData.classObject));
  EXPECT_FALSE(TShapeClassData.classObject->isSubclassOf(square));
  EXPECT_EQ(square->minorVersion(), 0x20000u);
}

TEST(OrmelClasses, NewRunsEveryInitRootFirstAndFreeEveryUninitLeafFirst) {
  Environment* ev = ormelGetGlobalEnvironment();
  journal.clear();
  OrmelObject* o = TSquareNewClass(0, 0)->ormelNew(ev);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(static_cast<Shape*>(o)->area, 7);
  EXPECT_STREQ(ormelGetClassName(o), "TSquare");
  EXPECT_TRUE(ormelIsObj(o));
  // A Square counts as an instance of Shape. The list must hold exactly this object, so a Shape or
  // Square left alive by another test would break the comparison.
  EXPECT_EQ(OrmelClassMgrObject()->instancesOf(TShapeClassData.classObject), std::vector<OrmelObject*>{o});
  ormelFree(o, ev);
  EXPECT_FALSE(ormelIsObj(o));
  EXPECT_EQ(journal, (std::vector<std::string>{"init Shape", "init Square", "uninit Square", "uninit Shape"}));
  EXPECT_TRUE(OrmelClassMgrObject()->instancesOf(TShapeClassData.classObject).empty());
}

TEST(OrmelClasses, ResolveAnswersTheOverrideTheParentAndTheVirtualCall) {
  Environment* ev = ormelGetGlobalEnvironment();
  OrmelObject* square = TSquareNewClass(0, 0)->ormelNew(ev);
  OrmelObject* shape = TShapeNewClass(0, 0)->ormelNew(ev);
  MethodToken describe = TShapeClassData.tokens[0];
  // The token comes from Shape, but the lookup starts at the object's class, where the table entry
  // wins: 100 * 3 = 300.
  EXPECT_EQ(ormelCall<long>(ormelResolve(square, describe), square, ev, 3L), 300);
  // Resolving from Square's parent skips that entry and reaches Shape's, which still ends in
  // Square::describe: 2 * 3 = 6.
  EXPECT_EQ(ormelCall<long>(ormelParentNumResolve(TSquareClassData.classObject, describe), square, ev, 3L), 6)
      << "the parent's entry calls the member, which dispatches virtually";
  EXPECT_EQ(ormelCall<long>(ormelResolve(shape, describe), shape, ev, 3L), 3);
  EXPECT_EQ(ormelCall<long>(ormelResolveByName(square, "plain"), square, ev), 7);
  EXPECT_EQ(ormelResolveByName(square, "absent"), nullptr);
  // A class is itself an object, so the same lookup by name works on it and finds the metaclass
  // method.
  OrmelObject* cls = TSquareClassData.classObject;
  EXPECT_EQ(ormelCall<long>(ormelResolveByName(cls, "corners"), cls, ev), 4) << "the metaclass answers for its class";
  ormelFree(square, ev);
  ormelFree(shape, ev);
}

TEST(OrmelClassManager, FindsRegisteredClassesByNameAndModuleWithoutCase) {
  OrmelClassMgr* mgr = OrmelClassMgrObject();
  ormelId id = ormelIdFromString("TSquare");
  EXPECT_EQ(mgr->ormelFindClsInFile(id, 0, 0, "SHAPES"), TSquareNewClass(0, 0));
  EXPECT_EQ(mgr->ormelFindClsInFile(id, 0, 0, "other"), nullptr);
  OrmelFree(id);
  id = ormelIdFromString("tsquare");
  EXPECT_EQ(mgr->ormelFindClsInFile(id, 0, 0, "shapes"), nullptr) << "class names keep their case";
  OrmelFree(id);
  EXPECT_EQ(mgr->findClass("TShape"), TShapeNewClass(0, 0));
  // The list is compared whole, so a further class registered under "shapes" has to be added here.
  EXPECT_EQ(mgr->classNames("shapes"), (std::vector<std::string>{"TMShape", "TMSquare", "TShape", "TSquare"}));
  EXPECT_EQ(ormelIdFromString(""), nullptr);
  EXPECT_EQ(ormelIdFromString("tab\tname"), nullptr);
  EXPECT_EQ(ormelIdFromString(" leading"), nullptr);
  // Blanks after the first word are accepted, and the lookup goes by that first word alone.
  id = ormelIdFromString("TSquare with words");
  EXPECT_EQ(mgr->ormelFindClsInFile(id, 0, 0, "shapes"), TSquareNewClass(0, 0));
  OrmelFree(id);
}

TEST(OrmelEnvironment, ExceptionOwnsItsValueUntilFreed) {
  Environment* ev = ormelGetGlobalEnvironment();
  // The value is handed over to the environment, which frees it later, so it must come from
  // ormelStrdup and not be a literal.
  ormelSetException(ev, USER_EXCEPTION, "oops", ormelStrdup("first"));
  ormelSetException(ev, USER_EXCEPTION, "oops", ormelStrdup("second"));  // frees the first value
  EXPECT_EQ(ev->_major, USER_EXCEPTION);
  EXPECT_STREQ(ormelExceptionId(ev), "oops");
  EXPECT_STREQ(static_cast<char*>(ormelExceptionValue(ev)), "second");
  ormelExceptionFree(ev);
  EXPECT_EQ(ev->_major, NO_EXCEPTION);
  EXPECT_EQ(ormelExceptionValue(ev), nullptr);
  EXPECT_EQ(ormelExceptionId(ev), nullptr);
}

std::string traced;

TEST(OrmelTrace, MethodLineOnlyAboveLevelZero) {
  // The sink captures nothing and can reach traced because that is a namespace variable. The old
  // sink and level 0 are put back before the final check, so a mismatch there cannot leak them
  // into later tests.
  TraceSink old = ormelSetTraceSink([](const char* text) { traced += text; });
  traced.clear();
  ormelTraceMethod("parts\\pwindow", 12, "PWindow", "_get_s_Name");
  EXPECT_EQ(traced, "");
  Ormel_TraceLevel = 1;
  ormelTraceMethod("parts\\pwindow", 12, "PWindow", "_get_s_Name");
  Ormel_TraceLevel = 0;
  ormelSetTraceSink(old);
  EXPECT_EQ(traced, "\"parts\\pwindow\": 12:\tIn PWindow:_get_s_Name \n");
}

}  // namespace
