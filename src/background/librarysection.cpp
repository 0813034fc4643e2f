#include "background/librarysection.h"

#include "background/libraryframe.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QString librarySectionHeaderStyle()
{
    return QStringLiteral(
        "QPushButton {    background-color: rgb(61, 61, 61);   background-image: url(:/images/arrow_down_icon.png);   "
        "background-origin: content;   background-position: left;   background-repeat: no-repeat;   border: 1px solid "
        "rgb(122, 122, 122);   padding-right: 4px;   padding-left: 2px;   text-align: center;   font-size: 12px;   "
        "color: rgb(255, 255, 255);}QPushButton:hover { background-color: rgb(71, 71, 71); }");
}

QString libraryWindowStyle()
{
    return QStringLiteral("QWidget { /* 设置背景颜色 */ background-color: rgb(48, 48, 48); }QLabel { color: rgb(255, "
                          "255, 255);  text-align: center;} QCheckBox{  color: rgb(255, 255, 255);   }");
}

LibrarySection::LibrarySection(QWidget *content, const QString &title, QObject *filterOwner)
    : QObject(content)
    , m_filterOwner(filterOwner)
{
    header = new QPushButton(title, content);
    header->setFixedHeight(60);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->setStyleSheet(librarySectionHeaderStyle());
    body = new QWidget(content);
    grid = new QGridLayout(body);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->setSpacing(20);
    body->hide();
    body->installEventFilter(filterOwner);
    connect(header, &QPushButton::clicked, this, [this] {
        body->setVisible(collapsed);
        collapsed = !collapsed;
    });
}

void LibrarySection::add(QLabel *label, int windowWidth)
{
    LibraryFrame::place(grid, label, int(labels.size()), LibraryFrame::columns(windowWidth, grid, thumbnail));
    label->show();
    label->installEventFilter(m_filterOwner);
    labels.append(label);
}

void LibrarySection::rearrange(int windowWidth)
{
    const int count = LibraryFrame::columns(windowWidth, grid, thumbnail);
    while (grid->count() > 0)
        delete grid->takeAt(grid->count() - 1);
    for (int i = 0; i < labels.size(); ++i)
        LibraryFrame::place(grid, labels.at(i), i, count);
}

void LibrarySection::clear()
{
    for (QLabel *label : labels)
        label->deleteLater();
    labels.clear();
    while (grid->count() > 0)
        delete grid->takeAt(grid->count() - 1);
}
