#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>

using AppTest::colourOf;

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QStringList pageIds{mainId, QStringLiteral("PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"),
                          QStringLiteral("PGPG0003-AA11-BB22-CC33-DDDDDD000003.kxProfile")};
// Each page of the fixture holds one action: its place and title.
const QStringList pagePlaces{QStringLiteral("0,0"), QStringLiteral("1,0"), QStringLiteral("2,0")};
const QStringList pageTitles{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};

// The keypad's page buttons.
constexpr int previousPageButton = 36;
constexpr int firstPageButton = 37;
constexpr int nextPageButton = 38;

QString mainPath()
{
    return AppTest::pagesMainPath(mainId);
}

} // namespace

// The whole road of a page move: the keypad's page buttons reach the window's device view,
// which moves through the pages of its profile in the profile store, shows the new page's
// actions on screen and sends the keypad the images of that page.
class TestE2ePages : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    KXDeviceDisplayWidget *view() const { return window->actionCanvas()->getDeviceWidget(model, serial).data(); }

    // The cell at a "column,row" place of the keypad's keys.
    KXActionCanvasLabel *cellAt(const QString &place) const
    {
        for (KXActionCanvasLabel *cell : view()->getGridCells()) {
            if (QStringLiteral("%1,%2").arg(cell->record().getColumn()).arg(cell->record().getRow()) == place
                && cell->record().getController() != QLatin1String("btn"))
                return cell;
        }
        return nullptr;
    }

    // The titles the replica shows, by place, for every key that holds an action.
    QMap<QString, QString> shownTitles() const
    {
        QMap<QString, QString> titles;
        for (KXActionCanvasLabel *cell : view()->getGridCells()) {
            if (!cell->record().getActionData().UUID.isEmpty()
                && cell->record().getController() != QLatin1String("btn"))
                titles.insert(QStringLiteral("%1,%2").arg(cell->record().getColumn()).arg(cell->record().getRow()),
                              cell->record().getTitle(-1));
        }
        return titles;
    }

    // The colours of the key images the keypad holds, by key location.
    QMap<int, QRgb> keypadImages() const
    {
        QMap<int, QRgb> colours;
        const KXVirtualScreen screen = pad->screen();
        for (auto it = screen.keyImages.cbegin(); it != screen.keyImages.cend(); ++it) {
            if (!it.value().isNull())
                colours.insert(it.key(), it.value().pixelColor(it.value().width() / 2, it.value().height() / 2).rgb());
        }
        return colours;
    }

    // What page `index` of the fixture looks like on screen and on the keypad.
    QMap<QString, QString> titlesOfPage(int index) const { return {{pagePlaces.at(index), pageTitles.at(index)}}; }
    QMap<int, QRgb> imagesOfPage(int index) const
    {
        KXActionCanvasLabel *cell = cellAt(pagePlaces.at(index));
        return cell ? QMap<int, QRgb>{{cell->record().getLocation(), colourOf(pageTitles.at(index)).rgb()}}
                    : QMap<int, QRgb>();
    }
    QString storedCurrentPage() const
    {
        return KXProfileManager::instance()->getProfilePages(mainId, mainPath()).value("Current").toString();
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init() { QVERIFY(AppTest::startPagesWindow(window, pad, model, serial, mainId)); }

    void cleanup() { AppTest::stopWindow(window, pad); }

    // Next, previous and first-page buttons, wrapping at both ends.
    void pageButtonsMoveTheShownPage()
    {
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(view());
        for (const QString &place : pagePlaces)
            QVERIFY2(cellAt(place), qPrintable(place));

        QCOMPARE(shownTitles(), titlesOfPage(0));
        QTRY_COMPARE(keypadImages(), imagesOfPage(0));

        struct Move
        {
            int button;
            int page; // 0-based page shown afterwards
        };
        const QList<Move> moves{{nextPageButton, 1},     {nextPageButton, 2},     {nextPageButton, 0},
                                {previousPageButton, 2}, {previousPageButton, 1}, {firstPageButton, 0}};
        for (const Move &move : moves) {
            const QString step = QStringLiteral("button %1 to page %2").arg(move.button).arg(move.page + 1);
            QVERIFY2(pad->clickKey(move.button), qPrintable(step));
            QTRY_VERIFY2(shownTitles() == titlesOfPage(move.page), qPrintable(step));
            // The keypad holds the new page's images and nothing of the page before.
            QTRY_VERIFY2(keypadImages() == imagesOfPage(move.page), qPrintable(step));
            QCOMPARE(storedCurrentPage(), pageIds.at(move.page));
            QCOMPARE(view()->pagePosition().currentProfileName, pageIds.at(move.page));
        }
    }

    // The view's own navigation (as the touch strip and cells call it) takes the same road; a
    // page number outside the list moves nothing.
    void viewNavigationMovesThePage()
    {
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(view());
        QTRY_COMPARE(keypadImages(), imagesOfPage(0));

        view()->gotoPage(3);
        QCOMPARE(shownTitles(), titlesOfPage(2));
        QTRY_COMPARE(keypadImages(), imagesOfPage(2));
        view()->gotoPage(4);
        view()->gotoPage(0);
        QCOMPARE(shownTitles(), titlesOfPage(2));
        QCOMPARE(storedCurrentPage(), pageIds.at(2));
        view()->gotoPreviousPage();
        QCOMPARE(shownTitles(), titlesOfPage(1));
        QTRY_COMPARE(keypadImages(), imagesOfPage(1));
        view()->gotoNextPage();
        QCOMPARE(shownTitles(), titlesOfPage(2));
        QTRY_COMPARE(keypadImages(), imagesOfPage(2));
    }
};

KX_TEST(TestE2ePages)
#include "tst_e2e_pages.moc"
