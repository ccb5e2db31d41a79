/*
 * Turns start at login on and off through a single desktop entry file, and keeps no state besides
 * it: each query reads the file afresh, so a change made in the desktop's settings shows on the
 * next call. Reading sorts the entry into one Druh, from which on or off is derived. Switching on
 * writes a whole new entry over the old one, and switching off removes the file.
 */
#include "platform/spousteni/SpousteniSystemu.h"

#include <QFile>

namespace kvelo {

namespace {

class SpousteniAutostart final : public SpousteniSystemu {
public:
    SpousteniAutostart(QString soubor, QString program)
        : soubor_(std::move(soubor)), program_(std::move(program)) {}

    // The override below returns a value on every path, even for an unreadable file, which is why
    // it is dereferenced unchecked.
    StavSpousteni stav() const override { return polozka()->stav(); }

    std::optional<PolozkaSpousteni> polozka() const override {
        PolozkaSpousteni p;
        p.soubor = soubor_;
        const auto zaznam = PolozkaPlochy::cti(soubor_);
        if (!zaznam) {
            return p;
        }
        // A missing key gives an empty string, which matches neither "true" nor "false" below.
        const auto hodnota = [&](const char* klic) {
            return zaznam->klice.value(QString::fromLatin1(klic));
        };
        using D = PolozkaSpousteni::Druh;
        const auto exec = zaznam->klice.constFind(QStringLiteral("Exec"));
        const bool maExec = exec != zaznam->klice.constEnd();
        // The order decides what is reported: a hidden entry that names another program still
        // counts as skryta.
        if (hodnota("Hidden") == QLatin1String("true")) {
            p.druh = D::skryta;
        } else if (hodnota("X-GNOME-Autostart-enabled") == QLatin1String("false")) {
            p.druh = D::vypnutaPlochou;
        } else if (maExec && (*exec == execProCestu(program_) || zaznam->program() == program_)) {
            // The whole-value comparison is needed for paths with a %: for /opt/50%/kvelo the
            // entry starts with /bin/sh, which is what program() returns. The second comparison
            // accepts the same path quoted differently.
            p.druh = D::zapnuta;
        } else {
            p.druh = D::jinyProgram;
            p.program = zaznam->program();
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
        // No key of the old entry survives, so a Hidden=true left there is gone too.
        const QByteArray obsah =
            "[Desktop Entry]\nType=Application\nName=Kvelo\nExec=" + exec->toUtf8() +
            "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
        if (const auto chyba = zapisPolozkuPlochy(soubor_, obsah)) {
            throw ChybaSpousteniPoPrihlaseni(chyba->toStdString());
        }
    }

    void vypni() override {
        QFile f(soubor_);
        // A missing file means it is off already.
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

}  // namespace kvelo
