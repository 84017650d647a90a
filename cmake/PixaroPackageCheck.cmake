# Read by cpack before it packages: a package of a build that reads its font
# and plug-ins from the build tree, or from another prefix, would not work once
# installed.
if(CPACK_PIXARO_PATHS_IN_BUILD_TREE)
    message(FATAL_ERROR "This build reads its font and plug-ins from the build tree; "
                        "package a build configured with -DPIXARO_INSTALLED_PATHS=ON "
                        "(the CMake preset \"package\").")
endif()
if(NOT CPACK_PIXARO_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "This build installs under ${CPACK_PIXARO_INSTALL_PREFIX}, the package "
                        "under ${CPACK_PACKAGING_INSTALL_PREFIX}; configure with "
                        "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}.")
endif()
