#!/usr/bin/env bash
# scripts/check-texts on sentences with the name as their subject: the
# neuter forms pass, each masculine one is reported with the word that does
# not agree.
set -euo pipefail

kontrola="$1"
strom=$(mktemp -d)
trap 'rm -rf "$strom"' EXIT
mkdir -p "$strom/src/ui"

# Each row: the sentence, then the word the report must name, or nothing
# for a sentence that reads right.
radky=(
    "Claude chtěl přepis z\u00A0důvěrného projektu. Kvelo ho nevydal.|nevydal"
    "Claude chtěl přepis z\u00A0důvěrného projektu. Kvelo ho nevydalo.|"
    "Cursor se ptal na přepis, který Kvelo nenašel.|nenašel"
    "Cursor se ptal na přepis, který Kvelo nenašlo.|"
    "Kvelo sám nabídne nahrávání.|sám"
    "Kvelo samo nabídne nahrávání.|"
    "Kvelo se znovu spustil|spustil"
    "Kvelo se znovu spustilo|"
    "Kvelo tu připojený nebyl.|připojený"
    "Kvelo tu připojené nebylo.|"
    "Kvelo je v\u00A0Claude nainstalovaný jako rozšíření.|nainstalovaný"
    "Kvelo není připravený nahrávat.|připravený"
    "Kvelo není připravené nahrávat.|"
    # Kvelo speaking of itself says what it does without a gendered form;
    # "sám" of the user or of a transcript is theirs.
    "Zoom a\u00A0Meet poznám sám a\u00A0zeptám se.|sám"
    "Schůzky sám nehledám.|sám"
    "Po 10\u00A0s\u00A0začnu sám.|sám"
    "Projekt jsem hledal jen podle klíčových slov.|hledal"
    "Zoom a\u00A0Meet poznám a\u00A0zeptám se.|"
    "Projekt se hledal jen podle klíčových slov.|"
    "Zprávu odešleš sám.|"
    "Otevře se sám, jakmile bude stažený.|"
    # The name as an object, a noun after it, a clause after a conjunction.
    "iCloud Drive pro Kvelo není dostupný.|"
    "Claude Kvelo uvidí, až ho příště otevřeš.|"
    "Kvelo nahraje celý hovor a\u00A0stáhne model.|"
    "Otevři Kvelo v\u00A0liště a\u00A0zvol Nainstalovat.|"
)

for r in "${radky[@]}"; do
    veta=${r%|*}
    slovo=${r##*|}
    printf 'const QString t = QStringLiteral("%s");\n' "$veta" >"$strom/src/ui/Texty.h"
    if vystup=$("$kontrola" "$strom" 2>&1); then
        [[ -z $slovo ]] || { echo "not reported: $veta" >&2; exit 1; }
    else
        [[ -n $slovo ]] || { echo "a sentence that agrees was refused: $vystup" >&2; exit 1; }
        [[ $vystup == *"\"$slovo\" does not agree"* ]] ||
            { echo "$veta: the report does not name $slovo: $vystup" >&2; exit 1; }
    fi
done

# A log line is matched as written, whatever its Czech.
printf 'log(QStringLiteral("Kvelo spuštěn (1.0)"));\n' >"$strom/src/ui/Texty.h"
"$kontrola" "$strom" || { echo "a log line was refused" >&2; exit 1; }
