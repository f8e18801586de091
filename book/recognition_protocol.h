#pragma once

namespace pv {

// The recognition program: draws pages of one DjVu document and reads their text with Tesseract,
// in a process of its own, since both decoding and recognising run on untrusted data.
//   pagevoice-ocr DOCUMENT [--pages LIST] [--languages eng+deu] [--jobs N]
//   pagevoice-ocr DOCUMENT --cover PAGE [--side PIXELS]
// LIST is "1-3,7" (1-based; every page when absent). Each page is drawn at 300 dpi in 8-bit grey
// in memory and read in automatic page segmentation, one page per worker thread and one
// recogniser each. Standard output gets the pages in order in the extractor's form: each page's
// text followed by a form feed, every non-ASCII byte and the backslash as \ooo.
// Returns 0 when the pages were read (a page that cannot be decoded is left empty and named on
// standard error), 1 when the document cannot be opened, 2 on a wrong command line, 3 when a
// language's recognition data is not installed (standard error names its package).
// With --cover, one page is drawn in colour, PIXELS (kCoverSide when absent) on its longer side,
// and written to standard output as a JPEG instead (see cover_jpeg.h: 4 when it cannot be drawn).
// Tesseract's own OpenMP threads cost several times the work for little speed, so the program
// must run with OMP_THREAD_LIMIT=1, set before the OpenMP runtime starts (see main_ocr.cpp).

inline constexpr int kOcrDpi = 300;
inline constexpr int kOcrMissingLanguage = 3;
inline constexpr int kCoverSide = 600;

}  // namespace pv
