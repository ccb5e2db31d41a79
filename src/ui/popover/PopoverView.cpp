/*
 * Assembles the popover from a header, a column of slots and a footer, and rebuilds the content of
 * a slot when the published state behind it changes. Most refresh methods compare what they would
 * show with what is shown, stop if nothing differs, and otherwise swap the widget through vymen
 * and fit the height with obnovVysku. The number of recent transcripts depends on what else takes
 * up room, so obnovPosledni follows the other refreshes. Actions that lead out of the popover go
 * through zavriAPotom, and failed sessions are read on a pool thread and handed back to the main
 * one.
 */
#include "ui/popover/PopoverView.h"

#include "app/ZverejnenyStav.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "core/Pozorovani.h"
#include "core/PravidlaVlaken.h"
#include "core/Zkratky.h"
#include "recorder/DotazNahravani.h"
#include "ui/LiNahledVolby.h"
#include "ui/popover/LiHlavicka.h"
#include "ui/popover/LiNahravani.h"
#include "ui/popover/LiPaticka.h"
#include "ui/popover/LiRadekPrepisu.h"
#include "ui/popover/LiRadekZpracovani.h"
#include "ui/popover/LiSekcePosledni.h"
#include "ui/popover/LiSekceZpracovani.h"
#include "ui/popover/LiTlacitkoNahrat.h"
#include "ui/popover/LiUpozorneni.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QThreadPool>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// Makes an empty slot without margins. It starts hidden, because a hidden widget takes neither
// room nor spacing in the column; vymen shows it once it has content.
QWidget* misto(QWidget* rodic) {
    auto* m = new QWidget(rodic);
    auto* l = new QVBoxLayout(m);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m->hide();
    return m;
}

// The question of a running recording sits on a faint rounded field.
class PodkladDotazu : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tvar;
        tvar.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(tvar, LiBarvy::primarni.pro(*this, 0.045));
    }
};

// The thin line between the body and the footer.
class Delic : public QWidget {
public:
    explicit Delic(QWidget* rodic) : QWidget(rodic) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), LiBarvy::primarni.pro(*this, 0.1));
    }
};

// Keeps the order of the list, so the same sessions in another order count as a change.
QStringList ids(const QList<Seance>& seance) {
    QStringList vysledek;
    for (const Seance& s : seance) {
        vysledek.append(s.id);
    }
    return vysledek;
}

}  // namespace

