# Install rules and the Debian package. The game and its tools go to games/ (where Debian puts
# games and what comes with them), the game's data (level table, settings files, pictures,
# sounds, font) to share/pawpath/, where the installed game looks for it (see AssetsFolder:
# beside its own folder), with the credits and the font's licence text that must travel with it;
# the desktop entry, icons and AppStream metadata to their usual places; the licence, the
# changelog and a manual page for each program (made from its --help) where Debian wants them.
set(PAWPATH_GAMES_DIR games CACHE STRING "Where the game's programs are installed, under the prefix")
# The package's maintainer: a placeholder of the right form until the game is published.
set(PAWPATH_MAINTAINER "Pawpath developers <pawpath@pawpath.example>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
# Each program and the one-line summary its manual page (section 6, games) opens with.
set(PAWPATH_INSTALLED_PROGRAMS
    "pawpath|casual puzzle game: join two equal animals with a path"
    "pawpath-board|answer questions about a Pawpath board from its own rules"
    "pawpath-progress|set the saved Pawpath level and score in a data folder"
    "pawpath-events|count the analytics events a Pawpath run left"
    "pawpath-relay|pair two Pawpath friends by room name and relay their battle")
set(section 6)
# The manual pages run the programs, so a cross build (the browser's) makes none.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(HELP2MAN help2man REQUIRED)
endif()
find_program(GZIP gzip REQUIRED)
set(manuals)
foreach(entry IN LISTS PAWPATH_INSTALLED_PROGRAMS)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 program)
  list(GET fields 1 summary)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${PAWPATH_GAMES_DIR})
  if(CMAKE_CROSSCOMPILING)
    continue()
  endif()
  # Relocations resolved at start and then made read-only, as Debian builds its programs.
  target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now)
  set(manual ${CMAKE_BINARY_DIR}/man/${program}.${section}.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            ${HELP2MAN} --no-info --section=${section} --version-string=${PROJECT_VERSION}
            --name=${summary} --output=${CMAKE_BINARY_DIR}/man/${program}.${section} $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/man/${program}.${section}
    DEPENDS ${program}
    COMMENT "Manual page of ${program}"
    VERBATIM)
  list(APPEND manuals ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(pawpath_manuals ALL DEPENDS ${manuals})

# The changelog, compressed as Debian wants it for a package that is its own upstream.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/packaging/doc/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/packaging/changelog ${changelog}
  COMMAND ${GZIP} -9nf ${changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(pawpath_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(DIRECTORY ${PAWPATH_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pawpath
        FILES_MATCHING PATTERN "*.json" PATTERN "*.png" PATTERN "*.wav" PATTERN "*.ogg" PATTERN "*.ttf"
                       PATTERN "*.otf" PATTERN "*.OFL.txt" PATTERN "CREDITS.md")
install(FILES packaging/pawpath.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The project's web site and store identity are release settings: the defaults are placeholders in
# the reserved .example domain, to be set where the game is published (its screenshot goes there).
set(PAWPATH_HOMEPAGE "https://pawpath.example" CACHE STRING "Home page of the game, for the AppStream metadata")
set(PAWPATH_APPSTREAM_ID "example.pawpath.Pawpath" CACHE STRING "AppStream component id (reverse DNS of the home page)")
configure_file(packaging/pawpath.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/pawpath.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pawpath.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${PAWPATH_APPSTREAM_ID}.metainfo.xml)
install(DIRECTORY packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Every part's licence, in Debian's machine-readable form.
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pawpath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual puzzle game: join two equal animals with a path")
# CPack starts every line of the long description with the blank Debian wants: none here.
set(CPACK_PACKAGE_DESCRIPTION "Clear the board of animal tiles by touching two equal animals that a
path of at most three straight lines can join, through empty cells or round the
free border of the board. After each match the tiles slide the way the level
says; hints, a countdown and one continue per level keep it lively.")
set(CPACK_PACKAGE_CONTACT "${PAWPATH_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries (SDL2 and its add-ons, SQLite, and whatever the binaries link) are read
# off the binaries by dpkg-shlibdeps, so a new dependency is declared without an edit here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded only when remote settings are fetched over HTTP(S), so the binaries do not
# name it: declared here (7.85 is the first with the protocol lists the fetcher sets).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
# The game ships its own font; the system's DejaVu Sans stands in when that file is damaged.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
include(CPack)
