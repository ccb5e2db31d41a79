/*
 * Keeps the guide's fixed wording in one macro table and declares the functions that return it. A
 * row of the table is expanded here into a declaration, and in PruvodceText.cpp into the
 * function's body and into an entry of vsechny(), so a new row needs no other edit in these two
 * places. Texts with arguments, and those whose wording depends on how naming runs, are declared
 * by hand below the table and carry their default in their own body. Where a situation needs
 * different words, as on a desktop without a tray, the table holds a separate row and the caller
 * picks it.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every word of the first-run guide, by key. A text is looked up in the
// translation context "Pruvodce" under its key each time it is read, and is
// its Czech default when no translation is installed. In the defaults "%1"
// and "%2" are the arguments in order; a translation keeps them.
namespace kvelo::PruvodceText {

// The command that starts the sound server, for the notes that name it in
// their text: on one line wherever the note wraps, its spaces non-breaking
// and its hyphens non-breaking hyphens. The done step's note, narrow beside
// its link, shows it under its text instead (prikazServeru()).
#define KVELO_PRUVODCE_PRIKAZ_SERVERU \
    "systemctl\u00A0\u2011\u2011user\u00A0start\u00A0pipewire\u2011pulse"

// Member, key, Czech default of every text without arguments.
#define KVELO_PRUVODCE_TEXTY(X)                                                                                 \
    X(titulekOkna, "pruvodce.okno.titulek", "Průvodce prvním spuštěním")                                        \
    X(pokracovat, "pruvodce.tlacitko.pokracovat", "Pokračovat")                                                 \
    X(zpet, "pruvodce.tlacitko.zpet", "Zpět")                                                                   \
    X(preskocit, "pruvodce.tlacitko.preskocit", "Přeskočit")                                                    \
    X(otevritNastaveni, "pruvodce.tlacitko.otevritNastaveni", "Otevřít Nastavení")                              \
    X(cekamNaPovoleni, "pruvodce.tlacitko.cekamNaPovoleni", "Čekám na povolení")                                \
    X(zkusitZnovu, "pruvodce.tlacitko.zkusitZnovu", "Zkusit znovu")                                             \
    X(dokoncit, "pruvodce.hotovo.dokoncit", "Dokončit")                                                         \
    X(otevritPrepis, "pruvodce.hotovo.otevritPrepis", "Otevřít přepis")                                         \
    X(krokVitej, "pruvodce.krok.vitej", "Vítej")                                                                \
    X(krokMikrofon, "pruvodce.krok.mikrofon", "Mikrofon")                                                       \
    X(krokZvukOstatnich, "pruvodce.krok.zvukOstatnich", "Zvuk ostatních")                                       \
    X(krokPravidla, "pruvodce.krok.pravidla", "Pravidla nahrávání")                                             \
    X(krokPojmenovani, "pruvodce.krok.pojmenovani", "Pojmenování")                                              \
    X(krokProjekty, "pruvodce.krok.projekty", "Projekty")                                                       \
    X(krokZkusebni, "pruvodce.krok.zkusebni", "Zkušební schůzka")                                               \
    X(krokHotovo, "pruvodce.krok.hotovo", "Hotovo")                                                             \
    X(a11ySeznamKroku, "pruvodce.a11y.seznamKroku", "Kroky průvodce")                                           \
    X(a11yKrokHotovy, "pruvodce.a11y.krokHotovy", "hotovo")                                                     \
    X(a11yKrokAktualni, "pruvodce.a11y.krokAktualni", "aktuální krok")                                          \
    X(a11yKrokCeka, "pruvodce.a11y.krokCeka", "čeká")                                                           \
    X(a11yKrokPreskoceny, "pruvodce.a11y.krokPreskoceny", "přeskočeno, není hotové")                            \
    X(a11yUrovenJa, "pruvodce.a11y.urovenJa", "Úroveň stopy Já")                                                \
    X(a11yUrovenOstatni, "pruvodce.a11y.urovenOstatni", "Úroveň stopy Ostatní")                                 \
    X(a11yZvukPrichazi, "pruvodce.a11y.zvukPrichazi", "Zvuk přichází")                                          \
    X(a11yTicho, "pruvodce.a11y.ticho", "Ticho")                                                                \
    X(a11yBezPovoleni, "pruvodce.a11y.bezPovoleni", "Bez povolení")                                             \
    X(a11yVybrano, "pruvodce.a11y.vybrano", "Vybráno")                                                          \
    X(a11yJazykVety, "pruvodce.a11y.jazykVety", "Jazyk věty")                                                   \
    X(a11yKontrolaTicho, "pruvodce.a11y.kontrolaTicho", "Stopa Ostatní tón neslyšela")                          \
    X(zkopirovano, "pruvodce.zkopirovano", "Zkopírováno")                                                       \
    X(stavPovoleno, "pruvodce.stav.povoleno", "Povoleno")                                                       \
    X(stavZatimNepovoleno, "pruvodce.stav.zatimNepovoleno", "Zatím nepovoleno")                                 \
    X(stavNepovoleno, "pruvodce.stav.nepovoleno", "Nepovoleno")                                                 \
    X(stavCekaNaOdpoved, "pruvodce.stav.cekaNaOdpoved", "Čeká na tvou odpověď")                                 \
    X(stavCekaNaPovoleni, "pruvodce.stav.cekaNaPovoleni", "Čeká na povolení")                                   \
    X(stavNeovereno, "pruvodce.stav.neovereno", "Neověřeno")                                                    \
    X(stavServerNebezi, "pruvodce.stav.serverNebezi", "Zvukový server neběží")                                  \
    X(stavBezMikrofonu, "pruvodce.stav.bezMikrofonu", "Žádný mikrofon")                                         \
    X(serverNebeziPoznamka, "pruvodce.server.nebezi",                                                           \
      "Zvukový server neběží, takže nic nenahraju. Spusť PipeWire nebo PulseAudio (třeba "               \
      "příkazem " KVELO_PRUVODCE_PRIKAZ_SERVERU ") a klikni na „Zkusit znovu“.")                                  \
    X(serverBezMikrofonuPoznamka, "pruvodce.server.bezMikrofonu",                                               \
      "Zvukový server nevidí žádný mikrofon. Připoj ho a klikni na „Zkusit znovu“.")                            \
    X(vitejNadpis, "pruvodce.vitej.nadpis", "Vítej v\u00A0Kvelu")                                               \
    X(vitejPopis, "pruvodce.vitej.popis",                                                                       \
      "Poznám online schůzku, nahraju tebe i\u00A0ostatní a\u00A0udělám z\u00A0toho doslovný "            \
      "přepis. Zvuk "                                                                                          \
      "zůstává v\u00A0tomhle počítači.")                                                                        \
    X(vitejSchuzkyNadpis, "pruvodce.vitej.schuzky.nadpis", "Online i\u00A0osobní schůzky")                      \
    X(vitejSchuzkyPopis, "pruvodce.vitej.schuzky.popis",                                                        \
      "Zoom, Teams a\u00A0Meet poznám a\u00A0zeptám se, jestli nahrávat. Osobní schůzku "                 \
      "spustíš "                                                                                              \
      "tlačítkem „Nahrát“.")                                                                                    \
    X(vitejStopyNadpis, "pruvodce.vitej.stopy.nadpis", "Dvě stopy")                                             \
    X(vitejStopyPopis, "pruvodce.vitej.stopy.popis",                                                            \
      "U\u00A0online schůzky tvůj hlas a\u00A0hlasy ostatních zvlášť, takže je jasné, kdo co "          \
      "řekl. Osobní "                                                                                         \
      "schůzka je celá v\u00A0jedné stopě.")                                                                    \
    X(vitejSoukromiNadpis, "pruvodce.vitej.soukromi.nadpis", "Zvuk zůstává v\u00A0počítači")                    \
    X(vitejSoukromiPopis, "pruvodce.vitej.soukromi.popis",                                                      \
      "Přepis vzniká přímo tady, bez účtu. Zvuk nikam neposílám.")                                              \
    X(mikrofonNadpis, "pruvodce.mikrofon.nadpis", "Mikrofon pro stopu Já")                                      \
    X(mikrofonPopis, "pruvodce.mikrofon.popis",                                                                 \
      "Z\u00A0mikrofonu vzniká stopa Já: co slyší mikrofon, hlavně ty.")                                        \
    X(mikrofonKarta, "pruvodce.mikrofon.karta", "Mikrofon")                                                     \
    X(mikrofonPovolit, "pruvodce.mikrofon.povolit", "Povolit mikrofon")                                         \
    X(stopaJa, "pruvodce.stopa.ja", "Já")                                                                       \
    X(mikrofonPoznamkaNahravani, "pruvodce.mikrofon.poznamka.nahravani",                                        \
      "Mikrofon zapínám jen při nahrávání a\u00A0tady v\u00A0průvodci na zkoušku. Při nahrávání "   \
      "ukazuje ikona v\u00A0panelu červenou tečku a\u00A0stopky.")                                              \
    X(mikrofonPoznamkaNahravaniBezListy, "pruvodce.mikrofon.poznamka.nahravani.bezListy",                      \
      "Mikrofon zapínám jen při nahrávání a\u00A0tady v\u00A0průvodci na zkoušku. Že nahrávám, "         \
      "uvidíš v\u00A0okně „Kvelo – nabídka“.")                                                                 \
    X(mikrofonPoznamkaOdebrat, "pruvodce.mikrofon.poznamka.odebrat",                                            \
      "Jiný mikrofon vybereš kdykoli v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.")                                                 \
    X(mikrofonPoznamkaZamitnuto, "pruvodce.mikrofon.poznamka.zamitnuto",                                        \
      "Mikrofon není dostupný. Zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.")                                      \
    X(poznamkaCekamNaNastaveni, "pruvodce.poznamka.cekamNaNastaveni",                                           \
      "Čekám, až to nastavíš v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.")                                                         \
    X(zvukNadpis, "pruvodce.zvuk.nadpis", "Zvuk ostatních")                                                     \
    X(zvukPopis, "pruvodce.zvuk.popis",                                                                         \
      "Ze zvuku počítače vzniká stopa Ostatní: hlasy lidí v\u00A0online schůzce. Beru ho "               \
      "z\u00A0výstupu "                                                                                        \
      "zvuku, obrazovku nenahrávám.")                                                                           \
    X(zvukKarta, "pruvodce.zvuk.karta", "Kontrola zvuku")                                                       \
    X(zvukKartaPopis, "pruvodce.zvuk.karta.popis",                                                              \
      "Při kontrole přehraju krátký tón a\u00A0ověřím, že ho stopa Ostatní slyší. "  \
      "Mikrofon se při tom na pár sekund zapne.")                                                               \
    X(zvukPovolit, "pruvodce.zvuk.povolit", "Povolit zvuk počítače")                                            \
    X(zkontrolovat, "pruvodce.zvuk.zkontrolovat", "Zkontrolovat")                                               \
    X(kontroluji, "pruvodce.zvuk.kontroluji", "Kontroluji")                                                     \
    X(stavPosloucham, "pruvodce.stav.posloucham", "Přehrávám tón")                                              \
    X(stavZvukDorazil, "pruvodce.stav.zvukDorazil", "Zvuk dorazil")                                             \
    X(stavTicho, "pruvodce.stav.ticho", "Neslyším nic")                                                         \
    X(stopaOstatni, "pruvodce.stopa.ostatni", "Ostatní")                                                        \
    X(zdrojZvukMacu, "pruvodce.zdroj.zvukMacu", "Zvuk počítače")                                                \
    X(zvukPoznamka, "pruvodce.zvuk.poznamka",                                                                   \
      "Kdyby stopa zůstala tichá, vybraný výstup zkontroluješ v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.")                    \
    X(zvukPoznamkaBezMikrofonu, "pruvodce.zvuk.poznamka.bezMikrofonu",                                          \
      "Ke kontrole potřebuju na pár sekund i\u00A0mikrofon a\u00A0ten zatím není povolený. Můžeš "      \
      "pokračovat bez kontroly, nebo mikrofon povolit.")                                                        \
    X(zvukPoznamkaTicho, "pruvodce.zvuk.poznamka.ticho",                                                        \
      "Stopa Ostatní tón neslyšela. Zkontroluj v\u00A0Nastavení systému\u00A0›\u00A0Zvuk vybraný výstup "                 \
      "a\u00A0taky, že "                                                                                       \
      "počítač není ztlumený.")                                                                                 \
    X(hotovoPoznamkaProhlizec, "pruvodce.hotovo.poznamka.prohlizec",                                            \
      "Při první schůzce v\u00A0prohlížeči zkusím číst adresy otevřených karet. Podle nich "         \
      "poznám "                                                                                                \
      "schůzku a\u00A0pojmenuju ji.")                                                                           \
    X(pravidlaNadpis, "pruvodce.pravidla.nadpis", "Pravidla nahrávání")                                         \
    X(pravidlaPopis, "pruvodce.pravidla.popis",                                                                 \
      "Lidé ve schůzce by měli vědět, že nahráváš. Řekni jim to na začátku, třeba hotovou větou " \
      "níž.")                                                                                                   \
    X(pravidlaSekceRezim, "pruvodce.pravidla.sekce.rezim", "Když poznám online schůzku")                        \
    X(rezimZeptat, "pruvodce.pravidla.rezim.zeptat", "Jen nabídnout")                                           \
    X(rezimDoporuceno, "pruvodce.pravidla.rezim.doporuceno", "doporučeno")                                      \
    X(rezimAutomaticky, "pruvodce.pravidla.rezim.automaticky", "Nahrávat hned bez ptaní")                       \
    X(rezimVypnuto, "pruvodce.pravidla.rezim.vypnuto", "Vypnuto")                                               \
    X(rezimOdpocet, "pruvodce.pravidla.rezim.odpocet", "Nabídnout a\u00A0po odpočtu nahrát")                    \
    X(rezimVypnutoPopis, "pruvodce.pravidla.rezim.vypnuto.popis", "schůzky nehledám")                           \
    X(pravidlaSekceVeta, "pruvodce.pravidla.sekce.veta", "Věta pro ostatní")                                    \
    X(kopirovatVetu, "pruvodce.pravidla.kopirovat", "Kopírovat větu")                                           \
    X(vetaPoznamka, "pruvodce.pravidla.veta.poznamka",                                                          \
      "Pošli ji do chatu schůzky. U\u00A0osobní schůzky ji řekni nahlas.")                                      \
    X(odpovednost, "pruvodce.pravidla.odpovednost",                                                             \
      "Za informování ostatních účastníků odpovídám já.")                                                       \
    X(odpovednostNapoveda, "pruvodce.pravidla.odpovednost.napoveda",                                            \
      "Bez potvrzení nejde pokračovat.")                                                                        \
    X(pojmenovaniNadpis, "pruvodce.pojmenovani.nadpis", "Pojmenování v\u00A0cloudu")                            \
    X(pojmenovaniAno, "pruvodce.pojmenovani.ano", "Ano, pojmenovávat a\u00A0třídit automaticky")                \
    X(pojmenovaniAnoPriklad, "pruvodce.pojmenovani.ano.priklad", "Konzultace: pronájem vozu")                   \
    X(pojmenovaniNe, "pruvodce.pojmenovani.ne", "Ne, jen podle schůzky nebo času")                              \
    X(pojmenovaniNePriklad, "pruvodce.pojmenovani.ne.priklad", "Schůzka 14:30 (Zoom)")                          \
    X(napriklad, "pruvodce.pojmenovani.napriklad", "Například")                                                 \
    X(pojmenovaniPoznamkaText, "pruvodce.pojmenovani.poznamka.text",                                            \
      "Zvuk nikdy neposílám. Text jen s\u00A0tvým souhlasem.")                                                  \
    X(pojmenovaniPoznamkaZmena, "pruvodce.pojmenovani.poznamka.zmena",                                          \
      "Volbu můžeš kdykoli změnit v\u00A0Nastavení Kvela volbou „Pojmenování v\u00A0cloudu“.")                   \
    X(zasadySoukromi, "pruvodce.pojmenovani.zasady", "Zásady ochrany soukromí")                                 \
    X(projektyNadpis, "pruvodce.projekty.nadpis", "Na čem pracuješ?")                                           \
    X(projektyPopis, "pruvodce.projekty.popis",                                                                 \
      "Napiš dva až pět projektů nebo klientů. Každý dostane svou složku a\u00A0přepisy do nich "      \
      "zařadím. Krok můžeš přeskočit.")                                                                         \
    X(projektyPoznamka, "pruvodce.projekty.poznamka",                                                           \
      "Popis a\u00A0klíčová slova, podle kterých projekt poznám, doplníš v\u00A0Nastavení Kvela"        \
      "\u00A0›\u00A0Projekty.")                                                                                \
    X(zkusebniNadpis, "pruvodce.zkusebni.nadpis", "Zkušební schůzka")                                           \
    X(zkusebniPopis, "pruvodce.zkusebni.popis",                                                                 \
      "Přehraju ti krátkou ukázku jako hlas druhé strany. Až skončí, odpověz nahlas. Hned uvidíš "    \
      "přepis se dvěma hlasy.")                                                                                 \
    X(zkusebniPopisBezUkazky, "pruvodce.zkusebni.popis.bezUkazky",                                              \
      "Řekni nahlas pár vět a\u00A0pusť k\u00A0tomu krátké video. Hned uvidíš přepis se dvěma "       \
      "hlasy.")                                                                                                 \
    X(zkusebniNadpisHotovo, "pruvodce.zkusebni.nadpis.hotovo", "Tvůj první přepis je hotový")                   \
    X(zkusebniPopisHotovo, "pruvodce.zkusebni.popis.hotovo",                                                    \
      "Takhle bude vypadat každá schůzka: tvůj hlas a\u00A0hlasy ostatních zvlášť.")                            \
    X(nahrat, "pruvodce.zkusebni.nahrat", "Nahrát")                                                             \
    X(zastavitAPrepsat, "pruvodce.zkusebni.zastavit", "Zastavit a\u00A0přepsat")                                \
    X(prepisuji, "pruvodce.zkusebni.prepisuji", "Přepisuji")                                                    \
    X(stavPripraveno, "pruvodce.zkusebni.stav.pripraveno", "Připraveno")                                        \
    X(stavNahrava, "pruvodce.zkusebni.stav.nahrava", "Nahrává")                                                 \
    X(stavUkazkaHraje, "pruvodce.zkusebni.stav.ukazka", "Poslouchej ukázku")                                    \
    X(stavTedTy, "pruvodce.zkusebni.stav.tedTy", "Teď odpověz ty")                                              \
    X(stavPrepisuje, "pruvodce.zkusebni.stav.prepisuje", "Přepisuji")                                           \
    X(stavCekamNaModel, "pruvodce.zkusebni.stav.cekamNaModel", "Čekám na model")                                \
    X(stavNepovedlo, "pruvodce.zkusebni.stav.chyba", "Nahrávka se nepovedla")                                   \
    X(zkusebniZtlumeno, "pruvodce.zkusebni.ztlumeno",                                                           \
      "Počítač je teď ztlumený, ukázku neuslyšíš. Zesil zvuk, nebo si její text přečti "            \
      "v\u00A0kartě a\u00A0"                                                                                   \
      "odpověz.")                                                                                               \
    X(zkusebniCekaNaPovoleni, "pruvodce.zkusebni.cekaNaPovoleni",                                               \
      "Čekám na povolení. Potvrď dotaz systému, nahrávání začne hned potom.")                                   \
    X(zkusebniPoznamkaPripraveno, "pruvodce.zkusebni.poznamka.pripraveno",                                      \
      "Trvá to asi půl minuty a\u00A0nahrávání se zastaví samo. Zkušební přepis zůstane "             \
      "v\u00A0knihovně. "                                                                                      \
      "Se zapnutým pojmenováním v\u00A0cloudu se jeho text pošle k\u00A0pojmenování.")                          \
    X(zkusebniPoznamkaCekaNaModel, "pruvodce.zkusebni.poznamka.cekaNaModel",                                    \
      "Přepis začne sám, jakmile se stáhne model. Čekat nemusíš: tlačítkem „Přeskočit“ půjdeš dál "   \
      "a\u00A0hotový přepis pak najdeš v\u00A0knihovně.")                                                        \
    X(zkusebniPoznamkaPrepisuje, "pruvodce.zkusebni.poznamka.prepisuje",                                        \
      "Přepis vzniká přímo v\u00A0tomhle počítači. Poprvé to trvá o\u00A0něco déle.")                           \
    X(nalezOstatniMlci, "pruvodce.zkusebni.nalez.ostatniMlci",                                                  \
      "Ukázka ve stopě Ostatní není slyšet. Hlasy ostatních by v\u00A0přepisu chyběly. "                \
      "Zkontroluj "                                                                                             \
      "zvuk ostatních a\u00A0zkus to znovu.")                                                                   \
    X(nalezProsakovani, "pruvodce.zkusebni.nalez.prosakovani",                                                  \
      "Mikrofon slyší i\u00A0zvuk z\u00A0reproduktorů. Ozvěnu z\u00A0přepisu odfiltruju, se "              \
      "sluchátky bude ale "                                                                                    \
      "přepis čistší.")                                                                                         \
    X(nalezJaMlci, "pruvodce.zkusebni.nalez.jaMlci",                                                            \
      "Tvůj hlas v\u00A0nahrávce není slyšet. Zkontroluj vybraný mikrofon v\u00A0"          \
      "Nastavení systému\u00A0›\u00A0Zvuk a\u00A0zkus "                                                                                       \
      "to znovu.")                                                                                              \
    X(nalezJaMlciBezPovoleni, "pruvodce.zkusebni.nalez.jaMlci.bezPovoleni",                                     \
      "Kvelo nemá přístup k\u00A0mikrofonu, proto tvůj hlas v\u00A0nahrávce chybí. Povol "                \
      "mikrofon a\u00A0zkus "                                                                                   \
      "to znovu.")                                                                                              \
    X(nalezVPoradku, "pruvodce.zkusebni.nalez.vPoradku",                                                        \
      "Obě stopy jsou v\u00A0pořádku: slyším tebe i\u00A0druhou stranu.")                                       \
    X(nalezVPoradkuJenJa, "pruvodce.zkusebni.nalez.vPoradku.jenJa",                                             \
      "Tvůj hlas je slyšet. Zvuk ostatních tahle zkouška neověřila.")                                           \
    X(nalezOpravitZvuk, "pruvodce.zkusebni.nalez.opravit.zvuk", "Zkontrolovat zvuk ostatních")                  \
    X(nalezOpravitMikrofon, "pruvodce.zkusebni.nalez.opravit.mikrofon", "Povolit mikrofon")                     \
    X(hotovoNadpisPrepis, "pruvodce.hotovo.nadpis.prepis", "Tvůj první přepis je hotový")                       \
    X(modelCeka, "pruvodce.model.ceka",                                                                         \
      "Model pro přepis ještě není stažený. Nahrát můžeš hned, přepis počká.")                                  \
    X(modelCekaPoNahrani, "pruvodce.model.ceka.poNahrani", "Model pro přepis ještě není stažený.")              \
    X(modelStahnout, "pruvodce.model.stahnout", "Stáhnout")                                                     \
    X(chybaUzNahrava, "pruvodce.chyba.uzNahrava",                                                               \
      "Právě běží jiné nahrávání. Zkus to znovu, až skončí.")                                                   \
    X(chybaNespustilo, "pruvodce.chyba.nespustilo",                                                             \
      "Nahrávání se nespustilo. Zkontroluj povolení mikrofonu a\u00A0zkus to znovu.")                           \
    X(chybaKratka, "pruvodce.chyba.kratka",                                                                     \
      "Nahrávka byla kratší než 3\u00A0s. Zkus to znovu a\u00A0mluv o\u00A0chvilku déle.")                      \
    X(chybaPrepis, "pruvodce.chyba.prepis",                                                                     \
      "Přepis se nepovedl. Nahrávka zůstala v\u00A0knihovně, přepsat ji jde znovu odtamtud.")                   \
    X(chybaZacalHovor, "pruvodce.zkusebni.chyba.zacalHovor",                                                    \
      "Začala schůzka a\u00A0zkušební nahrávka pokračuje jako její nahrávka. Zastavíš ji "            \
      "v\u00A0panelu. "                                                                                         \
      "Zkoušku můžeš zopakovat potom.")                                                                         \
    X(chybaZacalHovorBezListy, "pruvodce.zkusebni.chyba.zacalHovor.bezListy",                                  \
      "Začala schůzka a\u00A0zkušební nahrávka pokračuje jako její nahrávka. Zastavíš ji "            \
      "v\u00A0okně „Kvelo – nabídka“. Zkoušku můžeš zopakovat potom.")                                        \
    X(hotovoNadpis, "pruvodce.hotovo.nadpis", "Hotovo")                                                         \
    X(hotovoPopisZeptat, "pruvodce.hotovo.popis.zeptat",                                                        \
      "Teď čekám v\u00A0panelu.\nAž začne online schůzka, zeptám se, jestli ji nahrát.")                        \
    X(hotovoPopisAutomaticky, "pruvodce.hotovo.popis.automaticky",                                              \
      "Teď čekám v\u00A0panelu.\nAž začne online schůzka, hned ji začnu nahrávat.")                             \
    X(hotovoPopisVypnuto, "pruvodce.hotovo.popis.vypnuto",                                                      \
      "Teď čekám v\u00A0panelu.\nSchůzky nehledám, nahrávání spustíš tlačítkem „Nahrát“.")                      \
    X(hotovoPopisBezServeru, "pruvodce.hotovo.popis.bezServeru", "Teď čekám v\u00A0panelu.")                    \
    X(hotovoChybiMikrofon, "pruvodce.hotovo.chybi.mikrofon",                                                    \
      "Mikrofon není povolený, stopa Já bude prázdná.")                                                         \
    X(hotovoServerNebezi, "pruvodce.hotovo.server.nebezi",                                                      \
      "Zvukový server neběží, takže nic nenahraju. Spusť ho třeba příkazem:")                           \
    X(hotovoChybiZvuk, "pruvodce.hotovo.chybi.zvuk",                                                            \
      "Zvuk počítače není ověřený, stopa Ostatní může zůstat tichá.")                                           \
    X(hotovoNapravit, "pruvodce.hotovo.napravit", "Nastavit")                                                   \
    X(hotovoModel, "pruvodce.hotovo.model",                                                                     \
      "Model pro přepis se ještě stahuje. Nahrávat můžeš hned, přepisy počkají.")                               \
    X(hotovoModelCeka, "pruvodce.hotovo.model.ceka",                                                            \
      "Model pro přepis ještě není stažený. Nahrávat můžeš hned, přepisy počkají, až se stáhne.")            \
    X(hotovoModelBezServeru, "pruvodce.hotovo.model.bezServeru",                                                \
      "Model pro přepis se ještě stahuje.")                                                                     \
    X(hotovoModelCekaBezServeru, "pruvodce.hotovo.model.ceka.bezServeru",                                       \
      "Model pro přepis ještě není stažený, přepisy počkají, až se stáhne.")                                    \
    X(hotovoIkona, "pruvodce.hotovo.ikona",                                                                     \
      "Ikonu najdeš v\u00A0panelu u\u00A0hodin. Kdyby chyběla, spusť Kvelo znovu a\u00A0ukáže se jeho "  \
      "nabídka.")                                                                                               \
    X(hotovoJazyk, "pruvodce.hotovo.jazyk", "Jazyk přepisu")                                                    \
    X(hotovoRadekSlozka, "pruvodce.hotovo.radek.slozka", "Složka přepisů")                                      \
    X(hotovoZmenit, "pruvodce.hotovo.zmenit", "Změnit…")                                                        \
    X(hotovoCekamBezListy, "pruvodce.hotovo.cekam.bezListy",                                                    \
      "Teď čekám v\u00A0okně „Kvelo – nabídka“.")                                                               \
    X(hotovoIkonaBezListy, "pruvodce.hotovo.ikona.bezListy",                                                    \
      "Panel neukazuje ikony aplikací, a\u00A0tak je nabídka Kvela v\u00A0okně. Zavřenou ji znovu otevře "      \
      "spuštění Kvela z\u00A0nabídky aplikací.")                                                                \
    X(hotovoRadekOznameni, "pruvodce.hotovo.radek.oznameni", "Oznámení")                                        \
    X(hotovoOznameniPopis, "pruvodce.hotovo.oznameni.popis",                                                    \
      "Dám vědět, že je přepis hotový nebo že se schůzka nenahrává.")                                           \
    X(hotovoOznameniZakazana, "pruvodce.hotovo.oznameni.zakazana",                                              \
      "Zakázaná. Kdyby se nahrávání pokazilo, nedozvíš se to.")                                                 \
    X(hotovoPovolit, "pruvodce.hotovo.povolit", "Povolit")                                                      \
    X(hotovoRadekKarty, "pruvodce.hotovo.radek.karty", "Schůzky v\u00A0prohlížeči")                             \
    X(hotovoKartyPopis, "pruvodce.hotovo.karty.popis", "Čtu jen adresy karet.")                                 \
    X(hotovoKartyPovolit, "pruvodce.hotovo.karty.povolit", "Povolit")                                           \
    X(hotovoKartyPovoleno, "pruvodce.hotovo.karty.povoleno", "Čtení karet je povolené.")                        \
    X(spoustetPoPrihlaseni, "pruvodce.hotovo.spousteni", "Spouštět Kvelo po přihlášení")                        \
    X(hlaseniOPadech, "pruvodce.hotovo.hlaseni",                                                                \
      "Posílat hlášení o\u00A0pádech (bez textu přepisů a\u00A0zvuku)")                                         \
    X(vetaVitej, "pruvodce.veta.vitej", "Jedno ucho pro tebe,\ndruhé pro ostatní.")                             \
    X(vetaMikrofon, "pruvodce.veta.mikrofon", "Kobaltové ucho\nslyší tebe.")                                    \
    X(vetaMikrofonCeka, "pruvodce.veta.mikrofonCeka", "Kobaltové ucho\nčeká na mikrofon.")                      \
    X(vetaZvuk, "pruvodce.veta.zvuk", "Nefritové ucho\nslyší ostatní.")                                         \
    X(vetaZvukCeka, "pruvodce.veta.zvukCeka", "Nefritové ucho\nčeká na zvuk počítače.")                         \
    X(vetaPravidla, "pruvodce.veta.pravidla", "Kdo nahrává,\nmá to říct ostatním.")                             \
    X(vetaPojmenovaniBezVolby, "pruvodce.veta.pojmenovani", "Zvuk nikdy\nneodchází.")                           \
    X(vetaPojmenovaniAno, "pruvodce.veta.pojmenovani.ano", "Ven jde jen text,\nzvuk nikdy.")                    \
    X(vetaPojmenovaniNe, "pruvodce.veta.pojmenovani.ne", "Všechno zůstává\nv tomhle počítači.")                 \
    X(vetaProjekty, "pruvodce.veta.projekty", "Každý přepis\ndo své složky.")                                   \
    X(vetaSchuzkaPosloucham, "pruvodce.veta.schuzka.posloucham",                                                \
      "Nefritové ucho\nposlouchá ukázku.")                                                                      \
    X(vetaSchuzkaTedTy, "pruvodce.veta.schuzka.tedTy", "Teď ty.\nKobaltové ucho poslouchá.")                    \
    X(vetaZkusebni, "pruvodce.veta.zkusebni", "Obě uši nastražené.")                                            \
    X(vetaHotovo, "pruvodce.veta.hotovo", "Čekám v\u00A0panelu.") \
    X(vetaHotovoBezListy, "pruvodce.veta.hotovo.bezListy", "Čekám v\u00A0okně nabídky.")

// Uses only the name of a row: X(zpet, ...) becomes QString zpet(); and the key and default are
// dropped. The name therefore has to be a valid C++ identifier. Using it for two rows would define
// the same function twice in PruvodceText.cpp and stop the build. A repeated key goes unnoticed by
// the compiler: both functions would then return the same translation, while their defaults could
// still differ. The macro is undefined right after use so that PruvodceText.cpp can give the same
// name another body.
#define KVELO_PRUVODCE_TEXT(jmeno, klic, vychozi) QString jmeno();
// Rules for editing the table: every row but the last ends with a backslash, and a "//" comment
// inside would swallow the rows after it, because lines are joined before comments are removed.
// Neighbouring literals of one default are joined without a gap, so the space between words must
// stand inside one of them. Commas within the quotes do not split the arguments. These functions
// never call arg(), so a "%1" in a row would reach the user as it stands; such a text belongs
// among the functions below.
KVELO_PRUVODCE_TEXTY(KVELO_PRUVODCE_TEXT)
#undef KVELO_PRUVODCE_TEXT

// The command as it is typed, plain spaces and hyphens: shown on a line of
// its own, where it is selected and copied.
QString prikazServeru();
// The step's number and the number of steps.
QString a11yKrokPozice(qint64 krok, qint64 pocet);
// The countdown's length in whole seconds: 10 gives "odpočet 10 s". The abbreviated unit lets one
// default serve every number, where a written-out Czech word would need different forms for 1, 2
// and 5. The number is inserted as it is, without a check for zero or negative values and without
// separators, so 1200 reads "1200". A non-breaking space keeps it on one line with its unit.
QString rezimOdpocetDelka(qint64 sekund);
// The number is shown exactly as passed, so it has to be counted from 1 and not from the field's
// index: the field at index 0 needs projektPole(1) to read "Projekt 1". With the five fields of
// PruvodceProjekty::pocetPoli the last one is projektPole(5).
QString projektPole(qint64 cislo);
// The done step's description for the mode that offers recording and then starts by itself after
// the countdown. The other modes have rows in the table (hotovoPopisZeptat,
// hotovoPopisAutomaticky, hotovoPopisVypnuto), as they need no number. All four defaults open with
// the same sentence followed by a line break, and hotovoPopisBezServeru is that sentence alone, so
// a change to it has to be made in all five. With 10 the second line ends "po 10 s začnu
// nahrávat."
QString hotovoPopisOdpocet(qint64 sekund);
// Only adds the unit and converts nothing: 90 gives "90 s", not a minute and a half. Whether a
// length is better told in seconds or minutes is up to the caller, who then uses delkaMinuty()
// instead.
QString delkaSekundy(qint64 sekund);
// Expects minutes already worked out. Both length functions take a qint64, so the compiler does
// not notice a value in seconds passed here: 120 seconds have to arrive as 2 to read "2 min", and
// would otherwise read "120 min".
QString delkaMinuty(qint64 minut);
// The names joined by ", ".
QString projektyExistuji(const QString& nazvy);
// Why the project list could not be saved, as its store tells it.
QString projektyNejdeZalozit(const QString& duvod);
// The model service's own failure text comes first.
QString modelChyba(const QString& chyba);
// Puts the word for today before a time that the caller has already written out, so "14:30" gives
// "Dnes 14:30". Neither the date nor the form of the time is checked here; the caller must know
// that the time belongs to today.
QString dnes(const QString& cas);
// Asks the user to open the browser and click again. The text has a single marker, so several
// browsers have to be joined into one string beforehand, in the form in which they are to be read.
// An empty string leaves a gap in the sentence, so the caller needs at least one name.
QString hotovoKartyNebezi(const QString& prohlizece);
// Says that the tabs of one browser cannot be read. The default puts the name first and a colon
// after it, so the name can stay in its basic form and needs no Czech case ending. For more than
// one browser the function is called for each, since the sentence is built around a single name.
QString hotovoKartyZamitnuto(const QString& prohlizec);
// The downloaded and the total size, already written out.
QString modelStahuje(const QString& stazeno, const QString& celkem);
// The same once the test is recorded: the note under it says what happens
// next.
QString modelStahujePoNahrani(const QString& stazeno, const QString& celkem);

// Which text applies depends on how naming runs (PruvodceFunkce).
QString pojmenovaniPopis();
// Why cloud naming cannot be switched on now. The naming subsystem is asked first, through
// PruvodceFunkce; its reason is returned word for word, without a lookup in the guide's
// translations, so it must already be in the user's language. Only when there is no such reason
// does the guide's own general sentence apply, which can be translated like the others. The reason
// is asked for at each call, so two calls may return different texts.
QString pojmenovaniNedostupne();

// The mascot's sentence by the step's number; the flag counts only for the
// microphone and computer-sound steps.
QString veta(qint64 krok, bool povoleno);
// The naming step's sentence by the choice: none yet, yes or no.
QString vetaPojmenovani(std::optional<bool> volba);

// The placeholders of the first three project fields; not translated.
const QStringList& projektyPriklady();

// A table row as vsechny() hands it out. The order of the members matters: vsechny() fills them by
// position, the key first, and as both are QString a swap would compile and silently exchange keys
// and texts.
struct Zaznam {
    // The key from the table, such as "pruvodce.tlacitko.zpet", the same one under which the
    // translation is looked up. It does not depend on the language, so it identifies a text across
    // lists read under different translations.
    QString klic;
    // The translation or, without one, the Czech default; the record does not tell which of the
    // two it is. It is fixed when the list is built and does not follow a translator installed
    // later, so vsechny() has to be called again then.
    QString text;
};
// Every text without arguments as it reads now, in the order above.
QList<Zaznam> vsechny();

}  // namespace kvelo::PruvodceText
