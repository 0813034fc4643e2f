#pragma once

#include <QList>
#include <QWidget>

class ImageLabel;
class MiddleMenu;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;

// One content page of the tutorial page: a title over a three-column grid of picture tiles.
class ZETOLTutorialContent : public QWidget
{
public:
    explicit ZETOLTutorialContent(QWidget *parent = nullptr);

    void buildImgLabels(const QList<ImageLabel *> &labels);
    QGridLayout *grid() const { return m_grid; }
    void setNotice(const QString &notice);
    QLabel *notice() const { return m_notice; }

private:
    int m_columns = 3;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_notice = nullptr;
};

// The tutorial page of the navigation window: the foldable tutorial menu on the left, and on
// the right an overview of every tutorial picture followed by one page per menu heading.
class ZETOLTutorialPage : public QWidget
{
public:
    explicit ZETOLTutorialPage(QWidget *parent = nullptr);

    void renderPage();
    void addPage(QWidget *page);
    void switchTo(QWidget *page);
    void switchTo(int index);
    void toggleMiddleMenu();

    MiddleMenu *middleMenu() const { return m_middleMenu; }
    QStackedLayout *pageStack() const { return m_stack; }
    ZETOLTutorialContent *overview() const { return m_overview; }
    bool isMenuCollapsed() const { return m_collapsed; }

private:
    int m_contentStretch = 4;
    int m_duration = 300;
    MiddleMenu *m_middleMenu = nullptr;
    QWidget *m_pageContainer = nullptr;
    QStackedLayout *m_stack = nullptr;
    ZETOLTutorialContent *m_overview = nullptr;
    // One per page, so that a page opened later folds at its first click.
    bool m_collapsed = false;
};
