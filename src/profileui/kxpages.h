#pragma once

#include "device/pagebar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

class DraggableButton;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;

// The numbered page buttons of one device view: the pages of the main profile the device shows.
// The user switches, adds (up to 10), deletes (down to 1), copies, pastes and slides pages into
// another order; each change is saved in the main profile's "Pages" object ({"Current": id,
// "Pages": [ids]}) and the page to show is announced with sigPageChanged. The bar also holds the
// names and folders of what the view shows: the main profile and the current page or folder.
class KXPages : public PageBar
{
    Q_OBJECT
public:
    static constexpr int maxPageCount = 10;

    explicit KXPages(QWidget *parent = nullptr);
    ~KXPages() override;

    // PageBar
    void loadMainProfile(const QString &deviceUUID, const QString &serialNumber, const QString &mainName,
                         const QString &mainPath, int buttonCount) override;
    void setCurrentProfile(const QString &name, const QString &path) override;
    void previousPage() override;
    void nextPage() override;
    void gotoPage(int page) override;
    void setAddPageVisible(bool visible) override;

    void setCurrentDeviceUUID(const QString &deviceUUID) { m_deviceUUID = deviceUUID; }
    void setCurrentDeviceSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    QString getCurrentDeviceUUID() const { return m_deviceUUID; }
    void setCurrentProfileName(const QString &name) { m_currentProfileName = name; }
    QString getCurrentProfileName() const { return m_currentProfileName; }
    void setCurrentProfilePath(const QString &path) { m_currentProfilePath = path; }
    QString getCurrentProfilePath() const { return m_currentProfilePath; }
    void setCurrentMainProfileName(const QString &name) { m_mainProfileName = name; }
    QString getCurrentMainProfileName() const { return m_mainProfileName; }
    void setCurrentMainProfilePath(const QString &path) { m_mainProfilePath = path; }
    QString getCurrentMainProfilePath() const { return m_mainProfilePath; }
    QString getCurrentPageID() const { return currentPageID; }

    // Building.
    void clearPageLayout();
    void createButtonAndMenus(int count, bool unused = false);
    // Binds the buttons to the Pages object (the stored one when empty), making the pages that
    // are missing; announces the current page when emitPage is set.
    void initPageWidget(QJsonObject pages, bool emitPage);

    // The stored Pages object of the main profile (empty when none); writing replaces it whole.
    QJsonObject getPages();
    void updatePages(const QJsonObject &pages);
    // Swaps the pages at two positions counted from 0.
    void swapA_B(int a, int b);

    void changedCurrentPageButtonStyle();
    static void setClickStyle(QPushButton *button);
    static void setReleaseStyle(QPushButton *button);

    // The id and the folder of the page at selectedPageIndex; empty when there is none.
    QString getPages_FileName();
    QString getPages_FilePath();

    // Whether the main profile is a keyboard profile (its manifest has "IsKeyBoard"); the value
    // goes to isKeyBoard. The path is not consulted: the answer is about the main profile.
    bool hasIsKeyBoardField(const QString &manifestPath, bool *isKeyBoard);

    // The page buttons in bar order.
    QList<DraggableButton *> pageButtons() const { return m_pageButtons; }
    QMenu *pageMenu() const { return m_pageMenu; }

    // The page operations of the context menu, on the button the menu was opened for.
    void copyPage(DraggableButton *button);
    void pastePage(DraggableButton *button);
    void deletePage(DraggableButton *button);

    QPushButton *addPageButton = nullptr;
    DraggableButton *lastAddedPageButton = nullptr;
    qint32 pageCount = 0;
    qint32 selectedPageIndex = 0; // 1-based

public slots:
    void onPageClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DraggableButton *makePageButton(int index);
    void onAddPage();
    void showPageMenu(DraggableButton *button);
    void renumber();
    // Makes sure the main profile is known: the device's saved choice, else the store's choice.
    void ensureMainProfile();
    // The folder of a page id: the main folder for the main id, else its folder under "profiles";
    // empty for an id that names no page folder.
    QString pageFolder(const QString &pageId) const;
    QString createPage();
    void swapButtons(DraggableButton *a, DraggableButton *b);
    // selectedPageIndex follows the current page.
    void syncSelectedIndex();
    void showRefusal(const char *titleKey, const char *titleText, const char *textKey, const char *text);

    QString m_deviceUUID;
    QString m_serialNumber;
    QString m_currentProfileName;
    QString m_currentProfilePath;
    QString m_mainProfileName;
    QString m_mainProfilePath;
    QString currentPageID;
    QList<DraggableButton *> m_pageButtons;
    QHBoxLayout *m_rowLayout = nullptr;
    QVBoxLayout *m_outerLayout = nullptr;
    QMenu *m_pageMenu = nullptr;
    QPointer<DraggableButton> menuButton;
    QJsonObject copiedActions;
    QString copySourceFolder;
    bool swappedDuringDrag = false;
    bool isKeyBoardProfile = false;
    bool m_addPageVisible = true;
};
