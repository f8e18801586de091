/*
 * A combo box that keeps its tooltip and accessible name in step with the current choice. It
 * paints its closed label itself, so a long voice name is cut in the middle to the width of the
 * edit field.
 */
#include "gui/voice_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace pv {

VoiceBox::VoiceBox(const char* objectName, const QString& caption, const QString& about)
    : caption_(caption), about_(about) {
    setObjectName(QString::fromLatin1(objectName));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, &VoiceBox::showChoice);
    showChoice();
}

void VoiceBox::showChoice() {
    const QString name = currentText();
    // With nothing chosen the name is the caption alone; otherwise it is the caption, a colon and
    // the chosen name.
    setAccessibleName(name.isEmpty() ? caption_ : caption_ + QStringLiteral(": ") + name);
    QStringList tip;
    if (!name.isEmpty()) {
        tip << name;
    }
    if (!about_.isEmpty()) {
        tip << about_;
    }
    // The name and the about text on separate lines, leaving out whichever is empty; when both are
    // empty the tooltip is empty.
    setToolTip(tip.join(u'\n'));
}

void VoiceBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The frame and arrow are drawn from the unchanged option. Only the label is drawn after its
    // text is cut to this field's width.
    const QRect room =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, room.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace pv
