#pragma once

#include <memory>

#include "book/preview_text.h"
#include "core/progress_model.h"
#include "core/run_state.h"
#include "core/stop_request.h"
#include "library/document_list.h"
#include "library/readability_check.h"
#include "support/scratch.h"

namespace pv::test {

// What the list's adds, edits and checks work on, assembled as the program does, without
// anything that speaks or converts.
struct LibraryParts {
    struct Paths {
        QString programFolder;
        QString tempFolder;
    };
    LibraryParts(Host& host, Paths paths)
        : paths(std::move(paths)), readability(host, progress, state, this->paths.tempFolder) {}
    const Paths paths;
    RunState state;
    StopRequest stop;
    ProgressModel progress;
    PreviewText preview;
    DocumentList documents;
    ReadabilityCheck readability;
};

class LibraryTest : public ScratchTest {
  protected:
    // The parts with `host` in front, over this test's folders.
    std::unique_ptr<LibraryParts> newLibrary(Host& host) {
        return std::make_unique<LibraryParts>(
            host, LibraryParts::Paths{makeFolder(QStringLiteral("app")), tempFolder()});
    }
};

}  // namespace pv::test
