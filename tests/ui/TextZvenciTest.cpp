// Outside text in the tray's views: a notice, an offer or a question can
// name a call application, a device or a meeting from a browser tab.
#include "app/panely/DotazModel.h"
#include "app/panely/NabidkaModel.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "ui/panely/HlaskaView.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/spolecne/ProstyText.h"

#include "ZobrazeniTextu.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvelo {
namespace {

// The tray's panels, each with the text in one of its fields: a notice, the
// offer of a detected call (its meeting's name from a browser tab) and the
// question while recording (it names the call application).
TEST(TextZvenci, EveryPanelShowsOutsideTextAsItIs) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    NabidkaModel nabidka(stav, Nastaveni::shared(), app.ovladace().nabidky);
    DotazModel& model = app.modelyOken().dotaz;
    const auto dotaz = [&stav, &model](const QString& titulek, const QString& text) {
        DotazNahravani d;
        d.titulek = titulek;
        d.text = text;
        stav.setDotaz(d);
        return std::make_unique<LiDotazObsah>(model, 320);
    };
    test::ocekavejJakoText({
        {"notice: title",
         [](const QString& t) {
             return std::make_unique<HlaskaView>(t, QStringLiteral("Podrobnosti"), nullptr);
         }},
        {"notice: text",
         [](const QString& t) {
             return std::make_unique<HlaskaView>(QStringLiteral("Upozornění"), t, nullptr);
         }},
        {"offer: meeting",
         [&stav, &nabidka](const QString& t) {
             ZjistenyHovor h;
             h.bundleID = QStringLiteral("org.mozilla.firefox");
             h.aplikace = QStringLiteral("Firefox");
             h.popis = t;
             h.jisty = true;
             stav.setNabidka(h);
             return std::make_unique<LiNabidkaObsah>(nabidka);
         }},
        {"question: title", [&](const QString& t) { return dotaz(t, QStringLiteral("Ticho")); }},
        {"question: text",
         [&](const QString& t) { return dotaz(QStringLiteral("Pořád nahráváš?"), t); }},
    });
    stav.setNabidka(std::nullopt);
    stav.setDotaz(std::nullopt);
}

// A tooltip reads as markup whatever looks like it; what it shows is the
// text itself, and text that looks like none stays as it was.
TEST(TextZvenci, ATooltipShowsTheTextItself) {
    QStringList texty = test::textySeZnackami();
    texty << QStringLiteral("Já: Headset <USB> & mikrofon") << QStringLiteral("Nahrávám hovor")
          << QStringLiteral("Řádek\ndruhý");
    for (const QString& text : texty) {
        SCOPED_TRACE(text.toStdString());
        const QString napoveda = napovedaTextu(text);
        if (!Qt::mightBeRichText(text)) {
            EXPECT_EQ(napoveda, text);
            continue;
        }
        ASSERT_TRUE(Qt::mightBeRichText(napoveda));
        QTextDocument zobrazeny;
        zobrazeny.setHtml(napoveda);
        EXPECT_EQ(zobrazeny.toPlainText(), text);
    }
}

}  // namespace
}  // namespace kvelo
