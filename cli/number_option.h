#pragma once

#include <QCommandLineParser>

namespace pv {

// A command-line option that takes a whole number in a range.
struct NumberOption {
    const char* option;
    int minimum, maximum;
};

// Reads the option into `out` when it is given; false, after saying why on standard error, when
// its value is no whole number in the range.
bool ReadNumberOption(const QCommandLineParser& args, const NumberOption& range, int* out);

}  // namespace pv
