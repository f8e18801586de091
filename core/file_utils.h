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
// Pumps events, then deletes the file, ignoring every failure.
void DeleteFileQuietly(const QString& path);

// Waits while pumping events, on a clock that never jumps.
void WaitSeconds(double seconds);

// The desktop folder when it exists, else the home folder, with "/" appended.
QString GetDesktopFolder();

// True when any entry equals the text exactly (case counts).
bool ListContainsText(const QStringList& entries, const QString& text);

}  // namespace pv
