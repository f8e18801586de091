#pragma once

#include <QString>

namespace pv {

// Where the files that ship beside the program live (the Samples folder, cursor files): the
// executable's folder when they are there, else ../share/pagevoice for an installed layout.
QString ProgramFolder();

// A helper program the others run (the speaker, the document-facts program): the one beside the
// running executable, else where an installed layout keeps it; "" when there is none.
QString HelperProgram(const char* name);

}  // namespace pv
