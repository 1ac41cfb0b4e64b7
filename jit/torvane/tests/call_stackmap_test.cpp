// What the stack maps of calls know of their int arguments, and the
// recognition of System.arraycopy calls on the fixture method copyOnly: the
// call's stack map after the mapping gets the array types that the class
// flow analysis finds, and the call becomes a memory copy (or stays a call).
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/quadruples/memcopy_intrinsic.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The tests drive one method through the front end, the bytecode-level driver and the stack
// mapping, then look at or alter the stack maps that hang on its calls. mapCopyOnly brings
// copyOnly to that point and stops before bytecode_transformation, so a test can put array types
// into the argument entries by hand, as the class flow analysis would. The descriptors from text
// and range live in the run's work memory and must not be used after the run is gone.
class CallStackMapTest : public FrontEndFixtureTest {
 protected:
  // copyOnly(int[] from, int[] to) mapped: System.arraycopy(from, 0, to, 0, 1).
  codeattribute* mapCopyOnly(FrontEndRun& run) {
    // The two steps report success differently: run() and the mapping return 0, while
    // gencode_optimization returns 1.
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    if (run.minfo.maxstack == 0) clear_stack_indexes(&run.minfo);
    EXPECT_EQ(map_operand_stacks(&run.minfo), 0);
    for (int b = 0; b < run.minfo.n_bb; ++b) {
      bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k)
        if (Get_OPC(bb->code[k]->op) == OPC_VINVOKE) {
          // The block is kept along with the call because recognize_arraycopy needs both. It is
          // set only when a call is found, so a test checks the returned call for null before it
          // uses either.
          block = bb;
          return bb->code[k];
        }
    }
    ADD_FAILURE() << "no call";
    return nullptr;
  }
  // The zeroed record has a null next, which makes it the one possible type of its entry. The
  // descriptor's characters are not copied, so the string must outlive the run; the tests pass
  // literals. STACKMAP_DESC_NEW in flags marks an array as freshly made.
  stackmap_desc* text(FrontEndRun& run, const char* descriptor, uint8_t flags = 0) {
    auto* d = static_cast<stackmap_desc*>(wmem_alloc(run.minfo.wsid, sizeof(stackmap_desc)));
    memset(d, 0, sizeof(*d));
    d->flags = flags;
    d->kind = STACKMAP_DESC_TEXT;
    d->length = uint16_t(strlen(descriptor));
    d->text = descriptor;
    return d;
  }
  // Both bounds are inclusive: the constant 2 is the range 2..2, and -5..-1 holds negative values
  // only.
  stackmap_desc* range(FrontEndRun& run, int32_t low, int32_t high) {
    auto* d = static_cast<stackmap_desc*>(wmem_alloc(run.minfo.wsid, sizeof(stackmap_desc)));
    memset(d, 0, sizeof(*d));
    d->kind = STACKMAP_DESC_RANGE;
    d->low = low;
    d->high = high;
    return d;
  }
  // The call's five argument entries.
  static stackmap_entry* arguments(codeattribute* call) { return &call->map->entries[call->map->count - 5]; }
  // Null until mapCopyOnly finds the call; afterwards the block that contains it.
  bbattribute* block = nullptr;
};

