#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/audio.h"
#include "support/scratch.h"

namespace pv {
namespace {

class LibraryTest : public test::ScratchTest {};

// Two machines (here two processes) each take a share of one library into one output folder:
// the tree is mirrored, so two books of one name never collide, every book is made exactly once,
// and the shared report holds one whole JSON line for each.
TEST_F(LibraryTest, TwoSharesAtOnceMirrorTheTreeAndReportEachDocumentOnce) {
    makeDocument(QStringLiteral("lib/a/book.djvu"), {QStringLiteral("The first book is short.")});
    makeDocument(QStringLiteral("lib/b/c/book.djvu"), {QStringLiteral("The second is short too.")});
    makeDocument(QStringLiteral("lib/d e.djvu"), {QStringLiteral("And a third one.")});
    writeFile(QStringLiteral("lib/notes.txt"), "not a book");
    const QString out = path(QStringLiteral("audio"));  // made by the first run to need it
    const QString report = path(QStringLiteral("report.jsonl"));
    QList<QProcess*> runs;
    for (const char* shard : {"1/2", "2/2"}) {
        auto* p = new QProcess;
        p->start(test::BuildDir() + QStringLiteral("/pagevoice-cli"),
                 {QStringLiteral("-q"), QStringLiteral("-r"), path(QStringLiteral("lib")),
                  QStringLiteral("-o"), out, QStringLiteral("--shard"), QString::fromLatin1(shard),
                  QStringLiteral("--report"), report});
        runs.append(p);
    }
    for (QProcess* p : runs) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    EXPECT_EQ(test::FilesBelow(out), (QStringList{"a/book.mp3", "b/c/book.mp3", "d e.mp3"}));
    for (const QString& mp3 : test::FilesBelow(out)) {
        EXPECT_GT(test::DecodeMp3(out + u'/' + mp3).seconds(), 0.5) << mp3.toStdString();
    }

    const QList<QByteArray> lines = readFile(QStringLiteral("report.jsonl")).split('\n');
    ASSERT_EQ(lines.size(), 4) << "three lines and the end of the last";
    QStringList sources;
    for (const QByteArray& line : lines.mid(0, 3)) {
        QJsonParseError error{};
        const QJsonObject record = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_EQ(record.value(QStringLiteral("state")).toString(), QStringLiteral("made"));
        EXPECT_GT(record.value(QStringLiteral("audio_seconds")).toDouble(), 0.5);
        EXPECT_TRUE(QFile::exists(record.value(QStringLiteral("result")).toString()));
        sources.append(QDir(path(QStringLiteral("lib")))
                           .relativeFilePath(record.value(QStringLiteral("source")).toString()));
    }
    sources.sort();
    EXPECT_EQ(sources, (QStringList{"a/book.djvu", "b/c/book.djvu", "d e.djvu"}));
}

}  // namespace
}  // namespace pv
