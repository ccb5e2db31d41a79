/*
 * Runs the commands of the library's model one after another and checks that each reaches the
 * library and state the model was built with. The fixture keeps a second library beside the
 * process's shared one and lets only the second read the transcript and the projects, so a command
 * sent to the wrong one finds nothing to act on. The single test walks a table of commands and
 * rebuilds the folder, the library's contents and the model before each. The order matters: the
 * shared library must read the folder while it is still empty.
 */
#include "app/knihovna/KNAkce.h"
#include "app/knihovna/KnihovnaModel.h"
#include "app/knihovna/Sdileni.h"

#include "app/knihovna/KNStav.h"
#include "platform/plocha/Dialogy.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "Cekani.h"
#include "SkladNaDisku.h"
#include "TestovaciDomov.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace kvelo {
namespace {

using test::u;

// Dialogs that answer the save dialog with a file in a missing folder.
class UlozitDoChybejici final : public Dialogy {
public:
    QStringList otevriSoubory(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> ulozSoubor(const QString&, const QString&, const QString&,
                                      const QString&) override {
        return test::TestovaciDomov::aktualni().koren() + QStringLiteral("/chybi/porada.txt");
    }
    void varovani(const QString&, const QString&, const QString&) override {}
    std::optional<int> nabidka(const QStringList&) override { return std::nullopt; }
    std::optional<int> potvrzeni(const QString&, const QString&, const QStringList&,
                                 bool) override {
        return std::nullopt;
    }
    std::optional<int> chyba(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    std::optional<int> otazka(const Otazka&) override { return std::nullopt; }
    void oAplikaci(const QString&, const QString&) override {}
    std::optional<QString> vyberSlozku(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// The window's commands work on the library and the window state its model
// was handed, not on the process's: a model over a library and a state of
// its own, where the library alone has read the transcript and the
// projects, sees every command act on what it shows.
class KnihovnaModeluTest : public test::SkladNaDisku {
protected:
    // The test body calls this again before every case, so it has to produce the same starting
    // state however the previous command left things.
    void SetUp() override {
        SkladNaDisku::SetUp();
        // The process's library has read the folder while it was empty and
        // is asked nothing after.
        Knihovna::shared().obnov();
        // The same library object serves all cases, so it has to read the emptied folder to forget
        // the previous case's transcript and projects.
        vlastni().obnov();
        // Without this, the failing export could pass on an error left from earlier.
        vlastni().nastavPosledniChybu(QString());
        // A name of its own each time: a command that wrongly went to the
        // process's library may have left a project of it there.
        jine_ = u("Jiné ") + jedinecneId();
        uloz(tajny());
        uloz(jiny());
        // Written straight through the store, so the library learns of it only from the `obnov()`
        // that follows.
        prepis_ = Sklad::uloz(novy(u("Porada"), u("Tajné")));
        vlastni().obnov();
    }

    static Knihovna& vlastni() {
        // Made on first use and kept for the rest of the process, so each fixture and each case
        // share one object and it is never destroyed at exit.
        static auto* knihovna = new Knihovna();
        return *knihovna;
    }

    static Projekt tajny() {
        Projekt p;
        p.nazev = u("Tajné");
        p.duverny = true;
        return p;
    }
    Projekt jiny() const {
        Projekt p;
        p.nazev = jine_;
        return p;
    }

    static void uloz(const Projekt& p) {
        bool hotovo = false;
        // The project counts as added only once the callback has come, so the event loop runs
        // until then. The next steps of `SetUp` can rely on it.
        vlastni().pridejProjekt(p, [&hotovo] { hotovo = true; });
        ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
    }

    // The copy the store returned; the commands take its id and its file path.
    Prepis prepis_;
    QString jine_;
};

TEST_F(KnihovnaModeluTest, EveryCommandActsOnTheLibraryTheModelWasHanded) {
    struct Pripad {
        const char* prikaz;
        // Runs the command; true when it acted on the model's library.
        std::function<bool(KnihovnaModel&, const Prepis&)> pusob;
    };
    // The table is built once, but the lambdas that capture `this` read `jine_` when they run.
    // They therefore see the name made by the latest `SetUp`, not the one that was valid when the
    // table was filled.
    const Pripad pripady[] = {
        {"the selection's transcripts",
         [](KnihovnaModel& m, const Prepis& p) { return m.podleKlicu({p.id}).size() == 1; }},
        {"the selected transcripts",
         [](KnihovnaModel& m, const Prepis& p) {
             m.nastavVyber({p.id});
             return m.vybrane().size() == 1;
         }},
        {"moving to a project",
         [this](KnihovnaModel& m, const Prepis& p) {
             m.presun(QSet<QString>{p.id}, jine_);
             // Reading the folder again shows that the move was written to disk and not merely
             // changed in memory.
             vlastni().obnov();
             const auto po = vlastni().prepis(p.id);
             return po && po->projekt == jine_;
         }},
        {"a dropped transcript file",
         [this](KnihovnaModel& m, const Prepis& p) {
             // The dropped file is the transcript's own stored file, so accepting it means moving
             // that transcript to the project.
             const bool pouzito = m.prijmi({p.url}, jine_);
             vlastni().obnov();
             const auto po = vlastni().prepis(p.id);
             return pouzito && po && po->projekt == jine_;
         }},
        {"deleting, the undo bar's deletion kept in the model's state",
         [](KnihovnaModel& m, const Prepis& p) {
             m.smaz({p.id}, nullptr);
             vlastni().obnov();
             // The file and the library's list are checked straight away, while the deletion kept
             // for undo may arrive later through the event loop and is waited for.
             return !QFileInfo::exists(p.url) && vlastni().prepisy().isEmpty() &&
                    test::dockejSUdalostmi([&m] { return m.posledniSmazani().has_value(); });
         }},
        {"showing a transcript that the section hides",
         [](KnihovnaModel& m, const Prepis& p) {
             // The transcript belongs to a project, so the section of unfiled ones does not show
             // it. Opening it has to switch to the section with everything and select it.
             m.nastavSekci(KNSekce::nezarazene());
             m.otevriPrepis(p.id);
             return m.sekce() == KNSekce::vsechny() && m.vyber() == QSet<QString>{p.id};
         }},
        {"saving a project's form",
         [this](KnihovnaModel& m, const Prepis&) {
             // The old and new names are equal, so this is an edit of the description and must not
             // be refused as a name already taken. An empty result means no error.
             return m.ulozProjekt(jine_, jine_, u("Popis"), {}, {}) == std::nullopt;
         }},
        {"a new project of a name taken",
         [this](KnihovnaModel& m, const Prepis&) {
             return m.zalozProjekt(jine_, {}, {}, {}).has_value();
         }},
        {"renaming a project to a name taken",
         [this](KnihovnaModel& m, const Prepis&) {
             return m.prejmenujProjekt(u("Tajné"), jine_) == KNAkce::Texty::existuje(jine_);
         }},
        {"removing a confidential project with transcripts",
         [](KnihovnaModel& m, const Prepis&) {
             // The question asked beforehand and the command itself must give the same refusal, so
             // that neither can let the project go while it holds a transcript.
             return m.odebraniOdmitnuto(u("Tajné")) == KNAkce::Texty::duvernyDoNezarazenych &&
                    m.odeberProjekt(u("Tajné")) == KNAkce::Texty::duvernyDoNezarazenych;
         }},
        {"deleting a confidential project, keeping its transcripts",
         [](KnihovnaModel& m, const Prepis&) {
             // The `false` asks to keep the transcripts, which would leave them without their
             // confidential project, so the refusal is the same as for removal.
             return m.smazProjekt(tajny(), false, nullptr) == KNAkce::Texty::duvernyDoNezarazenych;
         }},
        {"a text export that fails",
         [](KnihovnaModel& m, const Prepis& p) {
             UlozitDoChybejici odpovedi;
             const Dialogy::Nahrada dialogy(odpovedi);
             m.ulozJakoText(p);
             return m.posledniChyba() == UlozitJakoText::chybaZapisu;
         }},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.prikaz);
        // The framework has already run `SetUp` once before the body, so each case first takes
        // that down and then sets up anew. The last `SetUp` is matched by the framework's own
        // `TearDown`.
        TearDown();
        SetUp();
        // A new state for each case, so that no section, selection or last deletion carries over
        // from the one before.
        KnihovnaModel model(std::make_unique<KNStav>(), vlastni());
        EXPECT_TRUE(pripad.pusob(model, prepis_));
    }
}

}  // namespace
}  // namespace kvelo
