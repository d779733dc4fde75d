#pragma once

#include <QLabel>

namespace widgets {

// A sunken panel showing how many rows a list holds, in large blue digits,
// with its hint ("Quantidade de Registros") as tool tip and accessible
// description.
class CountPanel : public QLabel
{
    Q_OBJECT

public:
    explicit CountPanel(QWidget* parent = nullptr);
    CountPanel(const QString& objectName, const QString& accessibleName, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace widgets
