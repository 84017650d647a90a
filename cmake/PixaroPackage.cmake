# The Debian package, built by `cpack -G DEB` (scripts/package.sh, the CMake
# preset "package") from a build whose programs read their font and plug-ins
# from /usr. It holds everything `cmake --install` installs. Library
# dependencies are worked out by dpkg-shlibdeps; there are no maintainer
# scripts: Debian's triggers refresh the menu, MIME and icon caches.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixaro)
set(CPACK_PACKAGE_VENDOR Pixaro)
set(CPACK_PACKAGE_CONTACT "Pixaro developers <developers@pixaro.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://pixaro.org/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see it: Qt's platform
# plug-ins (X11 and offscreen).
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for small bitmap fonts of LCD and OLED modules")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pixaro edits the small bitmap fonts shown on dot-matrix and graphic LCD and
OLED modules driven by microcontrollers: 5 x 7, 8 x 8 and 16-pixel fonts of
256 glyphs, pixel by pixel with undo and redo. It opens its own .pxro files
and TrueType fonts rendered in black and white, and exports for AVR
microcontrollers through a plug-in.")

# cpack refuses a build whose programs would look for their files elsewhere.
set(CPACK_PIXARO_PATHS_IN_BUILD_TREE ${PIXARO_PATHS_IN_BUILD_TREE})
set(CPACK_PIXARO_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PixaroPackageCheck.cmake")

include(CPack)
