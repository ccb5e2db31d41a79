#!/usr/bin/env bash
# `cmake --build <build> --target kvelo` alone must give a program that runs
# all of its modes, `kvelo --test` included: every file the build tree lays
# out beside the program as an installation would (bin/, libexec/, share/) is
# something the kvelo target builds. Asks the build tool for that target's
# graph instead of building it, since the other tests read those files while
# this one runs.
set -euo pipefail

strom="$1"
cd "$strom"
uzly=$(ninja -t graph kvelo | sed -n 's/.*\[label="\(.*\)"\]$/\1/p')

chybi=()
while IFS= read -r -d '' soubor; do
    soubor=${soubor#./}
    [[ $soubor == bin/kvelo ]] && continue
    grep -qxF -e "$soubor" -e "$strom/$soubor" <<<"$uzly" || chybi+=("$soubor")
done < <(find ./bin ./libexec ./share -type f -print0 2>/dev/null)

if ((${#chybi[@]} > 0)); then
    echo "the kvelo target does not build what the program reads beside itself:" >&2
    printf '  %s\n' "${chybi[@]}" >&2
    exit 1
fi
echo "the kvelo target builds everything beside the program"
