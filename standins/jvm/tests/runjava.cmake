# Runs a class with the installed Java runtime and keeps its standard output:
# the reference the machine's interpreter is compared with. The runtime's own
# warnings (a performance-data file another Java process holds, say) go to
# standard error, so they never become part of the reference.
#   cmake -DJAVA=... -DCLASSPATH=... -DCLASS=... -DOUTPUT=... -P runjava.cmake
execute_process(
  COMMAND ${JAVA} -Xint -XX:-UsePerfData -XX:+DisplayVMOutputToStderr -cp ${CLASSPATH} ${CLASS}
  OUTPUT_FILE ${OUTPUT}.tmp
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLASS} failed under ${JAVA}: ${status}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