TEST_F(CallStackMapTest, IntArgumentsCarryTheRangesOfTheirConstantsAndRangedLoads) {
  // max(a, max(b, 2)), with type flow's range [0, 9] on the load of b.
  FrontEndRun run(method("nested"));
  // Each step works on the result of the one before, and the mapping is held back here so that the
  // load can be given a range first.
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  std::vector<codeattribute*> calls, loads;
  for (int b = 0; b < run.minfo.n_bb; ++b)
    for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
      codeattribute* c = run.minfo.bb_table[b]->code[k];
      if (Get_OPC(c->op) == OPC_IINVOKE) calls.push_back(c);
      if (Get_OPC(c->op) == OPC_ILOAD) loads.push_back(c);
    }
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(loads.size(), 2u);
  // The loads are told apart by their local, a being 0 and b being 1, so the test does not depend
  // on the order in which they were collected.
  codeattribute* loadB = loads[0]->local == 1 ? loads[0] : loads[1];
  // The range must be on the load before the mapping runs, since the mapping carries it into the
  // call's entry. word[1] is the low bound and word[5] the high one. The load of a gets no flag
  // and therefore ends up without a descriptor.
  loadB->op |= CATTR_RANGE_KNOWN;
  loadB->word[1] = 0;
  loadB->word[5] = 9;
  ASSERT_EQ(map_operand_stacks(&run.minfo), 0);
  auto rangeOf = [](const codeattribute* call, int fromTop) -> std::string {
    // Entries run from the bottom of the stack to its top. At the inner call the stack is a, b, 2,
    // so count is 3 and fromTop 1 gives index 3 - 1 - 1 = 1, the entry of b.
    const stackmap_desc* d = call->map->entries[call->map->count - 1 - fromTop].desc;
    if (!d) return "none";
    EXPECT_EQ(d->kind, STACKMAP_DESC_RANGE);
    return std::to_string(d->low) + ".." + std::to_string(d->high);
  };
  // The inner call: b, then the constant 2; the outer one: a unranged, then
  // the inner call's result.
  EXPECT_EQ(rangeOf(calls[0], 1), "0..9");
  EXPECT_EQ(rangeOf(calls[0], 0), "2..2");
  EXPECT_EQ(rangeOf(calls[1], 1), "none");
  // The result of a call has no known range, even though both of the inner call's arguments had
  // one.
  EXPECT_EQ(rangeOf(calls[1], 0), "none");
}

