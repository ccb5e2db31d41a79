#pragma once

#include "store/Kos.h"
#include "store/Projekt.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace kvelo {

// One deletion the undo bar can still undo.
struct KNSmazani {
    QUuid id;
    QString popis;
    QList<Sklad::Vyhozeno> polozky;
    // The confidential projects the deleted transcripts belonged to, as they
    // were listed: restoring puts each entry back, flag included, before a
    // file of it returns, so that AI never sees one of them.
    QList<Projekt> duverne;

    friend bool operator==(const KNSmazani&, const KNSmazani&) = default;
};

}  // namespace kvelo
