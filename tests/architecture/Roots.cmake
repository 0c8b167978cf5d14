# The build refuses an include of a layer its target does not link: builds the small project in
# roots/ (on cmake/Layer.cmake) and checks that each upward include fails to compile, naming the
# header, while the same source compiles once its target links what it includes.
#
#   cmake -DCMAKE_DIR=<cmake/ of the game> -DWORK_DIR=<scratch folder> -DCXX=<compiler>
#         [-DGENERATOR=<generator>] -P Roots.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var CMAKE_DIR WORK_DIR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "Roots.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT GENERATOR)
  set(GENERATOR "Unix Makefiles")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/roots -B ${WORK_DIR} -G ${GENERATOR}
          -DPAWPATH_CMAKE_DIR=${CMAKE_DIR} -DCMAKE_CXX_COMPILER=${CXX}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The project in roots/ did not configure:\n${out}")
endif()

set(faults "")
function(build target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${result} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Down, through the links: the board, and the rules inside the board's folder, each by its own.
foreach(target board screens screens_peek_linked rules_climb_linked board_climbs_linked)
  build(${target})
  if(NOT result EQUAL 0)
    list(APPEND faults "${target} should compile (it links what it includes):\n${out}")
  endif()
endforeach()

# Each include its target does not link: the rules up into their parent folder, the board up to
# the screens, the screens into the rules with only the board linked.
foreach(case "rules_climb:board/Tile.h" "board_climbs:screens/Screen.h" "screens_peek:board/rules/Rule.h")
  string(REPLACE ":" ";" case "${case}")
  list(GET case 0 target)
  list(GET case 1 header)
  build(${target})
  if(result EQUAL 0)
    list(APPEND faults "${target} compiled, though it includes \"${header}\" and does not link its folder")
  elseif(NOT out MATCHES "${header}'?(: No such file| file not found)")
    list(APPEND faults "${target} failed, but not on \"${header}\":\n${out}")
  else()
    message(STATUS "${target}: \"${header}\" is not found, as it should not be")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
