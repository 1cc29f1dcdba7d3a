# Run after each link of a test program (cmake -P): asks the program for its suites and writes
# its CTest entries, so a new case or suite needs no CMake edit. A suite that runs the whole
# program (named "…Flag", "…FlagTest", "…Slow", "…SmokeTest" or "…ProgramTest") is an entry of its
# own: its cost is the program it starts, and alone it can run beside the others. The other
# suites share a process, a few at a time in the order they are listed: a start and an end under
# the sanitizers with a Qt application (dynamic linking, the sanitizers' set-up, the leak scan)
# cost more than most suites, and once per suite they were a fifth of the whole test step. The
# failing case still names itself in GoogleTest's own output.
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

# A group closes at this many cases or suites, whichever comes first: small enough that a
# failure is quickly found and that many cores share the work, large enough that starting a
# process is a small part of it.
set(group_cases 40)
set(group_suites 12)

set(script "# Written after each build of ${PROGRAM}; do not edit.\n")
function(add_entry name filter cost labels)
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]\n"
    "  ENVIRONMENT [==[${ENVIRONMENT}]==]\n"
    "  TIMEOUT ${TIMEOUT}\n"
    # With no timings from an earlier run, CTest starts the costliest first: the whole-program
    # runs, then the groups with the most cases, so a long one is not left running alone at
    # the end.
    "  COST ${cost}\n"
    "  LABELS [==[${labels}]==])\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(group "")
set(group_count 0)
set(group_size 0)
macro(close_group)
  if(group_count GREATER 0)
    list(GET group 0 first)
    string(REPLACE ";" ".*:" filter "${group}")
    if(group_count EQUAL 1)
      set(entry "${NAME}.${first}")
    else()
      math(EXPR others "${group_count} - 1")
      set(entry "${NAME}.${first}+${others}")
    endif()
    add_entry("${entry}" "${filter}.*" ${group_size} "${NAME}")
  endif()
  set(group "")
  set(group_count 0)
  set(group_size 0)
endmacro()

foreach(suite IN LISTS suites)
  if(suite MATCHES "(Flag|FlagTest|Slow|SmokeTest|ProgramTest)$")
    # The renders among them are labelled slow too, so a quick run can leave them out with
    # `ctest -LE slow`.
    set(labels "${NAME}")
    if(suite MATCHES "(Slow|RenderFlag)$")
      set(labels "${NAME};slow")
    endif()
    add_entry("${NAME}.${suite}" "${suite}.*" 1000 "${labels}")
    continue()
  endif()
  list(APPEND group "${suite}")
  math(EXPR group_count "${group_count} + 1")
  math(EXPR group_size "${group_size} + ${cases_${suite}}")
  if(group_size GREATER_EQUAL group_cases OR group_count GREATER_EQUAL group_suites)
    close_group()
  endif()
endforeach()
close_group()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
