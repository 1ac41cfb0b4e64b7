// Call-site records of the front end's fixture methods, compiled with
// inlining on: the prescan's records, their block positions from the
// translation, the loop marking and the parameter-use walk.
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/param_uses.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The front end's options with inlining left on; the inliner expands
// nothing (NNORMINLINING), so the records are the prescan's and the blocks
// have no boundaries after expanded calls.
constexpr const char* kInliningOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NNORMINLINING";

class CallSitesTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    resetOptions();
    parseCompileOpt(kInliningOptions);
  }
  // The front end over a method; its call sites, in pc order.
  std::vector<MIilistT*> sitesOf(FrontEndRun& run) {
    EXPECT_EQ(run.run(), 0);
    std::vector<MIilistT*> sites;
    if (!run.minfo.mia) return sites;
    for (MIilistT* mp = run.minfo.mia->misinfo.callees; mp; mp = mp->next) sites.push_back(mp);
    return sites;
  }
  // What the inliner's discovery does for a callee it may inline: its own
  // prescanned summary takes the place of the method block.
  void promote(FrontEndRun& run, MIilistT* site) {
    auto* info = static_cast<MIsinfoT*>(wmem_alloc(run.minfo.wsid, sizeof(MIsinfoT)));
    memset(info, 0, sizeof(*info));
    info->_mb = milist_callee_mb(site);
    ASSERT_EQ(prescan_method(&run.minfo, info, nullptr), 0);
    site->target = info;
    site->attr = (site->attr & ~MILIST_FORM) | MILIST_FORM_MISINFO;
  }
};

std::string opcodeAt(const jvm::methodblock* mb, int32_t pc) {
  return pc < 0 ? "-" : bytecode_table[mb->code[pc]].name;
}

TEST_F(CallSitesTest, ThePrescanRecordsEveryCallInPcOrderAndTheTranslationPlacesIt) {
  jvm::methodblock* mb = method("nested");
  ASSERT_NE(mb, nullptr);
  FrontEndRun run(mb);
  const std::vector<MIilistT*> sites = sitesOf(run);
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_LT(sites[0]->_pc, sites[1]->_pc);
  for (MIilistT* mp : sites) {
    SCOPED_TRACE(mp->_pc);
    EXPECT_EQ(mp->attr & MILIST_INVOKE_OP, uint32_t(INVOKE_OP_STATIC));
    EXPECT_EQ(mp->attr & MILIST_FORM, MILIST_FORM_MB);
    EXPECT_TRUE(mp->attr & MILIST_RESOLVED);
    EXPECT_FALSE(mp->attr & MILIST_PC_POSITION);
    EXPECT_EQ(milist_callee_mb(mp), method("max"));
    const codeattribute* c = run.minfo.bb_table[mp->bb_index_pos_milist]->code[mp->bc_index_pos_milist];
    EXPECT_EQ(c->bc_offset, int32_t(mp->_pc));
  }
  // Only the outer call is followed by the return.
  EXPECT_FALSE(sites[0]->attr & MILIST_TAIL_CALL);
  EXPECT_TRUE(sites[1]->attr & MILIST_TAIL_CALL);

  FrontEndRun recursive(method("passOn"));
  const std::vector<MIilistT*> own = sitesOf(recursive);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0]->attr & MILIST_RECURSIVE);
  EXPECT_FALSE(sites[0]->attr & MILIST_RECURSIVE);

  FrontEndRun virtualCall(method("ownThis"));
  const std::vector<MIilistT*> virtuals = sitesOf(virtualCall);
  ASSERT_EQ(virtuals.size(), 1u);
  EXPECT_EQ(milist_kind(virtuals[0]), MILIST_KIND_VIRTUAL);
}

TEST_F(CallSitesTest, NoRecordsWithoutInliningNorForCalleesTheSkipFilterSelects) {
  {
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
    FrontEndRun run(method("loopCalls"));
    EXPECT_TRUE(sitesOf(run).empty());
  }
  resetOptions();
  parseCompileOpt(kInliningOptions);
  // Calls of max get no record: the translation passes them without one and
  // never reads behind the end of the list.
  setSkipFilters("FrontEnd", "max", nullptr, nullptr);
  setSkipLevel("NINLINED");
  FrontEndRun run(method("loopCalls"));
  const std::vector<MIilistT*> sites = sitesOf(run);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(milist_callee_mb(sites[0]), method("useStatics"));
  EXPECT_FALSE(sites[0]->attr & MILIST_PC_POSITION);
  EXPECT_EQ(run.minfo.bb_table[sites[0]->bb_index_pos_milist]->code[sites[0]->bc_index_pos_milist]->bc_offset, 0);
  setSkipFilters(nullptr, nullptr, nullptr, nullptr);
  setSkipLevel(nullptr);
}

