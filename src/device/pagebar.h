#pragma once

#include <QString>
#include <QWidget>

// The strip of page buttons under a device view. The view knows it only through this face; the
// profile and page management builds the real one and hands it over through the view's services.
class PageBar : public QWidget
{
    Q_OBJECT
public:
    explicit PageBar(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    ~PageBar() override = default;

    // Shows the pages of the device's main profile with buttonCount buttons and announces the
    // profile's current page through sigPageChanged.
    virtual void loadMainProfile(const QString &deviceUUID, const QString &serialNumber, const QString &mainName,
                                 const QString &mainPath, int buttonCount) = 0;
    // The page or open folder on screen, kept for the view.
    virtual void setCurrentProfile(const QString &name, const QString &path) = 0;
    // Page moves the device asks for; they wrap around and end in sigPageChanged.
    virtual void previousPage() = 0;
    virtual void nextPage() = 0;
    virtual void gotoPage(int page) = 0;
    // Keyboard profiles get no new pages.
    virtual void setAddPageVisible(bool visible) = 0;

signals:
    // The page the view is to show.
    void sigPageChanged(QString pageID);
};
