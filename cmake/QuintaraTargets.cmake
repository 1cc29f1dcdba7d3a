# Each layer is one library built from every source file below its folders, so adding a
# file needs no edit here.
# INCLUDE_VIEW names the folders of src/ that the layer and its users may include from; without
# it the whole of src/ is visible. A view is a folder of links, so an include of a higher layer
# from a lower one is an error at compile time, not a rule in a document.
function(quintara_layer name)
  cmake_parse_arguments(L "" "" "DIRS;INCLUDE_VIEW" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  if(L_INCLUDE_VIEW)
    set(view ${PROJECT_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${view})
    foreach(dir IN LISTS L_INCLUDE_VIEW)
      if(NOT EXISTS ${view}/${dir})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${view}/${dir} SYMBOLIC)
      endif()
    endforeach()
    target_include_directories(${name} PUBLIC ${view} ${PROJECT_BINARY_DIR}/generated)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  endif()
endfunction()

# One test program per source folder; every test case is its own CTest test.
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
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/main/${T_MAIN}
    ${PROJECT_SOURCE_DIR}/tests/support/main/SanitizerOptions.cpp)
  target_link_libraries(${name} PRIVATE quintara_test_support ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    QUINTARA_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUINTARA_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TEST_PREFIX "${name}.")
endfunction()
