#pragma once

#include <QString>
#include <QStringList>

#include "core/run_and_wait.h"

namespace pv::test {

// The encoder's arguments: lame -h without the ReplayGain analysis, whose tag value nothing
// reads, and without an info frame, so that segments join into one stream: what the program's
// own encoding must match byte for byte.
QStringList EncoderArguments(const QString& wavFile, const QString& mp3File);

// One WAV file into one MP3 file with the real lame and those arguments, through RunAndWait.
ToolResult EncodeMp3(Host& host, const QString& wavFile, const QString& mp3File,
                     const WaitProgress& progress = {});

}  // namespace pv::test
