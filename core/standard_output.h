#pragma once

#include <QByteArray>

namespace pv {

// Writes `line` and `end` to standard output and flushes them; the error number of the first
// write that failed is kept in `failed` (left alone once set).
void PrintLine(const QByteArray& line, char end, int& failed);
// `failed`, else the error number of flushing standard output; 0 when all reached it.
int StandardOutputError(int failed);

}  // namespace pv
