#pragma once

#include <QString>

namespace pv {

// A folder of one run's own (or one preview's, or one check's) inside the private temporary
// folder, made with a name nobody else can have: any number of windows and command lines work at
// once without sharing a file. It is removed, with everything in it, when the object goes. Its
// name carries the process number, so a folder left by a process that is gone can be told apart.
class WorkFolder {
  public:
    // Makes <privateFolder>/run-<pid>-XXXXXX. path() is "" and error() says why when it cannot.
    explicit WorkFolder(const QString& privateFolder);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool ok() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }
    QString file(const QString& name) const { return path_ + u'/' + name; }

  private:
    QString path_;
    QString error_;
};

// A new empty file "<folder>/<stem>-XXXXXX<suffix>" made exclusively, so that no other
// process or thread writes to the same name; "" when it cannot be made.
QString NewWorkFile(const QString& folder, const QString& stem, const QString& suffix = {});

// Removes the work folders in `privateFolder` whose process is gone. Returns how many.
int RemoveAbandonedWorkFolders(const QString& privateFolder);

// Removes a folder and everything below it without following links; ignores failures.
void RemoveTree(const QString& folder);

}  // namespace pv
