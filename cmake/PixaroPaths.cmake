# Where the programs find the default font and the export plug-ins, fixed at
# build time, and where `cmake --install` puts them.
#
# By default both point into the build tree, so a fresh build runs as it is.
# PIXARO_INSTALLED_PATHS=ON points them at the install prefix instead. A user
# may also set PIXARO_DEFAULT_FONT or PIXARO_PLUGIN_DIR explicitly; only those
# explicit values are kept in the cache. Everything else is worked out anew at
# each configure, so switching a configured build between the two settings
# (or changing the prefix) never leaves an old path behind.
#
# Results, for every folder below the top level:
#   PIXARO_DEFAULT_FONT        the default font file
#   PIXARO_PLUGIN_DIR          the folder holding one sub-folder per plug-in
#   PIXARO_PLUGIN_PATH         the AVR exporter inside it
#   PIXARO_INSTALL_FONT_DIR    install destinations (relative to the prefix
#   PIXARO_INSTALL_PLUGIN_DIR  whenever they lie inside it)
# and pixaro_built_in_paths(<target>), which compiles the three paths into a
# program as the macros of the same names.
include(GNUInstallDirs)

option(PIXARO_INSTALLED_PATHS "Build the programs to read the default font and plug-ins from the install prefix" OFF)

set(pixaro_font_name 5x7.pxro)
set(pixaro_installed_font_dir "${CMAKE_INSTALL_DATADIR}/pixaro")
set(pixaro_installed_plugin_dir "${CMAKE_INSTALL_LIBDIR}/pixaro/plugins")

# Picks a path: the user's own cached value, else the one for this setting.
# Earlier builds cached their defaults too (with a help text of their own);
# such a leftover is not a choice and is dropped.
function(pixaro_choose_path name build_tree installed old_help)
    if(DEFINED CACHE{${name}})
        get_property(help CACHE ${name} PROPERTY HELPSTRING)
        set(cached "$CACHE{${name}}")
        if(help STREQUAL old_help AND (cached STREQUAL build_tree OR cached STREQUAL installed))
            unset(${name} CACHE)
        endif()
    endif()
    if(DEFINED CACHE{${name}})
        set(chosen "$CACHE{${name}}")
    elseif(PIXARO_INSTALLED_PATHS)
        set(chosen "${installed}")
    else()
        set(chosen "${build_tree}")
    endif()
    set(${name} "${chosen}" PARENT_SCOPE)
endfunction()

pixaro_choose_path(PIXARO_DEFAULT_FONT
    "${CMAKE_BINARY_DIR}/data/${pixaro_font_name}"
    "${CMAKE_INSTALL_PREFIX}/${pixaro_installed_font_dir}/${pixaro_font_name}"
    "Default font the editor reads at start-up")
pixaro_choose_path(PIXARO_PLUGIN_DIR
    "${CMAKE_BINARY_DIR}/plugins"
    "${CMAKE_INSTALL_PREFIX}/${pixaro_installed_plugin_dir}"
    "")
set(PIXARO_PLUGIN_PATH "${PIXARO_PLUGIN_DIR}/Chipsmith/libChipsmith.so")

# Earlier builds cached the plug-in's file; it now follows from the folder.
if(DEFINED CACHE{PIXARO_PLUGIN_PATH})
    set(cached "$CACHE{PIXARO_PLUGIN_PATH}")
    set(old_suffix "plugins/Chipsmith/libChipsmith.so")
    if(NOT cached STREQUAL "${CMAKE_BINARY_DIR}/${old_suffix}"
       AND NOT cached STREQUAL "${CMAKE_INSTALL_FULL_LIBDIR}/pixaro/${old_suffix}")
        message(WARNING "PIXARO_PLUGIN_PATH is no longer read; set PIXARO_PLUGIN_DIR, "
                        "the folder that holds Chipsmith/libChipsmith.so.")
    endif()
    unset(PIXARO_PLUGIN_PATH CACHE)
endif()

foreach(path PIXARO_DEFAULT_FONT PIXARO_PLUGIN_DIR)
    if(NOT IS_ABSOLUTE "${${path}}")
        message(FATAL_ERROR "${path} must be an absolute path, not \"${${path}}\".")
    endif()
endforeach()

# Install where the programs will look: relative to the prefix when the path
# lies inside it, so that packaging (DESTDIR, CPack) works; the build tree's
# own paths install to the usual places.
function(pixaro_install_dir path fallback result)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_build_tree)
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${path}" NORMALIZE in_prefix)
    if(in_build_tree)
        set(directory "${fallback}")
    elseif(in_prefix)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE directory)
    else()
        set(directory "${path}")
    endif()
    set(${result} "${directory}" PARENT_SCOPE)
endfunction()
cmake_path(GET PIXARO_DEFAULT_FONT PARENT_PATH pixaro_font_dir)
pixaro_install_dir("${pixaro_font_dir}" "${pixaro_installed_font_dir}" PIXARO_INSTALL_FONT_DIR)
pixaro_install_dir("${PIXARO_PLUGIN_DIR}" "${pixaro_installed_plugin_dir}" PIXARO_INSTALL_PLUGIN_DIR)
cmake_path(GET PIXARO_DEFAULT_FONT FILENAME PIXARO_DEFAULT_FONT_NAME)

cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${PIXARO_DEFAULT_FONT}" NORMALIZE pixaro_font_in_build_tree)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${PIXARO_PLUGIN_DIR}" NORMALIZE pixaro_plugins_in_build_tree)
if(pixaro_font_in_build_tree OR pixaro_plugins_in_build_tree)
    set(PIXARO_PATHS_IN_BUILD_TREE ON)
else()
    set(PIXARO_PATHS_IN_BUILD_TREE OFF)
endif()
message(STATUS "Default font: ${PIXARO_DEFAULT_FONT}")
message(STATUS "Plug-in folder: ${PIXARO_PLUGIN_DIR}")

function(pixaro_built_in_paths target)
    target_compile_definitions(${target} PRIVATE
        PIXARO_DEFAULT_FONT="${PIXARO_DEFAULT_FONT}"
        PIXARO_PLUGIN_DIR="${PIXARO_PLUGIN_DIR}"
        PIXARO_PLUGIN_PATH="${PIXARO_PLUGIN_PATH}")
endfunction()
