#pragma once

#include "app/knihovna/KNStav.h"
#include "core/Cesty.h"
#include "platform/plocha/Dialogy.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNEditorPrepisu.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNNastrojeDetailu.h"

#include "Cekani.h"
#include "OdpovediDialogu.h"
#include "SkladNaDisku.h"
#include "ZaznamPlochy.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo::test {

// The library window's state these tests share, as the application's root
// keeps one for the whole run: made on first use, never destroyed, and
// outliving every window and every test.
inline KNStav& stavOkna() {
    static KNStav& stav = *new KNStav();
    return stav;
}

// The library window's shared state reset over a temporary library, with
// its dialogs and desktop answered; a window opened on a transcript gives
// the detail the column made for it, its editor and its commands.
class KnihovnaNaDisku : public SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        QDir().mkpath(Cesty::nahravky());
        kn().obnov();
        kn().nastavPosledniChybu(QString());
        stavOkna().nastavSekci(KNSekce::vsechny());
        stavOkna().nastavVyber({});
        stavOkna().nastavHledani(QString());
        stavOkna().nastavPosledniSmazani(std::nullopt);
    }

    void TearDown() override {
        stavOkna().nastavVyber({});
        // What the test asked of the library may still be queued (a project
        // saved by a click): it is written here, into this test's folders,
        // and not into the next test's.
        kn().obnov();
        SkladNaDisku::TearDown();
    }

    static Knihovna& kn() { return Knihovna::shared(); }
    // The window's model over the process's window state and library, as
    // the application makes it.
    static KnihovnaModel& model() {
        static KnihovnaModel m(stavOkna(), kn());
        return m;
    }

    static Prepis ulozeny(const Prepis& prepis) {
        const Prepis p = Sklad::uloz(prepis);
        kn().obnov();
        return p;
    }

    std::unique_ptr<KNKnihovnaView> okno() {
        auto v = std::make_unique<KNKnihovnaView>(model());
        v->resize(1180, 720);
        v->show();
        return v;
    }

    // Selects the transcript and waits for its detail.
    static KNDetailPrepisu* otevri(KNKnihovnaView& v, const QString& id) {
        stavOkna().nastavVyber({id});
        EXPECT_TRUE(dockejSUdalostmi([&] {
            return v.detail()->detail() != nullptr && v.detail()->detail()->prepis().id == id;
        }));
        return v.detail()->detail();
    }

    static KNNastrojeDetailu* nastroje(KNDetailPrepisu* d) {
        return qobject_cast<KNNastrojeDetailu*>(d->nastroje());
    }
    static KNEditorPrepisu* editor(KNDetailPrepisu* d) {
        return qobject_cast<KNEditorPrepisu*>(d->editor());
    }

    OdpovediDialogu dialogy;
    Dialogy::Nahrada nahradaDialogu{dialogy};
    ZaznamPlochy plocha;
    Plocha::Nahrada nahradaPlochy{plocha};
};

}  // namespace kvelo::test
