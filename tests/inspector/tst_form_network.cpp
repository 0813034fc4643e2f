#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "controls/kxtextedit.h"
#include "inspector/forms/kxnetworkactionform.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The UDP packet action's form: what it shows of the stored settings, and what typing stores.
class TestFormNetwork : public QObject
{
    Q_OBJECT

    static const QString udp() { return QStringLiteral("com.brenwick.kexora.network.udp"); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void registeredForTheUdpAction()
    {
        const KXInspectorForms::Entry entry = KXInspectorForms::forAction(udp());
        QVERIFY(entry.create);
        QScopedPointer<KXInspectorForm> form(entry.create(nullptr));
        QVERIFY(qobject_cast<KXNetworkActionForm *>(form.data()));
    }

    void fillShowsTheStoredSettings_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QJsonObject>("storedAfterFill"); // empty: nothing written

        const QJsonObject plain{{"networkIP", "10.0.0.7"}, {"networkPort", "9000"}, {"networkPacket", "01 0a ff"}};
        QTest::newRow("complete") << plain << "10.0.0.7"
                                  << "9000"
                                  << "8 / 256" << QJsonObject();
        QTest::newRow("nothing stored yet") << QJsonObject() << ""
                                            << ""
                                            << "0 / 256" << QJsonObject();
        // The field keeps the whole text; the stored packet is cut to the limit.
        const QString longPacket(310, QLatin1Char('a'));
        QJsonObject cut = plain;
        cut.insert("networkPacket", longPacket.left(256));
        QJsonObject tooLong = plain;
        tooLong.insert("networkPacket", longPacket);
        QTest::newRow("packet over the limit") << tooLong << "10.0.0.7"
                                               << "9000"
                                               << "310 / 256" << cut;
    }

    void fillShowsTheStoredSettings()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, counter);
        QFETCH(QJsonObject, storedAfterFill);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, udp(), settings);
        KXNetworkActionForm form;
        form.fill(&cell, -1);
        QCOMPARE(form.addressField()->text(), address);
        QCOMPARE(form.portField()->text(), port);
        QCOMPARE(form.dataField()->toPlainText(), settings.value("networkPacket").toString());
        QCOMPARE(form.counter()->text(), counter);
        if (storedAfterFill.isEmpty()) {
            QCOMPARE(cell.record().getSettings(), settings);
            QVERIFY(FormTest::lastEdited().isEmpty());
        } else {
            QCOMPARE(cell.record().getSettings(), storedAfterFill);
            QCOMPARE(FormTest::storedSettings(), storedAfterFill);
        }
    }

    void typingStoresTheSettings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        QTest::newRow("address") << "networkIP"
                                 << "192.168.1.20"
                                 << "networkIP"
                                 << "192.168.1.20";
        QTest::newRow("address not yet complete") << "networkIP"
                                                  << "10.0."
                                                  << "networkIP"
                                                  << "10.0.";
        QTest::newRow("address refuses letters") << "networkIP"
                                                 << "1x0.1"
                                                 << "networkIP"
                                                 << "10.1";
        QTest::newRow("port takes digits only") << "networkPort"
                                                << "8a0"
                                                << "networkPort"
                                                << "80";
        QTest::newRow("port has no range check") << "networkPort"
                                                 << "99999"
                                                 << "networkPort"
                                                 << "99999";
        QTest::newRow("data in pairs") << "networkPacket"
                                       << "0a1bFF"
                                       << "networkPacket"
                                       << "0a 1b FF";
    }

    void typingStoresTheSettings()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, stored);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, udp(), QJsonObject{{"other", true}});
        KXNetworkActionForm form;
        form.fill(&cell, -1);
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        QTest::keyClicks(form.findChild<QWidget *>(field), typed);

        const QJsonObject expected{{"other", true}, {key, stored}};
        QCOMPARE(cell.record().getSettings(), expected);
        QCOMPARE(FormTest::storedSettings(), expected);
        QCOMPARE(FormTest::lastEdited(), (QMap<QString, QJsonObject>{{"1,2", expected}}));
        QVERIFY(!edited.isEmpty());
    }

    void packetCounterFollowsTyping()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, udp(), QJsonObject());
        KXNetworkActionForm form;
        form.fill(&cell, -1);
        QTest::keyClicks(form.dataField(), "0102");
        QCOMPARE(form.counter()->text(), QStringLiteral("5 / 256"));
    }

    void withoutACellNothingIsStored()
    {
        KXNetworkActionForm form;
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        QTest::keyClicks(form.addressField(), "10.0.0.1");
        QTest::keyClicks(form.dataField(), "01");
        QVERIFY(edited.isEmpty());
        QVERIFY(FormTest::lastEdited().isEmpty());
    }
};

KX_TEST(TestFormNetwork)
#include "tst_form_network.moc"
