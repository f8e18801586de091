#pragma once

#include <QStringList>

namespace pv {

// The speaker program: speaks the chunks on its standard input with one voice and writes the
// frames (see speaker_frames.h) to its standard output. A fresh process for every run makes the
// same text give the same samples, which the engines do not promise within one process.
//   --voice KEY --volume N --rate N --parent PID
// Returns the program's exit status: 0 when every chunk was spoken.
int RunSpeaker(const QStringList& arguments);

}  // namespace pv
