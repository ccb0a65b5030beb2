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
