#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace pv {

// The whole file as text (UTF-8). A missing or unreadable file throws AppError.
QString ReadTextFile(const QString& path);
// Creates or empties the file and writes the text (UTF-8). Failures throw AppError.
void WriteTextFile(const QString& text, const QString& path);
// Pumps events; writes the bytes only when nothing of that name exists, never overwriting.
// Failures to write throw AppError.
void WriteBytesIfMissing(const QByteArray& bytes, const QString& path);
// Pumps events, then deletes the file, ignoring every failure.
void DeleteFileQuietly(const QString& path);
// Copies an existing, openable source into an existing folder; does nothing otherwise.
void SafeCopyFile(const QString& source, const QString& target);
// Copies, replacing an existing target; ignores every failure.
void CopyFileQuietly(const QString& source, const QString& target);

// Seconds since midnight, local time.
double SecondsSinceMidnight();
// Waits while pumping events, counting across midnight.
void WaitSeconds(double seconds, const std::function<double()>& timeOfDay = &SecondsSinceMidnight);

// The desktop folder when it exists, else the home folder, with "/" appended.
QString GetDesktopFolder();

// True when any entry equals the text exactly (case counts).
bool ListContainsText(const QStringList& entries, const QString& text);

}  // namespace pv
