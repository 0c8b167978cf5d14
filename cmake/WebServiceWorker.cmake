# Writes the two files of the browser build's page that name its version, once every other file
# of the page is in its folder:
#   - index.html, from web/index.html with the version in its "pawpath-build" meta line;
#   - service-worker.js, from web/service-worker.js with its kBuild line filled in: the version,
#     and every file of the folder but itself with its SHA-256.
# The version is a hash of the other files, the page's text and the worker's: any change to the
# build makes a new one.
#
#   cmake -DPAGE_DIR=<folder of the built page> -DINDEX=<web/index.html> -DWORKER=<web/service-worker.js>
#         -P WebServiceWorker.cmake
#
# Whatever the build puts in the folder is in the list, so a new kind of file is kept offline with
# no change here. A file is rewritten only when its text changes: an unchanged build keeps its
# version, and the browser fetches nothing again.
foreach(var PAGE_DIR INDEX WORKER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebServiceWorker.cmake: -D${var}=... is missing")
  endif()
  get_filename_component(${var} "${${var}}" ABSOLUTE)
endforeach()

# Writes text to the page's file name unless it holds that already.
function(write_if_changed name text)
  set(out "${PAGE_DIR}/${name}")
  if(EXISTS "${out}")
    file(READ "${out}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${out}" "${text}")
endfunction()

# The text of file with its line marker replaced, or a clear stop when the marker is not there.
function(fill_in file marker replacement out_var)
  file(READ "${file}" text)
  string(FIND "${text}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "WebServiceWorker.cmake: ${file} has no \"${marker}\" to fill in")
  endif()
  string(REPLACE "${marker}" "${replacement}" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(REMOVE_ITEM files service-worker.js index.html)
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "WebServiceWorker.cmake: ${PAGE_DIR} holds no files for the worker to keep")
endif()
set(entries "")
foreach(file IN LISTS files)
  if(file MATCHES "[\"'\\\\<>]")
    message(FATAL_ERROR "WebServiceWorker.cmake: the file name '${file}' cannot be served as it is")
  endif()
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  list(APPEND entries "['${file}', '${hash}']")
endforeach()
file(SHA256 "${INDEX}" index_hash)
file(SHA256 "${WORKER}" worker_hash)
string(SHA256 version "${entries};${index_hash};${worker_hash}")
string(SUBSTRING "${version}" 0 16 version)

fill_in("${INDEX}" "<meta name=\"pawpath-build\" content=\"unbuilt\">"
        "<meta name=\"pawpath-build\" content=\"${version}\">" index)
write_if_changed(index.html "${index}")
file(SHA256 "${PAGE_DIR}/index.html" hash)
list(APPEND entries "['index.html', '${hash}']")
list(SORT entries)
list(JOIN entries ",\n    " listed)
fill_in("${WORKER}" "const kBuild = { version: 'unbuilt', files: [] };" "const kBuild = {
  version: '${version}',
  files: [
    ${listed},
  ],
};" worker)
write_if_changed(service-worker.js "${worker}")
