#pragma once

#include <cstddef>

namespace pv {

// The document-facts program: opens one DjVu document with DjVuLibre and prints what it says
// about itself, so that a damaged document can crash or hang only this program, never the one
// that runs it.
//   pagevoice-djvuinfo DOCUMENT
// Its standard output is UTF-8, one fact a line, fields split by tabs; a field's backslashes,
// tabs, line feeds and carriage returns are written \\ \t \n \r:
//   type<TAB>single|bundled|indirect|old-bundled|old-indexed|unknown
//   pages<TAB>COUNT
//   page<TAB>NUMBER<TAB>ID<TAB>NAME<TAB>TITLE     one a page, in order (NAME: its file's name)
//   meta<TAB>KEY<TAB>VALUE                        the document's metadata
//   text<TAB>NUMBER<TAB>yes|none|failed           one a page: its text layer read, absent, or
//                                                 the page or its text could not be decoded
//   outline<TAB>DEPTH<TAB>TITLE<TAB>TARGET        parents before their children, depth 0 on top
//   cut                                           the outline went deeper or on longer than kept
//   end                                           everything was written
// Returns 0 when the document was read, 1 when it could not be, 2 on a wrong command line; the
// library's complaints go to standard error.

// How much of an outline is kept: deeper entries and entries past the count are left out.
inline constexpr int kMostOutlineDepth = 1000;
inline constexpr int kMostOutlineEntries = 100000;
// And no more of its text than this, so what is read of the output never depends on it.
inline constexpr std::size_t kMostOutlineBytes = std::size_t{16} << 20;

}  // namespace pv