// Without a parent the popover is a frameless popup window of its own; with one it is a plain
// child. zavriAPotom and paintEvent make the same distinction through parentWidget().
PopoverView::PopoverView(PopoverModel& model, QWidget* rodic)
    : QWidget(rodic, rodic ? Qt::WindowFlags() : Qt::Popup | Qt::FramelessWindowHint),
      model_(model),
      stav_(model.stav()),
      akce_(model.akce()) {
    KVELO_JEN_HLAVNI_VLAKNO();
    setAccessibleName(QStringLiteral("Kvelo"));
    setFixedWidth(LiMiry::sirka);
    // Its paintEvent fills every pixel with its own opaque background, so
    // the window's background need not be filled first each time the meters
    // or the dot repaint a small area inside it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* koren = new QVBoxLayout(this);
    koren->setContentsMargins(0, 0, 0, 0);
    koren->setSpacing(0);

    hlavicka_ = new LiHlavicka([this] { zavriAPotom(akce_.otevriNastaveni); },
                               [this] { zavriAPotom(akce_.otevriKnihovnu); }, this);
    hlavicka_->setContentsMargins(LiMiry::okrajHlavicky);
    koren->addWidget(hlavicka_);

    auto* telo = new QWidget(this);
    auto* sloupec = new QVBoxLayout(telo);
    sloupec->setContentsMargins(LiMiry::okrajTela, 0, LiMiry::okrajTela, 0);
    sloupec->setSpacing(LiMiry::mezeraTela);
    mistoHorni_ = misto(telo);
    // The top slot holds either the record button or the recording card, so it is shown from the
    // start and must be shown again whenever vymen empties it.
    mistoHorni_->show();
    mistoDotaz_ = misto(telo);
    mistoUpozorneni_ = misto(telo);
    mistoModelu_ = misto(telo);
    mistoZpracovani_ = misto(telo);
    mistoPosledni_ = misto(telo);
    // The order of this list is the order from top to bottom.
    for (QWidget* m : {mistoHorni_, mistoDotaz_, mistoUpozorneni_, mistoModelu_, mistoZpracovani_,
                       mistoPosledni_}) {
        sloupec->addWidget(m);
    }
    koren->addWidget(telo);
    koren->addSpacing(LiMiry::predDelicem);
    koren->addWidget(new Delic(this));
    mistoPaticky_ = misto(this);
    mistoPaticky_->layout()->setContentsMargins(LiMiry::okrajPaticky);
    mistoPaticky_->show();
    koren->addWidget(mistoPaticky_);
    paticka_ = new LiPaticka(
        [this](LiPaticka::Druh druh) { polozkaPaticky(static_cast<int>(druh)); }, mistoPaticky_);
    mistoPaticky_->layout()->addWidget(paticka_);
    // The footer's two shortcuts work wherever the focus is in the popover.
    const auto zkratka = [this](const QKeySequence& klavesy, LiPaticka::Druh druh) {
        auto* s = new QShortcut(klavesy, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this,
                [this, druh] { polozkaPaticky(static_cast<int>(druh)); });
    };
    zkratka(QKeySequence(Zkratky::otevritKnihovnu), LiPaticka::Druh::knihovna);
    zkratka(QKeySequence(Zkratky::ukoncit), LiPaticka::Druh::ukoncit);

    nahrat_ = new LiTlacitkoNahrat({}, mistoHorni_);
    mistoHorni_->layout()->addWidget(nahrat_);
    connect(nahrat_, &QAbstractButton::clicked, this, [this] {
        if (akce_.nahrat) {
            akce_.nahrat();
        }
    });
    Nastaveni& nastaveni = model_.nastaveni();
    // The subtitle depends on the mode, the countdown and the sound server, so each of the three
    // observers below calls this.
    const auto podtitul = [this, &nastaveni] {
        nahrat_->nastavPodtitul(PopoverVyber::podtitulNahrat(
            nastaveni.cti(PolozkyNastaveni::rezim), nastaveni.cti(PolozkyNastaveni::odpocetSekund),
            stav_.serverZvukuNebezi()));
    };
    nastaveni.sleduj(PolozkyNastaveni::rezim, this, podtitul);
    nastaveni.sleduj(PolozkyNastaveni::odpocetSekund, this, podtitul);
    // Without a sound server a recording cannot start: the card says what
    // to run, the button offers nothing and says why until a server answers,
    // and the empty list does not point at it.
    pozoruj(stav_, &ZverejnenyStav::serverZvukuNebeziChanged, &ZverejnenyStav::serverZvukuNebezi,
            this, [this, podtitul](bool nebezi) {
                nahrat_->setEnabled(!nebezi);
                podtitul();
                // The section does not exist before the first obnovPosledni at the end of the
                // constructor. Sections built later get the flag from obnovPosledni itself.
                if (posledni_) {
                    posledni_->nastavBezServeru(nebezi);
                    obnovVysku();
                }
            });

    // Every tick of a recording adds one sample to the meters' history.
    connect(&stav_, &ZverejnenyStav::tedChanged, this, [this](const QDateTime& ted) {
        if (stav_.nahrava()) {
            historie_->pridej(stav_.urovenMic(), stav_.urovenSystem(), ted);
        }
    });
    // A recording starts with empty meters, before its first sample.
    connect(&stav_, &ZverejnenyStav::nahravaChanged, this, [this](bool nahrava) {
        // Only the start clears the history; the samples of a finished recording stay until the
        // next one begins.
        if (nahrava) {
            historie_->vynuluj();
        }
    });
    connect(&stav_, &ZverejnenyStav::dostupnaAktualizaceChanged, this, &PopoverView::obnovPaticku);
    pozoruj(stav_, &ZverejnenyStav::nahravaChanged, &ZverejnenyStav::nahrava, this, [this](bool) {
        // The footer goes before the recent transcripts, because vstupRozpoctu asks it whether the
        // update button is there.
        obnovPaticku();
        obnovNahravani();
        obnovUpozorneni();
        obnovZpracovaniSekci();
        obnovPosledni();
    });
    // Set before the signal is connected, so the first change is compared with the real list and
    // not with an empty one.
    idsZpracovavanych_ = ids(stav_.zpracovavane());
    connect(&stav_, &ZverejnenyStav::zpracovavaneChanged, this,
            [this](const QList<Seance>& seznam) {
                const QStringList nove = ids(seznam);
                // A session that leaves the queue may have failed, so a change of ids reads the
                // failed ones again. A change inside the same sessions only redraws the sections
                // and spares the read.
                if (nove != idsZpracovavanych_) {
                    idsZpracovavanych_ = nove;
                    nactiChybne();
                }
                obnovZpracovaniSekci();
                obnovPosledni();
            });
    // A notice takes room from the recent transcripts, so both are refreshed together.
    const auto karta = [this] {
        obnovUpozorneni();
        obnovPosledni();
    };
    connect(&stav_, &ZverejnenyStav::upozorneniChanged, this, karta);
    connect(&stav_, &ZverejnenyStav::chybiPovoleniChanged, this, karta);
    connect(&stav_, &ZverejnenyStav::chybaStartuChanged, this, karta);
    connect(&stav_, &ZverejnenyStav::nepripravenoChanged, this, karta);
    connect(&stav_, &ZverejnenyStav::dotazChanged, this, [this] {
        obnovNahravani();
        obnovPosledni();
    });
    connect(&model_, &PopoverModel::knihovnaZmenena, this, &PopoverView::obnovPosledni);
    obnovUpozorneni();
    obnovZpracovaniSekci();
    obnovPosledni();
}

