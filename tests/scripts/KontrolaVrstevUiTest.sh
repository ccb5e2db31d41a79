#!/usr/bin/env bash
# scripts/check-ui-layers on small trees: silent on views that use only
# their window's model, the published state read-only, the window port and
# the base they may (core, platform, brand, the recorder's two values) and
# name the look table's colour roles, on renders at the top that use the
# substitutes, and on layers below the controller that use only each other;
# loud on each way a view can reach below the controller or past its
# window's model (a controller, another window's model, the state written, a
# process), call past the model or write a colour outside the table, or a
# lower layer reach up into it, the views, the root or the renders, the
# controller into the views or the root, or code outside core reach a setting
# past its declaration, naming the place.
set -euo pipefail

kontrola="$1"
strom=$(mktemp -d)
trap 'rm -rf "$strom"' EXIT

cisty() {
    rm -rf "$strom/src"
    mkdir -p "$strom/src/ui/okno" "$strom/src/ui/spolecne"
    cat >"$strom/src/ui/spolecne/LiVzhled.h" <<'KONEC'
inline constexpr LiBarva ja{0x3F5BD8, 0x7D93FF};
inline constexpr LiBarva bila{0xFFFFFF, 0xFFFFFF};
KONEC
    # Names roles; a cleared picture, a 0x10 flag and &#160; are no colours.
    cat >"$strom/src/ui/okno/Pohled.cpp" <<'KONEC'
#include "app/OknaAplikace.h"
#include "app/ZverejnenyStav.h"
#include "app/okno/OknoModel.h"
#include "brand/Paleta.h"
#include "core/Log.h"
#include "platform/okna/Okno.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"
#include "ui/spolecne/LiVzhled.h"
#include "Pohled.h"
// A view shows what its model publishes.
Pohled::Pohled(OknoModel& model) : model_(model), stav_(model.stav()) {}
void Pohled::paintEvent(QPaintEvent*) {
    obraz.fill(Qt::transparent);
    p.setBrush(LiBarvy::ja.pro(*this, 0.5));
    p.setPen(QPen(LiBarvy::bila.stala(), 2));
    const int priznak = 0x10;
    const QString mezera = QStringLiteral("&#160;");
}
KONEC
    # A window whose model's folder has another name.
    mkdir -p "$strom/src/ui/library"
    cat >"$strom/src/ui/library/Seznam.cpp" <<'KONEC'
#include "app/knihovna/KnihovnaModel.h"
void Seznam::ukaz(const ZverejnenyStav& stav);
KONEC
    cat >"$strom/src/ui/CMakeLists.txt" <<'KONEC'
target_link_libraries(kvelo_ui PUBLIC kvelo_ui_spolecne kvelo_app kvelo_brand Qt6::Widgets
    PRIVATE kvelo_platform_okna)
kvelo_warnings(kvelo_ui)
KONEC
    # At the top, the renders run the views over the substitutes.
    mkdir -p "$strom/src/snimky"
    cat >"$strom/src/snimky/Nahledy.cpp" <<'KONEC'
#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceUkazka.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
KONEC
    mkdir -p "$strom/src/library" "$strom/src/selftest"
    cat >"$strom/src/library/Akce.cpp" <<'KONEC'
#include "platform/plocha/Dialogy.h"
#include "store/Prepis.h"
// The library asks its dialogs through the port every window asks.
KONEC
    cat >"$strom/src/library/CMakeLists.txt" <<'KONEC'
target_link_libraries(kvelo_library PUBLIC kvelo_store kvelo_core Qt6::Gui Qt6::Multimedia)
KONEC
    cat >"$strom/src/selftest/Samotest.cpp" <<'KONEC'
#include "app/OvladacNahravani.h"
// The self-tests drive the controller.
KONEC
    cat >"$strom/src/selftest/CMakeLists.txt" <<'KONEC'
target_link_libraries(kvelo_selftest PUBLIC kvelo_app kvelo_app_ai)
KONEC
    # The controller uses the layers below it; the root above it composes
    # the application from the controller and the views.
    mkdir -p "$strom/src/app" "$strom/src/koren"
    mkdir -p "$strom/src/app/okno"
    cat >"$strom/src/app/okno/OknoModel.h" <<'KONEC'
#include "app/ZverejnenyStav.h"
#include "store/Prepis.h"
// A window's model publishes what its view shows.
KONEC
    cat >"$strom/src/app/Ovladac.cpp" <<'KONEC'
#include "app/ZverejnenyStav.h"
#include "store/Knihovna.h"
KONEC
    cat >"$strom/src/koren/Koren.cpp" <<'KONEC'
#include "koren/AppStav.h"
#include "ui/okna/SpravceOken.h"
KONEC
    # Core reaches the settings store and declares every setting; the rest
    # uses the declarations.
    mkdir -p "$strom/src/core" "$strom/src/startup"
    cat >"$strom/src/core/Nastaveni.cpp" <<'KONEC'
#include "core/DomenaNastaveni.h"
#include "core/KliceNastaveni.h"
inline constexpr PrimaPolozka<bool> spoustet{.klic = KliceNastaveni::spoustetPoPrihlaseni};
bool probehla() { return Nastaveni::domena().ma(klicHotovo()); }
KONEC
    cat >"$strom/src/startup/Spousteni.cpp" <<'KONEC'
#include "core/Nastaveni.h"
bool prepinac(const PrimaPolozka<bool>& polozka) { return Nastaveni::ulozene().cti(polozka); }
std::optional<bool> volba() { return Nastaveni::ulozene().cti(PolozkyNastaveni::spoustet); }
KONEC
}

