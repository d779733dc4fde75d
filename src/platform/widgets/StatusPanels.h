#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace widgets {

// The status bar at the foot of a screen: panels of equal width, their
// texts centred (what the list shows, the period consulted).
class StatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    StatusPanels(const QStringList& texts, QWidget* parent = nullptr);

    QString text(int panel) const;
    void setText(int panel, const QString& text);
    QLabel* panel(int index) const { return panels_.value(index); }

private:
    QList<QLabel*> panels_;
};

} // namespace widgets
