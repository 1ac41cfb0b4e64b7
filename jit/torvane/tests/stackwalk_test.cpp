// Walking compiled frames: the stack-offset lookup and a thread's stack of
// two compiled frames over a glue frame of the machine, walked through the
// frame operations the machine calls.
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "machine_code.h"
#include "jit/vmapi/linkvector.h"
#include "torvane_fixture.h"

#include <cstring>
#include <vector>

namespace {

using namespace torvane_test;
using torvane::committed_code;

// A stack-offset table: header, keys, then values, in one buffer.
std::vector<uint8_t> offsetTable(int keyWidth, int valueWidth, const std::vector<uint32_t>& keys,
                                 const std::vector<uint32_t>& values) {
  std::vector<uint8_t> t(8 + keys.size() * size_t(keyWidth) + values.size() * size_t(valueWidth));
  t[0] = uint8_t(keyWidth);
  t[1] = uint8_t(valueWidth);
  uint8_t* p = t.data() + 8;
  for (uint32_t k : keys) memcpy(p, &k, size_t(keyWidth)), p += keyWidth;
  const uint8_t* valuesAt = p;
  memcpy(t.data() + 4, &valuesAt, 4);
  for (uint32_t v : values) memcpy(p, &v, size_t(valueWidth)), p += valueWidth;
  return t;
}

// A code range registered for a method, with its frame description, for
// the life of a test.
class RegisteredCode {
 public:
  RegisteredCode(jvm::methodblock* mb, uint32_t description, const void* table) {
    torvane::register_committed_code0(&cc_, mb, code_.start(), code_.start() + 255, nullptr);
    cc_.glue = description;
    cc_.frameDescription = const_cast<void*>(table);
  }
  ~RegisteredCode() { torvane::deregister_committed_code(&cc_); }
  committed_code* record() { return &cc_; }
  uint32_t at(uint32_t offset) const { return uint32_t(uintptr_t(code_.start() + offset)); }

 private:
  Code code_;
  committed_code cc_{};
};

class StackWalkTest : public AttachedMachineTest {
 protected:
  jvm::methodblock* method(const char* name, const char* signature) {
    return vm.findMethod(vm.findClass("Calls"), name, signature);
  }
  template <typename F>
  F* operation(int slot) {
    auto* xv = reinterpret_cast<uint32_t*>(uintptr_t(vm.linkVector()[jvm::LV_EXTENDED]));
    auto* table = reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_FRAME_OPERATIONS]));
    return reinterpret_cast<F*>(uintptr_t(table[slot]));
  }
};

TEST_F(StackWalkTest, TheCallersFrameAddressComesFromTheOffsetOfTheReturnAddress) {
  struct Case {
    int keyWidth, valueWidth;
    uint32_t offset;
    int expectedWords;  // from the frame address to the caller's
  };
  // Keys 0x10, 0x200, 0x30000 (as wide as the key width allows) with
  // frames of 2, 5 and 9 words.
  const Case cases[] = {
      {4, 4, 0x08, 1},      // before the first key
      {4, 4, 0x10, 3},      // on a key
      {4, 4, 0x1FF, 3},     // between two keys: the lower one
      {4, 4, 0x200, 6},     //
      {4, 4, 0x40000, 10},  // past the last key
      {2, 1, 0x250, 6},     //
      {1, 2, 0x20, 3},      //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyWidth << "/" << c.valueWidth << " at " << std::hex << c.offset);
    std::vector<uint32_t> keys = {0x10, 0x200, 0x30000};
    if (c.keyWidth == 2) keys.pop_back();
    if (c.keyWidth == 1) keys = {0x10};
    const std::vector<uint8_t> table = offsetTable(c.keyWidth, c.valueWidth, keys, {2, 5, 9});
    RegisteredCode code(method("divide", "(II)I"), 0, table.data());
    uint32_t frame[1] = {code.at(c.offset)};
    EXPECT_EQ(static_cast<uint32_t*>(torvane::get_prev_jf(code.record(), frame)), frame + c.expectedWords);
    EXPECT_EQ(torvane::get_frame_size(code.record(), reinterpret_cast<void*>(uintptr_t(code.at(c.offset)))),
              uint32_t(4 * c.expectedWords));
  }
  RegisteredCode plain(method("divide", "(II)I"), 0, nullptr);
  uint32_t frame[1] = {plain.at(0x40)};
  EXPECT_EQ(static_cast<uint32_t*>(torvane::get_prev_jf(plain.record(), frame)), frame + 1);
}