cisty
"$kontrola" "$strom" || { echo "a clean tree was refused" >&2; exit 1; }

# Each row: what is added to the clean tree, and what the report must name.
porusi() {
    local popis=$1 soubor=$2 radek=$3 ocekavane=$4
    cisty
    echo "$radek" >>"$strom/$soubor"
    local vystup
    if vystup=$("$kontrola" "$strom" 2>&1); then
        echo "not found: $popis" >&2
        exit 1
    fi
    if [[ $vystup != *"$ocekavane"* ]]; then
        echo "$popis: the report does not name $ocekavane: $vystup" >&2
        exit 1
    fi
}

# A line added to the view is its twentieth.
misto="src/ui/okno/Pohled.cpp:20"
porusi "a shared instance" src/ui/okno/Pohled.cpp 'Knihovna::shared().obnov();' \
    "$misto"
porusi "the application's root" src/ui/okno/Pohled.cpp 'void ukaz(AppStav& stav);' \
    "$misto"
porusi "a header from a folder the views may not use" src/ui/okno/Pohled.cpp \
    '#include "store/Prepis.h"' "$misto"
porusi "the recorder beyond its two values" src/ui/okno/Pohled.cpp \
    '#include "recorder/Nahravac.h"' "$misto"
porusi "another window's model beside a renamed window" src/ui/library/Seznam.cpp \
    '#include "app/pruvodce/PruvodceModel.h"' "src/ui/library/Seznam.cpp:3"
porusi "a link below the controller" src/ui/CMakeLists.txt \
    'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app kvelo_store)' "links kvelo_store"
porusi "a link over several lines" src/ui/CMakeLists.txt \
    $'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app\n    PRIVATE kvelo_models)' \
    "links kvelo_models"
porusi "a lower layer including a view" src/library/Akce.cpp \
    '#include "ui/spolecne/ProstyText.h"' "src/library/Akce.cpp:4"
porusi "a lower layer including the controller" src/library/Akce.cpp \
    '#include "app/knihovna/KnihovnaModel.h"' "src/library/Akce.cpp:4"
porusi "a lower layer including the renders" src/library/Akce.cpp \
    '#include "snimky/Snimky.h"' "src/library/Akce.cpp:4"
porusi "a lower layer including the root" src/library/Akce.cpp \
    '#include "koren/KorenAplikace.h"' "src/library/Akce.cpp:4"
porusi "the controller including a view" src/app/Ovladac.cpp \
    '#include "ui/okna/SpravceOken.h"' "src/app/Ovladac.cpp:3"
porusi "the controller including the root" src/app/Ovladac.cpp \
    '#include "koren/KorenAplikace.h"' "src/app/Ovladac.cpp:3"
porusi "a view including the root" src/ui/okno/Pohled.cpp \
    '#include "koren/KorenAplikace.h"' "$misto"
porusi "the self-tests including a view" src/selftest/Samotest.cpp \
    '#include "ui/okna/HlavniMenu.h"' "src/selftest/Samotest.cpp:3"
porusi "a lower layer linking the views" src/library/CMakeLists.txt \
    $'target_link_libraries(kvelo_library PUBLIC kvelo_core\n    PRIVATE kvelo_ui_spolecne)' \
    "src/library/CMakeLists.txt: links kvelo_ui_spolecne"
porusi "a lower layer linking the controller" src/library/CMakeLists.txt \
    'target_link_libraries(kvelo_library PUBLIC kvelo_app)' \
    "src/library/CMakeLists.txt: links kvelo_app"
porusi "a lower layer linking Qt Widgets" src/library/CMakeLists.txt \
    'target_link_libraries(kvelo_library PUBLIC Qt6::Widgets)' \
    "src/library/CMakeLists.txt: links Qt6::Widgets"
porusi "the self-tests linking Qt Widgets" src/selftest/CMakeLists.txt \
    'target_link_libraries(kvelo_selftest PRIVATE Qt6::Widgets)' \
    "src/selftest/CMakeLists.txt: links Qt6::Widgets"
