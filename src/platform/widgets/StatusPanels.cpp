/*
 * Makes one sunken label for each text and keeps them in panels_, where text and setText find them
 * by index.
 */
#include "platform/widgets/StatusPanels.h"

#include <QLabel>

namespace widgets {

StatusPanels::StatusPanels(const QStringList& texts, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], this);
        // Object names count from 1 and indexes from 0: StatusPanel1 is panel 0.
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label, 1);
        panels_.append(label);
    }
}

QString StatusPanels::text(int panel) const
{
    // QList::value gives null for an index out of range, so an unknown panel reads as empty, and
    // setText ignores it.
    const QLabel* label = panels_.value(panel);
    return label ? label->text() : QString();
}

void StatusPanels::setText(int panel, const QString& text)
{
    if (QLabel* label = panels_.value(panel))
        label->setText(text);
}

} // namespace widgets
