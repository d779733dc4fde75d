#pragma once

#include <QLabel>

namespace ui {
class Screen;
}

namespace widgets {

// A label the operator clicks to open something (a register beside the
// control it names). It stays the label of its buddy; a left click on it
// tells clicked, and the pointer shows a hand over it.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// The label of control, in owner, that opens the screen className when
// clicked: a single instance, opened from owner and closing with it
// (ui::ScreenRegistry::open). Errors of the opening show in the error box.
LinkLabel* screenLink(const QString& objectName, const QString& text, QWidget* control, ui::Screen* owner,
                      const QString& className);

} // namespace widgets
