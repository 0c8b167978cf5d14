# Warnings and sanitizers for every target of ours, set once here.
add_library(pawpath_options INTERFACE)
target_compile_options(pawpath_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_compile_definitions(pawpath_options INTERFACE PAWPATH_ASSETS_DIR="${PAWPATH_ASSETS_DIR}")
if(PAWPATH_SANITIZE)
  target_compile_options(pawpath_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(pawpath_options INTERFACE -fsanitize=address,undefined)
endif()
