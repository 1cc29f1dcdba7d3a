# moc runs again when a file joins or leaves a target built from a glob: with Ninja the autogen
# step otherwise looks only at the files it saw last time, so a new Q_OBJECT header would go
# unprocessed in an existing build folder and the link would miss its vtable.
function(quintara_moc_follows_sources name)
  set(sources ${ARGN})
  list(SORT sources)
  set(listed ${PROJECT_BINARY_DIR}/layers/${name}.sources)
  set(before "")
  if(EXISTS ${listed})
    file(READ ${listed} before)
  endif()
  if(NOT before STREQUAL "${sources}")
    file(WRITE ${listed} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# Each layer is one library built from every source file below its folders, so adding a
# file needs no edit here.
# INCLUDE_VIEW names the folders of src/ that the layer and its users may include from; without
# it the whole of src/ is visible. A view is a folder of links, so an include of a higher layer
# from a lower one is an error at compile time, not a rule in a document.
function(quintara_layer name)
  cmake_parse_arguments(L "" "" "DIRS;OWN_FILES_OF;INCLUDE_VIEW;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  # OWN_FILES_OF names folders whose own files are the layer's while their subfolders are layers
  # of their own (the platform's rooms); the view shows those files one by one.
  set(view_entries ${L_INCLUDE_VIEW})
  foreach(dir IN LISTS L_OWN_FILES_OF)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
    foreach(file IN LISTS found)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${file})
      list(APPEND view_entries ${relative})
    endforeach()
  endforeach()
  # EXCLUDE names files below src/ that lie among the layer's but are built elsewhere.
  foreach(file IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${file})
  endforeach()
  quintara_batched(${name} batches ${PROJECT_SOURCE_DIR}/src ${sources})
  add_library(${name} STATIC ${sources} ${batches})
  quintara_moc_follows_sources(${name} ${sources})
  if(view_entries)
    set(view ${PROJECT_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${view})
    foreach(dir IN LISTS view_entries)
      if(NOT EXISTS ${view}/${dir})
        # A view may show one folder of a folder (Features/Shell) without its siblings, or one file.
        get_filename_component(parent ${view}/${dir} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${view}/${dir} SYMBOLIC)
      endif()
    endforeach()
    target_include_directories(${name} PUBLIC ${view} ${PROJECT_BINARY_DIR}/generated)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  endif()
endfunction()

# Files built a batch at a time, each batch one file that includes them (a unity build): a file
# mostly instantiates the same records' templates and inline functions as its neighbours in the
# same folder, and at -O0 under the sanitizers emitting those again in every file costs more than
# parsing it; a batch compiles them once. The batches name the files relative to a folder on the
# include path (src/ through the layer's view, tests/), so they read the same in every checkout
# and ccache still hits from another folder; CMake's own UNITY_BUILD names them by absolute path.
# Test files go six to a batch, so a test edit rebuilds little; the sources go twelve to a batch,
# which compiles in about a quarter less time than two batches of six. 1 turns batching off.
set(QUINTARA_TEST_BATCH 6 CACHE STRING "Test files compiled together in one unity file")
set(QUINTARA_SOURCE_BATCH 12 CACHE STRING "Files of src/ compiled together in one unity file")

# quintara_batches(<target> <out-var> <base> <size> <sources>...): writes the batch files of
# <target>, naming the sources relative to <base>, and sets <out-var> to them; the sources
# themselves are marked not to be compiled on their own. The sources come in path order, so a
# folder's files share batches, and a batch runs on into the next folder: most folders hold
# fewer than a batch. A file added or removed shifts the batches after it in its target.
function(quintara_batches target out base size)
  set(sources ${ARGN})
  if(size LESS_EQUAL 1 OR NOT sources)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(batches)
  set(content "")
  set(members 0)
  foreach(source IN LISTS sources)
    if(members EQUAL size)
      list(LENGTH batches index)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
      list(APPEND batches ${batch})
      set(content "")
      set(members 0)
    endif()
    file(RELATIVE_PATH relative ${base} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR members "${members} + 1")
  endforeach()
  list(LENGTH batches index)
  set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch${index}.cpp)
  file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
  list(APPEND batches ${batch})
  # Batches left over from a longer list would only mislead whoever reads the build folder.
  file(GLOB written ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch*.cpp)
  list(REMOVE_ITEM written ${batches})
  if(written)
    file(REMOVE ${written})
  endif()
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  # A file-local type in an anonymous namespace is fine in its own file; GCC warns about it only
  # because the batch includes the file rather than compiling it as the main file.
  set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# quintara_batched(<target> <out-var> <base> <sources>...): batches the sources of a library
# (QUINTARA_SOURCE_BATCH at a time) and sets <out-var> to the batch files to add to it. A file
# with flags of its own or marked SKIP_UNITY_BUILD_INCLUSION (both set before this call), or
# that moc reads, is built alone.
function(quintara_batched target out base)
  set(batched)
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(no_pch ${source} SKIP_PRECOMPILE_HEADERS)
    get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
    file(STRINGS ${source} qobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
    if(NOT options AND NOT no_pch AND NOT alone AND NOT qobject)
      list(APPEND batched ${source})
    endif()
  endforeach()
  quintara_batches(${target} batches ${base} ${QUINTARA_SOURCE_BATCH} ${batched})
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# Seconds a whole suite may run before CTest fails it: far above the slowest suite under the
# sanitizers on two cores, far below CI's limit for the whole run.
set(QUINTARA_SUITE_TIMEOUT 300 CACHE STRING "Seconds before a hanging test suite fails")

# One test program per source folder; its GoogleTest suites become CTest entries, listed after
# each link by QuintaraSuiteList.cmake.
function(quintara_test_program name)
  cmake_parse_arguments(T "" "MAIN" "DIRS;LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN CoreTestMain.cpp)
  endif()
  set(sources)
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(mains ${PROJECT_SOURCE_DIR}/tests/support/main/${T_MAIN}
    ${PROJECT_SOURCE_DIR}/tests/support/main/SanitizerOptions.cpp)
  # The checkout's absolute paths are defined only on the files that use them: ccache hashes
  # every -D of a file built with a PCH, so a define naming the checkout on the whole program
  # would make every test file miss the cache in another folder. The fixtures' folder is known
  # to support/TestFixtures.cpp alone; the leak checker's suppressions to the program's main.
  # (`make test` configures before it builds, so a file that starts using one is seen.) Those
  # files, and any that need moc, are built alone; the rest go in batches.
  set(alone)
  set(batched)
  foreach(source IN LISTS sources mains)
    file(STRINGS ${source} uses REGEX "QUINTARA_LSAN_SUPPRESSIONS")
    file(STRINGS ${source} qobject REGEX "Q_OBJECT|Q_GADGET")
    if(uses)
      set_property(SOURCE ${source} PROPERTY COMPILE_DEFINITIONS
        QUINTARA_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    if(uses OR qobject OR source IN_LIST mains)
      list(APPEND alone ${source})
    else()
      list(APPEND batched ${source})
    endif()
  endforeach()
  quintara_batches(${name} batches ${PROJECT_SOURCE_DIR}/tests ${QUINTARA_TEST_BATCH} ${batched})
  add_executable(${name} ${alone} ${batches} ${batched})
  quintara_moc_follows_sources(${name} ${sources})
  target_link_libraries(${name} PRIVATE quintara_test_support ${T_LIBS})
  # Its main points fontconfig at the tests' own fonts, written beside it.
  add_dependencies(${name} quintara_test_fonts)
  quintara_precompile(${name} REUSE_FROM quintara_test_support)

  # Listed again whenever the program or the way entries are made changes.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(OUTPUT ${suites}
    COMMAND ${CMAKE_COMMAND}
      -D PROGRAM=$<TARGET_FILE:${name}>
      -D NAME=${name}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -D TIMEOUT=${QUINTARA_SUITE_TIMEOUT}
      -D ENVIRONMENT=QT_QPA_PLATFORM=offscreen
      -D OUTPUT=${suites}
      -P ${PROJECT_SOURCE_DIR}/cmake/QuintaraSuiteList.cmake
    DEPENDS ${name} ${PROJECT_SOURCE_DIR}/cmake/QuintaraSuiteList.cmake
    VERBATIM)
  add_custom_target(${name}_suites ALL DEPENDS ${suites})
  # CTest reads this on every run; before the first build the program has no suites to list.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
