/*
 * Carries out the program's desktop requests through Qt: addresses and folders go to
 * QDesktopServices, file choices to QFileDialog, and the calculator to a detached process. The
 * dialogs take the active window as parent and block until answered.
 */
#include "platform/ui/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>

namespace ui {

template <>
DesktopService& Replaceable<DesktopService>::standard()
{
    static SystemDesktop system;
    return system;
}

void SystemDesktop::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void SystemDesktop::openFolder(const QString& folder)
{
    // fromLocalFile adds the file scheme; parsed as a plain URL, the "C:" of a Windows path would
    // be read as a scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemDesktop::startCalculator()
{
    QStringList candidates;
    if (const QString chosen = qEnvironmentVariable("OSTREL_CALCULATOR"); !chosen.isEmpty())
        candidates.append(chosen);
    candidates << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc") << QStringLiteral("galculator")
               << QStringLiteral("mate-calc") << QStringLiteral("qalculate-gtk") << QStringLiteral("xcalc")
               << QStringLiteral("calc.exe");
    // The order is the preference, with the environment's choice first. A program that is found
    // but fails to start gives way to the next, and if none starts the call ends silently.
    for (const QString& program : candidates) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
}

QString SystemDesktop::saveFileName(const QString& caption, const QString& suggestedPath, const QStringList& filters,
                                   QString* chosenFilter)
{
    // value(0) gives an empty text for an empty list, where indexing would be out of range. The
    // dialog reads this variable as the preselected filter and writes the operator's choice back
    // into it.
    QString selected = filters.value(0);
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggestedPath,
                                                      filters.join(QStringLiteral(";;")), &selected);
    // Written after a cancel too, so only the returned path tells whether a file was chosen.
    if (chosenFilter)
        *chosenFilter = selected;
    return path;
}

QString SystemDesktop::openFileName(const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, start, filter);
}

QString SystemDesktop::folderName(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

} // namespace ui
