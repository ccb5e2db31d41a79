#include "app/AppStav.h"
#include "app/ZapojOvladac.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The readiness check publishes through the application state, and stays
// silent while the state says a recording runs.
TEST(AppStav, PripravenostZverejnujeProblemAOznameni) {
    zapojOvladac();
    AppStav& stav = AppStav::shared();
    QStringList oznameni;
    const auto spojeni = QObject::connect(&stav, &AppStav::oznameni,
                                          [&](const QString& titulek, const QString& text) {
                                              oznameni.append(titulek + u'|' + text);
                                          });
    stav.spustPripravenost(nullptr);
    Pripravenost::zapomen();
    const Pripravenost::Problem problem{QStringLiteral("whisper"), QStringLiteral("Chybí."), true};

    stav.setNahrava(true);
    Pripravenost::pouzij(problem);
    EXPECT_FALSE(stav.nepripraveno());
    EXPECT_TRUE(oznameni.isEmpty());

    stav.setNahrava(false);
    Pripravenost::pouzij(problem);
    EXPECT_EQ(stav.nepripraveno(), problem);
    EXPECT_EQ(oznameni, QStringList{QStringLiteral("Kvelo není připravený nahrávat|Chybí.")});
    Pripravenost::pouzij(std::nullopt);
    EXPECT_FALSE(stav.nepripraveno());

    QObject::disconnect(spojeni);
    Pripravenost::nastavSluzby({});
    Pripravenost::zapomen();
}

}  // namespace
}  // namespace kvelo
