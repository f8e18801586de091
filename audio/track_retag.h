#pragma once

#include <QString>

namespace pv {

// Gives a finished result a new track number ("3/12") without touching its audio: its tag is
// read, changed in that frame alone and written again (as ID3v2.3) before the same audio bytes,
// into a file that replaces the old one whole. The audio's size and hash in the tag stay true, as
// they cover the bytes after the tag. Throws AppError when the file cannot be read or replaced.
void RetagTrack(const QString& path, int track, int trackCount);

}  // namespace pv
