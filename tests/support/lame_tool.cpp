#include "support/lame_tool.h"

#include "base/path_utils.h"
#include "platform/external_tools.h"

namespace pv::test {

QStringList EncoderArguments(const QString& wavFile, const QString& mp3File) {
    return {QStringLiteral("-h"), QStringLiteral("--noreplaygain"), QStringLiteral("-t"),
            PathArgument(wavFile), PathArgument(mp3File)};
}

ToolResult EncodeMp3(Host& host, const QString& wavFile, const QString& mp3File,
                     const WaitProgress& progress) {
    return RunAndWait(host, QString::fromLatin1(kEncoderProgram),
                      EncoderArguments(wavFile, mp3File), progress);
}

}  // namespace pv::test