# Each pair: a way a line of the view breaks a rule, and the line.
radky=(
    # Something of the application beside the window's model.
    "a controller" '#include "app/OvladacNahravani.h"'
    "the root's parts for the windows" '#include "koren/Ovladace.h"'
    "another window's model" '#include "app/knihovna/KnihovnaModel.h"'
    "the published state taken to be written" 'void ukaz(ZverejnenyStav& stav);'
    "the published state held to be written" '    ZverejnenyStav* stav_ = nullptr;'
    "a process of its own" 'QProcess::startDetached(program, argumenty);'
    "the child runner of core" '#include "core/Spust.h"'
    "a header reached by climbing out of a folder" '#include "app/okno/../OvladacNahravani.h"'
    "a shared instance written with a space" 'Knihovna::shared ().obnov();'
    "a shell command" '::system("xdg-open .");'
    "a pipe to a shell" 'FILE* f = popen(prikaz, "r");'
    "a process forked" 'if (fork() == 0) {'
    "a program run in place" 'execvp(argv[0], argv);'
    # A call past the window's model.
    "the library's operations" 'KNAkce::importuj(std::nullopt);'
    "the library's window state" 'const auto sekce = KNStav::vychoziSekce();'
    "the versions sheet's operations" 'KNVerze::obnov(prepis, verze);'
    "the installed dialogs" 'Dialogy::aktualni().potvrzeni(titulek, zprava, {}, true);'
    "the installed desktop" 'Plocha::aktualni().doSchranky(text);'
    # A colour written outside the table.
    "a colour from components" 'p.setBrush(QColor(0xD7, 0x26, 0x26));'
    "a named colour variable" 'const QColor zelena(40, 167, 69);'
    "a translucent pen" 'p.setPen(QPen(QColor(255, 255, 255, 28), 1));'
    "a colour from fractions" 'p.setBrush(QColor::fromRgbF(0.5f, 0.5f, 0.5f));'
    "a colour from its name" 'const QColor c(QColor("tomato"));'
    "a colour constant" 'p.fillRect(r, QColorConstants::Svg::tomato);'
    "a 0xRRGGBB value" 'inline constexpr LiBarva karta{0xFFFFFF, 0x323236};'
    "a #rrggbb text" 'const QString barva = QStringLiteral("#FF6B5B");'
    "a #rgb in a style" 'w->setStyleSheet(QStringLiteral("color:#fff"));'
    "a Qt named colour" 'kresliSymbol(p, nazev, r, Qt::white);'
    "a Qt named grey" 'p.setPen(Qt::darkGray);'
)
for ((i = 0; i < ${#radky[@]}; i += 2)); do
    porusi "${radky[i]}" src/ui/okno/Pohled.cpp "${radky[i + 1]}" "$misto"
done
# A window's model's header brings whatever it includes into its view.
porusi "a window's model naming a controller" src/app/okno/OknoModel.h \
    '#include "app/OvladacNahravani.h"' "src/app/okno/OknoModel.h:4"
porusi "a window's model bringing the child runner" src/app/okno/OknoModel.h \
    '#include "core/Spust.h"' "src/app/okno/OknoModel.h:4"
porusi "a window's model holding a process" src/app/okno/OknoModel.h \
    '    QProcess proces_;' "src/app/okno/OknoModel.h:4"
# A setting reached past its declaration outside core: the store, a key, or
# a declaration of its own with a raw key.
porusi "the settings store reached outside core" src/startup/Spousteni.cpp \
    'Nastaveni::domena().nastavLogickou(klicVolba(), true);' "src/startup/Spousteni.cpp:4"
porusi "the settings store named by a view" src/ui/okno/Pohled.cpp \
    'void pamatujPolohu(DomenaNastaveni& domena);' "$misto"
porusi "a settings key named outside core" src/app/Ovladac.cpp \
    'const QString& klic = KliceNastaveni::hlaseniEmail;' "src/app/Ovladac.cpp:3"
porusi "a setting declared outside core" src/startup/Spousteni.cpp \
    'inline constexpr PrimaPolozka<QString> kanal{.klic = u"kanalAktualizaci"};' \
    "src/startup/Spousteni.cpp:4"
porusi "a setting's declaration made in place" src/startup/Spousteni.cpp \
    'return Nastaveni::ulozene().cti(PrimaPolozka<bool>{klic});' "src/startup/Spousteni.cpp:4"
porusi "a table setting declared outside core" src/startup/Spousteni.cpp \
    'const Polozka<int> odpocet{klic, [](auto&) { return 15; }};' "src/startup/Spousteni.cpp:4"
porusi "a colour in a render" src/snimky/Nahledy.cpp 'p.setPen(Qt::darkGray);' \
    "src/snimky/Nahledy.cpp:4"
