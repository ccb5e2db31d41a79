#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kvelo {

// A desktop entry file as desktop launchers read it: the keys of its
// "[Desktop Entry]" group, values with surrounding blanks trimmed. Both the
// autostart entry and the application menu's entry are such files.
struct PolozkaPlochy {
    QHash<QString, QString> klice;

    // None when the file cannot be read.
    static std::optional<PolozkaPlochy> cti(const QString& soubor);
    // The program its Exec= names first, its quoting and escapes undone;
    // empty without Exec=.
    QString program() const;
};

// Writes `obsah` as the entry `soubor` in one atomic step, making its folder
// first; returns what failed, or nothing.
std::optional<QString> zapisPolozkuPlochy(const QString& soubor, const QByteArray& obsah);

// The Exec= value that starts exactly `program`: quoted and escaped as
// desktop entries and their launchers read it, through /bin/sh when the path
// holds a % (a launcher checks the program named first before it expands
// "%%"); nothing for a path that no quoting can carry (control characters).
std::optional<QString> execProCestu(const QString& program);

}  // namespace kvelo
