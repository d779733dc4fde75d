#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace widgets {

// Gives a control an accessible name when its screen gives none: the text
// of the label whose buddy it is, else the fallback (a field's label, what
// the control is). Applied when asked and whenever the control is shown,
// so a label made its buddy later still counts. A name the screen sets
// itself is never replaced.
class AccessibleNamer : public QObject
{
public:
    AccessibleNamer(QWidget* control, std::function<QString()> fallback);

    void apply();
    void setFallback(std::function<QString()> fallback)
    {
        fallback_ = std::move(fallback);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    std::function<QString()> fallback_;
    QString given_; // the name this namer set last
};

} // namespace widgets
