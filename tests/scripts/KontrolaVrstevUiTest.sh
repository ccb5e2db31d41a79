#!/usr/bin/env bash
# scripts/check-ui-layers on a small tree of its own, built with CMake:
# silent on views that use only their window's model, the published state
# read-only, the window port and the base they may (core, platform, brand,
# the recorder's two values) and name the look table's colour roles, on
# renders at the top that use the substitutes, and on layers below the
# controller that use only each other; loud on each way a view can reach
# below the controller or past its window's model (a controller, another
# window's model, the state written, a process, a shared instance), however
# it is written: an include spelt another way or made through another
# header, a class or function declared by hand and called, its address
# taken; loud on a view that calls past the model or writes a colour outside
# the table, a lower layer that reaches up into the controller, the views,
# the root or the renders, the root's wiring into the controller or the
# rest of the root, the controller into the views or the root, the
# controller or a window's model taking a shared instance (which the
# self-tests may), or code outside core that reaches a setting past its
# declaration, naming the place. Each way is planted in a copy of its own of the file it goes into,
# all of them at once, so that one build and one run of the check find
# every one.
set -euo pipefail

kontrola="$1"
strom=$(mktemp -d)
trap 'rm -rf "$strom"' EXIT

# Writes standard input to the file, only when that changes it: the build
# then compiles again only what a row planted. A header is included once.
pis() {
    local cesta=$strom/$1 novy= stary=
    IFS= read -r -d '' novy || true
    novy=${novy%$'\n'}
    if [[ $1 == *.h ]]; then
        novy="#pragma once"$'\n'"$novy"
    fi
    if [[ -f $cesta ]]; then
        IFS= read -r -d '' stary <"$cesta" || true
    fi
    if [[ ${stary%$'\n'} != "$novy" ]]; then
        mkdir -p "${cesta%/*}"
        printf '%s\n' "$novy" >"$cesta"
    fi
}

