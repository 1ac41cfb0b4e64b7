#include "forms/formworkspace/store.h"
#include "forms/formworkspace/tests/treefixture.h"

#include <vector>

namespace {

using nodetest::RefusingAllocator;

TEST(NodeSpace, CreateEmptiesBuffersAndBecomesCurrent) {
  char b1[8] = "junk", b2[8] = "junk";
  unsigned long rc = 77;
  ND_File* file = SP_Crt(4096, &rc, b1, b2, 0, 0, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(rc, 0u);
  EXPECT_STREQ(b1, "");
  EXPECT_STREQ(b2, "");
  EXPECT_EQ(file->nodeType, NT_FILE);
  ASSERT_NE(file->workspace, nullptr);
  EXPECT_EQ(file->workspace->file, file);
  EXPECT_EQ(file->workspace->capacity, 8192u);  // room for records with 64-bit pointers
  EXPECT_EQ(QryCurWrkSpc(), file->workspace);
  SP_Fre(file);
  EXPECT_EQ(QryCurWrkSpc(), nullptr);
  SP_Fre(nullptr);  // nothing to free
}

// A node kept from a closed design must not be taken for a node of a design
// loaded later at the same address: the space's number tells them apart.
TEST(NodeSpace, EverySpaceHasANumberOfItsOwnAndAFreedOneHasNone) {
  unsigned long rc = 0;
  ND_File* first = SP_Crt(4096, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(first, nullptr);
  const unsigned long long firstNumber = SP_Serial(first);
  EXPECT_NE(firstNumber, 0u);
  SP_Fre(first);
  EXPECT_EQ(SP_Serial(first), 0u);
  ND_File* second = SP_Crt(4096, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(SP_Serial(second), 0u);
  EXPECT_NE(SP_Serial(second), firstNumber);  // also when it took the first one's address
  SP_Fre(second);
  EXPECT_EQ(SP_Serial(nullptr), 0u);
}

TEST(NodeSpace, FreeingAnotherSpaceKeepsTheCurrentOne) {
  unsigned long rc = 0;
  ND_File* first = SP_Crt(4096, &rc, nullptr, nullptr, 0, 0, nullptr);
  ND_File* second = SP_Crt(4096, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_TRUE(first && second);
  SP_Fre(first);
  EXPECT_EQ(QryCurWrkSpc(), second->workspace);
  SP_Fre(second);
}

TEST(NodeSpace, RefusalAlwaysCarriesANonZeroCode) {
  unsigned long rc = 0;
  // Too small for the file node itself.
  EXPECT_EQ(SP_Crt(16, &rc, nullptr, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(rc, static_cast<unsigned long>(ND_RC_SPACE_FULL));
  // Memory refused at each of the first steps of the creation.
  for (int grants = 0; grants < 6; ++grants) {
    SCOPED_TRACE(grants);
    rc = 0;
    ND_File* file = nullptr;
    {
      RefusingAllocator refuse(grants);
      file = SP_Crt(1 << 16, &rc, nullptr, nullptr, 0, 0, nullptr);
    }
    if (file) {
      EXPECT_EQ(rc, 0u);
      SP_Fre(file);
    } else {
      EXPECT_EQ(rc, static_cast<unsigned long>(ND_RC_NO_MEMORY));
    }
  }
}

TEST(NodeSpace, EveryLiveBlockStaysKnownAcrossScatteredDeletions) {
  nodetest::Tree t;
  const uint32_t before = t.used();
  std::vector<void*> blocks;
  for (int i = 0; i < 3000; ++i) {
    void* block = ND_Crt(t.file, static_cast<unsigned short>(16 + i % 50));
    ASSERT_NE(block, nullptr) << i;
    blocks.push_back(block);
  }
  // Two of every three go, in an order that jumps about the registry.
  const size_t n = blocks.size();
  for (size_t k = 0, i = 0; k < n; ++k, i = (i + 1237) % n)
    if (i % 3 != 1) ND_Dlt(t.file, blocks[i]);
  for (size_t i = 0; i < n; ++i)
    ASSERT_EQ(nodestore::isBlock(t.file, blocks[i]), i % 3 == 1) << i;
  for (size_t i = 1; i < n; i += 3) ND_Dlt(t.file, blocks[i]);
  EXPECT_EQ(t.used(), before);
}

// Small blocks share memory: only the start of a live block counts as a
// block, a freed block's room comes back zero-filled, and a block of one
// space is found and freed through the file of another.
TEST(NodeSpace, SharedMemoryBlocksAreKnownExactly) {
  nodetest::Tree t;
  nodetest::Tree other;
  const uint32_t before = t.used();
  auto* a = static_cast<char*>(ND_Crt(t.file, 40));
  auto* b = static_cast<char*>(ND_Crt(t.file, 40));
  auto* large = static_cast<char*>(ND_Crt(t.file, 20000));
  ASSERT_TRUE(a && b && large);
  EXPECT_FALSE(nodestore::isBlock(t.file, a + 16));  // inside a live block
  EXPECT_FALSE(nodestore::isBlock(t.file, a + 40));  // just behind it
  ND_Dlt(t.file, a + 16);
  EXPECT_TRUE(nodestore::isBlock(t.file, a));
  std::memset(a, 'A', 40);
  ND_Dlt(t.file, a);
  auto* again = static_cast<char*>(ND_Crt(t.file, 33));  // same size class
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < 33; ++i) ASSERT_EQ(again[i], 0) << i;
  EXPECT_TRUE(nodestore::isBlock(other.file, b));
  ND_Dlt(other.file, b);
  ND_Dlt(other.file, large);
  EXPECT_FALSE(nodestore::isBlock(t.file, b));
  EXPECT_FALSE(nodestore::isBlock(t.file, large));
  ND_Dlt(t.file, again);
  EXPECT_EQ(t.used(), before);
}

// The memory of a freed space goes to the spaces created after it: what was
// written there does not show in their blocks, and a block of the freed space
// is no block of theirs.
TEST(NodeSpace, NextSpaceStartsCleanInTheMemoryOfAFreedOne) {
  unsigned long rc = 0;
  ND_File* first = SP_Crt(1u << 22, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(first, nullptr);
  std::vector<char*> old;
  for (int i = 0; i < 400; ++i) {  // several slabs' worth
    auto* block = static_cast<char*>(ND_Crt(first, static_cast<unsigned short>(100 + i % 7 * 300)));
    ASSERT_NE(block, nullptr) << i;
    std::memset(block, 0xAB, 100 + i % 7 * 300);
    old.push_back(block);
  }
  SP_Fre(first);
  for (int space = 0; space < 2; ++space) {
    SCOPED_TRACE(space);
    ND_File* next = SP_Crt(1u << 22, &rc, nullptr, nullptr, 0, 0, nullptr);
    ASSERT_NE(next, nullptr);
    for (char* block : old) ASSERT_FALSE(nodestore::isBlock(next, block));
    for (int i = 0; i < 400; ++i) {
      const unsigned short size = static_cast<unsigned short>(40 + i % 11 * 170);
      auto* block = static_cast<char*>(ND_Crt(next, size));
      ASSERT_NE(block, nullptr) << i;
      for (unsigned short b = 0; b < size; ++b) ASSERT_EQ(block[b], 0) << i << " byte " << b;
      std::memset(block, 0xCD, size);
    }
    SP_Fre(next);
  }
}

TEST(NodeSpace, BlocksAreZeroFilledAndCountedAgainstTheSpace) {
  nodetest::Tree t;
  uint32_t before = t.used();
  auto* block = static_cast<unsigned char*>(ND_Crt(t.file, 100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0) << i;
  EXPECT_GT(t.used(), before + 100);
  ND_Dlt(t.file, block);
  EXPECT_EQ(t.used(), before);
}

TEST(NodeSpace, FullSpaceRefusesWithSpaceFull) {
  unsigned long rc = 0;
  ND_File* file = SP_Crt(sizeof(ND_File) + 600, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(file, nullptr);
  std::vector<void*> blocks;
  while (void* b = ND_Crt(file, 100)) blocks.push_back(b);
  EXPECT_FALSE(blocks.empty());
  EXPECT_EQ(file->workspace->lastError, static_cast<uint32_t>(ND_RC_SPACE_FULL));
  EXPECT_LE(file->workspace->used, file->workspace->capacity);
  // Growing past the space is refused and leaves the block.
  static_cast<char*>(blocks.front())[0] = 'X';
  EXPECT_EQ(ND_Rsz(file, blocks.front(), 5000), nullptr);
  EXPECT_EQ(static_cast<char*>(blocks.front())[0], 'X');
  // Room comes back when a block goes.
  ND_Dlt(file, blocks.back());
  EXPECT_NE(ND_Crt(file, 100), nullptr);
  SP_Fre(file);
}

TEST(NodeSpace, RefusedMemoryGivesNullAndTheCode) {
  nodetest::Tree t;
  RefusingAllocator refuse(0);
  EXPECT_EQ(ND_Crt(t.file, 10), nullptr);
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_NO_MEMORY));
  EXPECT_EQ(ND_Add(t.file, t.recB, NT_RECORD), nullptr);
  EXPECT_EQ(t.recB->next, nullptr);  // nothing was linked
}

TEST(NodeSpace, UnknownAndFreedBlocksAreIgnored) {
  nodetest::Tree t;
  uint32_t before = t.used();
  char local[32];
  ND_Dlt(t.file, local);  // not a block of the store
  void* block = ND_Crt(t.file, 20);
  ND_Dlt(t.file, block);
  ND_Dlt(t.file, block);  // freed already
  ND_Dlt(t.file, nullptr);
  EXPECT_EQ(t.used(), before);
}

TEST(NodeSpace, ResizeKeepsTheContentsAndZeroFillsTheGrowth) {
  nodetest::Tree t;
  auto* block = static_cast<char*>(ND_Crt(t.file, 8));
  std::memcpy(block, "ABCDEFG", 8);
  auto* grown = static_cast<char*>(ND_Rsz(t.file, block, 508));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "ABCDEFG");
  for (int i = 8; i < 508; ++i) ASSERT_EQ(grown[i], 0) << i;
  auto* shrunk = static_cast<char*>(ND_Rsz(t.file, grown, 4));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(std::memcmp(shrunk, "ABCD", 4), 0);
  // A null block is a new one.
  EXPECT_NE(ND_Rsz(t.file, nullptr, 10), nullptr);
}

TEST(NodeSpace, RefusedResizeLeavesTheBlockAsItWas) {
  nodetest::Tree t;
  auto* block = static_cast<char*>(ND_Crt(t.file, 8));
  std::memcpy(block, "KEEPME", 7);
  uint32_t used = t.used();
  {
    RefusingAllocator refuse(0);
    EXPECT_EQ(ND_Rsz(t.file, block, 400), nullptr);
  }
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_NO_MEMORY));
  EXPECT_STREQ(block, "KEEPME");
  EXPECT_EQ(t.used(), used);
  char local[8];
  EXPECT_EQ(ND_Rsz(t.file, local, 10), nullptr);
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_BAD_REQUEST));
}

TEST(NodeSpace, FileWithoutSpaceUsesTheHeap) {
  ND_File loose{};
  void* block = ND_Crt(&loose, 64);
  ASSERT_NE(block, nullptr);
  void* grown = ND_Rsz(&loose, block, 128);
  ASSERT_NE(grown, nullptr);
  ND_Dlt(&loose, grown);
  ND_Dlt(nullptr, ND_Crt(nullptr, 8));
  RefusingAllocator refuse(0);
  EXPECT_EQ(ND_Crt(&loose, 8), nullptr);
}

TEST(NodeSpace, AbortAndRequestResult) {
  nodetest::Tree t;
  EXPECT_EQ(t.file->workspace->abortFlag, 0);
  WSAbortProcess(t.file);
  EXPECT_NE(t.file->workspace->abortFlag, 0);
  t.file->workspace->requestResult = 65535;
  EXPECT_EQ(GetRequestResult(t.file), 65535);
  EXPECT_EQ(GetRequestResult(nullptr), 0);
}

}  // namespace

#include "forms/formworkspace/nodeimage.h"

namespace {

// A field's reference travels with the field; what the logical-file lookup
// answered there (an address in the writer's design) travels as none.
TEST(NodeImage, AReferenceTravelsWithoutTheLookupsAnswer) {
  nodetest::Tree from;
  auto* ref = static_cast<ND_Ref*>(ND_Add(from.file, nullptr, NT_REF));
  ASSERT_NE(ref, nullptr);
  nodetest::setName(ref->refFileName, "ORDERS");
  ref->refJoin = 2;
  ref->refValidity[1] = 0x40;
  ref->refLFLookup = from.check;
  from.fldB->fieldRef = ref;
  const std::vector<unsigned char> image = nodeimage::write(from.file, {reinterpret_cast<anynode*>(from.fldB)});
  ASSERT_FALSE(image.empty());
  nodetest::Tree to;
  std::vector<anynode*> roots;
  ASSERT_TRUE(nodeimage::read(image.data(), image.size(), to.file, roots));
  ASSERT_EQ(roots.size(), 1u);
  const ND_Ref* copied = reinterpret_cast<ND_Field*>(roots[0])->fieldRef;
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, ref);
  EXPECT_STREQ(copied->refFileName, "ORDERS");
  EXPECT_EQ(copied->refJoin, 2);
  EXPECT_EQ(copied->refValidity[1], 0x40);
  EXPECT_EQ(copied->refLFLookup, nullptr);
}

}  // namespace
