include(GoogleTest)

# pawpath_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT seconds])
# One GoogleTest executable; each TEST becomes a ctest case with a timeout, so a hang fails
# instead of stalling the run. Tests run headless: SDL's dummy video and audio drivers.
# A parameterised case is named by its name generator's suffix (or its index), not by a print
# of its parameter: that can be hundreds of characters of bytes, different on every build.
function(pawpath_add_test name)
  cmake_parse_arguments(arg "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main pawpath_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${arg_TIMEOUT}
               ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;PAWPATH_ASSETS=${PAWPATH_ASSETS_DIR}")
endfunction()
