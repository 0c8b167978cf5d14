# The layers of src/ and the check that every #include "..." points down them.
#
#   cmake -DSOURCE_DIR=<folder holding src/> -P Layers.cmake
#
# Each folder of src/ has one row: the folders its files may include directly. What those may
# include, it may include too; a file may always include its own folder. An include of any other
# folder points up or sideways and fails the check, and so does a folder that has no row: give a
# new folder its place here (and in docs/ARCHITECTURE.md) when you make it.
#
# The order, top to bottom: app; bot and scenes; screens; board and battle side by side (the
# battle borrows the board's tile look, effects seam and path lines, so it sits just above it);
# ads; core; platform. The programs beside the game (probe, relay, events) stand on what they use.
cmake_minimum_required(VERSION 3.25)

set(layers
  "app:            scenes bot board/levels"
  "bot:            screens"
  "scenes:         screens"
  "screens:        battle board"
  "battle:         board battle/rules net platform/net"
  "battle/rules:   board/rules platform/services"
  "board:          board/rules ads"
  "board/rules:"
  "board/levels:   board/rules"
  "ads:            core platform/adsdk platform/cloud platform/mainloop"
  "core:           platform/audio platform/ui"
  "net:            platform/text"
  "probe:          board/rules"
  "relay:          net platform/net"
  "events:         platform/cloud"
  # The platform: our small engine and the only code that speaks to SDL, SQLite, ENet, libcurl
  # and the browser.
  "platform/adsdk:    platform/ui platform/mainloop"
  "platform/ui:       platform/render platform/input platform/text"
  "platform/render:   platform/engine platform/sdl"
  "platform/input:    platform/engine platform/sdl"
  "platform/audio:    platform/engine platform/sdl"
  "platform/sdl:      platform/web platform/services"
  "platform/web:      platform/cloud platform/mainloop platform/net platform/web/compat"
  "platform/web/compat:"
  "platform/cloud:    platform/services"
  "platform/engine:   platform/services"
  "platform/mainloop: platform/services"
  "platform/net:"
  "platform/text:"
  "platform/services: platform/text"
)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Give the folder that holds src/: cmake -DSOURCE_DIR=<folder> -P Layers.cmake")
endif()
get_filename_component(src ${SOURCE_DIR}/src ABSOLUTE)

# below_<folder>: the folders <folder> may include directly.
set(folders "")
foreach(row IN LISTS layers)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" below)
  separate_arguments(below UNIX_COMMAND "${below}")
  list(APPEND folders ${folder})
  set(below_${folder} ${below})
endforeach()
foreach(folder IN LISTS folders)
  foreach(lower IN LISTS below_${folder})
    if(NOT lower IN_LIST folders)
      message(FATAL_ERROR "Layers.cmake: the row of ${folder} names ${lower}, which has no row of its own")
    endif()
  endforeach()
endforeach()

# reach_<folder>: everything under <folder>, by following the rows down.
foreach(folder IN LISTS folders)
  set(reach ${below_${folder}})
  set(index 0)
  list(LENGTH reach count)
  while(index LESS count)
    list(GET reach ${index} lower)
    foreach(next IN LISTS below_${lower})
      if(NOT next IN_LIST reach)
        list(APPEND reach ${next})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
    list(LENGTH reach count)
  endwhile()
  if(folder IN_LIST reach)
    message(FATAL_ERROR "Layers.cmake: ${folder} ends up below itself: the rows make a cycle")
  endif()
  set(reach_${folder} ${reach})
endforeach()

# Folders whose files include, besides their own folder, the standard library alone: no parser,
# no platform, nothing of the game's. A standard header's name has no dot and no slash.
set(standard_only "board/rules")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${src} ${src}/*)
set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.(md|txt|json)$")
    continue()
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  if(NOT folder IN_LIST folders)
    list(APPEND faults "src/${folder} has no place in the layers (tests/architecture/Layers.cmake): give it a row (src/${file})")
    continue()
  endif()
  file(STRINGS ${src}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
      set(written "${CMAKE_MATCH_1}")
      if(NOT folder MATCHES "^platform/(sdl|web)$")
        list(APPEND faults "src/${file} includes <${written}>: only platform/sdl and platform/web speak to SDL")
      endif()
      continue()
    endif()
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(written "${CMAKE_MATCH_1}")
      if(folder IN_LIST standard_only AND written MATCHES "[./]")
        list(APPEND faults "src/${file} includes <${written}>: ${folder} includes the standard library alone")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(written "${CMAKE_MATCH_1}")
    set(included "${written}")
    math(EXPR checked "${checked} + 1")
    if(NOT included MATCHES "/")
      set(included "${folder}/${included}")  # beside the including file
    endif()
    if(NOT EXISTS ${src}/${included})
      list(APPEND faults "src/${file} includes \"${written}\", which is no file under src/")
      continue()
    endif()
    get_filename_component(target ${included} DIRECTORY)
    if(target STREQUAL folder OR target IN_LIST reach_${folder})
      continue()
    endif()
    if(NOT target IN_LIST folders)
      list(APPEND faults "src/${target} has no place in the layers (tests/architecture/Layers.cmake): give it a row (included by src/${file})")
    else()
      list(APPEND faults "src/${file} includes \"${written}\": ${target} is not below ${folder}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that do not point down the layers:\n  ${text}")
endif()
message(STATUS "${checked} includes point down the layers")
