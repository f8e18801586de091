#pragma once

#include <QString>

namespace pv {

// Where the files that ship beside the program live (the Samples folder, cursor files): the
// executable's folder when they are there, else ../share/pagevoice for an installed layout.
QString ProgramFolder();

}  // namespace pv
