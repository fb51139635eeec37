# What `cmake --install` lays out. On Linux (and other freedesktop systems) the tree follows the
# file system hierarchy: programs in bin/, everything else under share/, where the program looks
# for it (src/core/platform/SpecialFolders.cpp); elsewhere the release notes stay beside the
# program, as the program expects there.
include(GNUInstallDirs)
# Folders the install creates are 755 whatever the umask (packages want exactly that).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS cuvarium cuvarium-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/Appellations.def data/GrapeVarieties.def DESTINATION ${CUVARIUM_DEF_FOLDER})
install(FILES data/Countries.def DESTINATION ${CUVARIUM_COMMON_DEF_FOLDER})

if(NOT UNIX OR APPLE)
    install(FILES data/ReleaseNotes.txt DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME cuvarium.txt)
    return()
endif()

install(FILES data/ReleaseNotes.txt DESTINATION ${CUVARIUM_DEF_FOLDER} RENAME cuvarium.txt)

set(CUVARIUM_MIME_TYPE "application/x-cuvarium+xml")

# The date of these sources (the last commit) stands for the release date in the metadata and the
# package's changelog, so that the same sources give the same files.
execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE CUVARIUM_SOURCE_TIME
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT CUVARIUM_SOURCE_TIME)
    string(TIMESTAMP CUVARIUM_SOURCE_TIME "%s" UTC)
endif()
set(savedEpoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${CUVARIUM_SOURCE_TIME})
string(TIMESTAMP CUVARIUM_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP CUVARIUM_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${savedEpoch}")
set(desktopDir ${PROJECT_BINARY_DIR}/desktop)

# Desktop entry, AppStream metadata and the MIME type of the cellar document.
configure_file(data/linux/cuvarium.desktop.in ${desktopDir}/${CUVARIUM_APP_ID}.desktop @ONLY)
configure_file(data/linux/cuvarium.metainfo.xml.in ${desktopDir}/${CUVARIUM_APP_ID}.metainfo.xml @ONLY)
configure_file(data/linux/cuvarium-mime.xml.in ${desktopDir}/${CUVARIUM_APP_ID}.xml @ONLY)
install(FILES ${desktopDir}/${CUVARIUM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktopDir}/${CUVARIUM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktopDir}/${CUVARIUM_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The application icon: the SVG for every size a desktop scales to, and pictures rendered from it
# for the fixed sizes that desktops and window managers without SVG support ask for.
find_program(CUVARIUM_RSVG_CONVERT rsvg-convert REQUIRED
    DOC "SVG renderer for the application icon's fixed sizes (Debian package librsvg2-bin)")
set(iconSource ${PROJECT_SOURCE_DIR}/data/icons/cuvarium.svg)
set(iconPictures "")
foreach(size 16 22 24 32 48 64 128 256 512)
    set(picture ${desktopDir}/icons/${size}x${size}/${CUVARIUM_APP_ID}.png)
    add_custom_command(OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${desktopDir}/icons/${size}x${size}
        COMMAND ${CUVARIUM_RSVG_CONVERT} --width ${size} --height ${size} --output ${picture} ${iconSource}
        DEPENDS ${iconSource} VERBATIM)
    list(APPEND iconPictures ${picture})
    install(FILES ${picture} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${iconSource} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${CUVARIUM_APP_ID}.svg)

# Manual pages, compressed as Debian wants them; cuvarium-cli's lists its commands and options
# from the program's own --help.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manTool ${PROJECT_SOURCE_DIR}/data/man/make-man-page.py)
set(manDataDir ${CMAKE_INSTALL_FULL_DATADIR})
add_custom_command(OUTPUT ${desktopDir}/man/cuvarium.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktopDir}/man
    COMMAND Python3::Interpreter ${manTool} ${PROJECT_SOURCE_DIR}/data/man/cuvarium.1.in
        ${desktopDir}/man/cuvarium.1.gz --version ${PROJECT_VERSION} --datadir ${manDataDir}
    DEPENDS ${manTool} ${PROJECT_SOURCE_DIR}/data/man/cuvarium.1.in VERBATIM)
add_custom_command(OUTPUT ${desktopDir}/man/cuvarium-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktopDir}/man
    COMMAND Python3::Interpreter ${manTool} ${PROJECT_SOURCE_DIR}/data/man/cuvarium-cli.1.in
        ${desktopDir}/man/cuvarium-cli.1.gz --version ${PROJECT_VERSION} --datadir ${manDataDir}
        --cli $<TARGET_FILE:cuvarium-cli>
    DEPENDS ${manTool} ${PROJECT_SOURCE_DIR}/data/man/cuvarium-cli.1.in cuvarium-cli VERBATIM)
install(FILES ${desktopDir}/man/cuvarium.1.gz ${desktopDir}/man/cuvarium-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(cuvarium_desktop_files ALL DEPENDS ${iconPictures}
    ${desktopDir}/man/cuvarium.1.gz ${desktopDir}/man/cuvarium-cli.1.gz)

# The licence of what the package holds, the bundled Breeze icons included.
install(FILES data/linux/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cuvarium)
