# Makes the GUI build's message texts from the ILE RPG message file, whose
# numbers the two line checkers share (cmake -P, with IN, OUT and MODE):
#   MODE=strings  the string table of a message library: each diagnostic's
#                 number with its text, "&1".."&9" written as "%1".."%9";
#   MODE=help     a help library of one panel per message id, numbered by the
#                 id's four digits, titled and named as a topic PREFIX + the
#                 digits (the help command of the editor asks for the topic;
#                 id 0000, the verifier's own failure, has no panel: panels
#                 start at 1).
# Only diagnostics are taken (kind letter F or S after the four digits); the
# listing texts (T) are never shown beside a line.
cmake_policy(VERSION 3.20)
# Semicolons in the texts would split the list of rows: they travel as "@SEMI@".
file(READ ${IN} content)
string(REPLACE ";" "@SEMI@" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(rows "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+ \"[0-9][0-9][0-9][0-9][FS]")
    list(APPEND rows "${line}")
  endif()
endforeach()
set(text "")
if(MODE STREQUAL "strings")
  string(APPEND text "# Texts of the GUI RPG line checker by message number (made at build time).\nSTRINGTABLE {\n")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "&([1-9])" "%\\1" row "${row}")
    string(APPEND text "  ${row}\n")
  endforeach()
  string(APPEND text "}\n")
elseif(MODE STREQUAL "help")
  set(seen "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^[0-9]+ \"([0-9][0-9][0-9][0-9])[FS][0-9]  (.*)\"$" found "${row}")
    if(NOT found)
      continue()
    endif()
    set(id ${CMAKE_MATCH_1})
    set(body "${CMAKE_MATCH_2}")
    if(id STREQUAL "0000" OR id IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${id})
    math(EXPR panel "1${id} - 10000")
    string(REPLACE "&" "&amp;" body "${body}")
    string(REPLACE "<" "&lt;" body "${body}")
    string(REPLACE ">" "&gt;" body "${body}")
    string(REGEX REPLACE "&amp;([1-9])" "<i>value \\1</i>" body "${body}")
    string(APPEND text ".panel ${panel} ${PREFIX}${id}\n.topic ${PREFIX}${id}\n<h1>${PREFIX}${id}</h1>\n<p>${body}</p>\n"
           "<p>Correct the entry the message marks and check the line again.</p>\n")
  endforeach()
else()
  message(FATAL_ERROR "MODE must be strings or help")
endif()
string(REPLACE "@SEMI@" ";" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
