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

class SpousteniAutostart final : public SpousteniSystemu {
public:
    SpousteniAutostart(QString soubor, QString program)
        : soubor_(std::move(soubor)), program_(std::move(program)) {}

    StavSpousteni stav() const override {
        QFile f(soubor_);
        if (!f.open(QIODevice::ReadOnly)) {
            return StavSpousteni::vypnuto;
        }
        // An entry the user switched off in the desktop's start-up settings
        // stays in place, hidden or disabled.
        for (const QByteArray& radek : f.readAll().split('\n')) {
            const QByteArray r = radek.trimmed();
            if (r == "Hidden=true" || r == "X-GNOME-Autostart-enabled=false") {
                return StavSpousteni::vypnuto;
            }
        }
        return StavSpousteni::zapnuto;
    }

    void zapni() override {
        const auto exec = execProCestu(program_);
        if (!exec) {
            throw ChybaSpousteniPoPrihlaseni(
                "Cestu k programu nejde zapsat do položky po přihlášení (obsahuje řídicí znaky).");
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
