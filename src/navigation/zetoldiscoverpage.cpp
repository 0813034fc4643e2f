/*
 * Shows the discover pictures as a horizontal row followed by a grid, both inside one scroll area.
 * The constructor builds the empty containers and then starts the fetch cycle; when discoveryReady
 * arrives, the list is turned into tiles, shared out between row and grid, and cleared in the
 * manager. A notice label above the content explains an empty page.
 */
#include "navigation/zetoldiscoverpage.h"

#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "navigation/fetchermanager.h"
#include "navigation/imagelabel.h"
#include "navigation/navigationgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

ZETOLDiscoverPage::ZETOLDiscoverPage(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Discovery"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 24pt; font-weight: bold;"));
    // The style sheet's large font decides the height: the whole line, descenders included.
    title->ensurePolished();
    title->setFixedHeight(qMax(40, title->fontMetrics().height()));
    outer->addWidget(title);
    m_notice = NavigationGrid::makeNoticeLabel(this);
    outer->addWidget(m_notice);

    m_contentWidget = new QWidget(this);
    auto *content = new QVBoxLayout(m_contentWidget);
    content->setSpacing(20);
    content->setContentsMargins(0, 0, 0, 0);
    m_horizonWidget = new QWidget(m_contentWidget);
    m_horizonLayout = new QHBoxLayout(m_horizonWidget);
    m_horizonLayout->setSpacing(20);
    m_horizonLayout->setContentsMargins(0, 0, 0, 0);
    m_gridWidget = new QWidget(m_contentWidget);
    m_gridLayout = new QGridLayout(m_gridWidget);
    m_gridLayout->setSpacing(20);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_horizonWidget);
    content->addWidget(m_gridWidget);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidget(m_contentWidget);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    outer->setContentsMargins(30, 30, 30, 30);
    outer->setSpacing(20);
    outer->addWidget(m_scrollArea);
    // With nothing fetched yet, this shows a text only when the content service has no address;
    // otherwise the label stays hidden during the wait.
    NavigationGrid::showNotice(m_notice, NavigationGrid::emptyNotice(0, false));
    renderPage();
}

ZETOLDiscoverPage::~ZETOLDiscoverPage() = default;

QString ZETOLDiscoverPage::contentLanguage(const QString &languageCode)
{
    // "zh_CN" and "ZH-TW" both give "zh"; every other code, an empty one included, gives "en".
    return languageCode.toLower().startsWith(QLatin1String("zh")) ? QStringLiteral("zh") : QStringLiteral("en");
}

void ZETOLDiscoverPage::renderPage()
{
    const QString language = contentLanguage(Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()));
    const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
    manager->start(language);
    // With the page as context object, the connection ends when the page is destroyed, so the
    // lambda cannot run on a deleted page.
    connect(manager.data(), &FetcherManager::discoveryReady, this, [this] { showDiscovery(); });
}

void ZETOLDiscoverPage::showDiscovery()
{
    const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
    // A copy of the list, so it stays intact when the manager's data is cleared at the end.
    const DiscoveryData records = manager->getDiscoveryData();
    const int n = int(records.size());
    QList<ImageLabel *> row;
    QList<ImageLabel *> grid;
    for (int i = 0; i < n; ++i) {
        const ImageInfo &info = records.at(i);
        // The first pictures fill the row and the rest go to the grid: with a row count of 3,
        // eight pictures split into 3 and 5. A picture that failed to decode still takes its place
        // as a tile without an image.
        const bool inRow = i < m_horizonCount;
        auto *label = new ImageLabel(QPixmap::fromImage(info.image), info.link, 10,
                                     inRow ? m_horizonWidget : m_gridWidget);
        (inRow ? row : grid).append(label);
    }
    buildHorizonImgLabels(row);
    buildGridImgLabels(grid);
    // The fetch counts as done here, so an empty list now gets a text as well.
    NavigationGrid::showNotice(m_notice, NavigationGrid::emptyNotice(n, true));
    manager->clearDiscoveryData();
}

void ZETOLDiscoverPage::buildHorizonImgLabels(const QList<ImageLabel *> &labels)
{
    for (ImageLabel *label : labels)
        m_horizonLayout->addWidget(label);
}

void ZETOLDiscoverPage::buildGridImgLabels(const QList<ImageLabel *> &labels)
{
    const int columns = int(m_gridColumns);
    const int n = int(labels.size());
    // A list of ImageLabel pointers does not convert to a list of QWidget pointers by itself, so
    // it is rebuilt element by element.
    NavigationGrid::place(m_gridLayout, QList<QWidget *>(labels.cbegin(), labels.cend()), columns);
    // The stretch goes to an empty row below the tiles, which takes the spare height and keeps
    // them at the top. Seven tiles in three columns use rows 0 to 2, and row 4 stretches.
    m_gridLayout->setRowStretch(n / columns + 2, 1);
}
