# `cpack -G DEB` in the build folder makes the Debian package (scripts/package.sh builds and checks
# it). Its dependencies come from the libraries the programs link (dpkg-shlibdeps); only what Qt
# loads at run time, which no linker sees, is named here.
if(NOT UNIX OR APPLE)
    return()
endif()

set(CUVARIUM_PACKAGE_MAINTAINER "Korvane <cuvarium@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME "cuvarium")
set(CPACK_PACKAGE_VENDOR "Korvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inventory of a private wine cellar")
set(CPACK_PACKAGE_CONTACT ${CUVARIUM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://updates.example.org/korvane/")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Cuvarium keeps the inventory of a private wine cellar: the wines, the
producers that make them and the appellations they come from, stored
together in one XML cellar document. It imports and exports the tables as
CSV and DEF files, counts wines and bottles, and checks the wines against
the producers and appellations.
.
The package also holds cuvarium-cli, the command-line companion for
scripts, and the reference lists of countries, grape varieties and
appellations.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time: the X11/Wayland platform plugins and the SVG icon engine that draws
# the bundled command icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# The update check verifies its server against the system's trust store.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A native package's changelog, in Debian's format, dated like the metadata's release.
set(changelog "cuvarium (${PROJECT_VERSION}) stable; urgency=medium\n\n")
string(APPEND changelog "  * Cuvarium ${PROJECT_VERSION}; the release notes are in\n")
string(APPEND changelog "    /usr/share/Korvane/Cuvarium/cuvarium.txt.\n\n")
string(APPEND changelog " -- ${CUVARIUM_PACKAGE_MAINTAINER}  ${CUVARIUM_CHANGELOG_DATE}\n")
file(WRITE ${PROJECT_BINARY_DIR}/desktop/changelog "${changelog}")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/desktop/changelog.gz
    COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/desktop/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/desktop/changelog VERBATIM)
add_custom_target(cuvarium_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/desktop/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/desktop/changelog.gz DESTINATION share/doc/cuvarium)

include(CPack)
