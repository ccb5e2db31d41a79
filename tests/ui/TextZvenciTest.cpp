// Outside text in the tray's views: a notice's title and text can name a
// call application or a device, a tooltip a meeting from a browser tab.
#include "ui/ProstyText.h"
#include "ui/panely/HlaskaView.h"

#include "ZobrazeniTextu.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(TextZvenci, TheNoticePanelShowsItsTitleAndTextAsTheyAre) {
    for (const QString& text : test::textySeZnackami()) {
        for (const bool vTitulku : {true, false}) {
            SCOPED_TRACE((vTitulku ? "title <- " : "text <- ") + text.toStdString());
            const HlaskaView hlaska(vTitulku ? text : QStringLiteral("Upozornění"),
                                    vTitulku ? QStringLiteral("Podrobnosti") : text, nullptr);
            const test::ZobrazeniTextu z = test::zobrazeniTextu(hlaska, text);
            EXPECT_EQ(z.jakoText, 1);
            EXPECT_TRUE(z.jakoZnacky.isEmpty()) << z.jakoZnacky.join('\n').toStdString();
        }
    }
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
