#include "assembledwindow.h"

#include "app/kexoradevicerules.h"
#include "common/kxbaseselectbutton.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/kxdeviceconnectlabel.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "edition/devicedatasheet.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QDir>
#include <QMenu>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Every device in the chooser is named in one form, "<model>_<serial ending>" with the edition's
// name in front of its own models, whatever its model's family; choosing a name brings its own
// keypad to the front; and names a run of an earlier version stored are still understood, and
// stored in the new form from then on; the lists write a name without the blanks that only tell
// two models apart.
class TestDeviceNames : public QObject
{
    Q_OBJECT

    struct Pad
    {
        QString model;
        QString serial;
        QString shown;
    };

    // Three families: Xustor338S, Zatrek77 Pro and Mequal71, whose display names are written in
    // three ways ("DUSTUV Xamon49E", "Golval80E Pro", "dustuv Mequal71E").
    static QList<Pad> pads()
    {
        return {{QStringLiteral("Xamon49E"), QStringLiteral("NAMES001"), QStringLiteral("DUSTUV Xamon49E_S001")},
                {QStringLiteral("Golval80EPro"), QStringLiteral("NAMES002"),
                 QStringLiteral("DUSTUV Golval80E Pro_S002")},
                {QStringLiteral("dustuvMequal71E"), QStringLiteral("NAMES003"),
                 QStringLiteral("DUSTUV Mequal71E_S003")}};
    }

    static QString databasePath() { return Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db"); }

    // Runs `work` on the displayed-device database, opened beside the program's own connections.
    template <typename Work>
    static bool withDatabase(Work work)
    {
        const QString name = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(databasePath());
            ok = db.open() && work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    // (name, serial) of every stored row, in order.
    static QList<QPair<QString, QString>> storedRows()
    {
        QList<QPair<QString, QString>> rows;
        withDatabase([&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT Device, serialNumber FROM \"%1\" ORDER BY rowid")
                                .arg(KXCoreConfiguration::getSoftwareUUID())))
                return false;
            while (query.next())
                rows.append({query.value(0).toString(), query.value(1).toString()});
            return true;
        });
        return rows;
    }

    static KXBaseSelectButton *chooser(Assembled::Window &window) { return window->profilePanel()->deviceChooser(); }

    // Picks the entry in the chooser's menu, as the user does; false when it is not listed.
    static bool choose(Assembled::Window &window, const QString &text, const QString &serial)
    {
        int index = -1;
        if (!chooser(window)->existItem(text, index, serial))
            return false;
        int menus = 0;
        UiPrompts::setResponder([&](const UiPrompts::Request &request) {
            if (request.kind != UiPrompts::Kind::Menu)
                return UiPrompts::Answer::dismiss();
            ++menus;
            return UiPrompts::Answer::chooseAt(index);
        });
        QTest::mouseClick(chooser(window), Qt::LeftButton);
        UiPrompts::setResponder({});
        return menus == 1;
    }

    // Every entry of the chooser is in the one form, leads back to a model and is listed once.
    static void checkOneForm(Assembled::Window &window)
    {
        const QStringList items = chooser(window)->getItems();
        const QStringList serials = chooser(window)->getHIddenItems();
        QVERIFY(!items.isEmpty());
        QSet<QString> seen;
        for (int i = 0; i < items.size(); ++i) {
            const QString &item = items.at(i);
            QVERIFY2(item.startsWith(QStringLiteral("DUSTUV ")), qPrintable(item));
            QVERIFY2(!KXCoreConfiguration::getDeviceByShownName(item).isEmpty(), qPrintable(item));
            const QString entry = item + QLatin1Char('|') + serials.value(i);
            QVERIFY2(!seen.contains(entry), qPrintable(items.join(QStringLiteral(" | "))));
            seen.insert(entry);
        }
    }

