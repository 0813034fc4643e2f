/*
 * Builds the tutorial menu from the fetched two-level map. When tutorialReady arrives, the group
 * creates an entry with its tiles for each second-level key, hangs the entries under a heading,
 * and hangs the headings under a hidden root. Tiles are cloned upward at each of these steps, so
 * an item must be complete before it is added to its parent. The column around the group switches
 * between expanded and collapsed through a dynamic property that its style sheet reads.
 */
#include "navigation/middlemenu.h"

#include "navigation/collapsebutton.h"
#include "navigation/fetchermanager.h"
#include "navigation/imagelabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

// ---- MiddleMenuLabel ----------------------------------------------------------------------------

MiddleMenuLabel::MiddleMenuLabel(const QString &text, int level, QWidget *parent)
    : QLabel(text, parent)
    , m_level(level)
    , m_text(text)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MiddleMenuLabel::mousePressEvent(QMouseEvent *event)
{
    // Reacts to the press, not the release, so the signal comes before the button is let go.
    if (event->button() == Qt::LeftButton)
        emit clicked(true);
    QLabel::mousePressEvent(event);
}

// ---- MiddleMenuItem -----------------------------------------------------------------------------

MiddleMenuItem::MiddleMenuItem(const QString &title, int level, QWidget *parent)
    : QWidget(parent)
    , m_level(level)
{
    if (level == -1)
        hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_headingRow = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(m_headingRow);
    // The indent grows by 15 pixels per level: 0 for a heading, 15 for an entry.
    rowLayout->setContentsMargins(15 * level, 2, 10, 2);
    m_label = new MiddleMenuLabel(title, level, this);
    m_label->setStyleSheet(getMenuStyle(level));
    rowLayout->addWidget(m_label);

    m_subArea = new QWidget(this);
    m_subArea->setVisible(true);
    m_subLayout = new QVBoxLayout(m_subArea);
    m_subLayout->setContentsMargins(0, 0, 0, 0);
    m_subLayout->setSpacing(5);

    layout->addWidget(m_headingRow);
    layout->addWidget(m_subArea);
}

QString MiddleMenuItem::getMenuStyle(int level) const
{
    const QString base = level == 0
                             ? QStringLiteral(
                                 "QLabel { color: white; font-size: 16pt; background-color: transparent; border: none; "
                                 "text-align: left; }")
                             : QStringLiteral(
                                 "QLabel { color: gray; font-size: 12pt; background-color: transparent; border: none; "
                                 "text-align: left; }");
    return base + QStringLiteral("\nQLabel:hover { color: white; }");
}

void MiddleMenuItem::addSubItem(MiddleMenuItem *item)
{
    if (!item)
        return;
    m_subItems.append(item);
    // Copies the tiles the item holds at this moment; tiles it gets later do not reach this level.
    // With two entries of three tiles each, the heading collects six copies and the root another
    // six.
    for (ImageLabel *label : item->imgLabelList()) {
        ImageLabel *copy = label->clone(this);
        m_imgLabels.append(copy);
        if (!copy->parent())
            copy->setParent(this);
    }
    // The layout also makes the item a child of the sub-area, whatever parent it was created with.
    m_subLayout->addWidget(item);
}

void MiddleMenuItem::addImgLabel(ImageLabel *label)
{
    if (!label)
        return;
    // The tile is only recorded here and put into no layout, so whoever shows it has to place it.
    m_imgLabels.append(label);
    // A tile without a parent is adopted so that it is deleted together with this item.
    if (!label->parent())
        label->setParent(this);
}

// ---- MiddleMenuGroup ----------------------------------------------------------------------------

MiddleMenuGroup::MiddleMenuGroup(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scrollArea);

    m_scrollContent = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_scrollContent);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_scrollContent);

    // The root stays outside the scroll content. It serves as the collecting point for headings
    // and tile copies, not as something to look at.
    m_root = new MiddleMenuItem(QString(), -1, this);
    m_root->hide();
    renderPage();
}

void MiddleMenuGroup::renderPage()
{
    // Only listens: no fetch is started, and a list that is already waiting is not read until the
    // signal comes again.
    connect(FetcherManager::instance().data(), &FetcherManager::tutorialReady, this, &MiddleMenuGroup::fill);
}

MiddleMenuItem *MiddleMenuGroup::createMiddleItem(const QString &title, int level, QWidget *parent)
{
    auto *item = new MiddleMenuItem(title, level, parent ? parent : this);
    m_items.append(item);
    return item;
}

void MiddleMenuGroup::fill()
{
    const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
    // A reference into the manager, not a copy, so the data must not be cleared before the loop
    // has ended.
    const TutorialData &data = manager->getTutorialData();
    for (auto first = data.cbegin(); first != data.cend(); ++first) {
        MiddleMenuItem *heading = createMiddleItem(first.key(), 0, this);
        for (auto second = first.value().cbegin(); second != first.value().cend(); ++second) {
            MiddleMenuItem *entry = createMiddleItem(second.key(), 1, this);
            for (const ImageInfo &info : second.value())
                entry->addImgLabel(new ImageLabel(QPixmap::fromImage(info.image), info.link, 10, nullptr));
            heading->addSubItem(entry);
        }
        // The order of these two calls matters. The root first takes the heading into its own
        // hidden sub-area, then the content layout moves it into the visible list; the root still
        // keeps it in its list of sub-items. Swapped, the heading would end up hidden.
        m_root->addSubItem(heading);
        m_contentLayout->addWidget(heading);
    }
    // Sent when all items are built, so a directly connected slot finds the complete tree under
    // the root.
    emit renderTutorialPage();
    manager->clearTutorialData();
}

// ---- MiddleMenu ---------------------------------------------------------------------------------

MiddleMenu::MiddleMenu(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName(QStringLiteral("MiddleMenuWidget"));
    setStyleSheet(QStringLiteral("#MiddleMenuWidget[collapsed=\"false\"] {border-right: 1px solid;}\n"
                                 "#MiddleMenuWidget[collapsed=\"true\"]  { border: none; }"));
    // Runs before the layout and the spacer exist; applyCollapsed then skips the spacer and only
    // sets the property.
    expandMiddleMenu();
    m_layout = new QVBoxLayout(this);
    m_toggleBtn = new CollapseButton(this);
    m_spacer = new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_menuGroup = new MiddleMenuGroup(this);
    m_layout->addWidget(m_toggleBtn);
    m_layout->addItem(m_spacer);
    m_layout->addWidget(m_menuGroup);
}

void MiddleMenu::applyCollapsed(bool collapsed)
{
    if (m_spacer) {
        // Collapsed, the spacer may take up free height; expanded, it takes none. The layout keeps
        // using the old size until it is invalidated.
        m_spacer->changeSize(0, 0, QSizePolicy::Minimum, collapsed ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        m_layout->invalidate();
    }
    setProperty("collapsed", collapsed);
    // Selectors on a dynamic property are not evaluated again when it changes; polishing anew
    // makes the border rule follow the new value.
    style()->unpolish(this);
    style()->polish(this);
}

void MiddleMenu::expandMiddleMenu()
{
    applyCollapsed(false);
}

void MiddleMenu::collapseMiddleMenu()
{
    applyCollapsed(true);
}

MiddleMenuItem *MiddleMenu::mainMenuItem() const
{
    return m_menuGroup->mainMenuItem();
}

int MiddleMenu::menuSpacing() const
{
    return m_layout->spacing();
}
