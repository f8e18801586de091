/*
 * Runs djvutxt on a document and reports failure both through the return value and as a non-fatal
 * test failure.
 */
#include "support/text_layer.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace pv::test {

bool ExtractTextLayer(const QString& document, const QString& out) {
    QProcess extractor;
    extractor.start(QStringLiteral("djvutxt"), {QStringLiteral("-escape"), document, out});
    // Success needs the tool to finish within two minutes, exit normally and return code zero. Its
    // standard error goes into the failure message.
    const bool done = extractor.waitForFinished(120000) &&
                      extractor.exitStatus() == QProcess::NormalExit && extractor.exitCode() == 0;
    EXPECT_TRUE(done) << "djvutxt failed on " << document.toStdString() << ": "
                      << extractor.readAllStandardError().toStdString();
    return done;
}

}  // namespace pv::test
