# The browser build's libraries: built for WebAssembly from Debian's source packages by
# tools/web/deps.sh into one prefix, and offered here under the names the desktop build's
# find_package/pkg-config calls give them, so the subsystems' CMake files need no browser case.
set(PAWPATH_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries (made by tools/web/deps.sh)")
if(NOT EXISTS "${PAWPATH_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries at PAWPATH_WEB_DEPS='${PAWPATH_WEB_DEPS}': run tools/web/deps.sh "
                      "(PRESET=web ./test and ./run --web do it)")
endif()
set(web_lib "${PAWPATH_WEB_DEPS}/lib")
set(web_include "${PAWPATH_WEB_DEPS}/include")

function(pawpath_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

pawpath_web_target(PkgConfig::SDL2 INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2.a")
pawpath_web_target(PkgConfig::SDL2_IMAGE INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2_image.a;PkgConfig::SDL2")
pawpath_web_target(PkgConfig::SDL2_MIXER INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2_mixer.a;PkgConfig::SDL2")
pawpath_web_target(PkgConfig::SDL2_TTF INCLUDES "${web_include}/SDL2"
                   LIBS "${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a;PkgConfig::SDL2")
pawpath_web_target(PkgConfig::PNG INCLUDES "${web_include}" LIBS "${web_lib}/libpng16.a;${web_lib}/libz.a")
pawpath_web_target(SQLite::SQLite3 INCLUDES "${web_include}" LIBS "${web_lib}/libsqlite3.a")
pawpath_web_target(Threads::Threads)

# Header-only libraries come from the machine: emscripten's sysroot hides /usr/include, and adding
# it whole breaks the build, so a folder of links offers just them.
set(web_links "${CMAKE_BINARY_DIR}/web-system-headers")
file(MAKE_DIRECTORY "${web_links}")
foreach(header_dir nlohmann)
  if(NOT EXISTS "/usr/include/${header_dir}")
    message(FATAL_ERROR "/usr/include/${header_dir} is missing (nlohmann-json3-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${header_dir}" "${web_links}/${header_dir}" SYMBOLIC)
endforeach()
pawpath_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_links}")

# What the browser's C++ library lacks (std::bit_cast, <coroutine>), ahead of it on the path;
# exceptions as on the desktop (the data loaders catch the JSON library's); tail calls, which a
# routine awaiting another needs to hand over control without growing the stack (Chrome 112,
# Firefox 121, Safari 18.2 and later; the page says so to older browsers).
target_include_directories(pawpath_options SYSTEM BEFORE INTERFACE "${PROJECT_SOURCE_DIR}/src/platform/web/compat")
target_compile_options(pawpath_options INTERFACE -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
target_link_options(pawpath_options INTERFACE -fexceptions -mtail-call)
