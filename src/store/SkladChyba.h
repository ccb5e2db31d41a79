#pragma once

#include <QString>

#include <stdexcept>

namespace kvelo {

// A failure of the transcript store. Every kind carries one text, the detail,
// from which the user texts are built; what() gives the full user text.
class SkladChyba : public std::runtime_error {
public:
    enum class Druh {
        nenalezeno,  // the file is gone, several files carry the id, a version is unreadable
        zapis,       // a write, rename or folder creation failed; an invalid id
        konflikt,    // the file was changed elsewhere in the same fields
        odlozeny,    // the file is not downloaded to this computer yet
        pristup,     // the system denied access to the folder
    };

    SkladChyba(Druh druh, QString detail);

    Druh druh() const { return druh_; }
    const QString& detail() const { return detail_; }

    // The user text, detail included.
    QString popis() const;
    // The user text without the transcript's name, for places that must not
    // show it (the processing pipeline's report).
    QString bezNazvu() const;

    // The kind's name for log lines, which never carry the detail.
    static QString nazevDruhu(Druh druh);
    // Whether a user text of this store points to a setting that can fix
    // it: denied access suggests another transcripts folder.
    static bool radiNastaveni(const QString& text);

private:
    Druh druh_;
    QString detail_;
};

}  // namespace kvelo
