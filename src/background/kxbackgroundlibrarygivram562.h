#pragma once

#include "background/libraryframe.h"

#include "background/interactivepluginactionbackgrounddata.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class LibrarySection;
class QLabel;
class QPushButton;

// The background library of the single-screen models: dynamic backgrounds (videos) and
// interactive backgrounds that installed plugins draw; an interactive background's plugin can
// be uninstalled from here.
class KXBackgroundLibraryGivram562 : public QWidget
{
    Q_OBJECT
public:
    KXBackgroundLibraryGivram562(QWidget *parent, int mode);

    // Every interactive background the loaded plugins offer (main thread only).
    static QList<InteractivePluginActionBackgroundData> InteractivePluginActionList;
    // The action catalogue calls it for each plugin whose manifest says "InteractiveBackground".
    static void addInteractivePluginActionBackgroundData(const QJsonObject &manifest, const QString &pluginsFolderPath,
                                                         const QString &pluginFolderName);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void initInteractivePlugin();
    void uninstallThisIconLibraryTriggered(QLabel *label);
    void rearrangeLabels();
    void rearrangeInteractiveLabels();
    QList<QLabel *> getAllLabel() const;

    QList<QLabel *> dynamicLabels() const;
    QList<QLabel *> interactiveLabels() const;
    QLabel *selectedLabel() const { return selected.data(); }
    bool isDeletable() const { return deletable; }
    QPushButton *applyButton() const { return apply; }
    QPushButton *deleteButton() const { return remove; }
    bool thumbnailsLoaded() const { return !thumbnails || thumbnails->idle(); }

signals:
    void sigSelectVideoPath(QString videoPath, int mode, InteractivePluginActionBackgroundData interactiveAction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void listFolder(const QString &folder);
    void onApply();
    void onDelete();
    void clearSelection();

    QWidget *content = nullptr;
    LibrarySection *dynamicSection = nullptr;
    LibrarySection *interactiveSection = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *remove = nullptr;
    QPointer<QLabel> selected;
    bool deletable = true;
    QStringList filters{QStringLiteral("*.mp4")};
    // The entry each interactive thumbnail shows, kept with the thumbnail: the shared list may
    // be pruned by another window while this one is open.
    QHash<QLabel *, InteractivePluginActionBackgroundData> entries;
    LibraryFrame::ThumbnailQueue *thumbnails = nullptr;
};
