# Each layer is one library built from every source file below its folders, so adding a
# file needs no edit here.
function(quintara_layer name)
  cmake_parse_arguments(L "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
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
