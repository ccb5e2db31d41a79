#include "platform/spousteni/SpousteniSystemu.h"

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

class SpousteniAutostart final : public SpousteniSystemu {
public:
    SpousteniAutostart(QString soubor, QString program)
        : soubor_(std::move(soubor)), program_(std::move(program)) {}

    StavSpousteni stav() const override { return polozka()->stav(); }

    std::optional<PolozkaSpousteni> polozka() const override {
        PolozkaSpousteni p;
        p.soubor = soubor_;
        QFile f(soubor_);
        if (!f.open(QIODevice::ReadOnly)) {
            return p;
        }
        bool skupina = false;
        std::optional<QString> exec;
        bool skryta = false;
        bool vypnuta = false;
        for (const QByteArray& radek : f.readAll().split('\n')) {
            const QString r = QString::fromUtf8(radek).trimmed();
            if (r.startsWith(u'[')) {
                skupina = r == QLatin1String("[Desktop Entry]");
                continue;
            }
            const qsizetype rovnitko = r.indexOf(u'=');
            if (!skupina || rovnitko < 0) {
                continue;
            }
            const QString klic = r.left(rovnitko).trimmed();
            const QString hodnota = r.mid(rovnitko + 1).trimmed();
            if (klic == QLatin1String("Exec")) {
                exec = hodnota;
            } else if (klic == QLatin1String("Hidden")) {
                skryta = hodnota == QLatin1String("true");
            } else if (klic == QLatin1String("X-GNOME-Autostart-enabled")) {
                vypnuta = hodnota == QLatin1String("false");
            }
        }
        using D = PolozkaSpousteni::Druh;
        if (skryta) {
            p.druh = D::skryta;
        } else if (vypnuta) {
            p.druh = D::vypnutaPlochou;
        } else if (exec && (exec == execProCestu(program_) || prvniArgument(*exec) == program_)) {
            p.druh = D::zapnuta;
        } else {
            p.druh = D::jinyProgram;
            p.program = exec ? prvniArgument(*exec) : QString();
        }
        return p;
    }

    void zapni() override {
        const auto exec = execProCestu(program_);
        if (!exec) {
            throw ChybaSpousteniPoPrihlaseni(
                "Cestu k\u00A0programu nejde zapsat do položky po přihlášení (obsahuje řídicí "
                "znaky).");
        }
        const QByteArray obsah =
            "[Desktop Entry]\nType=Application\nName=Kvelo\nExec=" + exec->toUtf8() +
            "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
        QDir().mkpath(QFileInfo(soubor_).path());
        QSaveFile f(soubor_);
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit()) {
            throw ChybaSpousteniPoPrihlaseni(f.errorString().toStdString());
        }
    }

    void vypni() override {
        QFile f(soubor_);
        if (f.exists() && !f.remove()) {
            throw ChybaSpousteniPoPrihlaseni(f.errorString().toStdString());
        }
    }

    void otevriNastaveni() override {
        // Desktops keep their start-up programs in different places and
        // none has a common address to open; the entry itself is the switch.
    }

private:
    const QString soubor_;
    const QString program_;
};

}  // namespace

StavSpousteni PolozkaSpousteni::stav() const {
    return druh == Druh::zapnuta ? StavSpousteni::zapnuto : StavSpousteni::vypnuto;
}

QString nazevStavu(StavSpousteni stav) {
    switch (stav) {
        case StavSpousteni::zapnuto:
            return QStringLiteral("zapnuto");
        case StavSpousteni::vypnuto:
            return QStringLiteral("vypnuto");
        case StavSpousteni::cekaNaSchvaleni:
            return QStringLiteral("cekaNaSchvaleni");
    }
    return {};
}

std::unique_ptr<SpousteniSystemu> spousteniAutostart(const QString& slozkaKonfigurace,
                                                     const QString& identifikator,
                                                     const QString& program) {
    return std::make_unique<SpousteniAutostart>(slozkaKonfigurace + QStringLiteral("/autostart/") +
                                                    identifikator + QStringLiteral(".desktop"),
                                                program);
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
