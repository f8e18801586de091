/*
 * Checks one whole-number option: an absent option leaves *out as it was, and a present one must
 * parse as an int within the inclusive range.
 */
#include "cli/number_option.h"

#include <cstdio>

namespace pv {

bool ReadNumberOption(const QCommandLineParser& args, const NumberOption& range, int* out) {
    if (!args.isSet(QString::fromLatin1(range.option))) {
        return true;
    }
    bool ok = false;
    const int value = args.value(QString::fromLatin1(range.option)).toInt(&ok);
    // For example, 12x fails toInt, and --volume 101 fails the range 0 to 100.
    if (!ok || value < range.minimum || value > range.maximum) {
        std::fprintf(stderr, "pagevoice-cli: --%s takes a whole number from %d to %d\n",
                     range.option, range.minimum, range.maximum);
        return false;
    }
    *out = value;
    return true;
}

}  // namespace pv