# Plain C++ that compiles without Qt: the files the build's rules read.
sestavovane() {
    pis CMakeLists.txt <<'KONEC'
cmake_minimum_required(VERSION 3.20)
project(strom CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include_directories(src)
# The copies that only the text rules read end in "-text".
file(GLOB_RECURSE zaklad CONFIGURE_DEPENDS src/store/*.cpp src/library/*.cpp)
file(GLOB_RECURSE ovladac CONFIGURE_DEPENDS src/app/*.cpp src/selftest/*.cpp)
file(GLOB_RECURSE pohledy CONFIGURE_DEPENDS src/ui/*Obraz*.cpp src/ui/*Seznam*.cpp
    src/ui/spolecne/*.cpp)
foreach(cil zaklad ovladac pohledy)
    list(FILTER ${cil} EXCLUDE REGEX "-text[0-9]*\\.cpp$")
endforeach()
add_library(zaklad STATIC src/core/Log.cpp src/core/Spust.cpp src/core/PodrizenyProces.cpp
    ${zaklad})
add_library(ovladac STATIC ${ovladac})
add_library(pohledy STATIC ${pohledy})
# The root's wiring, which reaches the layers below it.
file(GLOB zapoj CONFIGURE_DEPENDS src/koren/Zapoj*.cpp)
add_library(zapoj STATIC ${zapoj})
KONEC
    pis src/core/Log.h <<<'namespace kvelo { void log(const char* text); }'
    pis src/core/Log.cpp <<<$'#include "core/Log.h"\nvoid kvelo::log(const char*) {}'
    pis src/core/Spust.h <<<'namespace kvelo { int spust(const char* program); }'
    pis src/core/Spust.cpp <<<$'#include "core/Spust.h"\nint kvelo::spust(const char*) { return 0; }'
    pis src/core/PodrizenyProces.h <<'KONEC'
namespace kvelo {
class PodrizenyProces {
public:
    explicit PodrizenyProces(const char* program);
    int kod() const;
};
}  // namespace kvelo
KONEC
    pis src/core/PodrizenyProces.cpp <<'KONEC'
#include "core/PodrizenyProces.h"
kvelo::PodrizenyProces::PodrizenyProces(const char*) {}
int kvelo::PodrizenyProces::kod() const { return 0; }
KONEC
    pis src/core/PodrizeneProcesy.h <<<'#include "core/PodrizenyProces.h"'
    pis src/store/Knihovna.h <<'KONEC'
namespace kvelo {
class Knihovna {
public:
    static Knihovna& shared();
    void obnov();
};
}  // namespace kvelo
KONEC
    pis src/store/Knihovna.cpp <<'KONEC'
#include "store/Knihovna.h"
kvelo::Knihovna& kvelo::Knihovna::shared() { static Knihovna k; return k; }
void kvelo::Knihovna::obnov() {}
KONEC
    pis src/store/Prepis.h <<<'namespace kvelo { struct Prepis { int id = 0; }; }'
    pis src/store/Prepis.cpp <<<$'#include "core/Log.h"\n#include "store/Prepis.h"'
    pis src/recorder/Nahravac.h <<<'namespace kvelo { class Nahravac; }'
    pis src/processing/Zpracovani.h <<<'namespace kvelo { class Zpracovani; }'
    pis src/recorder/DotazNahravani.h <<<'namespace kvelo { struct DotazNahravani {}; }'
    pis src/recorder/Pripravenost.h <<<'namespace kvelo { struct Pripravenost {}; }'
    pis src/brand/Paleta.h <<<'namespace kvelo { struct Paleta {}; }'
    pis src/platform/okna/Okno.h <<<'namespace kvelo { struct Okno {}; }'
    pis src/platform/plocha/Dialogy.h <<<'namespace kvelo { struct Dialogy {}; }'
    # The library asks its dialogs through the port every window asks.
    pis src/library/Akce.cpp <<<$'#include "platform/plocha/Dialogy.h"\n#include "store/Prepis.h"'
    pis src/app/ZverejnenyStav.h <<<'namespace kvelo { struct ZverejnenyStav { int n = 0; }; }'
    pis src/app/OknaAplikace.h <<<'namespace kvelo { class OknaAplikace; }'
    pis src/app/OvladacNahravani.h <<'KONEC'
namespace kvelo {
class OvladacNahravani {
public:
    void zastav();
};
}  // namespace kvelo
KONEC
    pis src/app/OvladacNahravani.cpp <<<$'#include "app/OvladacNahravani.h"\nvoid kvelo::OvladacNahravani::zastav() {}'
    # The controller uses the layers below it.
    pis src/app/Ovladac.cpp <<<$'#include "app/ZverejnenyStav.h"\n#include "store/Knihovna.h"'
    # A window's model publishes what its view shows.
    pis src/app/okno/OknoModel.h <<'KONEC'
#include "app/ZverejnenyStav.h"
#include "recorder/Pripravenost.h"
namespace kvelo {
class OknoModel {
public:
    int pocet() const;
};
}  // namespace kvelo
KONEC
    pis src/app/okno/OknoModel.cpp <<<$'#include "app/okno/OknoModel.h"\nint kvelo::OknoModel::pocet() const { return 0; }'
    pis src/app/knihovna/KnihovnaModel.h <<<'namespace kvelo { class KnihovnaModel; }'
    pis src/app/pruvodce/PruvodceModel.h <<<'namespace kvelo { class PruvodceModel; }'
    # The self-tests drive the controller, over the shared instances they
    # take themselves.
    pis src/selftest/Samotest.cpp <<'KONEC'
#include "app/OvladacNahravani.h"
#include "store/Knihovna.h"
void samotest() { kvelo::Knihovna::shared().obnov(); }
KONEC
    pis src/koren/Ovladace.h <<<'namespace kvelo { struct Ovladace; }'
    pis src/koren/KorenAplikace.h <<<'namespace kvelo { class KorenAplikace; }'
    pis src/koren/Zapoj.h <<<'namespace kvelo { void zapoj(); }'
    pis src/koren/Zapoj.cpp <<'KONEC'
#include "koren/Zapoj.h"
#include "store/Knihovna.h"
void kvelo::zapoj() { Knihovna::shared().obnov(); }
KONEC
    pis src/snimky/Snimky.h <<<'namespace kvelo { struct Snimky; }'
    pis src/ui/okna/SpravceOken.h <<<'namespace kvelo { class SpravceOken; }'
    pis src/ui/okna/HlavniMenu.h <<<'namespace kvelo { class HlavniMenu; }'
    pis src/ui/spolecne/ProstyText.h <<<'namespace kvelo { int prostyText(); }'
    pis src/ui/spolecne/ProstyText.cpp <<<$'#include "ui/spolecne/ProstyText.h"\nint kvelo::prostyText() { return 0; }'
    # A header beside a view that nothing includes yet.
    pis src/ui/okno/Pomocnik.h <<<'#include "core/PodrizeneProcesy.h"'
    # A view shows what its model publishes.
    pis src/ui/okno/Obraz.cpp <<'KONEC'
#include "app/OknaAplikace.h"
#include "app/ZverejnenyStav.h"
#include "app/okno/OknoModel.h"
#include "brand/Paleta.h"
#include "core/Log.h"
#include "platform/okna/Okno.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"
#include "ui/spolecne/ProstyText.h"
int obraz(const kvelo::OknoModel& model) {
    kvelo::log("obraz");
    return model.pocet() + kvelo::prostyText();
}
KONEC
    # A window whose model's folder has another name.
    pis src/ui/library/Seznam.cpp <<<'#include "app/knihovna/KnihovnaModel.h"'
}

# What only the text rules read: the look table, a view's colours and its
# use of the published state, the renders, the links and the settings.
texty() {
    pis src/ui/spolecne/LiVzhled.h <<'KONEC'
inline constexpr LiBarva ja{0x3F5BD8, 0x7D93FF};
inline constexpr LiBarva bila{0xFFFFFF, 0xFFFFFF};
KONEC
    # Names roles; a cleared picture, a 0x10 flag and &#160; are no colours.
    pis src/ui/okno/Pohled.cpp <<'KONEC'
#include "app/okno/OknoModel.h"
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
void Pohled::ukaz(const ZverejnenyStav& stav);
KONEC
    pis src/ui/CMakeLists.txt <<'KONEC'
target_link_libraries(kvelo_ui PUBLIC kvelo_ui_spolecne kvelo_app kvelo_brand Qt6::Widgets
    PRIVATE kvelo_platform_okna)
kvelo_warnings(kvelo_ui)
KONEC
    # At the top, the renders run the views over the substitutes.
    pis src/snimky/Nahledy.cpp <<'KONEC'
#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceUkazka.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
KONEC
    pis src/library/CMakeLists.txt <<<'target_link_libraries(kvelo_library PUBLIC kvelo_store kvelo_core Qt6::Gui Qt6::Multimedia)'
    pis src/selftest/CMakeLists.txt <<<'target_link_libraries(kvelo_selftest PUBLIC kvelo_app kvelo_app_ai)'
    pis src/koren/CMakeLists.txt <<'KONEC'
target_link_libraries(kvelo_koren PUBLIC kvelo_koren_ovladace kvelo_ui kvelo_app)
target_link_libraries(kvelo_koren_zapoj PUBLIC kvelo_koren_zapoj_knihovnu kvelo_store)
KONEC
    # Core reaches the settings store and declares every setting; the rest
    # uses the declarations.
    pis src/core/Nastaveni.cpp <<'KONEC'
#include "core/DomenaNastaveni.h"
#include "core/KliceNastaveni.h"
inline constexpr PrimaPolozka<bool> spoustet{.klic = KliceNastaveni::spoustetPoPrihlaseni};
bool probehla() { return Nastaveni::domena().ma(klicHotovo()); }
KONEC
    pis src/startup/Spousteni.cpp <<'KONEC'
#include "core/Nastaveni.h"
bool prepinac(const PrimaPolozka<bool>& polozka) { return Nastaveni::ulozene().cti(polozka); }
std::optional<bool> volba() { return Nastaveni::ulozene().cti(PolozkyNastaveni::spoustet); }
KONEC
}

cisty() {
    sestavovane
    texty
}

sestav() {
    local vystup
    if ! vystup=$(cmake --build "$strom/build" 2>&1); then
        echo "the small tree did not build: $vystup" >&2
        exit 1
    fi
}

cisty
cmake -S "$strom" -B "$strom/build" -G Ninja >/dev/null
sestav
"$kontrola" "$strom" "$strom/build" || { echo "a clean tree was refused" >&2; exit 1; }

# Each row plants a way in a copy of the file it names (numbered, so each
# is found on its own) and says what the report must name, where "@" stands
# for the copy. A row of the text rules gets a copy that the build leaves
# out ("-text"); the others are built before the check runs.
popisy=()
ocekavane=()
cislo=0
kopie() {
    local soubor=$1 pripona=$2
    case $soubor in
        */CMakeLists.txt) echo "${soubor%/*}/x$cislo$pripona/CMakeLists.txt" ;;
        *) echo "${soubor%.*}$pripona$cislo.${soubor##*.}" ;;
    esac
}
zasad() {
    local popis=$1 soubor=$2 radek=$3 ocekavano=$4 pripona=${5:-}
    cislo=$((cislo + 1))
    local cil
    cil=$(kopie "$soubor" "$pripona")
    mkdir -p "$(dirname "$strom/$cil")"
    cp "$strom/$soubor" "$strom/$cil"
    echo "$radek" >>"$strom/$cil"
    popisy+=("$popis")
    ocekavane+=("${ocekavano//@/$cil}")
}
# A text rule's row.
zasadText() {
    zasad "$1" "$2" "$3" "$4" -text
}

