#!/usr/bin/env bash
# A test program that crashes while its private sound server, session bus
# with a service and X server run: read as CTest reads it, its output ends as
# soon as it has aborted, and none of its servers is left running. A server
# that outlived it would keep the output open, and the reader would wait for
# it until it was killed.
set -euo pipefail

program="$1"
slozka=$(mktemp -d)
pidy=()
uklid() {
    # What a faulty run left behind.
    for pid in "${pidy[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$slozka"
}
trap uklid EXIT

mkfifo "$slozka/vystup"
"$program" >"$slozka/vystup" 2>&1 &
pad=$!
exec 3<"$slozka/vystup"

# Read to the end of the output; 60 s without a line or its end is a server
# holding it.
vystup=
while true; do
    if IFS= read -r -t 60 -u 3 radek; then
        vystup+="$radek"$'\n'
        if [[ $radek =~ ^pid\ ([0-9]+)$ ]]; then
            pidy+=("${BASH_REMATCH[1]}")
        fi
        continue
    fi
    stav=$?
    if ((stav > 128)); then
        echo "the output of the crashed program was still open 60 s later: $vystup" >&2
        exit 1
    fi
    break
done
stav=0
wait "$pad" || stav=$?
if ((stav != 134)); then
    echo "the program did not abort (exit $stav): $vystup" >&2
    exit 1
fi
if ((${#pidy[@]} < 3)); then
    echo "the program did not list its servers: $vystup" >&2
    exit 1
fi
# Each server ends once the kernel has told it; it is gone, or a zombie
# that whoever inherited it has not collected yet.
for pid in "${pidy[@]}"; do
    for ((i = 0; i < 200; i++)); do
        stavProcesu=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || true)
        if [[ -z $stavProcesu || $stavProcesu == Z ]]; then
            break
        fi
        sleep 0.1
    done
    if [[ -n $stavProcesu && $stavProcesu != Z ]]; then
        echo "server $pid ($(cat "/proc/$pid/comm" 2>/dev/null)) outlived the crashed program" >&2
        exit 1
    fi
done
