# Runs jvmrun (through run32) with the given arguments and checks its
# exit status and that its error stream matches a pattern; with --stats
# among the arguments, that it says the way run32 ran it; with STATS, that
# the counts line adds up (offered = compiled + left interpreted) and that
# at least MIN_COMPILED methods were compiled.
#   cmake -DRUN32=... -DJVMRUN=... -DARGS=a^^b -DSTATUS=n -DERR_PATTERN=regex [-DSTATS=1 -DMIN_COMPILED=n]
#         -P runcheck.cmake
# Arguments are separated by "^^" (a list would not survive the command line).
string(REPLACE "^^" ";" ARGS "${ARGS}")
execute_process(
  COMMAND ${RUN32} ${JVMRUN} ${ARGS}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  INPUT_FILE /dev/null
  RESULT_VARIABLE status
  TIMEOUT 240)
if(NOT status STREQUAL STATUS)
  message(SEND_ERROR "exit status ${status}, expected ${STATUS}\n${err}")
endif()
if(NOT err MATCHES "${ERR_PATTERN}")
  message(SEND_ERROR "the error stream does not match '${ERR_PATTERN}':\n${err}")
endif()
list(FIND ARGS "--stats" stats_at)
if(NOT stats_at EQUAL -1)
  execute_process(COMMAND ${RUN32} --which OUTPUT_VARIABLE way OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(said "under qemu-i386")
  if(way STREQUAL "native")
    set(said "natively")
  endif()
  if(NOT err MATCHES "(^|\n)jvmrun: run ${said}\n")
    message(SEND_ERROR "run32 ran it ${way}; the error stream does not say 'jvmrun: run ${said}':\n${err}")
  endif()
endif()
if(STATS)
  if(NOT err MATCHES "jvmrun: methods offered ([0-9]+), compiled ([0-9]+), left interpreted ([0-9]+)\n")
    message(SEND_ERROR "no counts line:\n${err}")
  else()
    set(offered ${CMAKE_MATCH_1})
    set(compiled ${CMAKE_MATCH_2})
    set(interpreted ${CMAKE_MATCH_3})
    math(EXPR sum "${compiled} + ${interpreted}")
    if(NOT sum EQUAL offered OR compiled LESS MIN_COMPILED)
      message(SEND_ERROR "counts do not add up or too few compiled (at least ${MIN_COMPILED}):\n${err}")
    endif()
    # Each failure line counts some of the methods left interpreted; together all of them.
    string(REGEX MATCHALL "jvmrun: failure [^:]+: [0-9]+" failures "${err}")
    set(counted 0)
    foreach(line ${failures})
      string(REGEX REPLACE ".*: ([0-9]+)$" "\\1" n "${line}")
      math(EXPR counted "${counted} + ${n}")
    endforeach()
    if(NOT counted EQUAL interpreted)
      message(SEND_ERROR "the failure codes count ${counted} methods, not ${interpreted}:\n${err}")
    endif()
  endif()
endif()