# What a view reaches, however it is written: each row a way, the line
# added to the built view, and what the report names.
obraz=src/ui/okno/Obraz.cpp
radkyObrazu=(
    "the child runner of core" '#include "core/Spust.h"' "@ includes src/core/Spust.h"
    "the child runner with a space in the directive" '# include "core/Spust.h"'
    "@ includes src/core/Spust.h"
    "the child runner in angle brackets" '#include <core/Spust.h>' "@ includes src/core/Spust.h"
    "the store in angle brackets" '#include <store/Knihovna.h>' "@ includes src/store/Knihovna.h"
    "a header from a folder the views may not use" '#include "processing/Zpracovani.h"'
    "@ includes src/processing/Zpracovani.h"
    "the recorder beyond its two values" '#include "recorder/Nahravac.h"'
    "@ includes src/recorder/Nahravac.h"
    "a header of its own that includes the runner" '#include "Pomocnik.h"'
    "@ includes src/core/PodrizeneProcesy.h"
    "a controller" '#include "app/OvladacNahravani.h"' "@ includes src/app/OvladacNahravani.h"
    "the root's parts for the windows" '#include "koren/Ovladace.h"' "@ includes src/koren/Ovladace.h"
    "the root" '#include "koren/KorenAplikace.h"' "@ includes src/koren/KorenAplikace.h"
    "another window's model" '#include "app/knihovna/KnihovnaModel.h"'
    "@ includes src/app/knihovna/KnihovnaModel.h"
    "a header reached by climbing out of a folder" '#include "app/okno/../OvladacNahravani.h"'
    "@ includes src/app/OvladacNahravani.h"
    "a program run in place" $'#include <unistd.h>\nint spustit(char* const* a) { return execve(a[0], a, nullptr); }'
    "@ uses execve"
    "a program run through the path" $'#include <unistd.h>\nint spustit(char* const* a) { return execvp(a[0], a); }'
    "@ uses execvp"
    "a shell command" $'#include <cstdlib>\nint prikaz() { return ::system("xdg-open ."); }' "@ uses system"
    "a pipe to a shell" $'#include <cstdio>\nFILE* roura(const char* p) { return popen(p, "r"); }'
    "@ uses popen"
    "a process forked" $'#include <unistd.h>\nint rozdvoj() { return fork(); }' "@ uses fork"
    "a child runner declared by hand" $'namespace kvelo {\nclass PodrizenyProces {\npublic:\n    explicit PodrizenyProces(const char* program);\n    int kod() const;\n};\n}\nint beh() { return kvelo::PodrizenyProces("true").kod(); }'
    "@ uses kvelo::PodrizenyProces::PodrizenyProces(char const*) of src/core/PodrizenyProces.cpp"
    "a shared instance over two lines" $'namespace kvelo {\nclass Knihovna {\npublic:\n    static Knihovna& shared();\n    void obnov();\n};\n}\nvoid obnov() {\n    kvelo::Knihovna::\n        shared().obnov();\n}'
    "@ uses kvelo::Knihovna::shared()"
    "a shared instance's address" $'namespace kvelo {\nclass Knihovna {\npublic:\n    static Knihovna& shared();\n};\n}\nusing Tovarna = kvelo::Knihovna& (*)();\nTovarna tovarna() { return &kvelo::Knihovna::shared; }'
    "@ uses kvelo::Knihovna::shared()"
    "a controller declared by hand and called" $'namespace kvelo {\nclass OvladacNahravani {\npublic:\n    void zastav();\n};\n}\nvoid zastav(kvelo::OvladacNahravani& o) { o.zastav(); }'
    "@ uses kvelo::OvladacNahravani::zastav() of src/app/OvladacNahravani.cpp"
)
for ((i = 0; i < ${#radkyObrazu[@]}; i += 3)); do
    zasad "${radkyObrazu[i]}" "$obraz" "${radkyObrazu[i + 1]}" "${radkyObrazu[i + 2]}"
done

# What a window's model's header brings into its view: a window of its own
# for each, its model and its view.
radkyModelu=(
    "a window's model naming a controller" '#include "app/OvladacNahravani.h"'
    "the view includes src/app/OvladacNahravani.h"
    "a window's model bringing the child runner" '#include "core/Spust.h"'
    "the view includes src/core/Spust.h"
    "a window's model declaring a controller" 'namespace kvelo { class OvladacNahravani; }'
    "the model:10: names the controller OvladacNahravani"
    "a window's model declaring a controller over two lines"
    $'namespace kvelo { class\n    OvladacNahravani ; }' "the model:10: names the controller OvladacNahravani"
)
for ((i = 0; i < ${#radkyModelu[@]}; i += 3)); do
    cislo=$((cislo + 1))
    model=src/app/okno$cislo/OknoModel.h
    pohled=src/ui/okno$cislo/Obraz.cpp
    mkdir -p "$strom/${model%/*}" "$strom/${pohled%/*}"
    cp "$strom/src/app/okno/OknoModel.h" "$strom/$model"
    echo "${radkyModelu[i + 1]}" >>"$strom/$model"
    sed "s|app/okno/OknoModel.h|app/okno$cislo/OknoModel.h|" "$strom/$obraz" >"$strom/$pohled"
    popisy+=("${radkyModelu[i]}")
    ocekavano=${radkyModelu[i + 2]/the view/$pohled}
    ocekavane+=("${ocekavano/the model/$model}")
done
zasadText "a window's model holding a process" src/app/okno/OknoModel.h '    QProcess proces_;' \
    "@:10: holds a process"

# A layer that reaches up.
zasad "another window's model beside a renamed window" src/ui/library/Seznam.cpp \
    '#include "app/pruvodce/PruvodceModel.h"' "@ includes src/app/pruvodce/PruvodceModel.h"
zasad "a lower layer including a view" src/library/Akce.cpp \
    '#include "ui/spolecne/ProstyText.h"' "@ includes src/ui/spolecne/ProstyText.h"
zasad "a lower layer including the controller" src/library/Akce.cpp \
    '#include "app/knihovna/KnihovnaModel.h"' "@ includes src/app/knihovna/KnihovnaModel.h"
zasad "a lower layer including the renders" src/library/Akce.cpp \
    '#include "snimky/Snimky.h"' "@ includes src/snimky/Snimky.h"
zasad "a lower layer including the root" src/library/Akce.cpp \
    '#include "koren/KorenAplikace.h"' "@ includes src/koren/KorenAplikace.h"
zasad "a lower layer calling a view declared by hand" src/library/Akce.cpp \
    $'namespace kvelo { int prostyText(); }\nint text() { return kvelo::prostyText(); }' \
    "@ uses kvelo::prostyText() of src/ui/spolecne/ProstyText.cpp"
zasad "the store including a view in angle brackets" src/store/Prepis.cpp \
    '#include <ui/okna/SpravceOken.h>' "@ includes src/ui/okna/SpravceOken.h"
zasad "the controller including a view" src/app/Ovladac.cpp \
    '#include "ui/okna/SpravceOken.h"' "@ includes src/ui/okna/SpravceOken.h"
zasad "the controller including the root" src/app/Ovladac.cpp \
    '#include "koren/KorenAplikace.h"' "@ includes src/koren/KorenAplikace.h"
zasad "the controller taking a shared instance" src/app/Ovladac.cpp \
    $'void obnov() {\n    kvelo::Knihovna::\n        shared().obnov();\n}' "@ uses kvelo::Knihovna::shared()"
zasad "a window's model taking a shared instance's address" src/app/okno/OknoModel.cpp \
    $'#include "store/Knihovna.h"\nusing Tovarna = kvelo::Knihovna& (*)();\nTovarna tovarna() { return &kvelo::Knihovna::shared; }' \
    "@ uses kvelo::Knihovna::shared()"
zasad "the self-tests including a view" src/selftest/Samotest.cpp \
    '#include "ui/okna/HlavniMenu.h"' "@ includes src/ui/okna/HlavniMenu.h"
# The root's wiring, which the programs of every layer link, is kept as the
# layers below are, and from the rest of the root. The check knows the
# wiring by its files' names, so the way is planted in a wiring file of its
# own, after the clean tree was checked.
pis src/koren/ZapojKnihovnu.cpp <<'KONEC'
#include "app/OvladacNahravani.h"
#include "koren/KorenAplikace.h"
#include "koren/Zapoj.h"
void zastav(kvelo::OvladacNahravani& o) { o.zastav(); }
KONEC
popisy+=("the root's wiring including the controller" "the root's wiring including the rest of the root"
    "the root's wiring calling the controller")
ocekavane+=("src/koren/ZapojKnihovnu.cpp includes src/app/OvladacNahravani.h"
    "src/koren/ZapojKnihovnu.cpp includes src/koren/KorenAplikace.h"
    "src/koren/ZapojKnihovnu.cpp uses kvelo::OvladacNahravani::zastav() of src/app/OvladacNahravani.cpp")

# The links, written in the CMakeLists.txt files.
zasadText "a link below the controller" src/ui/CMakeLists.txt \
    'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app kvelo_store)' "@: links kvelo_store"
zasadText "a link over several lines" src/ui/CMakeLists.txt \
    $'target_link_libraries(kvelo_ui_okno PUBLIC kvelo_app\n    PRIVATE kvelo_models)' \
    "@: links kvelo_models"
zasadText "a lower layer linking the views" src/library/CMakeLists.txt \
    $'target_link_libraries(kvelo_library PUBLIC kvelo_core\n    PRIVATE kvelo_ui_spolecne)' \
    "@: links kvelo_ui_spolecne"
zasadText "a lower layer linking the controller" src/library/CMakeLists.txt \
    'target_link_libraries(kvelo_library PUBLIC kvelo_app)' "@: links kvelo_app"
zasadText "a lower layer linking Qt Widgets" src/library/CMakeLists.txt \
    'target_link_libraries(kvelo_library PUBLIC Qt6::Widgets)' "@: links Qt6::Widgets"
zasadText "the self-tests linking Qt Widgets" src/selftest/CMakeLists.txt \
    'target_link_libraries(kvelo_selftest PRIVATE Qt6::Widgets)' "@: links Qt6::Widgets"
zasadText "the root's wiring linking the controller" src/koren/CMakeLists.txt \
    $'target_link_libraries(kvelo_koren_zapoj_knihovnu PUBLIC kvelo_store\n    kvelo_app)' \
    "@: kvelo_koren_zapoj links kvelo_app"
zasadText "the root's wiring linking the rest of the root" src/koren/CMakeLists.txt \
    'target_link_libraries(kvelo_koren_zapoj PUBLIC kvelo_koren_ovladace)' \
    "@: kvelo_koren_zapoj links kvelo_koren_ovladace"

# Each pair: a way a line of the view's text breaks a rule, and the line,
# which is the copy's fourteenth.
radky=(
    "the application's root" 'void ukaz(AppStav& stav);'
    "the published state taken to be written" 'void ukaz(ZverejnenyStav& stav);'
    "the published state held to be written" '    ZverejnenyStav* stav_ = nullptr;'
    "a process of its own" 'QProcess::startDetached(program, argumenty);'
    # A call past the window's model.
    "the library's operations" 'KNAkce::importuj(std::nullopt);'
    "the library's window state" 'const auto sekce = KNStav::vychoziSekce();'
    "the versions sheet's operations" 'KNVerze::obnov(prepis, verze);'
    "the installed dialogs" 'Dialogy::aktualni().potvrzeni(titulek, zprava, {}, true);'
    "the installed desktop" 'Plocha::aktualni().doSchranky(text);'
    "the settings store named by a view" 'void pamatujPolohu(DomenaNastaveni& domena);'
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
    zasadText "${radky[i]}" src/ui/okno/Pohled.cpp "${radky[i + 1]}" "@:14"
done
# A setting reached past its declaration outside core: the store, a key, or
# a declaration of its own with a raw key, however it is made.
zasadText "the settings store reached outside core" src/startup/Spousteni.cpp \
    'Nastaveni::domena().nastavLogickou(klicVolba(), true);' "@:4"
zasadText "a settings key named outside core" src/app/Ovladac.cpp \
    'const QString& klic = KliceNastaveni::hlaseniEmail;' "@:3"
radkyNastaveni=(
    "a setting declared outside core"
    'inline constexpr PrimaPolozka<QString> kanal{.klic = u"kanalAktualizaci"};'
    "a setting declared with an equals sign"
    'inline constexpr PrimaPolozka<QString> kanal = {.klic = u"kanalAktualizaci"};'
    "a setting declared with parentheses" 'const PrimaPolozka<bool> volba(klic);'
    "a setting's declaration made in place"
    'return Nastaveni::ulozene().cti(PrimaPolozka<bool>{klic});'
    "a setting's declaration made in place with parentheses"
    'return Nastaveni::ulozene().cti(PrimaPolozka<bool>(klic));'
    "a table setting declared outside core"
    'const Polozka<int> odpocet{klic, [](auto&) { return 15; }};'
)
for ((i = 0; i < ${#radkyNastaveni[@]}; i += 2)); do
    zasadText "${radkyNastaveni[i]}" src/startup/Spousteni.cpp "${radkyNastaveni[i + 1]}" "@:4"
done
zasadText "a colour in a render" src/snimky/Nahledy.cpp 'p.setPen(Qt::darkGray);' "@:4"

sestav
if vystup=$("$kontrola" "$strom" "$strom/build" 2>&1); then
    echo "the planted tree was not refused" >&2
    exit 1
fi
chyby=0
for ((i = 0; i < ${#popisy[@]}; i++)); do
    if [[ $vystup != *"${ocekavane[i]}"* ]]; then
        echo "not found: ${popisy[i]} (${ocekavane[i]})" >&2
        chyby=1
    fi
done
if ((chyby)); then
    echo "the report was: $vystup" >&2
    exit 1
fi
