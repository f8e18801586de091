/*
 * Records what the program shows through a Host and answers its questions from queues the test
 * fills beforehand. Each method appends its arguments to the matching public list, then either
 * returns the front of a queue (popping it) or, when that queue is empty, the refusal: No,
 * nullopt, an empty folder or an empty file list. Two hooks let a test act inside the program's
 * flow: onMessage at each message box and duringPump at each pump.
 */
#include "support/scripted_host.h"

#include "core/event_pump.h"

namespace pv::test {

void ScriptedHost::message(const QString& text) {
    messages.append(text);
    if (onMessage) {
        onMessage(text);
    }
}

void ScriptedHost::errorBox(const QString&, const QString& report) {
    errors.append(report);
}

// Questions go into the same `messages` list as plain boxes, so a test sees both in the order they
// were shown.
bool ScriptedHost::askYesNo(const QString& text) {
    messages.append(text);
    if (yesNoAnswers.empty()) {
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedHost::askText(const QString& prompt, const QString& defaultAnswer) {
    textPrompts.append(prompt);
    textDefaults.append(defaultAnswer);
    if (textAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<QString> answer;
    // The swap takes the queued value out before the pop. A queued nullopt is answered like a
    // cancel, just as an empty queue is.
    answer.swap(textAnswers.front());
    textAnswers.pop_front();
    return answer;
}

QString ScriptedHost::pickFolder(const QString& title, const QString& startFolder) {
    folderPickerTitles.append(title);
    folderPickerStarts.append(startFolder);
    if (folderAnswers.empty()) {
        return QString();
    }
    const QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

QStringList ScriptedHost::pickFiles(const QString&, const QString&) {
    if (fileAnswers.empty()) {
        return {};
    }
    const QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

void ScriptedHost::openUrl(const QString& url) {
    openedUrls.append(url);
}

void ScriptedHost::keepAwake(bool on, const QString&) {
    awake.append(on);
}

void ScriptedHost::notify(const QString& summary, const QString& body) {
    notifications.append(summary + QStringLiteral(": ") + body);
}

// The count rises before any work, so it also counts pumps whose hook throws or stops the run.
void ScriptedHost::pumpEvents() {
    ++pumps;
    PumpEvents();
    // The hook runs after the PumpEvents call returns, so it acts at a point where the program has
    // just let pending work through.
    if (duringPump) {
        duringPump();
    }
}

}  // namespace pv::test
