/*
 * Checks that pronunciation lists read from several files replace whole words only. An entry
 * written with capitals matches only that exact spelling, while a lower-case entry matches the
 * word in any case. Missing files are passed over, and a language's own list is found in the
 * configuration folder.
 */
#include "text/pronunciations.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace pv {
namespace {

class PronunciationsTest : public test::ScratchTest {};

TEST_F(PronunciationsTest, WholeWordsAreSaidTheUsersWayInTheirCase) {
    const QString general = writeFile(QStringLiteral("general.txt"),
                                      "# how our team says it\n"
                                      "gnuplot = new plot\n"
                                      "SQL=sequel\n"
                                      "IT = information technology\n"
                                      "\n"
                                      "not an entry\n"
                                      "= nothing\n"
                                      "Debian = deb ee an\n");
    const QString mine = writeFile(QStringLiteral("mine.txt"), "debian = debb ian\n");
    // The missing file in the middle is skipped and reading goes on; mine.txt is read last, and
    // its lower-case "debian" is what both "Debian" and "debian" become below.
    const Pronunciations said =
        Pronunciations::Read({general, path(QStringLiteral("missing.txt")), mine});
    // Pairs of (line, what apply gives). "gnuplots" and "mygnuplot" stay because only whole words
    // are replaced. "SQL" and "IT" match only that exact case, so "sql", "Sql", "It" and "it" are
    // kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Start gnuplot, then Gnuplot.", "Start new plot, then new plot."},
        {"gnuplots and mygnuplot stay", "gnuplots and mygnuplot stay"},
        {"SQL, sql and Sql", "sequel, sql and Sql"},
        {"It is IT: it", "It is information technology: it"},
        {"Debian and debian", "debb ian and debb ian"},
    };
    for (const auto& [line, spoken] : cases) {
        EXPECT_EQ(said.apply(QString::fromUtf8(line)).toStdString(), spoken) << line;
    }
    // A list read only from a file that does not exist is empty rather than an error.
    EXPECT_TRUE(Pronunciations::Read({path(QStringLiteral("missing.txt"))}).isEmpty());
}

TEST_F(PronunciationsTest, TheUsersListOfALanguageIsInTheConfigurationFolder) {
    // The region in "de-CH" is dropped, so the file is named after the language alone.
    EXPECT_EQ(Pronunciations::UserFile(QStringLiteral("de-CH")),
              path(QStringLiteral("config/pagevoice/pronunciations/de.txt")));
}

}  // namespace
}  // namespace pv
