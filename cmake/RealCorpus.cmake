# toolset_real_corpus(VAR)
#
# The corpus of real sources written by others lies beside the checkout
# (../shared/corpus); a worktree's checkout is the main one its repository
# names. VAR gets the corpus folder's absolute path; a test that misses it
# is skipped with a line naming it, or fails where CI=true
# (testsupport::haveRealCorpus, platform/testsupport/corpus.h).
function(toolset_real_corpus var)
  set(corpus "${PROJECT_SOURCE_DIR}/../shared/corpus")
  if(NOT EXISTS "${corpus}" AND EXISTS "${PROJECT_SOURCE_DIR}/.git" AND NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" rev-parse --path-format=absolute --git-common-dir
                    OUTPUT_VARIABLE git_common OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_common)
      get_filename_component(main_checkout "${git_common}" DIRECTORY)
      set(corpus "${main_checkout}/../shared/corpus")
    endif()
  endif()
  get_filename_component(corpus "${corpus}" ABSOLUTE)
  set(${var} "${corpus}" PARENT_SCOPE)
endfunction()
