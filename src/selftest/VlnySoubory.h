#pragma once

#include "iphone/PrevzetiIPhone.h"
#include "store/Prepis.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the waves that work with files share: their own folder in the
// support folder, atomic writes and reads whose failures the checks reveal,
// the phone app's transcript files and the listing of a library folder.
namespace kvelo::VlnySoubory {

// The folder `predpona` + a new UUID in upper case in the support folder,
// created at once and removed with everything in it however the wave ends.
// Failures are not reported: a missing folder shows in the checks.
struct SlozkaVlny {
    explicit SlozkaVlny(const QString& predpona);
    ~SlozkaVlny();
    SlozkaVlny(const SlozkaVlny&) = delete;
    SlozkaVlny& operator=(const SlozkaVlny&) = delete;

    const QString cesta;
};

// Replaces the file's content; a failure leaves it to the checks.
void zapis(const QString& cesta, const QByteArray& obsah);

// A file's text; none when it cannot be read.
std::optional<QString> precti(const QString& cesta);

// A transcript file as the phone app writes it, dated 2026-11-18 14:30:12
// in Czech.
QByteArray zTelefonu(const QString& id, const QString& nazev, const QString& zdroj,
                     const QString& text);

// The transcript in a file; none when it cannot be read or parsed.
std::optional<Prepis> prepis(const QString& cesta);

// The transcripts of every Markdown file below the folder; a file that
// cannot be read or parsed is skipped.
QList<Prepis> prepisy(const QString& slozka);

// A takeover result as failure texts print it.
QString vypis(const PrevzetiIPhone::Vysledek& vysledek);

}  // namespace kvelo::VlnySoubory
