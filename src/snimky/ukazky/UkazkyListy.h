#pragma once

#include "nahrady/PuvodniSoubor.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The library's sample projects and transcripts (KNUkazka), saved into the
// transcripts folder while one lives so that the popover's recent list
// shows a real library, and taken out again when it ends: their files, the project folders they
// made and their lines of the index (an index the library did not have is
// removed); the project list is put back byte for byte. Only into a separated library
// (KVELO_KNIHOVNA set, and neither the default folder nor the one of the settings); otherwise it
// logs why and saves nothing. Main thread only.
class UkazkyListy {
public:
    UkazkyListy();
    ~UkazkyListy();
    UkazkyListy(const UkazkyListy&) = delete;
    UkazkyListy& operator=(const UkazkyListy&) = delete;

    // Why no sample may be saved into the transcripts folder in force: it
    // is not a separated one ("KVELO_KNIHOVNA není nastavená", or it is the
    // default folder or the one of the settings); none when they may.
    static std::optional<QString> procNezakladat();
    // Whether samples may be saved; logs the reason behind `kdo` when not.
    static bool smimeZakladat(const QString& kdo = QStringLiteral("NahledyLista"));

    // The files saved, in the table's order.
    const QStringList& soubory() const { return soubory_; }

private:
    QStringList soubory_;
    // The transcripts folder's folders before.
    QStringList slozkyPred_;
    std::optional<PuvodniSoubor> projektyPred_;
    bool indexPred_ = false;
};

}  // namespace kvelo
