#pragma once

#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QThread>

#include <atomic>

// Decodes the icons of one pack off the GUI thread, one after the other. It works on a copy of
// the items' image paths, so the GUI thread may change the grid meanwhile; the grid turns each
// delivered picture into an icon on the GUI thread.
class IconLoaderThread : public QThread
{
    Q_OBJECT
public:
    explicit IconLoaderThread(QObject *parent = nullptr);
    void setItems(const QList<QListWidgetItem *> &items);

signals:
    void iconLoaded(QListWidgetItem *item, const QImage &picture);

protected:
    void run() override;

private:
    QList<QPair<QListWidgetItem *, QString>> work;
};

// The grid of one icon pack in the icon library.
class KXIconListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit KXIconListWidget(QWidget *parent = nullptr);
    ~KXIconListWidget() override;

    void initIconListWidget(const QString &fileName, const QString &folderPath);
    QList<QListWidgetItem *> getItemsList() const;
    void setIsPrivateIconPack(bool isPrivate);
    bool isPrivateIconPack() const;
    void setIsVisibleBefaultSearch(bool visible);
    bool isVisibleBefaultSearch() const;
    QString getIconPackFileName() const;
    QString getIconPackFilePath() const;
    QString getIconPackAbsolutePath() const;
    QJsonArray getIconPackIcons() const;
    QJsonObject getIconPackManifest() const;
    QString getIconPackName() const;
    QString getIconPackVersion() const;
    QString getIconPackDescription() const;
    QString getIconPackAuthor() const;
    QString getIconPackURL() const;
    QString getIconPackIcon() const;
    QString getIconPackLicense() const;
    bool uninstallThisIconPack();
    // Starts decoding the icons on first use, then shows the grid.
    void show();
    void showMenu(const QPoint &globalPosition);
    bool loaderStarted() const { return loaderStartedFlag.load(); }
    IconLoaderThread *loader() const { return loaderThread.data(); }

public slots:
    void onIconLoaded(QListWidgetItem *item, const QImage &picture);
    void uninstallThisIconLibraryTriggered();

signals:
    void sigSelectIcon(const QString &path, bool fromLibrary = true);
    void sigUninstallIconPack();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void stopLoader();

    QList<QListWidgetItem *> items;
    bool menuJustClosed = false;
    bool visibleBeforeSearch = false;
    bool privatePack = false;
    QString fileName;
    QString filePath;
    QString absolutePath;
    QJsonArray icons;
    QJsonObject manifest;
    std::atomic<bool> loaderStartedFlag{false};
    QPointer<IconLoaderThread> loaderThread;
};