TEST_F(StackWalkTest, CompiledFramesAreWalkedDownToTheGlueFrameAndTheJavaFrames) {
  jvm::ExecEnv* ee = vm.env();
  jvm::methodblock* top = method("divide", "(II)I");
  jvm::methodblock* middle = method("mix", "(IJI)J");
  jvm::methodblock* glueMethod = method("useAdd4", "()I");
  // The top frame has 4 words at offset 0x10 and saves the caller's EBP 8
  // bytes below the caller's frame address; the middle one keeps no table
  // (one word) and saves EBP 8 bytes below its caller's frame address.
  const std::vector<uint8_t> table = offsetTable(1, 1, {0x08, 0x10}, {1, 3});
  RegisteredCode topCode(top, 0x10000008, table.data());
  RegisteredCode middleCode(middle, 0x10000008, nullptr);
  uint32_t stack[64] = {};
  auto address = [&](int i) { return uint32_t(uintptr_t(&stack[i])); };
  stack[0] = topCode.at(0x10);      // the top frame's address: its return into top's code
  stack[2] = address(50);           // top's caller (middle) keeps EBP = &stack[50]
  stack[4] = middleCode.at(0x30);   // middle's frame address
  stack[3] = address(20 + 7);       // middle's caller's EBP: the glue frame pointer
  stack[5] = uint32_t(uintptr_t(torvane::gStart.extraCodeRange[0]));  // return into the machine's glue
  // The glue record at stack[20]: method, position, link 0xDEADBEEF at the
  // frame pointer, the Java frame it serves.
  stack[21] = uint32_t(uintptr_t(glueMethod));
  stack[22] = 0x1234;
  stack[27] = 0xDEADBEEF;
  stack[34] = uint32_t(uintptr_t(ee->current_frame));
  jvm::jit_last_frame record{};
  torvane::jlf_push(ee, &record, &stack[0], &stack[40]);
  ee->jit_ee.exec_mode = jvm::EXECMODE_COMPILED;

  EXPECT_EQ(torvane::fi_current_frame_method(ee), top);
  const std::vector<jvm::methodblock*> methods = jvm::stackMethods(ee);
  ASSERT_GE(methods.size(), 3u);
  EXPECT_EQ(methods[0], top);
  EXPECT_EQ(methods[1], middle);
  EXPECT_EQ(methods[2], glueMethod);

  // Positions, compiled-ness and identities frame by frame.
  jvm::FrameTraverser t{};
  operation<void(jvm::ExecEnv*, jvm::FrameTraverser*)>(0)(ee, &t);
  struct Expected {
    void* frame;
    uint32_t pc;
    bool compiled;
    uint32_t id;
    void* framePointer;  // the record's for the top, a save area's below it
  };
  const Expected frames[] = {
      {&stack[0], topCode.at(0x10), true, address(0) | 2, &stack[40]},
      {&stack[4], middleCode.at(0x30), true, address(4) | 2, &stack[50]},
      {&stack[20], 0x1234, false, address(20) | 1, nullptr},
      {nullptr, 0, false, uint32_t(uintptr_t(ee->current_frame)), nullptr},
  };
  for (const Expected& e : frames) {
    SCOPED_TRACE(e.pc);
    ASSERT_TRUE(operation<int(jvm::FrameTraverser*)>(3)(&t));
    EXPECT_EQ(t.current.frameAddress, e.frame);
    EXPECT_EQ(t.current.framePointer, e.framePointer);
    if (e.frame) {
      EXPECT_EQ(uint32_t(uintptr_t(operation<void*(jvm::FrameTraverser*)>(5)(&t))), e.pc);
    }
    EXPECT_EQ(operation<int(jvm::FrameTraverser*)>(15)(&t) != 0, e.compiled);
    const uint32_t id = operation<uint32_t(jvm::FrameDescription*)>(16)(&t.current);
    EXPECT_EQ(id, e.id);
    jvm::FrameDescription back{};
    operation<uintptr_t(jvm::FrameDescription*, uint32_t)>(17)(&back, id);
    EXPECT_EQ(back.frameAddress, t.current.frameAddress);
    EXPECT_EQ(back.committedCode, t.current.committedCode);
    if (!e.frame) {
      EXPECT_EQ(back.javaFrame, t.current.javaFrame);
    }
    operation<void(jvm::FrameTraverser*)>(2)(&t);
  }
  ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
  torvane::jlf_pop(ee, &record);
}

}  // namespace

// A frame's save area holds the preserved registers of its description's
// mask in the order EBP, EBX, ESI, EDI; one of them is fetched by its bit,
// and a list of values written back in the same order.
TEST(SavedRegisters, OneRegisterIsFetchedFromItsSlotAndListsKeepTheSaveOrder) {
  const uint32_t area[4] = {0xA0, 0xA1, 0xA2, 0xA3};
  struct Case {
    uint32_t mask;
    uint32_t bit;
    uint32_t expected;  // 0xFFFF: left as it was
  };
  for (const Case& c : {Case{0x78, 0x10, 0xA0}, Case{0x78, 0x08, 0xA1}, Case{0x78, 0x40, 0xA3},
                        Case{0x20, 0x20, 0xA0}, Case{0x48, 0x40, 0xA1}, Case{0x68, 0x10, 0xFFFF}}) {
    SCOPED_TRACE(c.mask);
    const uint32_t description = c.mask << 24 | 28;
    uint32_t out = 0xFFFF;
    torvane::restore_callee_saved_reg(area, &description, c.bit, &out);
    EXPECT_EQ(out, c.expected);
  }
  uint32_t list[torvane::kCalleeSavedListWords] = {};
  uint32_t top[4] = {};
  // EBX 1, EBP 2, ESI 3, EDI 4.
  torvane::make_csr_list(0x58, list, 1, 2, 3, 4);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 4), (std::vector<uint32_t>{3, 2, 1, 4}));
  torvane::copy_csr(top, list);
  EXPECT_EQ(std::vector<uint32_t>(top, top + 4), (std::vector<uint32_t>{2, 1, 4, 0}));
  torvane::make_csr_list(0, list, 1, 2, 3, 4);
  EXPECT_EQ(list[0], 0u);
}
