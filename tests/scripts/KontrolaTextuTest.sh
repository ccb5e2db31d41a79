#!/usr/bin/env bash
# scripts/check-texts on small trees: silent on texts that read right, loud
# on each kind of fault, naming the place and the kind.
set -euo pipefail

kontrola="$1"
strom=$(mktemp -d)
trap 'rm -rf "$strom"' EXIT

cisty() {
    rm -rf "$strom/src"
    mkdir -p "$strom/src/ui/okno" "$strom/src/core" "$strom/src/snimky/ukazky" "$strom/src/store"
    cat >"$strom/src/ui/okno/Texty.h" <<'KONEC'
// Vítej v Kvelu, bez Kvela: the comments are not texts.
const QString vitej = QStringLiteral("Vítej v\u00A0Kvelu. Přepis běží v\u00A0tomhle počítači.");
const QString misto = QStringLiteral("Zbývá 574,9\u00A0MB z\u00A0600\u00A0MB, tedy 96\u00A0%.");
const QString cas = QStringLiteral("za ") + QString::number(5) + QStringLiteral("\u00A0minut");
const QRegularExpression vzor(QStringLiteral("\\s*jsou v [^\\s]+\\.log"));
KONEC
    # A log line below the views, and the sample library's spoken words.
    echo 'log(QStringLiteral("Úklid: 3 nahrávky z 5 dní"));' >"$strom/src/core/Log.cpp"
    echo 'const char* veta = "jde o to kupé na tři dny";' >"$strom/src/snimky/ukazky/Ukazka.cpp"
    # A failure sentence the windows show, beside what an empty transcript
    # itself says, which the transcript keeps as written.
    cat >"$strom/src/core/ChyboveHlasky.cpp" <<'KONEC'
const QString nepovedl = QStringLiteral("Nahrávka je v\u00A0pořádku a\u00A0zůstala uložená.");
const QString prazdny = QStringLiteral("V nahrávce nezazněla žádná řeč.");
KONEC
    # The recorder's reasons for a restart go to the log; what it tells the
    # user goes through its one call, here after a log line of the same call
    # shape.
    mkdir -p "$strom/src/recorder"
    cat >"$strom/src/recorder/Zmeny.cpp" <<'KONEC'
restartuj(Stopa::mic, QString::number(5) + QStringLiteral(" s bez dat z mikrofonu"));
logImportu(QStringLiteral("Soubor ") + jmeno + QStringLiteral(" s projektem"));
nahlas(QStringLiteral("Mikrofon „") + nazev + QStringLiteral("“ dodává jen ticho."));
KONEC
    # The participant sentence users paste into an English chat.
    mkdir -p "$strom/src/wizard"
    echo 'const char* veta = "I’m recording this meeting (audio) to make a transcript for my notes. ";' \
        >"$strom/src/wizard/Veta.cpp"
}

cisty
"$kontrola" "$strom" || { echo "a clean tree was refused" >&2; exit 1; }

# Each row: a line added to the clean tree, and what the report must name.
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

porusi "the renaming's form" src/core/Log.cpp 'log(QStringLiteral("Starší verze Kvelou běží"));' \
    "src/core/Log.cpp:2: Kvelou"
porusi "k before the name" src/ui/okno/Texty.h 'const char* a = "připojené k Kvelu";' \
    "src/ui/okno/Texty.h:6: \"k Kvelu\""
porusi "another phrase for the computer" src/ui/okno/Texty.h \
    'const char* a = "Přepis běží na\u00A0tomto počítači.";' "src/ui/okno/Texty.h:6: write"
porusi "a one-letter word before a break" src/ui/okno/Texty.h \
    'const char* a = "Odejde s kódem 3.";' "src/ui/okno/Texty.h:6: a one-letter word"
porusi "a one-letter word at a text's end" src/ui/okno/Texty.h \
    'const QString a = QStringLiteral("vrátíme se k ") + nazev;' "src/ui/okno/Texty.h:6: a one-letter word"
porusi "a failure sentence from a layer below the views" src/core/ChyboveHlasky.cpp \
    'const QString a = QStringLiteral("Zkus to znovu, a kdyby to nepomohlo, nahlas problém.");' \
    "src/core/ChyboveHlasky.cpp:3: a one-letter word"
porusi "a one-letter word after a line break" src/ui/okno/Texty.h \
    'const char* a = "Všechno zůstává\nv tomhle počítači.";' "src/ui/okno/Texty.h:6: a one-letter word"
porusi "what the recorder tells the user" src/recorder/Zmeny.cpp \
    'nahlas(QStringLiteral("Zkontroluj vstup v Nastavení systému."));' "src/recorder/Zmeny.cpp:4: a one-letter word"
porusi "a notice below the windows' layers" src/store/Knihovna.cpp \
    'const QString a = QStringLiteral("Kopii smaž; v seznamu je označená.");' "src/store/Knihovna.cpp:1: a one-letter word"
porusi "other English words than the participant sentence's" src/wizard/Veta.cpp \
    'const char* a = "I’m recording this call to make a transcript. ";' "src/wizard/Veta.cpp:2: a one-letter word"
porusi "a number split from its unit" src/ui/okno/Texty.h \
    'const char* a = "Zbývá 250 MB.";' "src/ui/okno/Texty.h:6: a number and its unit"
porusi "a unit after a number the code puts" src/ui/okno/Texty.h \
    'const QString a = QString::number(n) + QStringLiteral(" min");' "src/ui/okno/Texty.h:6: a number and its unit"

# --fix joins them, and the fixed tree passes.
cisty
echo 'const char* a = "Odejde s kódem 3 za 5 min.";' >>"$strom/src/ui/okno/Texty.h"
"$kontrola" --fix "$strom" 2>/dev/null || true
"$kontrola" "$strom" || { echo "the fixed tree was refused" >&2; exit 1; }
grep -qF 'Odejde s\u00A0kódem 3 za 5\u00A0min.' "$strom/src/ui/okno/Texty.h" ||
    { echo "--fix did not join the words: $(tail -1 "$strom/src/ui/okno/Texty.h")" >&2; exit 1; }

# A log line in the windows' layers is read as written: neither reported nor
# joined, its brackets inside texts and all; a text after the call still is.
cisty
cat >>"$strom/src/ui/okno/Texty.h" <<'RADKY'
log(QStringLiteral("Okno (1 z 2) v ") + id +
    QStringLiteral(" s, zavřeno za 5 min"));
const char* po = "Zavřeno za 5 min.";
RADKY
"$kontrola" --fix "$strom" 2>/dev/null || true
grep -qF 'log(QStringLiteral("Okno (1 z 2) v ") + id +' "$strom/src/ui/okno/Texty.h" &&
    grep -qF 'QStringLiteral(" s, zavřeno za 5 min"));' "$strom/src/ui/okno/Texty.h" ||
    { echo "--fix changed a log line" >&2; exit 1; }
grep -qF '"Zavřeno za 5\u00A0min."' "$strom/src/ui/okno/Texty.h" ||
    { echo "--fix left the text after a log line" >&2; exit 1; }
"$kontrola" "$strom" || { echo "a log line was refused" >&2; exit 1; }