// A call that native code replaces loses its candidacy and is no inline
// site of its block (the inliner sizes its tables by the count); calls the
// inliner may expand still count.
TEST_F(CallSitesTest, ACallReplacedByNativeCodeIsNoInlineSite) {
  resetOptions();
  parseCompileOpt("NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  const struct {
    const char* fixtureClass;  // none: the front end's class
    const char* method;
    size_t calls;
    bool replaced;
    int inlineSites;
  } cases[] = {
      {nullptr, "nested", 2, false, 2},
      // Six calls of Math.abs, max and min, each computed in line.
      {"Inlining", "integral", 6, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    if (c.fixtureClass) useFixtureClass(c.fixtureClass);
    FrontEndRun run(method(c.method));
    const std::vector<MIilistT*> sites = sitesOf(run);
    ASSERT_EQ(sites.size(), c.calls);
    for (const MIilistT* mp : sites) {
      EXPECT_EQ((mp->attr & MILIST_NATIVE_REPLACED) != 0, c.replaced) << mp->_pc;
      if (c.replaced) {
        EXPECT_FALSE(mp->attr & (MILIST_CANDIDATE | MILIST_ENABLE_INLINING)) << mp->_pc;
      }
    }
    int inlineSites = 0;
    for (int b = 0; b < run.minfo.n_bb; ++b) inlineSites += run.minfo.bb_table[b]->n_inline_sites;
    EXPECT_EQ(inlineSites, c.inlineSites);
  }
}

TEST_F(CallSitesTest, CallsBetweenABackwardBranchAndItsTargetAreInLoops) {
  const struct {
    const char* method;
    std::vector<bool> inLoop;
  } cases[] = {
      // A call first, then a counted loop closed by a conditional branch.
      {"loopCalls", {false, true, false}},
      // A loop closed by a goto.
      {"gotoLoop", {true}},
      {"nested", {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    const std::vector<MIilistT*> sites = sitesOf(run);
    ASSERT_EQ(sites.size(), c.inLoop.size());
    for (size_t i = 0; i < sites.size(); ++i) EXPECT_EQ((sites[i]->attr & MILIST_IN_LOOP) != 0, c.inLoop[i]) << i;
  }
}

TEST_F(CallSitesTest, TheParameterWalkFindsWhatPushedEachArgument) {
  struct Param {
    const char* pushedBy;  // the opcode at the pushing pc, "-" when not known
    uint16_t bits;         // the walk's attribute bits
  };
  const struct {
    const char* method;
    size_t site;
    bool promoted;  // the callee has its own prescanned summary
    int a0;
    std::vector<Param> params;
  } cases[] = {
      // x.m(y) from locals 1 and 2, nobody assigns them.
      {"passBoth", 0, true, 1, {{"aload_1", 0x700}, {"iload_2", 0x700}}},
      // this.m(y): the caller's own receiver; without a summary of the callee
      // nothing is known of what it assigns.
      {"ownThis", 0, true, 0, {{"aload_0", 0x4700}, {"iload_1", 0x700}}},
      {"ownThis", 0, false, 0, {{"aload_0", 0x4300}, {"iload_1", 0x300}}},
      // f(a + b, 5): a computed value and a constant.
      {"mixedArgs", 0, true, -1, {{"iadd", 0}, {"iconst_5", 0x1400}}},
      // The receiver of a constructor comes from a dup.
      {"fresh", 0, true, -1, {{"dup", 0}}},
      // An argument pushed before a branch target is not traced.
      {"acrossBranch", 0, true, -1, {{"-", 0}, {"imul", 0}}},
      // max(a, a = 3): a is stored between its load and the call.
      {"storedBetween", 0, true, 0, {{"iload_0", 0x100}, {"dup", 0}}},
      // max(a, max(b, 2)): the inner call, then the outer one across it.
      {"nested", 0, true, 1, {{"iload_1", 0x700}, {"iconst_2", 0x1400}}},
      {"nested", 1, true, 0, {{"iload_0", 0x700}, {"invokestatic", 0}}},
      // A recursive call passes acc through in its own local.
      {"passOn", 0, true, -1, {{"isub", 0}, {"iload_1", 0xB00}}},
      // A long loaded from locals 0 and 1; a0 is kept for one-word loads.
      {"longPass", 0, true, -1, {{"lload_0", 0x700}, {"iload_2", 0x700}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.promoted ? " with summary" : ""));
    jvm::methodblock* mb = method(c.method);
    ASSERT_NE(mb, nullptr);
    FrontEndRun run(mb);
    const std::vector<MIilistT*> sites = sitesOf(run);
    ASSERT_LT(c.site, sites.size());
    MIilistT* site = sites[c.site];
    if (c.promoted) promote(run, site);
    MIparamInfo* params = make_param_record(&run.minfo, site);
    ASSERT_EQ(params->nparam_milist, c.params.size());
    trace_parameter_uses(site, &run.minfo.mia->misinfo, run.minfo.mia);
    EXPECT_FALSE(site->attr & MILIST_UNUSABLE);
    EXPECT_EQ(params->a0, c.a0);
    for (size_t i = 0; i < c.params.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(opcodeAt(mb, params->param_pos_info_milist[i].pc_idx_param_bc_milist), c.params[i].pushedBy);
      EXPECT_EQ(params->param_attr_info_milist[i] & 0xFF00, c.params[i].bits);
    }
  }
}

TEST_F(CallSitesTest, ParameterRecordsCarryTypeCodesAndTheDumpShowsThem) {
  FrontEndRun run(method("longPass"));
  const std::vector<MIilistT*> sites = sitesOf(run);
  ASSERT_EQ(sites.size(), 1u);
  MIparamInfo* params = make_param_record(&run.minfo, sites[0]);
  ASSERT_EQ(params->nparam_milist, 2);
  EXPECT_EQ(params->param_attr_info_milist[0], PARAM_TYPE_LONG);
  EXPECT_EQ(params->param_attr_info_milist[1], PARAM_TYPE_INT);
  trace_parameter_uses(sites[0], &run.minfo.mia->misinfo, run.minfo.mia);
  const std::string path = dir.file("milist.txt");
  FILE* stream = fopen(path.c_str(), "w");
  dump_milist(sites[0], 0, stream);
  dump_milist(sites[0], 0, nullptr);
  fclose(stream);
  // lload_0 at pc 0, iload_2 at pc 1, then the call: block 1, its third
  // code attribute, a tail call of a resolved static method, classified 8
  // (not expanded).
  EXPECT_EQ(readText(path),
            "\t[0x90000181, (   1,   2)]: FrontEnd longArith (JI)J\n"
            "\t\tnp=2, a0=-1, param=[0](0x0353,<0,0,-1>) [1](0x0311,<1,0,-1>) \n");

  // A method with no argument words: no parameters, one conversion entry.
  FrontEndRun none(method("loopCalls"));
  const std::vector<MIilistT*> calls = sitesOf(none);
  ASSERT_FALSE(calls.empty());
  MIparamInfo* empty = make_param_record(&none.minfo, calls[0]);
  EXPECT_EQ(empty->nparam_milist, 0);
  EXPECT_EQ(empty->param_conv_tbl_milist[0], -1);
}

// An inlined instance's own call sites: a copy of every record and its
// parameter record, the targets shared, the copies independent.
TEST_F(CallSitesTest, ACallSiteListIsCopiedWholeAndIndependently) {
  FrontEndRun run(method("nested"));
  const std::vector<MIilistT*> sites = sitesOf(run);
  ASSERT_EQ(sites.size(), 2u);
  MIsinfoT* mi = &run.minfo.mia->misinfo;
  // The first site with a parameter record and conversion tables, the
  // second an interface call bound to its implementation, without one.
  MIparamInfo* params = make_param_record(&run.minfo, sites[0]);
  ASSERT_EQ(params->nparam_milist, 2);
  params->a0 = 3;
  params->param_pos_info_milist[1] = {4, 0, 2};
  const int words = milist_callee_mb(sites[0])->args_size + 1;
  params->param_conv_attr_milist = static_cast<uint8_t*>(wmem_alloc(run.minfo.wsid, uint32_t(words)));
  params->param_conv_tbl_milist = static_cast<int32_t*>(wmem_alloc(run.minfo.wsid, uint32_t(words) * 4));
  for (int i = 0; i < words; ++i) {
    params->param_conv_attr_milist[i] = CONV_CALLER_LOCAL;
    params->param_conv_tbl_milist[i] = 10 + i;
  }
  sites[1]->param_info_milist = nullptr;
  sites[1]->attr |= MILIST_KIND_INTERFACE << MILIST_KIND_SHIFT;
  sites[1]->intf_mb = method("max");

  auto dumped = [&](const MIilistT* list) {
    const std::string path = dir.file("list.txt");
    FILE* stream = fopen(path.c_str(), "w");
    dump_milist(list, 0, stream);
    for (; list; list = list->next) dump_conversion_table(list, stream);
    fclose(stream);
    return readText(path);
  };
  MIilistT* copy = duplicate_milist(mi, &run.minfo);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->next, nullptr);
  EXPECT_EQ(copy->next->next, nullptr);
  EXPECT_EQ(dumped(copy), dumped(mi->callees));
  EXPECT_NE(dumped(copy).find("lvar_conv_table"), std::string::npos);
  EXPECT_NE(copy, sites[0]);
  EXPECT_EQ(copy->target, sites[0]->target);
  EXPECT_EQ(copy->next->param_info_milist, nullptr);
  EXPECT_EQ(copy->next->intf_mb, method("max"));
  // The copies are the transformations' own to mark and rewrite.
  MIparamInfo* own = copy->param_info_milist;
  ASSERT_NE(own, params);
  own->param_attr_info_milist[0] |= PARAM_LOADED;
  own->param_pos_info_milist[1].pc_idx_param_bc_milist = 9;
  own->param_conv_tbl_milist[0] = 99;
  copy->attr |= MILIST_INLINED;
  EXPECT_EQ(params->param_attr_info_milist[0] & PARAM_LOADED, 0);
  EXPECT_EQ(params->param_pos_info_milist[1].pc_idx_param_bc_milist, 4);
  EXPECT_EQ(params->param_conv_tbl_milist[0], 10);
  EXPECT_FALSE(sites[0]->attr & MILIST_INLINED);
  // Nothing to copy: no list.
  MIsinfoT bare{};
  EXPECT_EQ(duplicate_milist(&bare, &run.minfo), nullptr);
}

// Caller links name one caller only: the first stays, another is refused,
// and the walk back over them ends at a record without callers.
TEST_F(CallSitesTest, CallerLinksKeepTheFirstCaller) {
  FrontEndRun run(method("nested"));
  ASSERT_EQ(run.run(), 0);
  MIsinfoT root{}, first{}, other{}, callee{};
  link_misinfo_caller(&run.minfo, &root, &first);
  link_misinfo_caller(&run.minfo, &first, &callee);
  link_misinfo_caller(&run.minfo, &other, &callee);
  link_misinfo_caller(&run.minfo, &first, &callee);
  int links = 0;
  for (const MIcallerLink* l = callee.callers; l; l = l->next, ++links) EXPECT_EQ(l->caller, &first);
  EXPECT_EQ(links, 2);
  std::vector<const MIsinfoT*> chain;
  for (const MIsinfoT* mi = &callee; mi; mi = misinfo_caller(mi)) chain.push_back(mi);
  EXPECT_EQ(chain, (std::vector<const MIsinfoT*>{&callee, &first, &root}));
}

TEST(StackEffectTable, CountsWordsAndLeavesOperandDependentEntriesOpen) {
  const struct {
    int op;
    int popped, pushed;
  } cases[] = {
      {0, 0, 0},      {9, 0, 2},     {20, 0, 2},   {47, 2, 2},   {80, 4, 0},    {89, 1, 2},   {94, 4, 6},
      {97, 4, 2},     {121, 3, 2},   {133, 1, 2},  {148, 4, 1},  {159, 2, 0},   {168, 0, -1}, {178, 0, -1},
      {181, -1, 0},   {182, -1, -1}, {196, -1, -1}, {197, -1, 1}, {209, 3, 0},  {220, -1, 0}, {227, 1, -1},
      {230, 1, 0},    {253, 2, 0},   {254, -1, -1}, {255, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(bytecode_stack_effect[size_t(c.op)].popped, c.popped);
    EXPECT_EQ(bytecode_stack_effect[size_t(c.op)].pushed, c.pushed);
  }
}

}  // namespace
