#pragma once

namespace pv {

// The recognition program's cover mode (see book/recognition_protocol.h): draws 1-based `page` of
// `document` in colour, `longSide` pixels on its longer side, and writes it to standard output as a
// JPEG. Returns 0 when written, 1 when the document cannot be opened, 4 when the page cannot be
// drawn or encoded.
int WriteCoverJpeg(const char* document, int page, int longSide);

inline constexpr int kCoverQuality = 85;
inline constexpr int kCoverNotDrawn = 4;

}  // namespace pv
