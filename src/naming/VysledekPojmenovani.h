#pragma once

#include "store/Projekt.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The reason every provider gives when the user has not allowed transcripts
// to leave the computer for naming.
inline const QString zpDuvodCloudVypnuty = QStringLiteral("pojmenování v cloudu je vypnuté");

// One naming request: what a provider may know about a transcript. The
// caller has already removed confidential projects from `projekty`.
struct PozadavekPojmenovani {
    QString text;  // the naming text; the meeting name is not part of it
    QList<Projekt> projekty;
    std::optional<QString> aplikace;
    std::optional<QString> nazevSchuzky;
    QString zdroj;  // "mac", "iphone", "diktafon" or "import"
    QDateTime datum;
    double delka = 0;
    QString jazyk;
    QMap<QString, QStringList> nedavne;  // recent title topics per project
};

// A proposed name: one of the offered projects (or Nezařazeno), a title that
// is never empty, and perhaps a one-sentence description.
struct NavrzenyNazev {
    QString projekt;
    QString nazev;
    std::optional<QString> popis;

    bool operator==(const NavrzenyNazev&) const = default;
};

// The outcome of one naming request.
struct VysledekPojmenovani {
    enum class Druh {
        ok,       // use the proposed name
        offline,  // this provider cannot name it: fallback name, no retry
        pozdeji,  // a passing failure: fallback name now, retried later
    };

    Druh druh = Druh::offline;
    NavrzenyNazev navrh;            // ok
    QString duvod;                  // offline, pozdeji: a short Czech reason for the log
    std::optional<QString> zprava;  // offline: a message for the user, rarely
    std::optional<double> za;       // pozdeji: the wait the service suggested, seconds

    static VysledekPojmenovani ok(NavrzenyNazev navrh) {
        return {Druh::ok, std::move(navrh), {}, {}, {}};
    }
    static VysledekPojmenovani offline(QString duvod, std::optional<QString> zprava = {}) {
        return {Druh::offline, {}, std::move(duvod), std::move(zprava), {}};
    }
    static VysledekPojmenovani pozdeji(QString duvod, std::optional<double> za = {}) {
        return {Druh::pozdeji, {}, std::move(duvod), {}, za};
    }

    bool operator==(const VysledekPojmenovani&) const = default;
};

// A naming provider. pojmenuj() blocks its caller until the outcome is
// known and never throws: every failure is an outcome. Never call it on the
// main thread.
class ModelPojmenovani {
public:
    virtual ~ModelPojmenovani() = default;
    virtual VysledekPojmenovani pojmenuj(const PozadavekPojmenovani& pozadavek,
                                         std::optional<double> limit = {}) = 0;
};

}  // namespace kvelo
