#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <optional>

#include "core/settings_store.h"

namespace pv {
class SettingsStore;
}

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) {
        *os << " \"" << s.toStdString() << '"';
    }
    *os << " }";
}

namespace pv::test {

// A test's own corner of the disk: HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and TEMP point into a
// scratch folder for the life of the fixture (and back afterwards), so nothing touches the real
// user's files.
class ScratchTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return dir_->path(); }
    QString path(const QString& relative) const { return root() + u'/' + relative; }
    QString makeFolder(const QString& relative) const;
    // A writable copy of the files of a corpus folder (an indirect book) at `relative`; fails the
    // test loudly when the corpus is missing.
    QString copyOfCorpusFolder(const QString& corpusFolder, const QString& relative) const;
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    QString iniFile() const { return path(QStringLiteral("config/Brindlewood.ini")); }
    // The private temporary folder, created as the program would.
    QString tempFolder() const;
    // A file of that name in the work folder of a run under way; "" when there is none.
    QString workFile(const QString& name) const;
    // Everything left in the private temporary folder.
    QStringList leftInTemp() const;
    SettingsStore& store();
    // A key's text as it stands in the settings file now; "<none>" when it is not there.
    QString stored(const char* key) const;
    template <class Setting>
    QString stored(const Setting& setting) const {
        return stored(setting.key);
    }
    // Puts any text under a key of the settings file, as a hand edit would.
    void plant(const char* key, const QString& text) const;
    template <class Setting>
    void plant(const Setting& setting, const QString& text) const {
        plant(setting.key, text);
    }
    // A DjVu document at `relative`, one page per entry (see MakeDjvu).
    QString makeDocument(const QString& relative, const QStringList& pages) const;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SettingsStore> store_;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> savedEnvironment_;
};

// Where the build put things.
QString SourceDir();
QString BuildDir();
QString SharedCorpus();  // ../shared/corpus beside the checkout ("" when absent)
// The files below `folder` (hidden ones too), relative to it and sorted.
QStringList FilesBelow(const QString& folder);

// Makes a DjVu document with one page per entry; each entry's lines become text lines, and an
// entry of "-" gives a page without a text layer.
void MakeDjvu(const QString& out, const QStringList& pages);
// Gives a document an outline (a djvused "bookmarks" expression) and metadata (key "value"
// lines), either of which may be empty.
void SetOutlineAndMetadata(const QString& document, const QByteArray& outline,
                           const QByteArray& metadata);

}  // namespace pv::test
