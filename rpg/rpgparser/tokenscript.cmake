# Writes the token script OUT: one TOKENS block of the rows in the files PARTS
# (a list separated by "|").
string(REPLACE "|" ";" parts "${PARTS}")
set(script "TOKENS {\n  CASESENSITIVE 0\n")
foreach(part ${parts})
  file(READ ${part} rows)
  string(APPEND script "${rows}")
endforeach()
string(APPEND script "}\n")
file(WRITE ${OUT} "${script}")
