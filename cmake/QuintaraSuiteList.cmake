# Run after each link of a test program (cmake -P): asks the program for its suites and writes
# one CTest entry per suite, so a new case or suite needs no CMake edit. A process per suite,
# not per case, because a start under the sanitizers with a Qt application costs more than most
# cases; the failing case still names itself in GoogleTest's own output.
#
# In: PROGRAM (its path), NAME (its target's name), WORKING_DIRECTORY, TIMEOUT (seconds),
#     ENVIRONMENT (a list of NAME=value), OUTPUT (the CTest script to write).

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the suites of ${PROGRAM} failed (${result}):\n${listing}\n${listing_errors}")
endif()

# A suite line starts in the first column and ends with a dot, maybe followed by a comment
# naming its type parameter; its cases follow indented. Anything else the program printed is
# not a suite line.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(script "# Written after each build of ${PROGRAM}; do not edit.\n")
foreach(suite IN LISTS suites)
  set(name "${NAME}.${suite}")
  # A suite named "…Slow" or "…RenderFlag" (whole-program renders) is labelled slow too, so a
  # quick run can leave it out with `ctest -LE slow`, and starts among the first however few
  # cases it has.
  set(labels "${NAME}")
  set(cost ${cases_${suite}})
  if(suite MATCHES "(Slow|RenderFlag)$")
    set(labels "${NAME};slow")
    set(cost 1000)
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]\n"
    "  ENVIRONMENT [==[${ENVIRONMENT}]==]\n"
    "  TIMEOUT ${TIMEOUT}\n"
    # With no timings from an earlier run, CTest starts the costliest first: the suites with
    # the most cases, so a long one is not left running alone at the end.
    "  COST ${cost}\n"
    "  LABELS [==[${labels}]==])\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
