#pragma once

#include <QDialog>

class QLabel;

// The credits: one picture at its natural size, in a modal window that has
// only its close button.
class TFKavendo : public QDialog
{
    Q_OBJECT

public:
    explicit TFKavendo(QWidget* parent = nullptr);

    QLabel* Image1;
};
