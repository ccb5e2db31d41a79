#!/usr/bin/env bash
# The installation carries the application icon in every size of the icon
# theme and a desktop entry that names it and passes desktop-file-validate.
set -euo pipefail

build="$1"
predpona=$(mktemp -d)
trap 'rm -rf "$predpona"' EXIT

cmake --install "$build" --component ikony --prefix "$predpona" >/dev/null

chyba=0
for velikost in 16 24 32 48 64 128 256 512; do
    png="$predpona/share/icons/hicolor/${velikost}x${velikost}/apps/kvelo.png"
    if [[ ! -f "$png" ]]; then
        echo "chybí $png"
        chyba=1
        continue
    fi
    # The signature, then width and height from the IHDR chunk.
    podpis=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    sirka=$(od -An -tu4 --endian=big -j16 -N4 "$png" | tr -d ' ')
    vyska=$(od -An -tu4 --endian=big -j20 -N4 "$png" | tr -d ' ')
    if [[ "$podpis" != 89504e470d0a1a0a || "$sirka" != "$velikost" || "$vyska" != "$velikost" ]]; then
        echo "$png: podpis $podpis, $sirka × $vyska místo $velikost × $velikost"
        chyba=1
    fi
done

zaznam="$predpona/share/applications/kvelo.desktop"
if [[ ! -f "$zaznam" ]]; then
    echo "chybí $zaznam"
    exit 1
fi
if ! desktop-file-validate "$zaznam"; then
    echo "desktop-file-validate odmítl $zaznam"
    chyba=1
fi
if ! grep -qx 'Icon=kvelo' "$zaznam" || ! grep -qx 'Exec=kvelo' "$zaznam"; then
    echo "$zaznam nenese ikonu kvelo a program kvelo"
    chyba=1
fi
exit "$chyba"
