#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace kvelo::test {

// Names as outside text can bring them (a title over MCP, a Markdown file in
// the library, a browser tab's meeting): a picture that never ends loading,
// a tag, and a link to a local file.
inline const QStringList& textySeZnackami() {
    static const QStringList texty{
        QStringLiteral("Porada <img src=/dev/zero>"),
        QStringLiteral("<b>Porada</b>"),
        QStringLiteral("<a href=\"file:///etc/passwd\">Porada</a>"),
    };
    return texty;
}

// How the widgets under `koren` show `text`: how many show it as it is
// (labels in plain text, buttons, tooltips Qt does not read as markup), and
// the class and text of each that would render it as markup.
struct ZobrazeniTextu {
    int jakoText = 0;
    QStringList jakoZnacky;
};

inline ZobrazeniTextu zobrazeniTextu(const QWidget& koren, const QString& text) {
    ZobrazeniTextu z;
    QList<const QWidget*> widgety{&koren};
    for (const QWidget* w : koren.findChildren<QWidget*>()) {
        widgety.append(w);
    }
    const auto zapis = [&](const QWidget* w, bool znacky, const QString& co) {
        if (znacky) {
            z.jakoZnacky.append(QString::fromLatin1(w->metaObject()->className()) +
                                QStringLiteral(": ") + co);
        } else {
            ++z.jakoText;
        }
    };
    // Views keep a short text on one line with no-break spaces.
    const auto obsahuje = [&](QString zobrazeny) {
        return zobrazeny.replace(QChar(0x00A0), QLatin1Char(' ')).contains(text);
    };
    for (const QWidget* w : widgety) {
        if (const auto* l = qobject_cast<const QLabel*>(w); l && obsahuje(l->text())) {
            zapis(w,
                  l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())),
                  l->text());
        }
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && obsahuje(b->text())) {
            zapis(w, false, b->text());
        }
        // A tooltip is rich text whenever it looks like markup; escaped into
        // markup of its own, it shows the text again.
        const QString napoveda = w->toolTip();
        if (obsahuje(napoveda)) {
            zapis(w, Qt::mightBeRichText(napoveda), napoveda);
        } else if (Qt::mightBeRichText(napoveda) && !napoveda.contains(QStringLiteral("<img"))) {
            QTextDocument zobrazena;
            zobrazena.setHtml(napoveda);
            if (obsahuje(zobrazena.toPlainText())) {
                zapis(w, false, napoveda);
            }
        }
    }
    return z;
}

// A view of a table: what it is, and how it is made showing a text.
struct PohledSTextem {
    const char* nazev;
    std::function<std::unique_ptr<QWidget>(const QString&)> ukaz;
};

// Each view, made with each of textySeZnackami(), shows the text somewhere
// and nowhere as markup.
inline void ocekavejJakoText(std::initializer_list<PohledSTextem> pohledy) {
    for (const QString& text : textySeZnackami()) {
        for (const PohledSTextem& p : pohledy) {
            SCOPED_TRACE(std::string(p.nazev) + " <- " + text.toStdString());
            const std::unique_ptr<QWidget> w = p.ukaz(text);
            const ZobrazeniTextu z = zobrazeniTextu(*w, text);
            EXPECT_GT(z.jakoText, 0) << "the view does not show the text";
            EXPECT_TRUE(z.jakoZnacky.isEmpty()) << z.jakoZnacky.join('\n').toStdString();
        }
    }
}

}  // namespace kvelo::test
