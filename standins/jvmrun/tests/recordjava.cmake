# Runs a program with the installed Java runtime and keeps what it printed
# and its exit status: the reference jvmrun is compared with. Text is UTF-8
# whatever the locale, as the machine reads and writes it. The messages of
# the runtime's own exceptions stay whole however often a place throws them.
#   cmake -DJAVA=... -DCLASSPATH=... -DCLASS=... -DARGS=a^^b -DINPUT=file -DOUTPUT=prefix -P recordjava.cmake
# writes prefix.out, prefix.err and prefix.status.
# Arguments are separated by "^^" (a list would not survive the command line).
string(REPLACE "^^" ";" ARGS "${ARGS}")
execute_process(
  COMMAND ${JAVA} -XX:-OmitStackTraceInFastThrow -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -Dsun.stderr.encoding=UTF-8 -cp ${CLASSPATH} ${CLASS} ${ARGS}
  OUTPUT_FILE ${OUTPUT}.out.tmp
  ERROR_FILE ${OUTPUT}.err.tmp
  INPUT_FILE ${INPUT}
  RESULT_VARIABLE status)
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${CLASS} could not be run by ${JAVA}: ${status}")
endif()
file(RENAME ${OUTPUT}.out.tmp ${OUTPUT}.out)
file(RENAME ${OUTPUT}.err.tmp ${OUTPUT}.err)
file(WRITE ${OUTPUT}.status "${status}")