PopoverView::~PopoverView() = default;

// Replaces the content of a slot and shows the slot only if there is new content. The old widget
// is hidden and taken out of the layout at once, so the next height is computed without it.
// `stary` is set to `novy`; a caller whose member has a derived type passes a local copy and has
// to set the member itself.
void PopoverView::vymen(QWidget* misto, QWidget*& stary, QWidget* novy) {
    // Later: the button whose click asked for the change may be inside.
    if (stary) {
        stary->hide();
        misto->layout()->removeWidget(stary);
        stary->deleteLater();
    }
    stary = novy;
    if (novy) {
        novy->setParent(misto);
        misto->layout()->addWidget(novy);
        novy->show();
    }
    misto->setVisible(novy != nullptr);
}

// Brings the top slot in line with the recording: the card is made when one runs, removed when it
// ends, and kept when the call finds nothing to change.
void PopoverView::obnovNahravani() {
    const bool nahrava = stav_.nahrava();
    nahrat_->setVisible(!nahrava);
    if (nahrava && !karta_) {
        karta_ = new LiNahravani(stav_, model_.nastaveni(), *historie_, akce_, mistoHorni_);
        karta_->nastavOmezitPohyb(omezitPohyb_);
        mistoHorni_->layout()->addWidget(karta_);
        karta_->show();
    } else if (!nahrava && karta_) {
        QWidget* stara = karta_;
        vymen(mistoHorni_, stara, nullptr);
        mistoHorni_->show();
        karta_ = nullptr;
    }
    // The field needs all three: a running recording, a published question and a widget handed in
    // by nastavDotaz. Since the state and the widget may arrive in either order, both paths end
    // here.
    const bool sDotazem = nahrava && stav_.dotaz() && dotazObsah_;
    mistoDotaz_->setVisible(sDotazem);
    obnovVysku();
}

// Keeps the address and not a copy, so `historie` must live for as long as it is in use. With no
// card shown only the pointer changes, and the next card picks it up.
void PopoverView::pouzijHistorii(LiHistorie& historie) {
    historie_ = &historie;
    // A card already shown draws from the history it was made with.
    if (karta_) {
        QWidget* stara = karta_;
        vymen(mistoHorni_, stara, nullptr);
        mistoHorni_->show();
        karta_ = nullptr;
        obnovNahravani();
    }
}

// Puts `obsah` into the question's field, which is made at the first call and then reused; null
// leaves it empty. The previous content is deleted at once, so `obsah` must be a different widget
// from the one in place.
void PopoverView::nastavDotaz(QWidget* obsah) {
    if (!dotaz_) {
        dotaz_ = new PodkladDotazu(mistoDotaz_);
        auto* l = new QVBoxLayout(dotaz_);
        l->setContentsMargins(0, 0, 0, 0);
        mistoDotaz_->layout()->addWidget(dotaz_);
    }
    delete dotazObsah_;
    dotazObsah_ = obsah;
    if (obsah) {
        obsah->setParent(dotaz_);
        dotaz_->layout()->addWidget(obsah);
    }
    obnovNahravani();
    obnovPosledni();
}

