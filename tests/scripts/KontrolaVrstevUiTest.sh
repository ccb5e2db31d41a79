#!/usr/bin/env bash
# scripts/check-ui-layers on small trees: silent on views that use only the
# controller, loud on each way a view can reach below it, naming the place.
set -euo pipefail

kontrola="$1"
strom=$(mktemp -d)
trap 'rm -rf "$strom"' EXIT

cisty() {
    rm -rf "$strom/src"
    mkdir -p "$strom/src/ui/okno"
    cat >"$strom/src/ui/okno/Pohled.cpp" <<'KONEC'
#include "app/okno/OknoModel.h"
// A view shows what its model publishes.
KONEC
    cat >"$strom/src/ui/CMakeLists.txt" <<'KONEC'
target_link_libraries(kvelo_ui PUBLIC kvelo_ui_spolecne kvelo_app kvelo_brand Qt6::Widgets
    PRIVATE kvelo_platform_okna)
kvelo_warnings(kvelo_ui)
KONEC
}

cisty
"$kontrola" "$strom" || { echo "a clean tree was refused" >&2; exit 1; }

# Each row: what is added to the clean tree, and what the report must name.
porusi() {
    local popis=$1 soubor=$2 radek=$3 ocekavane=$4
    cisty
    echo "$radek" >>"$strom/$soubor"
    local vystup
    if vystup=$("$kontrola" "$strom" 2>&1); then
        echo "not found: $popis" >&2
        exit 1
    fi
    if [[ $vystup != *"$ocekavane"* ]]; then
        echo "$popis: the report does not name $ocekavane: $vystup" >&2
        exit 1
    fi
}

porusi "a shared instance" src/ui/okno/Pohled.cpp 'Knihovna::shared().obnov();' \
    "src/ui/okno/Pohled.cpp:3"
porusi "a store header" src/ui/okno/Pohled.cpp '#include "store/Prepis.h"' \
    "src/ui/okno/Pohled.cpp:3"
porusi "the processing queue" src/ui/okno/Pohled.cpp '#include "processing/Zpracovani.h"' \
    "src/ui/okno/Pohled.cpp:3"
porusi "the model manager" src/ui/okno/Pohled.cpp '#include "models/SpravceModelu.h"' \
    "src/ui/okno/Pohled.cpp:3"
porusi "the application's root" src/ui/okno/Pohled.cpp 'void ukaz(AppStav& stav);' \
    "src/ui/okno/Pohled.cpp:3"
porusi "a link below the controller" src/ui/CMakeLists.txt \
    'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app kvelo_store)' "links kvelo_store"
porusi "a link over several lines" src/ui/CMakeLists.txt \
    $'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app\n    PRIVATE kvelo_models)' \
    "links kvelo_models"
