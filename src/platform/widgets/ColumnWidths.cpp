#include "platform/widgets/ColumnWidths.h"

#include "platform/os/Settings.h"

#include <QStringList>

namespace widgets {
namespace {

// Keeps nothing beyond the grid itself.
class NoColumnWidths : public ColumnWidthStore
{
public:
    QList<int> widths(const QString&) const override { return {}; }
    void keep(const QString&, const QList<int>&) override {}
};

const QString Section = QStringLiteral("Colunas");

} // namespace

} // namespace widgets

template <>
widgets::ColumnWidthStore& ui::Replaceable<widgets::ColumnWidthStore>::standard()
{
    static widgets::NoColumnWidths none;
    return none;
}

namespace widgets {

QList<int> SettingsColumnWidths::widths(const QString& grid) const
{
    QList<int> widths;
    const QString line = os::readSetting(iniPath_, Section, grid);
    if (line.isEmpty())
        return widths;
    for (const QString& part : line.split(QLatin1Char(','))) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        // A line edited by hand into nonsense is ignored whole.
        if (!ok || width <= 0 || width > 5000)
            return {};
        widths.append(width);
    }
    return widths;
}

void SettingsColumnWidths::keep(const QString& grid, const QList<int>& widths)
{
    QStringList parts;
    for (int width : widths)
        parts.append(QString::number(width));
    // A settings file that cannot be written costs the widths, nothing else.
    os::writeSetting(iniPath_, Section, grid, parts.join(QLatin1Char(',')));
}

} // namespace widgets