private slots:
    void init() { Assembled::prepare(); }

    void threeFamiliesInOneForm()
    {
        QSet<int> families;
        QStringList list;
        for (const Pad &pad : pads()) {
            families.insert(int(DeviceDatasheet::getOriginType(pad.model)));
            list << pad.model + QLatin1Char(':') + pad.serial;
        }
        QCOMPARE(families.size(), 3);
        Assembled::addKeypads(list.join(QLatin1Char(',')));
        Assembled::Window window;
        QHash<QString, KXDeviceDisplayWidget *> views;
        for (const Pad &pad : pads()) {
            views.insert(pad.serial, window.waitForKeypad(pad.model, pad.serial));
            QVERIFY2(views.value(pad.serial), qPrintable(pad.model));
        }
        for (const Pad &pad : pads()) {
            int index = -1;
            QTRY_VERIFY2_WITH_TIMEOUT(chooser(window)->existItem(pad.shown, index, pad.serial),
                                      qPrintable(chooser(window)->getItems().join(QStringLiteral(" | "))), 10000);
        }
        checkOneForm(window);

        // Each name leads to its own keypad, whichever was in front.
        for (const Pad &pad : pads()) {
            QVERIFY(choose(window, pad.shown, pad.serial));
            QTRY_COMPARE_WITH_TIMEOUT(window.shownView(), views.value(pad.serial), 10000);
            QCOMPARE(Utilities::getCurrentDevice(), pad.model);
            QCOMPARE(Utilities::getCurrentSerialNumber(), pad.serial);
            QCOMPARE(chooser(window)->getDefaultItem(), pad.shown);
        }

        // The connected-device bar names them the same way.
        for (const Pad &pad : pads())
            QCOMPARE(KexoraDeviceRules::displayText(pad.model, pad.serial), pad.shown);
    }

    // A model whose display name ends in a blank, beside the model of that name without it: the
    // chooser and the connected-device bar write both without the blank, and each entry still
    // brings its own keypad to the front.
    void namesAreWrittenWithoutTheirBlanks()
    {
        const QList<Pad> twins{{QStringLiteral("Xamon49E"), QStringLiteral("NAMES001"),
                                QStringLiteral("DUSTUV Xamon49E_S001")},
                               {QStringLiteral("Vroron65E_Xustor338SV3"), QStringLiteral("NAMES004"),
                                QStringLiteral("DUSTUV Xamon49E _S004")}};
        Assembled::addKeypads(QStringLiteral("Xamon49E:NAMES001,Vroron65E_Xustor338SV3:NAMES004"));
        Assembled::Window window;
        QHash<QString, KXDeviceDisplayWidget *> views;
        for (const Pad &pad : twins) {
            views.insert(pad.serial, window.waitForKeypad(pad.model, pad.serial));
            QVERIFY2(views.value(pad.serial), qPrintable(pad.model));
            int index = -1;
            QTRY_VERIFY2_WITH_TIMEOUT(chooser(window)->existItem(pad.shown, index, pad.serial),
                                      qPrintable(chooser(window)->getItems().join(QStringLiteral(" | "))), 10000);
        }
        QStringList written{chooser(window)->text()};
        for (QAction *entry : chooser(window)->menu()->actions())
            written << entry->text();
        QTRY_COMPARE(window->deviceConnectList()->deviceButtons().size(), 2);
        for (KXDeviceConnectLabel *button : window->deviceConnectList()->deviceButtons())
            written << button->text();
        QVERIFY(written.contains(QStringLiteral("DUSTUV Xamon49E_S004")));
        for (const QString &text : std::as_const(written))
            QVERIFY2(text == text.trimmed() && !text.contains(QStringLiteral(" _")), qPrintable(written.join(" | ")));

        for (const Pad &pad : twins) {
            QVERIFY(choose(window, pad.shown, pad.serial));
            QTRY_COMPARE_WITH_TIMEOUT(window.shownView(), views.value(pad.serial), 10000);
            QCOMPARE(Utilities::getCurrentDevice(), pad.model);
            QCOMPARE(chooser(window)->getDefaultItem(), pad.shown);
            QCOMPARE(chooser(window)->text(), KXCoreConfiguration::readableShownName(pad.shown));
        }
    }

    void namesOfAnEarlierRunStillLead()
    {
        // An earlier run stored the names as each model's display name was written, and left the
        // Mequal71 keypad current.
        const QString table = KXCoreConfiguration::getSoftwareUUID();
        QVERIFY(QDir().mkpath(Utilities::getKexoraConfigPath()));
        QVERIFY(withDatabase([&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("CREATE TABLE \"%1\" (Device TEXT, serialNumber TEXT)").arg(table)))
                return false;
            const QList<QPair<QString, QString>> rows = {
                {QStringLiteral("DUSTUV Xamon49E"), QString()},
                {QStringLiteral("Golval80E Pro_S002"), QStringLiteral("NAMES002")},
                {QStringLiteral("dustuv Mequal71E_S003"), QStringLiteral("NAMES003")},
                {QStringLiteral("DUSTUV Mequal71E_S003"), QStringLiteral("NAMES003")},
            };
            for (const auto &row : rows) {
                query.prepare(QStringLiteral("INSERT INTO \"%1\" (Device, serialNumber) VALUES (?, ?)").arg(table));
                query.addBindValue(row.first);
                query.addBindValue(row.second);
                if (!query.exec())
                    return false;
            }
            return true;
        }));
        Utilities::saveCurrentDevice(QStringLiteral("dustuvMequal71E"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("NAMES003"));

        Assembled::addKeypads(QStringLiteral("Golval80EPro:NAMES002,dustuvMequal71E:NAMES003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *golval = window.waitForKeypad(QStringLiteral("Golval80EPro"),
                                                             QStringLiteral("NAMES002"));
        KXDeviceDisplayWidget *mequal = window.waitForKeypad(QStringLiteral("dustuvMequal71E"),
                                                             QStringLiteral("NAMES003"));
        QVERIFY(golval);
        QVERIFY(mequal);
        QTRY_COMPARE_WITH_TIMEOUT(window.shownView(), mequal, 10000);
        QCOMPARE(chooser(window)->getDefaultItem(), QStringLiteral("DUSTUV Mequal71E_S003"));
        checkOneForm(window);
        // The old and the new name of one keypad are one entry.
        QCOMPARE(chooser(window)->getItems().count(QStringLiteral("DUSTUV Mequal71E_S003")), 1);

        // The stored names are in the new form now, once each.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("DUSTUV Xamon49E"), QString()},
            {QStringLiteral("DUSTUV Golval80E Pro_S002"), QStringLiteral("NAMES002")},
            {QStringLiteral("DUSTUV Mequal71E_S003"), QStringLiteral("NAMES003")},
        };
        QCOMPARE(storedRows(), expected);

        QVERIFY(choose(window, QStringLiteral("DUSTUV Golval80E Pro_S002"), QStringLiteral("NAMES002")));
        QTRY_COMPARE_WITH_TIMEOUT(window.shownView(), golval, 10000);
        QCOMPARE(Utilities::getCurrentDevice(), QStringLiteral("Golval80EPro"));

        // A name in the earlier form still brings its keypad to the front, under the new name.
        window->profilePanel()->setCurrentDisplayDevice(QStringLiteral("dustuv Mequal71E_S003"),
                                                        QStringLiteral("NAMES003"));
        QTRY_COMPARE_WITH_TIMEOUT(window.shownView(), mequal, 10000);
        QCOMPARE(Utilities::getCurrentDevice(), QStringLiteral("dustuvMequal71E"));
        QCOMPARE(chooser(window)->getDefaultItem(), QStringLiteral("DUSTUV Mequal71E_S003"));
        checkOneForm(window);
        QCOMPARE(storedRows(), expected);
    }
};

KX_TEST(TestDeviceNames)
#include "tst_devicenames.moc"
