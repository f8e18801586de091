#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace pv {

// Where each word of `text` starts and ends: runs of characters `inWord` takes.
QList<std::pair<int, int>> WordSpans(const QString& text, bool (*inWord)(QChar));
// The words of `text`, lowercased a character at a time.
QStringList LowercaseWords(const QString& text, bool (*inWord)(QChar));

}  // namespace pv
