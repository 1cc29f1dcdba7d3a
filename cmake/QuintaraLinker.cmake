# The linker: lld (scripts/install-deps installs it) links the sanitized test programs several
# times faster than the system's default, and in parallel. Where it is missing or does not work
# with this compiler, the default linker serves, with a note.
set(QUINTARA_LINKER lld CACHE STRING "Linker for -fuse-ld= (empty for the compiler's default)")

if(QUINTARA_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${QUINTARA_LINKER} QUINTARA_LINKER_WORKS_${QUINTARA_LINKER})
  if(QUINTARA_LINKER_WORKS_${QUINTARA_LINKER})
    add_link_options(-fuse-ld=${QUINTARA_LINKER})
  else()
    message(STATUS "Linker ${QUINTARA_LINKER} not usable here: linking with the compiler's default")
  endif()
endif()

# The sanitizers leave millions of pointers in a program's data (each check's source location and
# type), and in a position-independent program every one is a relocation the loader applies at
# each start: a third of a second per test process, and there is a process per suite. The
# sanitized programs are therefore linked at a fixed address. The shipped (unsanitized) program
# keeps its address randomisation.
if(QUINTARA_SANITIZE)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Our static libraries are linked only here, in their build folder: as thin archives they name
# their objects instead of copying them, which was a tenth of a build from a warm cache.
foreach(language C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
