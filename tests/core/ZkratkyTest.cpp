/*
 * Checks the text shown for key combinations, on the program's own shortcuts and on two built here
 * to pin the name of the Meta key and a key that is itself a plus sign.
 */
#include "core/Zkratky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Keys are named as Linux desktops write them, Super after Ctrl and Alt.
TEST(Zkratky, NamedAsTheDesktopWritesThem) {
    // In "Ctrl+Super++" the last plus is the key and the one before it the separator.
    const struct {
        QKeyCombination klavesy;
        const char* text;
    } pripady[] = {
        {Zkratky::nahravani, "Ctrl+Alt+Super+R"},
        {Zkratky::otevritKnihovnu, "Ctrl+O"},
        {Zkratky::ukoncit, "Ctrl+Q"},
        {Zkratky::predchoziVyskyt, "Ctrl+Shift+G"},
        {QKeyCombination(Qt::MetaModifier, Qt::Key_A), "Super+A"},
        {QKeyCombination(Qt::MetaModifier | Qt::ControlModifier, Qt::Key_Plus), "Ctrl+Super++"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(Zkratky::text(p.klavesy), QString::fromUtf8(p.text));
    }
    EXPECT_EQ(Zkratky::sKlavesami(QStringLiteral("Uložit"), Zkratky::ulozit),
              QStringLiteral("Uložit (Ctrl+S)"));
}

}  // namespace
}  // namespace kvelo