void PopoverView::nastavRadekModelu(QWidget* radek) {
    // vymen updates `radekModelu_` itself, and null removes the row. This has to come before
    // obnovPosledni, whose budget counts the row.
    vymen(mistoModelu_, radekModelu_, radek);
    obnovVysku();
    obnovPosledni();
}

void PopoverView::obnovPaticku() {
    LiPaticka::Vstup v;
    // A preview value wins when it is set, but the argument of value_or is evaluated in either
    // case, so the callback runs even then. A missing callback counts as false.
    v.dokoncitNastaveni = LiNahledVolby::dokoncitNastaveni.value_or(akce_.dokoncitNastaveni &&
                                                                    akce_.dokoncitNastaveni());
    v.aktualizace = akce_.aktualizace && akce_.aktualizace();
    v.dostupnaAktualizace = stav_.dostupnaAktualizace();
    v.nahrava = stav_.nahrava();
    const QList<LiPaticka::Polozka> polozky = LiPaticka::polozky(v);
    // Equal items leave the footer alone, so its buttons are not replaced under the pointer.
    if (polozky == paticka_->polozky()) {
        return;
    }
    paticka_->nastav(polozky);
    obnovVysku();
    obnovPosledni();
}

// Runs a footer entry, for the footer's own buttons and for the two shortcuts. `druh` is a
// LiPaticka::Druh passed as an int and must hold one of its values.
void PopoverView::polozkaPaticky(int druh) {
    using D = LiPaticka::Druh;
    const auto spust = [](const std::function<void()>& akce) {
        if (akce) {
            akce();
        }
    };
    switch (static_cast<D>(druh)) {
        case D::dokoncitNastaveni:
        case D::pruvodce:
            // Both entries open the same guide: `odZacatku` is true for pruvodce and false for
            // dokoncitNastaveni.
            zavriAPotom([this, odZacatku = static_cast<D>(druh) == D::pruvodce] {
                if (akce_.otevriPruvodce) {
                    akce_.otevriPruvodce(odZacatku);
                }
            });
            break;
        case D::knihovna:
            zavriAPotom(akce_.otevriKnihovnu);
            break;
        case D::nahlasit:
            zavriAPotom([this] {
                if (akce_.nahlasit) {
                    akce_.nahlasit(QString());
                }
            });
            break;
        case D::aktualizace:
            zavriAPotom(akce_.zkontrolujAktualizace);
            break;
        case D::ukoncit:
            // The popover stays: the application ends under it. A running
            // recording is stopped and queued first, so quitting never asks.
            if (stav_.nahrava()) {
                spust(akce_.zastavit);
            }
            spust(akce_.ukoncit);
            break;
    }
}

void PopoverView::nastavOmezitPohyb(bool omezit) {
    // Remembered as well as passed on, because obnovNahravani gives the value to each card it
    // makes later.
    omezitPohyb_ = omezit;
    if (karta_) {
        karta_->nastavOmezitPohyb(omezit);
    }
}

// Hides the popover if it is a window of its own, then runs the action; an embedded one stays
// visible. hide() delivers hideEvent before it returns, so the recording card has heard of the
// closing by the time the action starts.
void PopoverView::zavriAPotom(const std::function<void()>& akce) {
    if (!parentWidget()) {
        hide();
    }
    if (akce) {
        akce();
    }
}

