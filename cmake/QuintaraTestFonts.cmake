# Run at each build (cmake -P): writes the font configuration the test programs (and the programs
# they start) use instead of the machine's. It holds the fonts of the font packages that
# scripts/install-deps installs and nothing else, so a desktop with more fonts draws the committed
# screenshots as CI does; and Debian's rules as a fresh system has them (its aliases and fallback
# order, the rules those packages add, slight hinting, antialiasing, no bitmap fonts), none of this
# machine's or its user's own. Files are named as the packages install them, in Debian's font
# folders; dpkg says which they are.
#
# In: INSTALL_DEPS (the script's path), OUTPUT (the configuration to write; rewritten only when it
#     changes).

cmake_minimum_required(VERSION 3.25)

find_program(dpkg_query dpkg-query)
if(NOT dpkg_query)
  message(FATAL_ERROR "The tests' fonts are looked up with dpkg-query, which this system lacks (Debian 12 has it)")
endif()

# Every "fonts-…" package the script names, outside its comments.
file(STRINGS ${INSTALL_DEPS} script_lines)
set(wanted)
foreach(line IN LISTS script_lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(REGEX MATCHALL "(^|[ \t])fonts-[a-z0-9][a-z0-9.+-]*" found "${line}")
  foreach(name IN LISTS found)
    string(STRIP "${name}" name)
    list(APPEND wanted ${name})
  endforeach()
endforeach()
if(NOT wanted)
  message(FATAL_ERROR "${INSTALL_DEPS} names no font package")
endif()

# With the font packages they depend on (fonts-roboto is only a name for fonts-roboto-unhinted).
set(packages)
set(missing)
while(wanted)
  list(POP_FRONT wanted package)
  if(package IN_LIST packages OR package IN_LIST missing)
    continue()
  endif()
  execute_process(COMMAND ${dpkg_query} -W -f=\${Status}|\${Depends} ${package}
    OUTPUT_VARIABLE state ERROR_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT state MATCHES "^install ok installed\\|")
    list(APPEND missing ${package})
    continue()
  endif()
  list(APPEND packages ${package})
  string(REGEX REPLACE "^[^|]*\\|" "" depends "${state}")
  string(REGEX MATCHALL "(^|[ ,|])fonts-[a-z0-9][a-z0-9.+-]*" needed "${depends}")
  foreach(name IN LISTS needed)
    string(REGEX REPLACE "^[ ,|]" "" name "${name}")
    list(APPEND wanted ${name})
  endforeach()
endwhile()
if(missing)
  list(JOIN missing " " missing)
  message(WARNING "The tests' fonts leave out ${missing}, which scripts/install-deps installs: the screenshots "
    "will differ until it is installed")
endif()

# The font files, and the rules the packages put in /etc/fonts/conf.d; fontconfig's own rules
# come with fontconfig-config, less the user's file and the local one.
execute_process(COMMAND ${dpkg_query} -L ${packages} OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-query could not list the files of ${packages}")
endif()
execute_process(COMMAND ${dpkg_query} -L fontconfig-config OUTPUT_VARIABLE fontconfig_listed ERROR_QUIET)
string(REPLACE "\n" ";" listed "${listed}")
string(REPLACE "\n" ";" fontconfig_listed "${fontconfig_listed}")
set(rules)
foreach(path IN LISTS listed fontconfig_listed)
  if(path MATCHES "^/etc/fonts/conf\\.d/[^/]+\\.conf$" AND NOT path MATCHES "/5[01]-(user|local)\\.conf$")
    list(APPEND rules "${path}")
  endif()
endforeach()
# What fontconfig-config's installation asks on a fresh system, answered as it is by default.
list(APPEND rules /usr/share/fontconfig/conf.avail/10-hinting-slight.conf
  /usr/share/fontconfig/conf.avail/70-no-bitmaps.conf)

# Only fonts where the system looks for them: below /usr/share/fonts, or in a folder that one of
# the rules names (fonts-texgyre's). A package may keep other copies elsewhere for programs of
# its own (fonts-droid-fallback does).
set(roots /usr/share/fonts/)
foreach(rule IN LISTS rules)
  if(EXISTS "${rule}")
    file(STRINGS "${rule}" named REGEX "<dir>[^<]+</dir>")
    foreach(dir IN LISTS named)
      string(REGEX REPLACE "^.*<dir>([^<]+)</dir>.*$" "\\1/" dir "${dir}")
      list(APPEND roots "${dir}")
    endforeach()
  endif()
endforeach()
set(fonts)
set(folders)
foreach(path IN LISTS listed)
  if(NOT path MATCHES "\\.(ttf|otf|ttc|otc|pfb|pfa|t1)$" OR NOT EXISTS "${path}")
    continue()
  endif()
  foreach(root IN LISTS roots)
    string(FIND "${path}" "${root}" at)
    if(at EQUAL 0)
      list(APPEND fonts "${path}")
      get_filename_component(folder "${path}" DIRECTORY)
      list(APPEND folders "${folder}")
      break()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(SORT fonts)

# conf.d is read in the order of its names.
set(ordered)
foreach(rule IN LISTS rules)
  get_filename_component(name "${rule}" NAME)
  list(APPEND ordered "${name}|${rule}")
endforeach()
list(REMOVE_DUPLICATES ordered)
list(SORT ordered)

function(xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(conf "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n")
string(APPEND conf "<!-- Written by cmake/QuintaraTestFonts.cmake at each build; do not edit. -->\n<fontconfig>\n")
foreach(folder IN LISTS folders)
  xml_text(folder "${folder}")
  string(APPEND conf "  <dir>${folder}</dir>\n")
endforeach()
string(APPEND conf "  <cachedir>/var/cache/fontconfig</cachedir>\n  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n")
# Fonts of other packages may share these folders (fonts-noto-mono puts its own beside
# fonts-noto-core's): only the listed files count.
string(APPEND conf "  <selectfont>\n    <acceptfont>\n")
foreach(font IN LISTS fonts)
  xml_text(font "${font}")
  string(APPEND conf "      <glob>${font}</glob>\n")
endforeach()
string(APPEND conf "    </acceptfont>\n    <rejectfont>\n      <glob>*</glob>\n    </rejectfont>\n  </selectfont>\n")
# The spellings fontconfig's own fonts.conf takes for the generic families (Qt asks for
# "Sans Serif"), before conf.d as there.
foreach(alias "mono|monospace" "sans serif|sans-serif" "sans|sans-serif" "system ui|system-ui")
  string(REPLACE "|" ";" alias "${alias}")
  list(GET alias 0 spelling)
  list(GET alias 1 generic)
  string(APPEND conf "  <match target=\"pattern\">\n"
    "    <test qual=\"any\" name=\"family\"><string>${spelling}</string></test>\n"
    "    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>${generic}</string></edit>\n"
    "  </match>\n")
endforeach()
foreach(entry IN LISTS ordered)
  string(REGEX REPLACE "^[^|]*\\|" "" rule "${entry}")
  xml_text(rule "${rule}")
  string(APPEND conf "  <include ignore_missing=\"yes\">${rule}</include>\n")
endforeach()
string(APPEND conf "</fontconfig>\n")

file(WRITE ${OUTPUT}.new "${conf}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
