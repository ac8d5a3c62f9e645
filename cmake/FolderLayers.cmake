# Checks that the source folders depend one way: a folder includes only folders below it in
# PV_LAYERS (and itself), folders on one floor include none of each other, and nothing below the
# window library's floor includes Qt. Run as a test: cmake -DSOURCE_DIR=... -P FolderLayers.cmake
#
# The floors, bottom first (the README's layout section shows the same order). Folders not
# listed here and not in PV_UNCHECKED fail the check, so a new folder is placed on purpose.
cmake_minimum_required(VERSION 3.25)

set(PV_LAYERS
  base
  platform
  chart
  engine
  controls
  ui
  menu
  pages
  content
  "cli designer wizard")
# Tools and tests stand above everything and may use any of it.
set(PV_UNCHECKED bench fuzz tests)
# The first floor whose files may include Qt.
set(PV_FIRST_QT_FLOOR ui)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -P FolderLayers.cmake")
endif()

set(rank 0)
foreach(floor IN LISTS PV_LAYERS)
  string(REPLACE " " ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    set(floor_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
set(qt_floor ${floor_of_${PV_FIRST_QT_FLOOR}})

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(faults)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(folder STREQUAL source OR folder MATCHES "^build" OR folder IN_LIST PV_UNCHECKED)
    continue()
  endif()
  if(NOT DEFINED floor_of_${folder})
    list(APPEND faults "${source}: the folder ${folder}/ has no place in the order of floors (cmake/FolderLayers.cmake)")
    continue()
  endif()
  set(own ${floor_of_${folder}})
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"([^/\"]+)/[^\"]*\"")
      set(target ${CMAKE_MATCH_1})
      if(target STREQUAL folder OR NOT DEFINED floor_of_${target})
        continue()
      endif()
      if(NOT floor_of_${target} LESS own)
        list(APPEND faults "${source}: includes ${target}/, which is not below ${folder}/")
      endif()
    elseif(own LESS qt_floor AND line MATCHES "<(Q[A-Za-z]+|Qt[A-Za-z]*/)")
      list(APPEND faults "${source}: includes Qt (${CMAKE_MATCH_1}), which only ${PV_FIRST_QT_FLOOR}/ and the folders above it may")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Folders that break the order of floors:\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include points down")
