#pragma once

#include <QChar>

namespace pv {

// The marks the text carries to the speaker: a character kFirstMark + n (n < kMarkCount) in the
// text is not spoken; the speaker reports mark n with the sample, counted from the start of the
// speaking call, at which it falls. The text layer writes them (chapter starts), the speech layer
// reports them, the audio layer turns them into times.
inline constexpr char16_t kFirstMark = 0xE000;
inline constexpr int kMarkCount = 0x1900;
inline bool IsMark(QChar c) {
    return c.unicode() >= kFirstMark && c.unicode() < kFirstMark + kMarkCount;
}

}  // namespace pv