void PopoverView::obnovUpozorneni() {
    std::optional<Pripravenost::Nastaveni> nastaveni;
    if (const auto& problem = stav_.nepripraveno()) {
        nastaveni = Pripravenost::nastaveni(problem->klic);
    }
    const std::optional<PopoverVyber::Karta> karta =
        PopoverVyber::vyberKartu(stav_.upozorneni(), stav_.chybiPovoleni(), stav_.chybaStartu(),
                                 stav_.nepripraveno(), stav_.nahrava(), nastaveni);
    // The second test guards against a remembered card that has no widget, or a widget without a
    // card. On the first call with no notice both sides are empty and nothing is built.
    if (karta == ukazanaKarta_ && (karta.has_value() == (upozorneni_ != nullptr))) {
        return;
    }
    ukazanaKarta_ = karta;
    LiUpozorneni* nova = nullptr;
    if (karta) {
        LiUpozorneni::Akce a;
        a.skryt = [this] { model_.skrytUpozorneni(); };
        a.zkusitZnovu = [this] { model_.zkusitZnovu(); };
        a.nahlasit = [this](const QString& popis) {
            zavriAPotom([this, popis] {
                if (akce_.nahlasit) {
                    akce_.nahlasit(popis);
                }
            });
        };
        a.otevriNastaveni = [this](const QString& adresa) {
            zavriAPotom([adresa] { PopoverModel::otevriNastaveni(adresa); });
        };
        // A permission card takes this branch even if a setup step was found. With neither,
        // `proved` stays empty and a click on its button does nothing.
        if (karta->druh == PopoverVyber::Karta::Druh::povoleni) {
            a.proved = [this] { zavriAPotom(akce_.otevriPovoleni); };
        } else if (karta->nastaveni) {
            // The step is copied into the closure, since `karta` is gone by the time of the click.
            a.proved = [this, n = *karta->nastaveni] {
                zavriAPotom([n] { PopoverModel::spustNastaveni(n); });
            };
        }
        nova = new LiUpozorneni(*karta, std::move(a));
    }
    // vymen needs a reference to a QWidget pointer, so a local stands in for the typed member,
    // which is set right after.
    QWidget* stara = upozorneni_;
    vymen(mistoUpozorneni_, stara, nova);
    upozorneni_ = nova;
    obnovVysku();
}

QList<Seance> PopoverView::zpracovani() const {
    return PopoverVyber::zpracovani(stav_.zpracovavane(), chybne_);
}

// Rebuilds the list of sessions in work and failed ones, or empties its slot when there are none.
// A paused transcription is shown as such only while a recording runs.
void PopoverView::obnovZpracovaniSekci() {
    const QList<Seance> seznam = zpracovani();
    const bool pozastaveno = stav_.nahrava() && model_.prepisPozastaven();
    if (seznam == ukazaneZpracovani_ && pozastaveno == ukazanoPozastaveno_ &&
        (seznam.isEmpty() || zpracovani_)) {
        return;
    }
    ukazaneZpracovani_ = seznam;
    ukazanoPozastaveno_ = pozastaveno;
    LiSekceZpracovani* nova = nullptr;
    if (!seznam.isEmpty()) {
        LiRadekZpracovani::Akce a;
        a.zkusitZnovu = [this](const QString& id) {
            // The session is queued first and then dropped from the failed ones, so the row
            // changes at once without waiting for another read.
            model_.zaradZnovu(id);
            obnovZpracovani(id);
        };
        a.nahlasit = [this](const QString& popis) {
            zavriAPotom([this, popis] {
                if (akce_.nahlasit) {
                    akce_.nahlasit(popis);
                }
            });
        };
        nova = new LiSekceZpracovani(seznam, pozastaveno, Hodiny::ted(), a);
    }
    QWidget* stara = zpracovani_;
    vymen(mistoZpracovani_, stara, nova);
    zpracovani_ = nova;
    obnovVysku();
}

void PopoverView::obnovZpracovani(const QString& id) {
    chybne_.removeIf([&id](const Seance& s) { return s.id == id; });
    obnovZpracovaniSekci();
    obnovPosledni();
}

// Reads the failed sessions of the past week away from the main thread, because the callback goes
// through all of them. Without that callback the list stays as it is and chybneNacteny is not
// emitted.
void PopoverView::nactiChybne() {
    if (!akce_.vsechnySeance) {
        return;
    }
    const QDateTime ted = Hodiny::ted();
    QPointer<PopoverView> popover(this);
    // The worker gets its own copies of the callback and the time and never touches the view. It
    // only carries the QPointer along, which is tested and followed back on the main thread.
    QThreadPool::globalInstance()->start([cti = akce_.vsechnySeance, ted, popover] {
        QList<Seance> chybne = PopoverVyber::chybneZaTyden(cti(), ted);
        // Queued to the application object, which lives on the main thread, and not to the
        // popover, which may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [popover, chybne = std::move(chybne)] {
                if (!popover) {
                    return;
                }
                popover->chybne_ = chybne;
                popover->obnovZpracovaniSekci();
                popover->obnovPosledni();
                // Emitted last, so a listener finds both sections already refreshed.
                emit popover->chybneNacteny();
            },
            Qt::QueuedConnection);
    });
}

