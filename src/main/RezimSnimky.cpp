#include "main/RezimSnimky.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/VychoziSlozka.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "snimky/Snimky.h"
#include "snimky/UklidSnimku.h"
#include "ui/PrekladyQt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>

namespace kvelo {

namespace {

// The renders' calendar: one fixed morning, so that what a screen says about
// today, a countdown or a recording's length is the same on every run. The
// monotonic clocks go on, since the renders' waits read them.
class StejneRano final : public ZdrojCasu {
public:
    QDateTime ted() const override { return QDateTime(QDate(2026, 1, 5), QTime(15, 20)); }
    double monotonni() const override { return Hodiny::systemove().monotonni(); }
    double vcetneSpanku() const override { return Hodiny::systemove().vcetneSpanku(); }
};

}  // namespace

int rezimSnimky(int& argc, char** argv) {
    // Qt's own remarks (the offscreen platform has one for every window's
    // size hints) would bury the line that says where the files went: they
    // go to the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& zprava) {
        log(QStringLiteral("Náhledy: Qt: ") + zprava);
    });
    const QString slozka = QFileInfo(hodnota(QStringLiteral("--snimky"))).absoluteFilePath();
    QDir().mkpath(slozka);
    // Offscreen with one fixed style, whatever the desktop: the files are
    // then the same on every machine and from run to run, and no window
    // ever reaches a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikace(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A steady text cursor: a blinking one is caught on or off by chance.
    QApplication::setCursorFlashTime(0);
    nactiPrekladyQt();
    QList<Snimek> snimky;
    {
        // Before anything of the application is made: the folders and the
        // settings end as this run found them.
        const UklidSnimku uklid(slozka);
        zapojOvladac();
        Cesty::priprav(true);
        const StejneRano rano;
        const Hodiny::Nahrada kalendar(rano);
        snimky = vyrobSnimky(slozka, AppStav::shared());
    }
    log(QStringLiteral("Náhledy: ") + QString::number(snimky.size()) +
        QStringLiteral(" souborů v ") + slozka);
    vypis(QStringLiteral("Náhledy uloženy do ") + slozka);
    logVyprazdni();
    return 0;
}

}  // namespace kvelo
