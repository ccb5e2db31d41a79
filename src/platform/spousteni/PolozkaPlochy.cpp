#include "platform/spousteni/PolozkaPlochy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace kvelo {

namespace {

// One argument of Exec= in double quotes: inside them ", `, $ and \ are
// escaped with a backslash, and % starts a field code everywhere, so it is
// doubled.
QString argumentExec(const QString& text) {
    QString argument = QStringLiteral("\"");
    for (const QChar z : text) {
        if (z == u'"' || z == u'`' || z == u'$' || z == u'\\') {
            argument += u'\\';
        } else if (z == u'%') {
            argument += u'%';
        }
        argument += z;
    }
    return argument + u'"';
}

// The program an Exec= value names first: the value's string escapes
// undone, then the first argument, in double quotes or up to a blank.
QString prvniArgument(const QString& exec) {
    QString text;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size()) {
            const QChar z = exec[++i];
            text += z == u's' ? QChar(u' ') : z == u't' ? QChar(u'\t') : z;
        } else {
            text += exec[i];
        }
    }
    text = text.trimmed();
    QString argument;
    if (text.startsWith(u'"')) {
        for (qsizetype i = 1; i < text.size() && text[i] != u'"'; ++i) {
            if (text[i] == u'\\' && i + 1 < text.size()) {
                ++i;
            }
            argument += text[i];
        }
    } else {
        argument = text.section(u' ', 0, 0);
    }
    return argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

}  // namespace

std::optional<PolozkaPlochy> PolozkaPlochy::cti(const QString& soubor) {
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    PolozkaPlochy p;
    bool skupina = false;
    for (const QByteArray& radek : f.readAll().split('\n')) {
        const QString r = QString::fromUtf8(radek).trimmed();
        if (r.startsWith(u'[')) {
            skupina = r == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype rovnitko = r.indexOf(u'=');
        if (skupina && rovnitko >= 0) {
            p.klice.insert(r.left(rovnitko).trimmed(), r.mid(rovnitko + 1).trimmed());
        }
    }
    return p;
}

QString PolozkaPlochy::program() const {
    const auto exec = klice.constFind(QStringLiteral("Exec"));
    return exec == klice.constEnd() ? QString() : prvniArgument(*exec);
}

std::optional<QString> zapisPolozkuPlochy(const QString& soubor, const QByteArray& obsah) {
    QDir().mkpath(QFileInfo(soubor).path());
    QSaveFile f(soubor);
    if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit()) {
        return f.errorString();
    }
    return std::nullopt;
}

std::optional<QString> execProCestu(const QString& program) {
    if (std::any_of(program.begin(), program.end(),
                    [](QChar z) { return z.unicode() < 0x20 || z.unicode() == 0x7f; })) {
        return std::nullopt;
    }
    QString exec = argumentExec(program);
    if (program.contains(u'%')) {
        // Launchers look for the program named first before they expand the
        // field codes, so a doubled % there names a file that does not exist
        // and GLib refuses the whole entry. A shell named first runs the path
        // it gets as its argument, where "%%" has become "%" by then.
        exec = QStringLiteral("/bin/sh -c ") + argumentExec(QStringLiteral("exec \"$0\"")) + u' ' +
               exec;
    }
    // The key's value is a string, whose own escaping then doubles every
    // backslash once more.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return exec;
}

}  // namespace kvelo
