# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says under which licence it is released: its first lines
# (after a script's #! line) hold the SPDX identifier of GPL-3.0-or-later.
#   cmake -DROOT=<source dir> -P licence.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/* ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.sh ${ROOT}/tests/*.cmake
     ${ROOT}/tests/CMakeLists.txt ${ROOT}/tests/*/CMakeLists.txt ${ROOT}/bench/* ${ROOT}/tools/*
     ${ROOT}/scripts/*.sh ${ROOT}/scripts/lib/* ${ROOT}/CMakeLists.txt)
set(missing "")
foreach(f ${sources})
  if(NOT f MATCHES "\\.(cpp|h|c|sh|cmake)$|CMakeLists\\.txt$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n" text)
  message(FATAL_ERROR "no SPDX licence line at the top of:\n${text}")
endif()
list(LENGTH sources n)
message(STATUS "${n} files, each with its licence line")
