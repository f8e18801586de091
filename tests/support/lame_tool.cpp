/*
 * Builds the encoder's command line, with both paths passed through PathArgument, and runs
 * kEncoderProgram with it through RunAndWait; EncodeMp3 returns RunAndWait's ToolResult unchanged.
 */
#include "support/lame_tool.h"

#include "core/external_tools.h"
#include "core/path_utils.h"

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
