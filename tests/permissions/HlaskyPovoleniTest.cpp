/*
 * Checks the sentences shown when a permission or device is missing, and the way from such a
 * sentence to a program that helps. HlaskyPovoleni::panel reads the finished text and picks a
 * settings address from its words; NastaveniSystemu::prikaz turns that address into a program with
 * its arguments, or into nothing. The command tests replace PATH with a temporary folder of empty
 * scripts, so the result depends on the programs planted there and not on the computer running the
 * tests.
 */
#include "permissions/HlaskyPovoleni.h"

#include "brand/Znacka.h"
#include "core/NastaveniSystemu.h"

#include "Uklid.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(HlaskyPovoleni, EachSentenceLinksToItsPlace) {
    const QString n = Znacka::nazev();
    struct Pripad {
        const char* nazev;
        QString text;
        std::optional<QString> adresa;
    };
    // The link is chosen from the wording alone, so rewording a sentence can change or lose its
    // link. Order matters where several words match: a mention of the Sound pane beats the word
    // microphone, which is why the microphone sentence leads to zvuk, and microphone together with
    // computer sound leads to zvukPocitace. A text with none of the known words gets no address.
    const std::vector<Pripad> pripady{
        {"notifications off", HlaskyPovoleni::oznameniVypnuta(false), NastaveniSystemu::oznameni},
        {"notifications off, no tray icon", HlaskyPovoleni::oznameniVypnuta(true),
         NastaveniSystemu::oznameni},
        {"computer sound", HlaskyPovoleni::zvukNepovolen(), NastaveniSystemu::zvuk},
        {"microphone", HlaskyPovoleni::mikrofonNepovolen(), NastaveniSystemu::zvuk},
        {"folder", HlaskyPovoleni::slozkaNepristupna(QStringLiteral("Dokumenty")),
         NastaveniSystemu::souboryASlozky},
        {"microphone and computer sound",
         n + QStringLiteral(" nemá přístup k mikrofonu a ke zvuku počítače."),
         NastaveniSystemu::zvukPocitace},
        {"the Sound pane wins over a microphone",
         QStringLiteral("Mikrofon není připojený. Zkontroluj vstup v Nastavení systému › Zvuk."),
         NastaveniSystemu::zvuk},
        {"the arrow form of the Sound pane", QStringLiteral("Viz Nastavení systému → Zvuk."),
         NastaveniSystemu::zvuk},
        {"an output device", QStringLiteral("Výstupní zařízení se změnilo."),
         NastaveniSystemu::zvuk},
        {"capitals do not matter", QStringLiteral("MIKROFON ztichl"), NastaveniSystemu::mikrofon},
        {"a disk-space warning has no link",
         QStringLiteral("Na disku zbývá jen 850\u00A0MB, nahrávání se samo zastaví a\u00A0uloží."),
         std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(HlaskyPovoleni::panel(p.text), p.adresa);
    }
}

TEST(HlaskyPovoleni, SentencesStartWithTheProductName) {
    const QString n = Znacka::nazev();
    EXPECT_EQ(HlaskyPovoleni::mikrofonNepovolen(),
              n + QStringLiteral(" nemá přístup k\u00A0mikrofonu. Zkontroluj vstup "
                                 "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk."));
    // This sentence is the exception in the test: it opens with the sound server and not with the
    // product name.
    EXPECT_TRUE(HlaskyPovoleni::serverNebezi().startsWith(QStringLiteral("Zvukový server neběží")));
    EXPECT_EQ(HlaskyPovoleni::panel(HlaskyPovoleni::serverNebezi()), std::nullopt)
        << "no settings place starts a sound server";
    EXPECT_EQ(HlaskyPovoleni::zvukNepovolen(),
              n + QStringLiteral(" nemůže nahrávat zvuk počítače, ostatní účastníci "
                                 "v\u00A0nahrávce chybí. Zkontroluj výstup v\u00A0Nastavení "
                                 "systému\u00A0›\u00A0Zvuk. Mikrofon se nahrává dál."));
    EXPECT_EQ(HlaskyPovoleni::slozkaNepristupna(QStringLiteral("Dokumenty")),
              n + QStringLiteral(" nemá přístup do složky Dokumenty, přepisy nejde uložit. "
                                 "Zkontroluj práva ke složce ve správci souborů, nebo zvol jinou "
                                 "složku v\u00A0Nastavení Kvela › Úložiště."));
    EXPECT_EQ(HlaskyPovoleni::oznameniVypnuta(false),
              QStringLiteral("Oznámení pro ") + n +
                  QStringLiteral(
                      " jsou vypnutá. Kdyby se nahrávání pokazilo, uvidíš to jen tady "
                      "v\u00A0panelu. Zapni je v\u00A0Nastavení systému\u00A0›\u00A0Oznámení."));
    // Without a tray icon the warning stands in the menu's window.
    EXPECT_EQ(HlaskyPovoleni::oznameniVypnuta(true),
              QStringLiteral("Oznámení pro ") + n +
                  QStringLiteral(" jsou vypnutá. Kdyby se nahrávání pokazilo, uvidíš to jen tady "
                                 "v\u00A0okně „") +
                  n +
                  QStringLiteral(" – nabídka“. Zapni je v\u00A0Nastavení systému\u00A0›\u00A0"
                                 "Oznámení."));
}

