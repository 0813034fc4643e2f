/*
 * Fills a grid row by row, pads the last row with marked invisible widgets, and chooses and shows
 * the text of an empty page. The functions keep no state of their own: a filler is recognised by a
 * property set on the widget itself.
 */
#include "navigation/navigationgrid.h"

#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "navigation/abstractfetcher.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace NavigationGrid {

void place(QGridLayout *grid, const QList<QWidget *> &widgets, int columns)
{
    // The column count must be above zero, since it is used as a divisor. An empty list adds
    // nothing.
    const int n = int(widgets.size());
    for (int i = 0; i < n; ++i)
        grid->addWidget(widgets.at(i), i / columns, i % columns);
    const int rest = n % columns;
    if (rest == 0)
        return;
    // Seven widgets in three columns leave a rest of 1, so fillers go to row 2, columns 1 and 2.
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

QString emptyNotice(int itemCount, bool fetched)
{
    if (itemCount > 0)
        return QString();
    LanguageUtilities *language = LanguageUtilities::instance();
    // Checked before the fetch state, so a missing address is reported at once instead of after a
    // cycle.
    if (KXServiceAddress::baseUrl(AbstractFetcher::serviceSettingKey()).isEmpty())
        return KXServiceAddress::notSetUpText(
            language->getTranslation(QStringLiteral("DiscoverNotConfigured"),
                                     QStringLiteral("未为内容服务设置地址，因此没有可显示的教程和发现内容。")));
    if (!fetched)
        return QString();
    return language->getTranslation(QStringLiteral("DiscoverNothing"), QStringLiteral("这里暂时没有内容。"));
}

QLabel *makeNoticeLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("navigationNotice"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(170, 170, 170); font-size: 14px; }"));
    label->hide();
    return label;
}

void showNotice(QLabel *label, const QString &notice)
{
    label->setText(notice);
    label->setVisible(!notice.isEmpty());
}

} // namespace NavigationGrid
