// Method traits for inlining over the front end's fixture class: empty and
// forwarding methods found useless, getters useful and short, and the
// stack-frame traversal test over calls, natives and backward branches.
// The trivial kinds are set by hand, as the classification of loaded
// classes would.
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_traits.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

using InlineTraitsTest = FrontEndFixtureTest;

void setKind(jvm::methodblock* mb, int kind) { mb->compile_status = (mb->compile_status & ~MB_TRIVIAL_KIND) | kind << 4; }

TEST_F(InlineTraitsTest, ForwardersOfEmptyMethodsBecomeEmptyAndGettersStayUseful) {
  jvm::methodblock* empty = method("emptyPrivate");
  jvm::methodblock* forward = method("forwardToEmpty");
  ASSERT_TRUE(empty && forward);
  setKind(empty, TRIV_NULL_METHOD);
  setKind(forward, TRIV_INVOKE);
  EXPECT_EQ(is_inlinable_directly(forward, nullptr), 1);
  EXPECT_EQ(Get_Triv_Method_Type_mb(forward), TRIV_NULL_METHOD);
  for (jvm::methodblock* mb : {empty, forward}) {
    SCOPED_TRACE(mb->fb.name);
    EXPECT_TRUE(mb->compile_status & MB_USELESS);
    EXPECT_FALSE(mb->compile_status & MB_USEFUL);
  }
  EXPECT_TRUE(forward->compile_status & (MB_INLINABLE_DIRECTLY | MB_CP_ACCESS_METHOD));
  // Asked again, the marks answer.
  EXPECT_EQ(is_inlinable_directly(forward, nullptr), 1);

  // A forwarder whose callee is not empty: useful, not direct.
  jvm::methodblock* other = method("forwardToEmpty");
  other->compile_status = 0;
  empty->compile_status = 0;
  setKind(other, TRIV_INVOKE);
  setKind(empty, TRIV_GET_FIELD);
  EXPECT_EQ(is_inlinable_directly(other, nullptr), 0);
  EXPECT_TRUE(other->compile_status & MB_USEFUL);
  EXPECT_TRUE(empty->compile_status & MB_USEFUL);
  EXPECT_FALSE(other->compile_status & MB_INLINABLE_DIRECTLY);

  // A getter: useful, reaching into its class's pool, inlined directly.
  jvm::methodblock* getter = method("twoFields");
  getter->compile_status = 0;
  setKind(getter, TRIV_GET_FIELD);
  EXPECT_EQ(is_inlinable_directly(getter, nullptr), 1);
  EXPECT_EQ(getter->compile_status & (MB_USEFUL | MB_CP_ACCESS_METHOD | MB_INLINABLE_DIRECTLY),
            MB_USEFUL | MB_CP_ACCESS_METHOD | MB_INLINABLE_DIRECTLY);
  // Not trivial and not marked: nothing is examined.
  jvm::methodblock* plain = method("sum");
  EXPECT_EQ(is_inlinable_directly(plain, nullptr), 0);
  EXPECT_EQ(plain->compile_status & (MB_USEFUL | MB_USELESS | MB_INLINABLE_DIRECTLY), 0u);
}

TEST_F(InlineTraitsTest, StackFrameTraversalFollowsEveryCallToOneKnownTarget) {
  struct Case {
    const char* name;
    int answer;
    uint32_t marks;  // of the traversal pair and InlineDisable
  };
  const Case cases[] = {
      {"copyOnly", 1, MB_STACKFRAME_TRAVERSAL_SAFE},            // only System.arraycopy
      {"countDown", 1, MB_STACKFRAME_TRAVERSAL_SAFE | MB_INLINE_DISABLE},  // a do-while loop
      {"describe", 0, MB_STACKFRAME_TRAVERSAL_UNSAFE},          // Object.toString may be overridden
      {"nativeCall", 0, MB_STACKFRAME_TRAVERSAL_UNSAFE},        // a native outside the list
      {"intArith", 1, MB_STACKFRAME_TRAVERSAL_SAFE},            // no call
  };
  constexpr uint32_t watched = MB_STACKFRAME_TRAVERSAL_SAFE | MB_STACKFRAME_TRAVERSAL_UNSAFE | MB_INLINE_DISABLE;
  // A listed native found safe keeps the mark.
  jvm::methodblock* arraycopy =
      vm.findMethod(vm.findClass("java/lang/System"), "arraycopy", "(Ljava/lang/Object;ILjava/lang/Object;II)V");
  ASSERT_NE(arraycopy, nullptr);
  arraycopy->compile_status &= ~watched;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jvm::methodblock* mb = method(c.name);
    ASSERT_NE(mb, nullptr);
    mb->compile_status &= ~watched;
    EXPECT_EQ(check_stackframe_traversal(mb, 0, nullptr), c.answer);
    EXPECT_EQ(mb->compile_status & watched, c.marks);
  }
  EXPECT_EQ(arraycopy->compile_status & watched, MB_STACKFRAME_TRAVERSAL_SAFE);
}

}  // namespace
