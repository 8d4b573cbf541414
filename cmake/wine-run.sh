#!/bin/sh
# Runs a Windows executable under Wine for ctest, quietly and without a display.
# WINE, WINEPREFIX and WINEDEBUG from the caller are kept; `make test-windows`
# sets up a fresh prefix and passes it here.
if [ -z "$WINE" ]; then
    if command -v wine64 >/dev/null 2>&1; then WINE=wine64
    elif [ -x /usr/lib/wine/wine64 ]; then WINE=/usr/lib/wine/wine64
    else WINE=wine
    fi
fi
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY
exec "$WINE" "$@"
