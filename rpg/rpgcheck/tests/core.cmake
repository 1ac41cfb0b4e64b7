# Tests of the verifier core; included by CMakeLists.txt of this folder.
set(rpgcore_test_dir ${CMAKE_CURRENT_LIST_DIR}/core)
toolset_test(rpgcore_tests
  ${rpgcore_test_dir}/messages_test.cpp
  ${rpgcore_test_dir}/eventsfile_test.cpp
  ${rpgcore_test_dir}/sourcestack_test.cpp
  ${rpgcore_test_dir}/listing_test.cpp
  ${rpgcore_test_dir}/tokens_test.cpp
  ${rpgcore_test_dir}/exprbuild_test.cpp
  ${rpgcore_test_dir}/keywords_test.cpp
  ${rpgcore_test_dir}/extnames_test.cpp
  ${rpgcore_test_dir}/fieldparse_test.cpp
  ${rpgcore_test_dir}/numconv_test.cpp
  ${rpgcore_test_dir}/calcfront_test.cpp
  LINKS rpgcheck)
add_dependencies(rpgcore_tests messages_ZOLRILV1.MSG)

# Fuzz target of the reader, the scanner and the expression programs
# (fuzzing build only, see scripts/fuzz).
toolset_fuzz_target(rpgfuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/rpgfuzz.cpp
  LINKS rpgcheck
  DEPENDS messages_ZOLRILV1.MSG)

# The realistic program of golden/ through the entry: events file and listing.
toolset_test(rpgcore_golden
  ${rpgcore_test_dir}/golden_test.cpp
  LINKS rpgcheck)
target_compile_definitions(rpgcore_golden PRIVATE RPGCORE_GOLDEN_DIR="${rpgcore_test_dir}/golden")
add_dependencies(rpgcore_golden messages_ZOLRILV1.MSG)
