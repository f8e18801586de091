/*
 * Assembles a Session over the fixture's store and engine, with scratch "app" and private
 * temporary folders.
 */
#include "support/session_test.h"

namespace pv::test {

std::unique_ptr<Session> SessionTest::newSession(Host& host) {
    return std::make_unique<Session>(store(), host, engine(),
                                     AppPaths{makeFolder(QStringLiteral("app")), tempFolder()});
}

}  // namespace pv::test
