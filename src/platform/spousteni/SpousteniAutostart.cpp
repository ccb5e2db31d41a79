#include "platform/spousteni/SpousteniSystemu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kvelo {

namespace {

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
    // Inside double quotes a desktop entry's Exec= escapes ", `, $ and \
    // with a backslash; % starts a field code everywhere and is doubled.
    QString argument;
    for (const QChar z : program) {
        if (z.unicode() < 0x20 || z.unicode() == 0x7f) {
            return std::nullopt;
        }
        if (z == u'"' || z == u'`' || z == u'$' || z == u'\\') {
            argument += u'\\';
        } else if (z == u'%') {
            argument += u'%';
        }
        argument += z;
    }
    // The key's value is a string, whose own escaping then doubles every
    // backslash once more.
    QString hodnota = QLatin1Char('"') + argument + QLatin1Char('"');
    hodnota.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return hodnota;
}

}  // namespace kvelo
