#pragma once

#include <QList>
#include <QWidget>

class ImageLabel;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;

// The discover page of the navigation window: the first two discovery pictures side by side,
// the others in a three-column grid below. Building it starts the fetch cycle of both pages.
class ZETOLDiscoverPage : public QWidget
{
public:
    explicit ZETOLDiscoverPage(QWidget *parent = nullptr);
    ~ZETOLDiscoverPage() override;

    void renderPage();
    void buildHorizonImgLabels(const QList<ImageLabel *> &labels);
    void buildGridImgLabels(const QList<ImageLabel *> &labels);

    // The language asked of the content service for an interface language code.
    static QString contentLanguage(const QString &languageCode);

    QHBoxLayout *horizonLayout() const { return m_horizonLayout; }
    QGridLayout *gridLayout() const { return m_gridLayout; }
    QLabel *notice() const { return m_notice; }

private:
    void showDiscovery();

    int m_horizonCount = 2;
    unsigned int m_gridColumns = 3;
    QScrollArea *m_scrollArea = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_contentWidget = nullptr;
    QWidget *m_horizonWidget = nullptr;
    QWidget *m_gridWidget = nullptr;
    QHBoxLayout *m_horizonLayout = nullptr;
    QGridLayout *m_gridLayout = nullptr;
};
