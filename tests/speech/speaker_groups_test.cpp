#include "speech/speaker_groups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "support/scratch.h"

namespace pv {
namespace {

class SpeakerGroupsTest : public test::ScratchTest {};

// A speaker that hangs (a voice's data on a dead network mount, an engine caught in a loop) must
// not hold the run for ever: it is ended once it has written nothing for the stall limit.
TEST_F(SpeakerGroupsTest, ASpeakerThatWritesNothingIsEndedAtTheStallLimit) {
    const QString hung = writeFile(QStringLiteral("hung-speaker"), "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(hung, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    SpeakSettings settings;
    settings.scratchFolder = makeFolder(QStringLiteral("scratch"));
    settings.stallSeconds = 1;
    QString why;
    {
        SpeakerGroups groups(hung, settings);
        groups.start({QStringLiteral("Some words to speak.")});
        SpeechOutput output;
        output.samples = [](const short*, int) { return true; };
        try {
            groups.deliverFirst(output);
        } catch (const SpeechError& e) {
            why = e.description();
        }
    }
    EXPECT_EQ(why,
              QStringLiteral("The speaker program made no progress for 1 seconds and was ended"));
    EXPECT_TRUE(QDir(settings.scratchFolder).isEmpty()) << "its files are removed";
}

}  // namespace
}  // namespace pv
