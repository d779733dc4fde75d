#pragma once

#include "platform/widgets/LinkLabel.h"

class QStatusBar;

namespace agenda {

struct DueCount;

// The main window's reminder of what is due: one line of the status bar
// telling how many tasks and instalments are due today or overdue, with
// the instalments' total. Clicking it opens "Consulta: Tarefas / Pagtos".
// With nothing due, or no database, it is hidden.
class DueNotice : public widgets::LinkLabel
{
    Q_OBJECT

public:
    explicit DueNotice(QWidget* parent = nullptr);

    // Reads what is due today again; errors of the database leave the
    // notice hidden, without a message.
    void refresh();

    // "Para hoje ou atrasados: 2 tarefas e 1 conta a pagar (R$ 100,00)".
    static QString describe(const DueCount& due);
};

// Adds the notice to the status bar, read at once.
DueNotice* addDueNotice(QStatusBar* bar);

} // namespace agenda
