// A program for the application tests: the question panel of a running
// recording as the application shows it, put by the state object on a test
// clock. It prints "pripraven" once the question is asked and "zavreno"
// when it has been answered, and runs until it is ended.
#include "app/OknaAplikace.h"
#include "core/Hodiny.h"
#include "koren/AppStav.h"
#include "koren/Zapoj.h"
#include "koren/ZapojOvladac.h"
#include "recorder/DotazNahravani.h"
#include "ui/okna/SpravceOken.h"

#include "TestovaciHodiny.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace kvelo;
    zapoj();
    QApplication aplikace(argc, argv);
    test::TestovaciHodiny hodiny(QDateTime::currentDateTime());
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    Seance s;
    s.id = QStringLiteral("20260105-090000");
    s.zacatek = Hodiny::tedUtc().addSecs(-600);
    s.zdroj = QStringLiteral("mac");
    s.aplikace = QStringLiteral("Zoom");
    stav.setSeance(s);
    QObject::connect(&stav, &ZverejnenyStav::dotazChanged,
                     [](const std::optional<DotazNahravani>& d) {
                         if (!d) {
                             std::puts("zavreno");
                             std::fflush(stdout);
                         }
                     });
    SpravceOken okna(app.modelyOken(), {}, {});
    nainstalujOkna(&okna);
    stav.setDotaz(DotazNahravani::schuzkaSkoncila(QStringLiteral("Zoom"), false, Hodiny::ted(),
                                                  Hodiny::ted().addSecs(300)));
    okna.ukazDotaz();
    std::puts("pripraven");
    std::fflush(stdout);
    return aplikace.exec();
}
