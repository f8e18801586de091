// The speaker program the conversion starts for each group of text: one voice, one process, so
// the same text always gives the same samples.
#include <QStringList>
#include <cstdio>

#include "helpers/speaker/speaker_program.h"

int main(int argc, char* argv[]) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return pv::RunSpeaker(arguments);
}
