#pragma once

#include "TestovaciSoubory.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kvelo::test {

// What a substitute kvelo-aec does with the microphone track it is given.
enum class ChovaniAec {
    kopie,   // writes the microphone unchanged as every output
    ticho,   // writes digital silence of the right length: the voice is gone
    kratsi,  // writes outputs one sample short
    pad,     // writes outputs, a line on standard error, then dies of SIGSEGV
    zbytek,  // prints another "{" line after the statistics line
};

// A stand-in for kvelo-aec (a shell script at slozka/nazev) that takes the
// real program's arguments and prints a statistics line of version `verze`
// whose numbers pass every check (strong suppression, no voice level known).
inline QString nahradniAec(const QString& slozka, const QString& nazev, ChovaniAec chovani,
                           const QString& verze = QStringLiteral("1.1")) {
    static const char* slova[] = {"kopie", "ticho", "kratsi", "pad", "zbytek"};
    QString skript = QStringLiteral(R"(#!/bin/bash
chovani=@CHOVANI@
while [ $# -gt 0 ]; do
    case "$1" in
        --mic) mic=$2 ;; --ref) ref=$2 ;; --out) out=$2 ;; --out-mix) mix=$2 ;;
    esac
    shift 2
done
n=$(( ($(stat -c %s "$mic") - 44) / 2 ))
napis() {
    case $chovani in
        ticho) head -c 44 "$mic" > "$1"; head -c $((n * 2)) /dev/zero >> "$1" ;;
        kratsi) head -c $((44 + n * 2 - 2)) "$mic" > "$1" ;;
        *) cp "$mic" "$1" ;;
    esac
}
napis "$out"
[ -n "$mix" ] && napis "$mix"
if [ $chovani = pad ]; then
    echo "kvelo-aec: čtení reference selhalo" >&2
    kill -SEGV $$
fi
echo "zarovnání hotovo"
printf '{"verze":"%s","rezim":"aec3","vzorku":%d,"sekund":%.2f,"ref_aktivni_s":10.00,"ref_mlci_s":5.00,"ref_db":-30.0,"mic_db_ref_hraje":-25.0,"out_db_ref_hraje":-37.0,"utlum_db_ref_hraje":12.0,"mic_db_ref_mlci":-30.0,"out_db_ref_mlci":-30.5,"utlum_db_ref_mlci":0.5,"podil_utlumenych":0.900,"okno_utlum_db":12.0,"okno_podil":0.900,"hlas_db":-120.0,"ozvena_db":-30.0,"zp_odhadu":3,"zp_skoku":0,"zp_ms_zacatek":45.0,"zp_ms_konec":45.5,"zp_ppm":10.0,"zahrati_s":1.0,"orezano":0}\n' @VERZE@ $n $((n / 16000))
[ $chovani = zbytek ] && echo '{"verze":"1.1"}'
exit 0
)");
    skript.replace(QStringLiteral("@CHOVANI@"),
                   QString::fromLatin1(slova[static_cast<int>(chovani)]));
    skript.replace(QStringLiteral("@VERZE@"), verze);
    const QString cesta = slozka + QLatin1Char('/') + nazev;
    zapisSoubor(cesta, skript.toUtf8());
    QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return cesta;
}

}  // namespace kvelo::test
