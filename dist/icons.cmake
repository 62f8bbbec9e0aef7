# SPDX-License-Identifier: MIT
# The sizes at which icons/ holds the icon as PNG, rendered from the SVG by make_icons: the
# program compiles them in as its window icon, and the install puts them into the hicolor theme
# for menus that cannot draw the SVG. KIVO_ICON_FILES holds one file per size, in the same order.
set(KIVO_ICON_SIZES 16 32 48 64 128)
set(KIVO_ICON_DIR ${CMAKE_CURRENT_LIST_DIR}/icons)
set(KIVO_ICON_FILES ${KIVO_ICON_SIZES})
list(TRANSFORM KIVO_ICON_FILES REPLACE "(.+)" "${KIVO_ICON_DIR}/kivo-\\1.png")

# Run as a script (make_icons does: cmake -P icons.cmake), it renders the PNGs from the SVG.
if(CMAKE_SCRIPT_MODE_FILE)
    foreach(size file IN ZIP_LISTS KIVO_ICON_SIZES KIVO_ICON_FILES)
        execute_process(COMMAND rsvg-convert -w ${size} -h ${size}
            ${CMAKE_CURRENT_LIST_DIR}/org.example.Kivo.svg -o ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
