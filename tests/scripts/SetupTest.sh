#!/usr/bin/env bash
# scripts/setup on a machine where another package manager (automatic
# updates) holds the dpkg lock: it must wait for the lock and say so. The
# package tools are replaced by stand-ins that record how they were called.
set -euo pipefail

setup="$1"
stojany=$(mktemp -d)
trap 'rm -rf "$stojany"' EXIT

# Every package is missing, the lock is held, apt-get records its arguments.
cat >"$stojany/dpkg-query" <<'KONEC'
#!/bin/sh
exit 1
KONEC
cat >"$stojany/fuser" <<'KONEC'
#!/bin/sh
exit 0
KONEC
cat >"$stojany/apt-get" <<KONEC
#!/bin/sh
echo "\$*" >>"$stojany/apt-get.volani"
KONEC
printf '#!/bin/sh\nexec "$@"\n' >"$stojany/sudo"
printf '#!/bin/sh\nexit 0\n' >"$stojany/npm"
chmod +x "$stojany"/*

vystup=$(PATH="$stojany:$PATH" bash "$setup" 2>&1)

chyba=0
if [[ ! -s "$stojany/apt-get.volani" ]]; then
    echo "apt-get was not called"
    chyba=1
fi
while read -r volani; do
    if [[ "$volani" != *"DPkg::Lock::Timeout="* ]]; then
        echo "apt-get does not wait for the lock: apt-get $volani"
        chyba=1
    fi
done <"$stojany/apt-get.volani"
if ! grep -qi "waiting" <<<"$vystup"; then
    echo "setup does not say that it waits for the lock:"
    echo "$vystup"
    chyba=1
fi
exit "$chyba"
