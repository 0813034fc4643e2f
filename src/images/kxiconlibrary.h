#pragma once

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QWidget>

class IconPackInstaller;
class KXIconListWidget;
class KXSearchNotice;
class KXSearchWidget;
class QScrollArea;
class QVBoxLayout;

// The header of one icon pack: arrow, the pack's picture and "Name (count)".
class KXIconLibraryCategory : public QPushButton
{
    Q_OBJECT
public:
    explicit KXIconLibraryCategory(QWidget *parent = nullptr);

    void setIcon(const QPixmap &pixmap);
    void setCategory(const QString &text);
    QString getCategory() const;
    void onChlicked(bool expanded);
    bool isActionsShow() const;
    void updateArrowStyle();
    QString arrowImage() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *arrowLabel = nullptr;
    QLabel *iconLabel = nullptr;
    QLabel *textLabel = nullptr;
    bool hovered = false;
    bool expanded = false;
};

// The icon library window: every built-in and installed icon pack as a collapsible section, a
// search over the icons' names and tags, and a click that hands an icon to the key being edited.
class KXIconLibrary : public QWidget
{
    Q_OBJECT
public:
    explicit KXIconLibrary(QWidget *parent = nullptr);

    // Where packs live: inside the application's resources, and the user's installed ones.
    static QString builtInPacksFolder();
    static QString installedPacksFolder();
    static bool isIconPackName(const QString &folderName);

    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadIconPack(const QString &fileName, const QString &folderPath, bool isPrivate);
    void requestUpadteIconPack(const QString &fileName, const QString &folderPath);
    void requestUninstallIconPack(const QString &fileName, const QString &folderPath);
    int getCurrentHeight() const;

    QList<KXIconLibraryCategory *> headers() const { return categories; }
    QList<KXIconListWidget *> grids() const { return iconGrids; }
    QWidget *containerWidget() const { return container; }
    KXSearchWidget *searchWidget() const { return search; }
    IconPackInstaller *installer() const { return packInstaller; }
    // The notice shown while no pack is there.
    QLabel *emptyNotice() const { return emptyLabel; }
    // The notice shown while a search matches no icon.
    QLabel *noMatchNotice() const;

public slots:
    void uninstallIconPack();
    void updateIconPackWidgetDisplayState();
    void onSearchContentChanged(const QString &text);
    void onCancelSearch();
    // Asks for an icon pack archive and installs it (an installed pack of the same name is
    // updated); a pack that cannot be used is refused with a message.
    void installIconPackFromFile();
    void installIconPack(const QString &archivePath);

signals:
    void sigReleaseIconLibrary();
    void sigUpdateActionIcon(const QString &path, bool fromLibrary = true);
    void sigUninstallIconLibrary(const QString &folder, const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadPacksOf(const QString &folder, bool isPrivate);
    void connectGrid(KXIconListWidget *grid);
    void refreshHeader(KXIconLibraryCategory *header, KXIconListWidget *grid);
    int indexOf(const QString &fileName, const QString &folderPath) const;
    static void fitGrid(KXIconListWidget *grid, int shownIcons, int width);
    void updateContainerHeight();

    QWidget *container = nullptr;
    QVBoxLayout *containerLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    QRecursiveMutex lock;
    bool freshSearch = true;
    QList<KXIconLibraryCategory *> categories;
    QList<KXIconListWidget *> iconGrids;
    bool searching = false;
    KXSearchWidget *search = nullptr;
    IconPackInstaller *packInstaller = nullptr;
    QLabel *emptyLabel = nullptr;
    KXSearchNotice *noMatch = nullptr;
};
