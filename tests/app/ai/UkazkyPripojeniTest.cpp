#include "snimky/ukazky/UkazkyPripojeni.h"

#include "nahrady/PANahradniProstredi.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace kvelo {
namespace {

using D = PAStav::Druh;

// Each client's state in the panel of a sample situation; the clients not
// installed are left out.
std::map<PAKlientID, D> stavy(const PAModel& model) {
    std::map<PAKlientID, D> vysledek;
    for (const PARadek& r : model.nainstalovane()) {
        vysledek[r.id] = r.zjisteni.stav.druh;
    }
    return vysledek;
}

const PARadek& radek(const PAModel& model, PAKlientID id) {
    for (const PARadek& r : model.radky()) {
        if (r.id == id) {
            return r;
        }
    }
    throw std::runtime_error("no row");
}

// The renders' situations are the real connection logic's results over
// their fake homes: the usual machine connects Claude Desktop while it runs
// (so it asks for a restart) and finds VS Code connected and Claude Code
// pointing at another copy; the other shows Claude as an extension, leaves
// Cursor's damaged file as it was with its manual steps and ChatGPT's open.
TEST(UkazkyPripojeni, SituaceVychaziZeSkutecnehoPripojeni) {
    {
        const auto model = ukazkaPripojeni(UkazkaPripojeni::bezny);
        EXPECT_EQ(stavy(*model), (std::map<PAKlientID, D>{{PAKlientID::claudeDesktop, D::pripojeno},
                                                          {PAKlientID::chatgpt, D::nepripojeno},
                                                          {PAKlientID::vscode, D::pripojeno},
                                                          {PAKlientID::claudeCode, D::jinaKopie}}));
        EXPECT_TRUE(radek(*model, PAKlientID::claudeDesktop).restart);
        EXPECT_TRUE(model->rozbaleno().empty());
    }
    {
        const auto model = ukazkaPripojeni(UkazkaPripojeni::postup);
        EXPECT_EQ(stavy(*model),
                  (std::map<PAKlientID, D>{{PAKlientID::claudeDesktop, D::rozsireni},
                                           {PAKlientID::chatgpt, D::nepripojeno},
                                           {PAKlientID::cursor, D::nezname},
                                           {PAKlientID::lmstudio, D::pripojeno},
                                           {PAKlientID::claudeCode, D::nepripojeno}}));
        EXPECT_EQ(model->rozbaleno(),
                  (std::set<PAKlientID>{PAKlientID::chatgpt, PAKlientID::cursor}));
        EXPECT_TRUE(radek(*model, PAKlientID::cursor).zprava.has_value());
        const auto& p = dynamic_cast<const PANahradniProstredi&>(model->prostredi());
        const std::optional<QString> cursor = p.cti(QStringLiteral(".cursor/mcp.json"));
        ASSERT_TRUE(cursor);
        EXPECT_FALSE(cursor->contains(QStringLiteral("kvelo")));
        EXPECT_TRUE(cursor->endsWith(QStringLiteral("\"npx\",\n")));
    }
    {
        const auto model = ukazkaPripojeni(UkazkaPripojeni::zadnyKlient);
        EXPECT_TRUE(model->nainstalovane().isEmpty());
    }
}

// The paths a render shows are where a Linux installation puts the
// program: the installed one under /usr/local, the other copy Claude Code
// starts under the user's own prefix.
TEST(UkazkyPripojeni, CestyJsouZLinuxoveInstalace) {
    const auto model = ukazkaPripojeni(UkazkaPripojeni::bezny);
    EXPECT_EQ(model->binarka(), QStringLiteral("/usr/local/bin/kvelo"));
    EXPECT_EQ(model->zkrat(radek(*model, PAKlientID::claudeCode).zjisteni.stav.text),
              QStringLiteral("~/.local/bin/kvelo"));
}

// The fake home goes with the model.
TEST(UkazkyPripojeni, DomovZmiziSModelem) {
    QString domov;
    {
        const auto model = ukazkaPripojeni(UkazkaPripojeni::bezny);
        domov = model->prostredi().domov();
        EXPECT_TRUE(QFileInfo::exists(domov));
    }
    EXPECT_FALSE(QFileInfo::exists(domov));
}

}  // namespace
}  // namespace kvelo
