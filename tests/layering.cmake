# The arrows run down: no file of the GUI-free core (core, playlist, playback,
# karaoke, app) includes the window layer or a Qt GUI module.
#   cmake -DSRC=<source dir>/src -P layering.cmake
file(GLOB_RECURSE sources ${SRC}/core/* ${SRC}/playlist/* ${SRC}/playback/* ${SRC}/karaoke/*
     ${SRC}/app/*)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](ui/|QtWidgets|QtGui|QtOpenGL|QWidget|QApplication|QGuiApplication|QWindow|QOpenGL)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "the core includes the GUI:\n${text}")
endif()
list(LENGTH sources n)
message(STATUS "${n} core files, none includes the GUI")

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
  set(spelt "")
  foreach(f ${spellers})
    if(f STREQUAL table)
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "\"(${alternatives})\"")
    if(lines)
      list(APPEND spelt "${f}: ${lines}")
    endif()
  endforeach()
  if(spelt)
    list(JOIN spelt "\n" text)
    message(FATAL_ERROR "control names spelt outside ${table}:\n${text}")
  endif()
  message(STATUS "${count} control names, spelt only in the table")
endif()
