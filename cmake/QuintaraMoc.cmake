# moc reads each header a Q_OBJECT header includes, down through the C++ standard library's, and
# that reading was two thirds of its time: moc was the largest cost of a build from a warm cache.
# What moc takes from included headers (Qt's Q_MOC_INCLUDE lines, our macros) lives in Qt's
# headers and ours, never in the compiler's own, so every target's moc runs without the
# compiler's include folders; its output is byte for byte the same. The wrapper is rewritten only
# when it changes, since a newer moc makes AUTOMOC run again on every header.
get_target_property(QUINTARA_QT_MOC Qt6::moc LOCATION)
string(REPLACE "'" "'\\''" QUINTARA_QT_MOC "${QUINTARA_QT_MOC}")
set(QUINTARA_MOC_SKIPPED "")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  string(REPLACE "'" "'\\''" dir "${dir}")
  list(APPEND QUINTARA_MOC_SKIPPED "'-I${dir}'")
endforeach()
list(JOIN QUINTARA_MOC_SKIPPED "|" QUINTARA_MOC_SKIPPED)
set(QUINTARA_MOC ${PROJECT_BINARY_DIR}/moc-without-compiler-includes)
if(QUINTARA_MOC_SKIPPED)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-without-compiler-includes.in ${QUINTARA_MOC} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# Every target under dir that runs moc runs it through the wrapper (called once the targets exist);
# a compiler that names no include folders of its own leaves moc as it is.
function(quintara_moc_without_compiler_includes dir)
  if(NOT QUINTARA_MOC_SKIPPED)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${QUINTARA_MOC})
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    quintara_moc_without_compiler_includes(${subdirectory})
  endforeach()
endfunction()
