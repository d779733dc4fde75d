#pragma once

#include "platform/ui/Replaceable.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace ui {

// What the program asks of the desktop: web pages, folders, the
// calculator, and the file dialogs (where to save a file, a file to open, a
// folder). Tests replace it so that nothing real is started and no dialog
// opens.
class DesktopService
{
public:
    virtual ~DesktopService() = default;
    virtual void openUrl(const QUrl& url) = 0;          // in the default browser; failures are silent
    virtual void openFolder(const QString& folder) = 0; // in the file manager
    virtual void startCalculator() = 0;
    // The file dialog "save as": the path chosen (empty when cancelled),
    // starting at suggestedPath, and in chosenFilter the filter chosen of
    // filters ("Planilha do Excel (*.xlsx)").
    virtual QString saveFileName(const QString& caption, const QString& suggestedPath, const QStringList& filters,
                                 QString* chosenFilter) = 0;
    // The file dialog "open": the file chosen (empty when cancelled),
    // starting at start and showing the files of filter ("Alpha (*.mdb)").
    virtual QString openFileName(const QString& caption, const QString& start, const QString& filter) = 0;
    // The folder browser: the folder chosen (empty when cancelled).
    virtual QString folderName(const QString& caption, const QString& start) = 0;
};

// The service in place: the real desktop (SystemDesktop) unless a test put
// its stand-in in place.
template <>
DesktopService& Replaceable<DesktopService>::standard();
inline DesktopService& desktop()
{
    return Replaceable<DesktopService>::current();
}

// Replaces the desktop service while it lives.
using ScopedDesktopService = Replaceable<DesktopService>::Scoped;

// The real desktop: QDesktopServices, and the first calculator program found
// on the PATH (or the one named by OSTREL_CALCULATOR).
class SystemDesktop : public DesktopService
{
public:
    void openUrl(const QUrl& url) override;
    void openFolder(const QString& folder) override;
    void startCalculator() override;
    QString saveFileName(const QString& caption, const QString& suggestedPath, const QStringList& filters,
                         QString* chosenFilter) override;
    QString openFileName(const QString& caption, const QString& start, const QString& filter) override;
    QString folderName(const QString& caption, const QString& start) override;
};

// Records what was asked, for tests.
class RecordingDesktop : public DesktopService
{
public:
    QList<QUrl> urls;
    QStringList folders;
    int calculators = 0;
    // The file dialog's answer (savePath empty: cancelled; saveFilter empty:
    // the first filter) and what it was offered.
    QString savePath;
    QString saveFilter;
    QStringList suggestedPaths;
    QStringList saveFilters;
    // The answers of the open and folder dialogs, taken in order (none left:
    // cancelled), and each dialog asked for.
    struct Dialog
    {
        enum class Kind { OpenFile, Folder } kind;
        QString caption, start, filter;
    };
    QStringList dialogAnswers;
    QList<Dialog> dialogs;

    void openUrl(const QUrl& url) override { urls.append(url); }
    void openFolder(const QString& folder) override { folders.append(folder); }
    void startCalculator() override { ++calculators; }
    QString saveFileName(const QString&, const QString& suggestedPath, const QStringList& filters,
                         QString* chosenFilter) override
    {
        suggestedPaths.append(suggestedPath);
        saveFilters = filters;
        if (chosenFilter)
            *chosenFilter = saveFilter.isEmpty() ? filters.value(0) : saveFilter;
        return savePath;
    }
    QString openFileName(const QString& caption, const QString& start, const QString& filter) override
    {
        dialogs.append({Dialog::Kind::OpenFile, caption, start, filter});
        return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
    }
    QString folderName(const QString& caption, const QString& start) override
    {
        dialogs.append({Dialog::Kind::Folder, caption, start, {}});
        return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
    }
};

} // namespace ui
