#include "settingssupport.h"

#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "edition/kxedition.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QComboBox>
#include <QSignalSpy>

namespace {

QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// The profile panel's request to offer the language list again: the "Q-Vreplal" edition refills
// the General tab's language box for the keypad in use and applies its first entry; every other
// edition keeps the box as it is.
class TestLanguageRefill : public QObject
{
    Q_OBJECT

private slots:
    void refill_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("english");          // the position of English in the edition's list
        QTest::addColumn<QStringList>("refilled"); // empty: the box stays as it was
        QTest::addColumn<int>("storedIndex");
        QTest::addColumn<QString>("language");
        const QString korean = QString::fromUtf8("한국어");
        const QString english = QStringLiteral("English");
        QTest::newRow("Q-Vreplal, Hirvil61Mequal71V25")
            << "Q_Vreplal_Deck"
            << "Hirvil61Mequal71V25" << 1 << QStringList{korean, english} << 0 << "ko";
        // English alone is offered, and English is what the program then loads.
        QTest::newRow("Q-Vreplal, another keypad") << "Q_Vreplal_Deck"
                                                   << "Vahem247" << 1 << QStringList{english} << 1 << "en";
        QTest::newRow("built edition") << ""
                                       << "Xamon49E" << 2 << QStringList() << -1 << "";
    }
    void refill()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, model);
        QFETCH(int, english);
        QFETCH(QStringList, refilled);
        QFETCH(int, storedIndex);
        QFETCH(QString, language);
        std::unique_ptr<KXEdition::EditionKeyOverride> edition;
        if (!editionKey.isEmpty())
            edition = std::make_unique<KXEdition::EditionKeyOverride>(editionKey);
        Assembled::prepare();
        const QString serial = QStringLiteral("LRF00001");
        Assembled::knownKeypad(model, serial);
        // English was chosen before: a refill that applies its first entry is seen to change it.
        const QString editionId = KXCoreConfiguration::getSoftwareUUID();
        Utilities::saveLanguage(english);
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        QTRY_COMPARE(Utilities::getCurrentDevice(), model);
        Assembled::dismissUsageQuestion();

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QComboBox *box = dialog->languageComboBox();
        QVERIFY(box->isVisible());
        const QStringList before = entries(box);
        QCOMPARE(box->currentIndex(), english);
        auto *panel = window->findChild<KXDeviceProfileManageWidget *>();
        QVERIFY(panel);

        QSignalSpy restart(dialog, &KXSetting::sigRestartApplication);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        emit panel->sigUpdateLanguageCombox();

        if (refilled.isEmpty()) {
            QCOMPARE(entries(box), before);
            QCOMPARE(box->currentIndex(), english);
            QCOMPARE(Utilities::getLanguage(editionId), english);
            QVERIFY(prompts.asked().isEmpty());
            QVERIFY(restart.isEmpty());
            return;
        }
        QCOMPARE(entries(box), refilled);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(Utilities::getLanguage(editionId), storedIndex);
        QCOMPARE(Utilities::getLanguageString(editionId), language);
        // One notice naming the entry applied; then the window restarts.
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(prompts.asked().first().text.contains(refilled.first()));
        QCOMPARE(restart.size(), 1);

        // The box is heard again: a choice made in it now is applied.
        if (refilled.size() > 1) {
            prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
            box->setCurrentIndex(1);
            QCOMPARE(Utilities::getLanguage(editionId), 1);
            QCOMPARE(prompts.asked().size(), 2);
            QCOMPARE(restart.size(), 2);
        }
    }
};

KX_TEST(TestLanguageRefill)
#include "tst_languagerefill.moc"
