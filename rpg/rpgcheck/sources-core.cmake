# Sources of the verifier core (messages, events file, source stack, listing,
# scanner and field parsers, statement interpreter, keyword areas, names),
# relative to this folder; included by CMakeLists.txt.
set(rpgcheck_core_sources
  msgtable.cpp
  messages.cpp
  eventsfile.cpp
  sourcestack.cpp
  fieldparse.cpp
  listing.cpp
  tokens.cpp
  interp.cpp
  exprbuild.cpp
  keywords.cpp
  extnames.cpp
  numconv.cpp
  infoblocks.cpp
  calcfront.cpp
  xreflist.cpp
)
toolset_message_file(${CMAKE_CURRENT_LIST_DIR}/ZOLRILV1.MSG)