TEST_F(CallStackMapTest, TheMapTraceShowsEveryCallsStackMap) {
  FrontEndRun run(method("nested"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  const std::string path = dir.file("map.txt");
  // The channel is opened only now, so the file holds what the mapping writes and nothing from the
  // earlier steps.
  run.minfo.channels[CH_MAP] = fopen(path.c_str(), "w");
  const jit_debug_settings saved = gDebug;
  // The level and status are global to the process, so they are put back right after the mapping;
  // otherwise later tests would run with this trace setting.
  gDebug.level = 20;
  gDebug.status |= DEBUG_STATUS_DFAO;
  EXPECT_EQ(map_operand_stacks(&run.minfo), 0);
  gDebug = saved;
  fclose(run.minfo.channels[CH_MAP]);
  // The run outlives the file, so the channel is cleared to keep later steps from writing to a
  // closed stream.
  run.minfo.channels[CH_MAP] = nullptr;
  // Block 2 (behind the entry pad): iload_0 iload_1 iconst_2, the two calls.
  EXPECT_EQ(readText(path),
            "=== stackmap nested 2 3 : narg=2 max\n"
            " 1: 00000001\n"
            " 2: 00000001\n"
            " 3: 00000001 (INT 2, 2)\n"
            "=== stackmap nested 2 4 : narg=2 max\n"
            " 1: 00000001\n"
            " 2: 00000001\n");
}

// toQuadruples takes the whole path with no types filled in by hand. The mapping leaves the array
// entries without descriptors, recognition refuses the call, and it reaches the quadruples as an
// ordinary vinvoke.
TEST_F(CallStackMapTest, WithoutKnownArrayTypesTheCallStays) {
  FrontEndRun run(method("copyOnly"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const std::string listing = run.listing(dir.file("copyOnly.txt"));
  EXPECT_EQ(listing.find("memcopy"), std::string::npos) << listing;
  EXPECT_NE(listing.find("vinvoke"), std::string::npos) << listing;
}

TEST_F(CallStackMapTest, ACopyBetweenArraysOfOneTypeBecomesOneMemoryCopyQuadruple) {
  FrontEndRun run(method("copyOnly"));
  codeattribute* call = mapCopyOnly(run);
  ASSERT_NE(call, nullptr);
  stackmap_entry* args = arguments(call);
  // Entries 0 and 2 are the source and destination arrays. Entries 1, 3 and 4, the two positions
  // and the length, keep the ranges 0..0, 0..0 and 1..1 that the mapping took from the constants.
  args[0].desc = text(run, "[I");
  args[2].desc = text(run, "[I");
  // The types have to be in place before this step, which is where the call is turned into a copy.
  ASSERT_EQ(bytecode_transformation(&run.minfo), 0);
  set_entry_stack_depths(&run.minfo);
  ASSERT_EQ(generate_quadruple(&run.minfo), 0);
  check_quad_operands(&run.minfo);
  // The call itself became the copy: int elements, the length known to be
  // positive (the constant 1), no argument copies in front of it, no call
  // counted.
  EXPECT_EQ(Get_OPC(call->op), uint32_t(OPC_MEMCOPY));
  // The kind field of the opcode holds the element code, 10 for int, as array_element_code gives
  // it for "[I".
  EXPECT_EQ(opcodeKind(call->op), 10u);
  // Positive means greater than zero: both positions are the constant 0 and get no bit, while the
  // length 1 does.
  EXPECT_EQ(call->op & (MEMCOPY_SRC_POS_POSITIVE | MEMCOPY_DST_POS_POSITIVE | MEMCOPY_LENGTH_POSITIVE),
            MEMCOPY_LENGTH_POSITIVE);
  for (int k = 0; k < block->n_code; ++k) {
    const uint32_t opc = Get_OPC(block->code[k]->op);
    for (uint32_t argCopy : {OPC_IARGCOPY, OPC_LARGCOPY, OPC_FARGCOPY, OPC_DARGCOPY, OPC_AARGCOPY})
      EXPECT_NE(opc, argCopy) << k;
  }
  // copyOnly has no other call, so once this one is a copy the method needs no outgoing argument
  // space either.
  EXPECT_EQ(run.minfo.n_invoke, 0);
  EXPECT_EQ(run.minfo.max_nargments, 0);
  compareGolden("copyOnly_memcopy", run.listing(dir.file("copyOnly_memcopy.txt")));
}

// Equal element codes are not enough: "[[I" and "[[J" both have code 2, but their descriptors
// differ and the call is refused. References are copied only into a fresh destination, and that
// case is also the one that reports fromArgument 1. A source range wholly below zero is refused
// too.
TEST_F(CallStackMapTest, OnlyCopiesOfOneKnownElementTypeAreRecognised) {
  const struct {
    const char* name;
    const char* src;
    uint8_t srcFlags;
    const char* dst;
    uint8_t dstFlags;
    int32_t srcLow, srcHigh;  // the source position's range (0, 0: the constant 0)
    const char* options;
    int code;
    int fromArgument;
    uint32_t bits;
  } cases[] = {
      {"ints", "[I", 0, "[I", 0, 0, 0, "", 10, 0, MEMCOPY_LENGTH_POSITIVE},
      {"int and long arrays", "[I", 0, "[J", 0, 0, 0, "", -1, 0, 0},
      {"other descriptors", "[[I", 0, "[[J", STACKMAP_DESC_NEW, 0, 0, "", -1, 0, 0},
      {"option set", "[I", 0, "[I", 0, 0, 0, "NINLINE_ARRAYCOPY", -1, 0, 0},
      {"references, destination not fresh", "[Ljava/lang/String;", 0, "[Ljava/lang/String;", 0, 0, 0, "", -1, 0, 0},
      {"references into a fresh argument array", "[Ljava/lang/String;", 0, "[Ljava/lang/String;", STACKMAP_DESC_NEW,
       0, 0, "", 2, 1, MEMCOPY_LENGTH_POSITIVE},
      {"positive source position", "[C", 0, "[C", 0, 1, 10, "", 5, 0,
       MEMCOPY_SRC_POS_POSITIVE | MEMCOPY_LENGTH_POSITIVE},
      {"negative source position", "[C", 0, "[C", 0, -5, -1, "", -1, 0, 0},
  };
  // One mapped call serves every case, so each pass must restore whatever the previous one
  // changed.
  FrontEndRun run(method("copyOnly"));
  codeattribute* call = mapCopyOnly(run);
  ASSERT_NE(call, nullptr);
  stackmap_entry* args = arguments(call);
  const uint32_t op = call->op;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
    parseCompileOpt(c.options);
    // A successful recognition rewrites the opcode in place. Without this reset the next case
    // would start from a memory copy instead of a call.
    call->op = op;
    args[0].desc = text(run, c.src, c.srcFlags);
    args[2].desc = text(run, c.dst, c.dstFlags);
    args[1].desc = range(run, c.srcLow, c.srcHigh);
    // Starting from -1 shows that the function writes this result even when it refuses the call,
    // since the refused cases expect 0.
    int fromArgument = -1;
    EXPECT_EQ(recognize_arraycopy(&run.minfo, block, call, &fromArgument), c.code);
    EXPECT_EQ(fromArgument, c.fromArgument);
    if (c.code >= 0) {
      EXPECT_EQ(call->op & (MEMCOPY_SRC_POS_POSITIVE | MEMCOPY_DST_POS_POSITIVE | MEMCOPY_LENGTH_POSITIVE), c.bits);
    }
  }
  // A source that may be of two classes has no one element type.
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
  call->op = op;
  args[0].desc = text(run, "[I");
  // Descriptors chain through next, one for each class the value may have. The first link alone
  // would match the destination, so the refusal comes from the second.
  args[0].desc->next = text(run, "[J");
  args[2].desc = text(run, "[I", STACKMAP_DESC_NEW);
  args[1].desc = range(run, 0, 0);
  int several = -1;
  EXPECT_EQ(recognize_arraycopy(&run.minfo, block, call, &several), -1);
  // Without types, as the mapping leaves them.
  call->op = op;
  args[0].desc = args[2].desc = nullptr;
  int fromArgument = -1;
  EXPECT_EQ(recognize_arraycopy(&run.minfo, block, call, &fromArgument), -1);
  EXPECT_EQ(fromArgument, 0);
}

// Codes 4 to 11 are the JVM's own newarray type codes. A second character of 'L' or '[' gives 2,
// the code for references, so "[[I" is an array of references. Without a leading '[' the result is
// -1, yet the descriptor is still handed back.
TEST_F(CallStackMapTest, ElementCodesComeFromTheSecondCharacterOfEveryDescriptorKind) {
  FrontEndRun run(method("copyOnly"));
  const struct {
    const char* text;
    int code;
  } texts[] = {{"[Z", 4}, {"[C", 5}, {"[F", 6}, {"[D", 7}, {"[B", 8}, {"[S", 9}, {"[I", 10},
               {"[J", 11}, {"[U", 12}, {"[Ljava/lang/Object;", 2}, {"[[I", 2}, {"Ljava/lang/String;", -1}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    const char* copy = nullptr;
    EXPECT_EQ(array_element_code(&run.minfo, text(run, t.text), &copy), t.code);
    EXPECT_STREQ(copy, t.text);
  }
  // A class record gives its name (not an array's), a field record its
  // signature.
  stackmap_desc byClass{};
  byClass.kind = STACKMAP_DESC_CLASS;
  // cb is the fixture class itself, so the name handed back is the bare "FrontEnd", which does not
  // start with '[' and has no element code.
  byClass.record = cb;
  const char* name = nullptr;
  EXPECT_EQ(array_element_code(&run.minfo, &byClass, &name), -1);
  EXPECT_STREQ(name, "FrontEnd");
  stackmap_desc byField{};
  byField.kind = STACKMAP_DESC_RECORD;
  jvm::fieldblock field{};
  field.signature = const_cast<char*>("[J");
  byField.record = &field;
  const char* signature = nullptr;
  EXPECT_EQ(array_element_code(&run.minfo, &byField, &signature), 11);
  EXPECT_STREQ(signature, "[J");
  const char* none = "x";
  EXPECT_EQ(array_element_code(&run.minfo, nullptr, &none), -1);
}

// The calls of nested(a, b) after the mapping, in code order.
std::vector<codeattribute**> callSlots(FrontEndRun& run) {
  // The addresses of the code slots are returned, not the attributes, because alloc_stackmap and
  // Flush_Trace_Stack take a slot. They point into the blocks' code arrays and hold only as long
  // as those arrays stay where they are.
  std::vector<codeattribute**> calls;
  for (int b = 0; b < run.minfo.n_bb; ++b)
    for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k)
      if (Get_OPC(run.minfo.bb_table[b]->code[k]->op) == OPC_IINVOKE) calls.push_back(&run.minfo.bb_table[b]->code[k]);
  return calls;
}

TEST_F(CallStackMapTest, TheDebugTraceFollowsEachCallsArgumentsOffTheStack) {
  FrontEndRun run(method("nested"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  const std::string path = dir.file("debug.txt");
  run.minfo.channels[CH_DEBUG] = fopen(path.c_str(), "w");
  EXPECT_EQ(map_operand_stacks(&run.minfo), 0);
  fclose(run.minfo.channels[CH_DEBUG]);
  run.minfo.channels[CH_DEBUG] = nullptr;
  const std::string trace = readText(path);
  // The inner call takes b and 2 off a stack of three ints, the outer one a
  // and the inner call's result off a stack of two.
  const size_t inner = trace.find("  #param = 2\tpop_invoke_param \n----trace_stack_index 3\n----n_trace_pop       2\n"
                                  "TRACE STACK----------------- \ntracen_pop : INT_TYPE\t");
  ASSERT_NE(inner, std::string::npos) << trace;
  // The match begins in the middle of a line. The last "IInvoke" before it must sit right after
  // the last newline, which proves that this line belongs to the call.
  EXPECT_EQ(trace.rfind("IInvoke  ", inner), trace.rfind("\n", inner) + 1) << trace;
  // The search goes on from the inner call's text, so a depth of 2 found here belongs to a later
  // call: the inner call took two of three ints and pushed its result.
  const size_t outer = trace.find("----trace_stack_index 2\n----n_trace_pop       2\n", inner);
  ASSERT_NE(outer, std::string::npos) << trace;
  EXPECT_NE(trace.find(" # of integer entry = 2\n # of float entry   = 0\n", outer), std::string::npos) << trace;
  EXPECT_EQ(occurrences(trace, "tracen_pop : "), 5u) << trace;
}

TEST_F(CallStackMapTest, ARecordMadeAgainKeepsItsTopEntries) {
  FrontEndRun run(method("nested"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  ASSERT_EQ(map_operand_stacks(&run.minfo), 0);
  const std::vector<codeattribute**> calls = callSlots(run);
  ASSERT_EQ(calls.size(), 2u);
  codeattribute** slot = calls[0];
  stackmap* first = (*slot)->map;
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->count, 3);
  // Distinct marks, 0x100 to 0x102 from bottom to top, make it visible which entry moved where.
  for (int i = 0; i < 3; ++i) first->entries[i].attrib = uint32_t(0x100 + i);
  // A larger stack: a new record with the old entries at its top.
  stackmap* grown = alloc_stackmap(&run.minfo, slot, 5);
  ASSERT_NE(grown, nullptr);
  EXPECT_NE(grown, first);
  ASSERT_EQ(grown->count, 5);
  const uint32_t grownExpected[] = {0, 0, 0x100, 0x101, 0x102};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grown->entries[i].attrib, grownExpected[i]) << i;
  // A smaller one: the same record, its top entries moved down.
  (*slot)->map = grown;
  // Going from 5 entries to 2 keeps indexes 3 and 4, marked 0x101 and 0x102, and moves them to 0
  // and 1. The mark 0x100 at index 2 is dropped.
  stackmap* shrunk = alloc_stackmap(&run.minfo, slot, 2);
  EXPECT_EQ(shrunk, grown);
  ASSERT_EQ(shrunk->count, 2);
  EXPECT_EQ(shrunk->entries[0].attrib, 0x101u);
  EXPECT_EQ(shrunk->entries[1].attrib, 0x102u);
}

TEST_F(CallStackMapTest, AFlushedStackIsListedTopFirstAndAnEmptyOneHasNoMap) {
  FrontEndRun run(method("nested"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  ASSERT_EQ(map_operand_stacks(&run.minfo), 0);
  codeattribute** slot = callSlots(run)[0];
  // The trace stack is written bottom first, and the long takes two entries, its LONG1 half below
  // LONG2. The flushed map reverses this, so map entry i comes from stack[3 - i], unlike the call
  // maps above, which run from bottom to top.
  const trace_entry stack[] = {{LREG_INT_TYPE, 0, nullptr, 0},
                               {LREG_LONG1_TYPE, -1, slot, 0},
                               {LREG_LONG2_TYPE, -1, slot, 0},
                               {LREG_REF_TYPE, 1, nullptr, 0}};
  ASSERT_EQ(Flush_Trace_Stack(&run.minfo, stack, 4, 4, 0, slot), 0);
  const stackmap* map = (*slot)->map;
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->count, 4);
  const uint32_t topFirst[] = {LREG_REF_TYPE, LREG_LONG2_TYPE, LREG_LONG1_TYPE, LREG_INT_TYPE};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(map->entries[i].attrib, topFirst[i]) << i;
    EXPECT_EQ(map->entries[i].desc, nullptr) << i;
  }
  // Entry 1 is the LONG2 half, stack[2], and keeps the slot given there as its origin.
  EXPECT_EQ(map->entries[1].org_pc, slot);
  // The slot still holds the map of the first flush, so this also shows that an empty stack
  // removes an old map. Code that reads a map after a flush must expect null.
  ASSERT_EQ(Flush_Trace_Stack(&run.minfo, stack, 0, 0, 0, slot), 0);
  EXPECT_EQ((*slot)->map, nullptr);
}

}  // namespace
