/*
 * Checks the product's name, its two former names and its support address. The name comes from a
 * value of the build information, so the tests first feed nazevZ with values directly and then
 * compare nazev with what the running build holds. A former name must not turn up inside the
 * current one.
 */
#include "brand/Znacka.h"
#include "core/Balicek.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Znacka, NazevZHodnotyInformaci) {
    const struct {
        std::optional<QString> hodnota;
        QString nazev;
    } pripady[] = {
        {QStringLiteral("  Kvelo Pro\t"), QStringLiteral("Kvelo Pro")},
        {QStringLiteral("Kvelo"), QStringLiteral("Kvelo")},
        {QStringLiteral(" \t "), QStringLiteral("Kvelo")},
        {QString(), QStringLiteral("Kvelo")},
        {std::nullopt, QStringLiteral("Kvelo")},
        // Only spaces and tabs are trimmed: a broken value shows up as it is.
        {QStringLiteral("Kvelo\n"), QStringLiteral("Kvelo\n")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hodnota.value_or(QStringLiteral("(žádná)")).toStdString());
        EXPECT_EQ(Znacka::nazevZ(p.hodnota), p.nazev);
    }
}

TEST(Znacka, NazevJeZInformaciSestaveni) {
    EXPECT_EQ(Znacka::nazev(), Znacka::nazevZ(Balicek::informace(QStringLiteral("CFBundleName"))));
    EXPECT_EQ(Znacka::nazev(), QStringLiteral("Kvelo"));
}

TEST(Znacka, DrivejsiNazvyANazevSeLisi) {
    const QStringList drivejsi = Znacka::drivejsiNazvy();
    ASSERT_EQ(drivejsi.size(), 2);
    // The same word, first with its diacritics, then without them.
    EXPECT_NE(drivejsi[0], drivejsi[1]);
    // Decomposition splits an accented letter into its base and a combining mark, as á into a and
    // U+0301, and removing the marks (the class Mn) leaves the plain word.
    EXPECT_EQ(drivejsi[0]
                  .normalized(QString::NormalizationForm_D)
                  .remove(QRegularExpression(QStringLiteral("\\p{Mn}"))),
              drivejsi[1]);
    for (const QString& drivejsiNazev : drivejsi) {
        EXPECT_FALSE(Znacka::nazev().contains(drivejsiNazev, Qt::CaseInsensitive));
    }
    EXPECT_TRUE(Znacka::podpora().contains(u'@'));
}

}  // namespace
}  // namespace kvelo