// Collects what competes with the recent transcripts for room. Most of it comes straight from the
// state, but the update button and the model row are looked up in the view, so those must be up to
// date first.
PopoverVyber::VstupRozpoctu PopoverView::vstupRozpoctu() const {
    PopoverVyber::VstupRozpoctu v;
    v.nahrava = stav_.nahrava();
    v.upozorneni = stav_.upozorneni() || stav_.chybiPovoleni();
    v.nepripraveno = stav_.nepripraveno().has_value();
    v.dotaz = stav_.dotaz().has_value();
    v.aktualizace = paticka_->tlacitko(LiPaticka::Druh::aktualizace) != nullptr;
    v.radekModelu = radekModelu_ != nullptr;
    for (const Seance& s : zpracovani()) {
        v.zpracovani.append(s.stav);
    }
    return v;
}

int PopoverView::pocetPoslednich() const {
    return PopoverVyber::pocetPoslednich(vstupRozpoctu());
}

void PopoverView::obnovPosledni() {
    // The budget is an upper limit: with room for 5 and 3 transcripts present, mid returns the 3.
    const QList<Prepis> prepisy = model_.prepisy().mid(0, pocetPoslednich());
    // The projects are compared too, since the section is built from them and they can change
    // while the transcripts stay the same. An empty list still gets a section.
    if (posledni_ && prepisy == ukazanePosledni_ && model_.projekty() == ukazaneProjekty_) {
        return;
    }
    ukazanePosledni_ = prepisy;
    ukazaneProjekty_ = model_.projekty();
    QWidget* stara = posledni_;
    LiRadekPrepisu::Akce a;
    a.otevri = [this](const QString& id) {
        zavriAPotom([this, id] {
            if (akce_.otevriPrepis) {
                akce_.otevriPrepis(id);
            }
        });
    };
    a.zobrazit = akce_.zobrazitSoubor;
    a.kopiruj = akce_.kopirujPrepis;
    auto* nova = new LiSekcePosledni(prepisy, ukazaneProjekty_, Hodiny::ted(), a);
    // A new section knows nothing of the server, and the observer in the constructor only told the
    // one before it.
    nova->nastavBezServeru(stav_.serverZvukuNebezi());
    vymen(mistoPosledni_, stara, nova);
    posledni_ = nova;
    obnovVysku();
}

void PopoverView::obnovVysku() {
    // The width is fixed; the height is what the content needs at it.
    layout()->activate();
    // Wrapped text makes the height depend on the width, so it is asked for at the fixed width;
    // the plain size hint serves a layout without such content.
    const int vyska = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(LiMiry::sirka)
                                                    : layout()->totalSizeHint().height();
    setFixedHeight(vyska);
}

void PopoverView::paintEvent(QPaintEvent* udalost) {
    QPainter p(this);
    // The whole area has to be covered, because WA_OpaquePaintEvent tells Qt not to clear it
    // first. The painter clips to the part being repainted.
    p.fillRect(rect(), LiBarvy::pozadi.pro(*this));
    // The frame of a popover of its own, where the area painted reaches it:
    // the meters and the dot repaint small areas far inside many times a
    // second.
    const QRegion uvnitr(rect().adjusted(2, 2, -2, -2));
    // In a popover 300 wide the inner area spans x from 2 to 297. A repaint wholly inside it
    // leaves nothing after the subtraction and skips the frame; one that touches the outer two
    // pixels draws it again.
    if (!parentWidget() && !(udalost->region() - uvnitr).isEmpty()) {
        p.setPen(QPen(LiBarvy::primarni.pro(*this, 0.15), 1));
        // Half a pixel inwards, a pen of width 1 falls exactly on the outermost row of pixels.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

bool PopoverView::event(QEvent* udalost) {
    // The base class handles the request first, and the height is taken from the layout
    // afterwards.
    const bool vysledek = QWidget::event(udalost);
    // A child that changes its size by itself (the question's card filled,
    // a notice's text) asks the layout again: the fixed height follows it.
    if (udalost->type() == QEvent::LayoutRequest) {
        obnovVysku();
    }
    return vysledek;
}

void PopoverView::showEvent(QShowEvent* udalost) {
    // Asked first, so that the read runs while the popover lays itself out.
    model_.priOtevreni();
    QWidget::showEvent(udalost);
    // The footer's callbacks are asked again at each opening, so their answers are fresh even if
    // no signal told of a change.
    obnovPaticku();
    obnovVysku();
    nactiChybne();
}

void PopoverView::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    // The card exists only during a recording. It is told of every hiding, whether it came from
    // zavriAPotom or from a click outside the popup.
    if (karta_) {
        karta_->priZavreni();
    }
}

}  // namespace kvelo
