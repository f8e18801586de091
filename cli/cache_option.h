#pragma once

#include <QCommandLineParser>

namespace pv {

class ConsoleHost;

// --clear-cache: empties the cache of recognised pages before anything else is done.
void AddCacheOption(QCommandLineParser& args);

// Whether the command line asks for nothing but that.
bool OnlyClearsCache(const QCommandLineParser& args);

// Empties the cache when asked to and says so; false, after saying why, when it could not.
bool ClearCacheIfAsked(const QCommandLineParser& args, ConsoleHost& host);

}  // namespace pv
