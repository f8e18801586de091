/*
 * Gives each test its own temporary folder with home, config and temp folders, points HOME,
 * XDG_CONFIG_HOME, XDG_CACHE_HOME and TEMP at them, and restores the earlier environment in
 * TearDown. Tests write and read files there and reach the program's ini file in two ways: through
 * a SettingsStore made on first use, or straight through QSettings under the "Pagevoice" group.
 * DjVu documents are built with the project's make-djvu.sh script and djvused. Relative paths are
 * taken below the test's folder.
 */
#include "support/scratch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "core/private_temp_folder.h"
#include "core/settings_store.h"

namespace pv::test {

void ScratchTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    // XDG_CACHE_HOME is pointed at a cache folder that SetUp does not create.
    makeFolder(QStringLiteral("home/Desktop"));
    makeFolder(QStringLiteral("config"));
    makeFolder(QStringLiteral("tmp"));
    const std::pair<const char*, QString> scratch[] = {
        {"HOME", path(QStringLiteral("home"))},
        {"XDG_CONFIG_HOME", path(QStringLiteral("config"))},
        {"XDG_CACHE_HOME", path(QStringLiteral("cache"))},
        {"TEMP", path(QStringLiteral("tmp"))},
    };
    for (const auto& [name, value] : scratch) {
        // An unset variable is kept apart from an empty one, so TearDown unsets it rather than
        // leaving it empty.
        std::optional<QByteArray> before;
        if (qEnvironmentVariableIsSet(name)) {
            before = qgetenv(name);
        }
        savedEnvironment_.append({QByteArray(name), before});
        qputenv(name, value.toUtf8());
    }
}

void ScratchTest::TearDown() {
    // The store goes first, while its ini file's folder still exists.
    store_.reset();
    for (const auto& [name, before] : savedEnvironment_) {
        // TearDown runs even after a failed assertion in the test body, so the environment is
        // restored either way.
        if (before) {
            qputenv(name.constData(), *before);
        } else {
            qunsetenv(name.constData());
        }
    }
    savedEnvironment_.clear();
    // Folders a test made unreadable must not stop the clean-up.
    QProcess::execute(QStringLiteral("chmod"),
                      {QStringLiteral("-R"), QStringLiteral("u+rwx"), root()});
    dir_.reset();
}

QString ScratchTest::makeFolder(const QString& relative) const {
    const QString p = path(relative);
    // mkpath also makes any missing parents; the path is returned whatever mkpath reports.
    QDir().mkpath(p);
    return p;
}

QString ScratchTest::copyOfCorpusFolder(const QString& corpusFolder,
                                        const QString& relative) const {
    const QString corpus = SharedCorpus();
    EXPECT_FALSE(corpus.isEmpty()) << "no shared corpus beside the checkout: ../shared/corpus";
    const QDir from(corpus + u'/' + corpusFolder);
    const QString to = makeFolder(relative);
    // Only files are copied, not subfolders, and each copy gets owner read and write permission so
    // the test can change it.
    for (const QString& name : from.entryList(QDir::Files)) {
        EXPECT_TRUE(QFile::copy(from.filePath(name), to + u'/' + name)) << name.toStdString();
        QFile(to + u'/' + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return to;
}

QString ScratchTest::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
}

QByteArray ScratchTest::readFile(const QString& relative) const {
    // A path starting with '/' is read as given; a missing or unreadable file gives an empty
    // array.
    QFile f(relative.startsWith(u'/') ? relative : path(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ScratchTest::tempFolder() const {
    // Each call opens the private folder again under the scratch tmp; a failure is recorded, and
    // the result's path is returned as it is.
    const TempFolderResult r = OpenPrivateTempFolder(path(QStringLiteral("tmp")));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.path;
}

SettingsStore& ScratchTest::store() {
    // Made once per test over iniFile() and kept until TearDown.
    if (!store_) {
        store_ = std::make_unique<SettingsStore>(iniFile());
    }
    return *store_;
}

QString ScratchTest::stored(const char* key) const {
    return QSettings(iniFile(), QSettings::IniFormat)
        .value(QStringLiteral("Pagevoice/") + QString::fromLatin1(key), QStringLiteral("<none>"))
        .toString();
}

void ScratchTest::plant(const char* key, const QString& text) const {
    // Writes to the file directly, not through the store, to set up content the store then finds.
    QSettings(iniFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Pagevoice/") + QString::fromLatin1(key), text);
}

QString ScratchTest::makeDocument(const QString& relative, const QStringList& pages) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    MakeDjvu(p, pages);
    return p;
}

QString ScratchTest::workFile(const QString& name) const {
    // A process's folder holds a folder for each of its runs.
    QDirIterator it(tempFolder(), {QStringLiteral("run-*")}, QDir::Dirs,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next() + u'/' + name;
        if (QFileInfo::exists(file)) {
            return file;
        }
    }
    return QString();
}

QStringList ScratchTest::leftInTemp() const {
    return QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString SourceDir() {
    return QStringLiteral(PAGEVOICE_SOURCE_DIR);
}
QString BuildDir() {
    return QStringLiteral(PAGEVOICE_BUILD_DIR);
}

QStringList FilesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are made relative to folder and sorted, so lists compare equal whatever order the
        // iterator gave.
        found.append(QDir(folder).relativeFilePath(it.next()));
    }
    found.sort();
    return found;
}

QString SharedCorpus() {
    // The corpus sits beside the source tree; an empty string means it is absent, and callers test
    // for that.
    const QString corpus = QDir::cleanPath(SourceDir() + QStringLiteral("/../shared/corpus"));
    return QDir(corpus).exists() ? corpus : QString();
}

void MakeDjvu(const QString& out, const QStringList& pages) {
    QTemporaryDir work;
    QStringList args{SourceDir() + QStringLiteral("/scripts/make-djvu.sh"), out};
    for (int i = 0; i < pages.size(); ++i) {
        // A "-" page is passed to the script as it is, and no text file is written for it.
        if (pages[i] == QStringLiteral("-")) {
            args.append(QStringLiteral("-"));
            continue;
        }
        // Files are named by page number from 1, so a "-" at index 1 leaves page2.txt unwritten
        // and later pages keep their numbers.
        const QString file = work.path() + QStringLiteral("/page%1.txt").arg(i + 1);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pages[i].toUtf8());
        f.close();
        args.append(file);
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << "make-djvu.sh failed for " << out.toStdString();
}

void SetOutlineAndMetadata(const QString& document, const QByteArray& outline,
                           const QByteArray& metadata) {
    QTemporaryDir work;
    QStringList commands;
    const auto script = [&](const char* name, const QByteArray& text, const char* command) {
        if (text.isEmpty()) {
            return;
        }
        const QString file = work.path() + u'/' + QString::fromLatin1(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        commands.append(QString::fromLatin1(command) + u' ' + file);
    };
    script("outline.dsed", outline, "set-outline");
    script("meta.dsed", metadata, "set-meta");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("djvused"), {document, QStringLiteral("-e"),
                                        commands.join(QStringLiteral("; ")), QStringLiteral("-s")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << "djvused failed for " << document.toStdString();
}

}  // namespace pv::test
