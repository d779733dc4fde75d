#pragma once

#include "platform/ui/Replaceable.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace widgets {

// Where the grids keep the column widths the operator gave them, so that
// each grid opens with them at the next start of the program. A grid is
// named by its screen's class and its own name ("TFCaixa/DBGrid1").
class ColumnWidthStore
{
public:
    virtual ~ColumnWidthStore() = default;
    // The widths kept for grid, left to right; empty when none are.
    virtual QList<int> widths(const QString& grid) const = 0;
    // Called once a grid whose widths the operator changed goes (its
    // screen closes), never at each drag of a column's edge.
    virtual void keep(const QString& grid, const QList<int>& widths) = 0;
};

} // namespace widgets

template <>
widgets::ColumnWidthStore& ui::Replaceable<widgets::ColumnWidthStore>::standard();

namespace widgets {

// The store in use. Without one installed, widths last while the grid does.
inline ColumnWidthStore& columnWidthStore()
{
    return ui::Replaceable<ColumnWidthStore>::current();
}

using ScopedColumnWidthStore = ui::Replaceable<ColumnWidthStore>::Scoped;

// The widths in the program's settings file, section [Colunas], one line a
// grid: "TFCaixa/DBGrid1=90,260,120". The file is written when a grid keeps
// its widths, that is when a screen whose columns were changed closes.
class SettingsColumnWidths : public ColumnWidthStore
{
public:
    explicit SettingsColumnWidths(QString iniPath) : iniPath_(std::move(iniPath)) {}
    QList<int> widths(const QString& grid) const override;
    void keep(const QString& grid, const QList<int>& widths) override;

private:
    QString iniPath_;
};

} // namespace widgets
