# Install rules and the Debian package. The binaries go to bin/, the game's data (level table,
# settings files, pictures, sounds, font) to share/pawpath/, where the installed binary looks for
# it (see AssetsFolder), with the credits and the font's licence text that must travel with it;
# the desktop entry, icons and AppStream metadata to their usual places.
set(PAWPATH_INSTALLED_PROGRAMS pawpath pawpath-board pawpath-progress pawpath-relay pawpath-events)
foreach(program IN LISTS PAWPATH_INSTALLED_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pawpath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual puzzle game: join two equal animals with a path")
set(CPACK_PACKAGE_DESCRIPTION "Clear the board of animal tiles by touching two equal animals that a path of
 at most three straight lines can join, through empty cells or round the free border of the board.
 After each match the tiles slide the way the level says; hints, a countdown and one continue per
 level keep it lively.")
set(CPACK_PACKAGE_CONTACT "Pawpath developers <pawpath@localhost>")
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