// The places are this program's own names: the log that ships in a problem
// report names no other system's settings addresses.
TEST(NastaveniSystemu, AdresyJsouVlastniJmena) {
    for (const QString& adresa :
         {NastaveniSystemu::oznameni, NastaveniSystemu::zvuk, NastaveniSystemu::souboryASlozky,
          NastaveniSystemu::zvukPocitace, NastaveniSystemu::mikrofon, NastaveniSystemu::uloziste}) {
        EXPECT_TRUE(adresa.startsWith(QStringLiteral("nastaveni:"))) << adresa.toStdString();
    }
}

// Every address a sentence links to opens a program of the desktop with a
// fixed argument list; the text of the message never reaches it.
TEST(NastaveniSystemu, EachAddressOpensItsProgram) {
    // PATH belongs to the whole process, so the old value is kept here and put back at the end for
    // the tests that follow.
    const QByteArray puvodni = qgetenv("PATH");
    QTemporaryDir bin;
    for (const char* program : {"gnome-control-center", "pavucontrol", "xdg-open", "baobab"}) {
        QFile f(bin.filePath(QString::fromLatin1(program)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The files need the execute permission, because a search for programs passes over files
        // that cannot be run. Their content does not matter, as prikaz only returns a command.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", bin.path().toLocal8Bit());
    // The expected program is a full path inside the temporary folder, so a bare program name in
    // the result would not match.
    const auto v = [&](const char* program, QStringList argumenty) {
        return NastaveniSystemu::Prikaz{bin.filePath(QString::fromLatin1(program)), argumenty};
    };
    const QString slozka = QStringLiteral("/tmp/prepisy");
    EXPECT_EQ(NastaveniSystemu::prikaz(NastaveniSystemu::oznameni),
              v("gnome-control-center", {QStringLiteral("notifications")}));
    // Three different addresses share one GNOME pane; the difference between them matters only to
    // the caller.
    for (const QString& adresa :
         {NastaveniSystemu::zvuk, NastaveniSystemu::zvukPocitace, NastaveniSystemu::mikrofon}) {
        SCOPED_TRACE(adresa.toStdString());
        EXPECT_EQ(NastaveniSystemu::prikaz(adresa),
                  v("gnome-control-center", {QStringLiteral("sound")}));
    }
    EXPECT_EQ(NastaveniSystemu::prikaz(NastaveniSystemu::souboryASlozky, slozka),
              v("xdg-open", {slozka}));
    EXPECT_EQ(NastaveniSystemu::prikaz(NastaveniSystemu::uloziste, slozka), v("baobab", {slozka}));
    // An address outside the known set gives no command at all, whatever text it carries.
    EXPECT_EQ(NastaveniSystemu::prikaz(QStringLiteral("x-apple.systempreferences:jine; rm -rf /")),
              std::nullopt);
    // Without the GNOME program the sound addresses fall back to the mixer, which takes no
    // arguments. Nothing among the remaining programs shows notification settings, so that address
    // now gives nothing.
    QFile::remove(bin.filePath(QStringLiteral("gnome-control-center")));
    EXPECT_EQ(NastaveniSystemu::prikaz(NastaveniSystemu::mikrofon), v("pavucontrol", {}));
    EXPECT_EQ(NastaveniSystemu::prikaz(NastaveniSystemu::oznameni), std::nullopt);
    qputenv("PATH", puvodni);
}

// Without GNOME's settings the desktop's own programs open the place: KDE's
// and Xfce's settings, the Qt mixer; the running desktop's own program comes
// before another desktop's. With none of them installed the message says so
// and names what it looked for.
TEST(NastaveniSystemu, OtherDesktopsOpenTheirOwnSettingsAndNoneIsSaid) {
    // Every pass of the loop overwrites both variables, so these two objects are created before
    // the first change.
    const test::ZalohaPromenne cesta("PATH");
    const test::ZalohaPromenne plocha("XDG_CURRENT_DESKTOP");
    struct Pripad {
        QStringList programy;
        const char* plocha;
        QString adresa;
        std::optional<NastaveniSystemu::Prikaz> prikaz;  // program without its folder
    };
    using P = NastaveniSystemu::Prikaz;
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // With both settings programs installed, XDG_CURRENT_DESKTOP decides: KDE gets systemsettings,
    // "ubuntu:GNOME" gets gnome-control-center, so the value must be read as a list separated by
    // colons. On Xfce a mixer is preferred for sound, and the general settings manager opens
    // without arguments when there is no mixer or when notifications are wanted.
    const std::vector<Pripad> pripady{
        {{s("systemsettings")},
         "KDE",
         NastaveniSystemu::mikrofon,
         P{s("systemsettings"), {s("kcm_pulseaudio")}}},
        {{s("systemsettings")},
         "KDE",
         NastaveniSystemu::oznameni,
         P{s("systemsettings"), {s("kcm_notifications")}}},
        {{s("gnome-control-center"), s("systemsettings")},
         "KDE",
         NastaveniSystemu::zvuk,
         P{s("systemsettings"), {s("kcm_pulseaudio")}}},
        {{s("gnome-control-center"), s("systemsettings")},
         "ubuntu:GNOME",
         NastaveniSystemu::zvuk,
         P{s("gnome-control-center"), {s("sound")}}},
        {{s("pavucontrol-qt")}, "LXQt", NastaveniSystemu::zvukPocitace, P{s("pavucontrol-qt"), {}}},
        {{s("xfce4-settings-manager"), s("pavucontrol")},
         "XFCE",
         NastaveniSystemu::zvuk,
         P{s("pavucontrol"), {}}},
        {{s("xfce4-settings-manager")},
         "XFCE",
         NastaveniSystemu::zvuk,
         P{s("xfce4-settings-manager"), {}}},
        {{s("xfce4-settings-manager")},
         "XFCE",
         NastaveniSystemu::oznameni,
         P{s("xfce4-settings-manager"), {}}},
        {{}, "XFCE", NastaveniSystemu::zvuk, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE((p.programy.join(' ') + ' ' + p.adresa).toStdString());
        // A new folder for each pass keeps the programs of earlier cases from being found.
        QTemporaryDir bin;
        for (const QString& program : p.programy) {
            QFile f(bin.filePath(program));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        // PATH holds this folder and nothing else, which hides the programs really installed on
        // the computer.
        qputenv("PATH", bin.path().toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", p.plocha);
        std::optional<P> cekany = p.prikaz;
        // The table can name just the program, because its folder is not known until the pass has
        // created it.
        if (cekany) {
            cekany->program = bin.filePath(cekany->program);
        }
        EXPECT_EQ(NastaveniSystemu::prikaz(p.adresa), cekany);
        // Opening is tried only where no command is expected, so it must report failure and no
        // program is started by the test.
        if (!cekany) {
            EXPECT_FALSE(NastaveniSystemu::otevri(p.adresa));
        }
    }
    // The sentence for sound has to name all five programs that were looked for; their order is
    // left open.
    const QString veta = NastaveniSystemu::vetaBezProgramu(NastaveniSystemu::zvuk);
    for (const char* program : {"gnome-control-center", "systemsettings", "pavucontrol",
                                "pavucontrol-qt", "xfce4-settings-manager"}) {
        EXPECT_TRUE(veta.contains(QString::fromLatin1(program))) << veta.toStdString();
    }
}

}  // namespace
}  // namespace kvelo
