# The icon theme compiled into the program: the icons of its commands, by freedesktop name, so that
# a desktop without an icon theme (or one that lacks a name) still shows one consistent set. The
# pictures are Breeze's (LGPL-3+, Debian package breeze-icon-theme, see data/icons/README.md),
# copied at configure time under the names the program asks for, in a light and a dark variant.

set(CUVARIUM_BREEZE_ICONS_DIR "/usr/share/icons" CACHE PATH
    "Folder that holds the Breeze icon themes (breeze/ and breeze-dark/)")

# Name the program asks for, then the Breeze icon drawn for it (in the theme's actions context).
set(CUVARIUM_THEME_ICONS
    document-new document-new
    document-open document-open
    document-save document-save
    document-save-as document-save-as
    document-import document-import
    document-export document-export
    application-exit application-exit
    edit-find edit-find
    edit-undo edit-undo
    edit-redo edit-redo
    document-print document-print
    application-pdf viewpdf
    view-filter view-filter
    edit-reset edit-reset
    list-add list-add
    go-home go-home
    mark-location mark-location
    preflight-verifier preflight-verifier
    view-sort-ascending view-sort-ascending
    office-chart-bar office-chart-bar
    preferences-system configure
    help-contents help-contents
    system-software-update system-upgrade
    help-about help-about
    document-properties document-properties
    document-new-from-template document-new-from-template
    edit-copy edit-copy
    find-location find-location
    edit-delete edit-delete
    edit-clear-all edit-clear-all)

# Icons of our own, drawn in the same style: data/icons/actions/<size>/<name>.svg.
set(CUVARIUM_OWN_THEME_ICONS cuvarium-wine)

set(CUVARIUM_THEME_SIZES 16 22 32)

function(cuvarium_add_icon_theme target)
    set(root ${CMAKE_CURRENT_BINARY_DIR}/icons)
    set(resources "")
    foreach(variant IN ITEMS light dark)
        if(variant STREQUAL "light")
            set(theme cuvarium-breeze)
            set(breeze breeze)
            set(textColour "#232629")
        else()
            set(theme cuvarium-breeze-dark)
            set(breeze breeze-dark)
            set(textColour "#eff0f1")
        endif()
        set(breezeDir ${CUVARIUM_BREEZE_ICONS_DIR}/${breeze})
        if(NOT EXISTS ${breezeDir}/index.theme)
            message(FATAL_ERROR "The ${breeze} icon theme is not in ${CUVARIUM_BREEZE_ICONS_DIR} "
                "(on Debian: apt-get install breeze-icon-theme; elsewhere set "
                "CUVARIUM_BREEZE_ICONS_DIR to a copy of breeze-icons).")
        endif()
        set(pairs ${CUVARIUM_THEME_ICONS})
        while(pairs)
            list(POP_FRONT pairs name source)
            if(NOT EXISTS ${breezeDir}/actions/22/${source}.svg AND
               NOT EXISTS ${breezeDir}/actions/16/${source}.svg)
                message(FATAL_ERROR "${breezeDir}/actions has no ${source}.svg (for ${name}).")
            endif()
        endwhile()
        set(directories "")
        foreach(size IN LISTS CUVARIUM_THEME_SIZES)
            set(copied FALSE)
            set(pairs ${CUVARIUM_THEME_ICONS})
            while(pairs)
                list(POP_FRONT pairs name source)
                set(file ${breezeDir}/actions/${size}/${source}.svg)
                if(EXISTS ${file})
                    # configure_file reads through Breeze's symbolic links.
                    configure_file(${file} ${root}/${theme}/actions/${size}/${name}.svg COPYONLY)
                    list(APPEND resources ${root}/${theme}/actions/${size}/${name}.svg)
                    set(copied TRUE)
                endif()
            endwhile()
            foreach(name IN LISTS CUVARIUM_OWN_THEME_ICONS)
                set(file ${PROJECT_SOURCE_DIR}/data/icons/actions/${size}/${name}.svg)
                if(EXISTS ${file})
                    file(READ ${file} svg)
                    string(REPLACE "#232629" "${textColour}" svg "${svg}")
                    file(WRITE ${root}/${theme}/actions/${size}/${name}.svg "${svg}")
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
                    list(APPEND resources ${root}/${theme}/actions/${size}/${name}.svg)
                    set(copied TRUE)
                endif()
            endforeach()
            if(copied)
                list(APPEND directories actions/${size})
            endif()
        endforeach()
        list(JOIN directories "," directoryList)
        set(index "[Icon Theme]\nName=${theme}\nComment=Command icons bundled with Cuvarium (Breeze)\n")
        string(APPEND index "Hidden=true\nDirectories=${directoryList}\n")
        foreach(directory IN LISTS directories)
            string(REGEX REPLACE ".*/" "" size ${directory})
            string(APPEND index "\n[${directory}]\nSize=${size}\nContext=Actions\nType=Fixed\n")
        endforeach()
        file(WRITE ${root}/${theme}/index.theme "${index}")
        list(APPEND resources ${root}/${theme}/index.theme)
    endforeach()
    # The window icon, for platforms without the installed one (and the build tree).
    configure_file(${PROJECT_SOURCE_DIR}/data/icons/cuvarium.svg ${root}/application/cuvarium.svg COPYONLY)
    list(APPEND resources ${root}/application/cuvarium.svg)
    qt_add_resources(${target} "bundled_icons" PREFIX "/icons" BASE ${root} FILES ${resources})
endfunction()
