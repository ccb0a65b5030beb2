# SPDX-License-Identifier: GPL-3.0-or-later
# The arrows run down: no file of the GUI-free core (core, playlist, playback,
# karaoke, app) includes the window layer or a Qt GUI module.
#   cmake -DSRC=<source dir>/src -P layering.cmake
# The lines of the files that match a pattern, as "file: lines" entries.
function(lines_matching out pattern)
  set(found "")
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "${pattern}")
    if(lines)
      list(APPEND found "${f}: ${lines}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
set(include "^[ \t]*#[ \t]*include[ \t]*[<\"]")

file(GLOB_RECURSE sources ${SRC}/core/* ${SRC}/playlist/* ${SRC}/playback/* ${SRC}/karaoke/*
     ${SRC}/app/*)
lines_matching(bad "${include}(ui/|QtWidgets|QtGui|QtOpenGL|QWidget|QApplication|QGuiApplication|QWindow|QOpenGL)"
               ${sources})
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "the core includes the GUI:\n${text}")
endif()
list(LENGTH sources n)
message(STATUS "${n} core files, none includes the GUI")

# The window layer only presents: no file of ui/ includes the desktop layer or
# Qt D-Bus, and its library links no desktop library. The composition root
# (shell/) is where the two meet.
file(GLOB_RECURSE ui_sources ${SRC}/ui/*)
lines_matching(bad "${include}(desktop/|QtDBus|QDBus)" ${ui_sources})
file(READ ${SRC}/CMakeLists.txt build)
string(REGEX MATCH "target_link_libraries\\(tunorama_ui[^)]*\\)" ui_links "${build}")
if(NOT ui_links)
  list(APPEND bad "${SRC}/CMakeLists.txt: the ui library's link line was not found")
elseif(ui_links MATCHES "desktop|DBus")
  list(APPEND bad "${SRC}/CMakeLists.txt: ${ui_links}")
endif()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "the window layer reaches the desktop layer:\n${text}")
endif()
message(STATUS "ui/ neither includes nor links the desktop layer")

# The written control names stand in one table, ui/controlnames.h: the window,
# the dialogs, the tool and the tests read them from it, and no other file
# spells one as a string. "new" and "frame" are also plain words other code
# says (a caption, a data column), so they are left out of the search.
#   cmake -DSRC=<source dir>/src -DROOT=<source dir> -P layering.cmake
if(ROOT)
  set(table ${SRC}/ui/controlnames.h)
  file(STRINGS ${table} rows REGEX "^inline constexpr char k[A-Za-z0-9]+\\[\\] = \"[^\"]+\";")
  set(names "")
  foreach(row ${rows})
    string(REGEX REPLACE "^.*= \"([^\"]+)\";.*$" "\\1" name "${row}")
    if(NOT name STREQUAL "new" AND NOT name STREQUAL "frame")
      list(APPEND names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(LENGTH names count)
  if(count LESS 20)
    message(FATAL_ERROR "${table}: the table of control names was not read")
  endif()
  list(JOIN names "|" alternatives)
  file(GLOB_RECURSE spellers ${SRC}/*.h ${SRC}/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
       ${ROOT}/tools/*.cpp)
  list(REMOVE_ITEM spellers ${table})
  lines_matching(spelt "\"(${alternatives})\"" ${spellers})
  if(spelt)
    list(JOIN spelt "\n" text)
    message(FATAL_ERROR "control names spelt outside ${table}:\n${text}")
  endif()
  message(STATUS "${count} control names, spelt only in the table")
endif()

# The binding code takes the controls the building code made: it finds no
# widget again by name. And the engine gives mpv no name that is not in the
# one list of them, playback/mpvnames.h.
lines_matching(bad "findChild|findChildren" ${SRC}/ui/mainwindow_binding.cpp)
lines_matching(mpvnames "mpv_(get|set|observe)_property(_string)?\\([a-z_]+, \"|mpv_set_option_string\\([a-z_]+, \"|command\\(\\{\"|(required|optional)\\(\""
               ${SRC}/playback/mpvengine.cpp ${SRC}/playback/mpvsetup.cpp)
list(APPEND bad ${mpvnames})
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "a control found by name, or an mpv name spelt outside playback/mpvnames.h:\n${text}")
endif()
message(STATUS "the binding finds no control by name; mpv's names stand in one list")
