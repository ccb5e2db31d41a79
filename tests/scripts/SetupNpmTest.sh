#!/usr/bin/env bash
# scripts/setup over a nodejs with and without its own npm: Debian's nodejs
# lacks it and npm is installed; another nodejs carries it and Debian's npm,
# which would conflict with it, is left out. The package tools are stand-ins
# that record how they were called, on a PATH that holds no real npm.
set -euo pipefail

setup="$1"
chyba=0

# Every program of the PATH but npm, the first of each name (a name taken
# already is refused by ln).
programy=$(mktemp -d)
trap 'rm -rf "$programy"' EXIT
IFS=: read -ra slozky <<<"$PATH"
for slozka in "${slozky[@]}"; do
    if [[ -d "$slozka" ]]; then
        find "$slozka" -maxdepth 1 \( -type f -o -type l \) ! -name npm \
            -exec ln -s -t "$programy" {} + 2>/dev/null || true
    fi
done

# One run of the setup; $1 says whether npm is there from the start.
zkus() {
    local npmNaZacatku="$1"
    local stojany
    stojany=$(mktemp -d)
    # Every package is installed, apt-get records its arguments and installs
    # npm when asked for it.
    printf '#!/bin/sh\necho "install ok installed"\n' >"$stojany/dpkg-query"
    printf '#!/bin/sh\nexit 1\n' >"$stojany/fuser"
    cat >"$stojany/apt-get" <<KONEC
#!/bin/sh
echo "\$*" >>"$stojany/apt-get.volani"
for slovo in "\$@"; do
    if [ "\$slovo" = npm ]; then
        printf '#!/bin/sh\nexit 0\n' >"$stojany/npm"
        chmod +x "$stojany/npm"
    fi
done
KONEC
    printf '#!/bin/sh\nexec "$@"\n' >"$stojany/sudo"
    if [[ "$npmNaZacatku" == ano ]]; then
        printf '#!/bin/sh\nexit 0\n' >"$stojany/npm"
    fi
    chmod +x "$stojany"/*
    touch "$stojany/apt-get.volani"

    local vystup
    if ! vystup=$(PATH="$stojany:$programy" bash "$setup" 2>&1); then
        echo "npm at the start: $npmNaZacatku; setup failed:"
        echo "$vystup"
        chyba=1
    fi
    local instalace
    instalace=$(grep -c ' install .* npm$' "$stojany/apt-get.volani" || true)
    if [[ "$npmNaZacatku" == ne && "$instalace" != 1 ]]; then
        echo "a nodejs without npm: npm was not installed; apt-get was called with:"
        cat "$stojany/apt-get.volani"
        chyba=1
    fi
    if [[ "$npmNaZacatku" == ano && -s "$stojany/apt-get.volani" ]]; then
        echo "a nodejs with its own npm: apt-get was called with:"
        cat "$stojany/apt-get.volani"
        chyba=1
    fi
    rm -rf "$stojany"
}

zkus ne
zkus ano
exit "$chyba"
