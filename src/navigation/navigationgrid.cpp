#include "navigation/navigationgrid.h"

#include <QGridLayout>
#include <QWidget>

namespace NavigationGrid {

void place(QGridLayout *grid, const QList<QWidget *> &widgets, int columns)
{
    const int n = int(widgets.size());
    for (int i = 0; i < n; ++i)
        grid->addWidget(widgets.at(i), i / columns, i % columns);
    const int rest = n % columns;
    if (rest == 0)
        return;
    for (int column = rest; column < columns; ++column) {
        auto *filler = new QWidget;
        filler->setProperty("kxGridFiller", true);
        filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        filler->setAttribute(Qt::WA_TransparentForMouseEvents);
        filler->setStyleSheet(QStringLiteral("background: transparent;"));
        grid->addWidget(filler, n / columns, column);
    }
}

bool isFiller(const QWidget *widget)
{
    return widget && widget->property("kxGridFiller").toBool();
}

} // namespace NavigationGrid
