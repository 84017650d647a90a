# What the desktop knows the editor by. The id names the desktop entry, the
# icon, the MIME and the AppStream files alike, and shares its reverse-domain
# prefix with the plug-in interfaces.
set(PIXARO_APP_ID org.pixaro.Pixaro)
set(PIXARO_MIME_TYPE application/x-pixaro-font)

# The icon is drawn once as SVG (desktop/icons/) and rendered at build time
# into the PNG sizes of the hicolor theme.
set(PIXARO_ICON_SIZES 16 24 32 48 64 128 256)
set(PIXARO_ICON_SOURCE "${PROJECT_SOURCE_DIR}/desktop/icons/${PIXARO_APP_ID}.svg")
set(PIXARO_ICON_DIR "${CMAKE_BINARY_DIR}/desktop/icons")

# The rendered PNG of one size, relative to PIXARO_ICON_DIR.
function(pixaro_icon_png size result)
    set(${result} "hicolor/${size}x${size}/apps/${PIXARO_APP_ID}.png" PARENT_SCOPE)
endfunction()
