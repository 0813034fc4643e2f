#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

class CollapseButton;
class ImageLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

// The heading text of a tutorial menu item.
class MiddleMenuLabel : public QLabel
{
    Q_OBJECT
public:
    MiddleMenuLabel(const QString &text, int level, QWidget *parent = nullptr);

    int level() const { return m_level; }

signals:
    void clicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_level;
    QString m_text;
};

// One heading of the tutorial menu with its sub-items below it. Level -1 is the hidden root of
// a menu, 0 a first-level heading, 1 an entry. A heading keeps copies of the tiles of
// everything below it, because a tile can be shown on one page only.
class MiddleMenuItem : public QWidget
{
    Q_OBJECT
public:
    MiddleMenuItem(const QString &title, int level, QWidget *parent = nullptr);

    QString getMenuStyle(int level) const;
    void addSubItem(MiddleMenuItem *item);
    void addImgLabel(ImageLabel *label);

    QList<ImageLabel *> &imgLabelList() { return m_imgLabels; }
    MiddleMenuLabel *realLabel() const { return m_label; }
    const QList<MiddleMenuItem *> &subItems() const { return m_subItems; }
    QWidget *subItemArea() const { return m_subArea; }
    int level() const { return m_level; }

private:
    QList<MiddleMenuItem *> m_subItems;
    QList<ImageLabel *> m_imgLabels;
    MiddleMenuLabel *m_label = nullptr;
    QWidget *m_subArea = nullptr;
    QVBoxLayout *m_subLayout = nullptr;
    QWidget *m_headingRow = nullptr;
    int m_level;
};

// The scrolling list of tutorial headings; fills itself when the tutorial list arrives.
class MiddleMenuGroup : public QWidget
{
    Q_OBJECT
public:
    explicit MiddleMenuGroup(QWidget *parent = nullptr);

    void renderPage();
    MiddleMenuItem *mainMenuItem() const { return m_root; }
    QList<MiddleMenuItem *> &middleMenuItems() { return m_items; }
    MiddleMenuItem *createMiddleItem(const QString &title, int level, QWidget *parent);

signals:
    void renderTutorialPage();

private:
    void fill();

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollContent = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    MiddleMenuItem *m_root = nullptr;
    QList<MiddleMenuItem *> m_items;
};

// The left column of the tutorial page: the collapse button above the menu group.
class MiddleMenu : public QWidget
{
public:
    explicit MiddleMenu(QWidget *parent = nullptr);

    void expandMiddleMenu();
    void collapseMiddleMenu();

    MiddleMenuItem *mainMenuItem() const;
    MiddleMenuGroup *menuGroup() const { return m_menuGroup; }
    CollapseButton *toggleBtn() const { return m_toggleBtn; }
    int menuSpacing() const;

private:
    void applyCollapsed(bool collapsed);

    QVBoxLayout *m_layout = nullptr;
    CollapseButton *m_toggleBtn = nullptr;
    QSpacerItem *m_spacer = nullptr;
    MiddleMenuGroup *m_menuGroup = nullptr;
};
