# pawpath_layer(<target> [FOLDER <folder of src/>])
#
# Makes <target> the library of one folder of src/ (by default the folder of the CMakeLists.txt
# that calls it) and gives it, as its PUBLIC include directory, a root in the build tree that
# holds that folder alone:
#
#   <build>/include/board-rules/board/rules  ->  src/board/rules
#
# Includes keep their spelling from src/ ("board/rules/Board.h"), and the compiler looks for each
# in every root it was given, so a file compiles only if its target links, directly or through
# PUBLIC links, the library of every folder it includes. An include of a folder that is not
# linked fails to compile: the layers of docs/ARCHITECTURE.md (checked by
# tests/architecture/Layers.cmake) become the links of the libraries.
#
# A folder that holds other folders (board holds board/rules and board/levels) gets its files
# linked one by one, so its root does not show its subfolders: each of those is a layer of its
# own, reached only by linking its library. Adding a file there configures the build again.
#
# Several targets of one folder (the rules and the reference path finder in board/rules) share
# the folder's root.
function(pawpath_layer target)
  cmake_parse_arguments(arg "" "FOLDER" "" ${ARGN})
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pawpath_layer(${target}): unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(src ${PROJECT_SOURCE_DIR}/src)
  if(arg_FOLDER)
    set(folder ${arg_FOLDER})
  else()
    file(RELATIVE_PATH folder ${src} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(folder STREQUAL "" OR folder MATCHES "^\\.\\." OR NOT IS_DIRECTORY ${src}/${folder})
    message(FATAL_ERROR "pawpath_layer(${target}): '${folder}' is no folder of ${src}")
  endif()

  string(REPLACE "/" "-" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  set(view ${root}/${folder})

  file(GLOB children LIST_DIRECTORIES true ${src}/${folder}/*)
  set(subfolders FALSE)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      set(subfolders TRUE)
    endif()
  endforeach()

  if(NOT subfolders)
    # The whole folder as one link: a header added later is seen at once.
    if(IS_DIRECTORY ${view} AND NOT IS_SYMLINK ${view})
      file(REMOVE_RECURSE ${view})
    endif()
    get_filename_component(parent ${view} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${src}/${folder} ${view} SYMBOLIC)
  else()
    # One link a file; the subfolders stay out. Made afresh each time, so a removed file goes too.
    if(IS_SYMLINK ${view})
      file(REMOVE ${view})
    endif()
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${src}/${folder}/*)
    foreach(file IN LISTS files)
      get_filename_component(name ${file} NAME)
      if(NOT name STREQUAL "CMakeLists.txt")
        file(CREATE_LINK ${file} ${view}/${name} SYMBOLIC)
      endif()
    endforeach()
  endif()

  target_include_directories(${target} PUBLIC ${root})
endfunction()
