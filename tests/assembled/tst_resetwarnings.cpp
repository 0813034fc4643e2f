/*
 * Drives the settings dialog through each reset button and each way of closing its warning, then
 * checks what followed. The data function crosses two buttons with three ways, giving six rows,
 * and init prepares the application and one known keypad before every row. The test body finds the
 * button, arms a helper to answer the box, clicks, and compares the box, the log, the two reset
 * flags and the number of quits with what the row expects.
 */
#include "settingssupport.h"

#include "kxboxuser.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"

#include <QMessageBox>

// The two resets of the settings' General tab warn first, with OK as the only button. The
// warning closed by Escape or by its title bar's close resets nothing and restarts nothing; its
// OK resets and restarts.
namespace {

QString translated(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

// The General tab's button of that text.
QPushButton *generalButton(KXSetting *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Hidden buttons are passed over, so the General tab must be showing before this is
        // called, or the result is null.
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

class TestResetWarnings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:RSET0001"));
        Assembled::knownKeypad(QStringLiteral("Xamon49E"), QStringLiteral("RSET0001"));
    }

    void aResetWarningClosedWithoutOkChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("way");
        // Each pair holds translation keys, the button's text first and its warning's second; both
        // are translated when the row runs.
        for (const auto &reset : {std::pair{"resetCurrentDevBtn", "ResetCurrentDataToolTips"},
                                  std::pair{"ResetData", "ResetDataToolTips"}}) {
            const QString name = QString::fromLatin1(reset.first);
            QTest::addRow("%s, Escape", reset.first)
                << name << QString::fromLatin1(reset.second) << int(KXBoxUser::Escape);
            QTest::addRow("%s, title bar's close", reset.first)
                << name << QString::fromLatin1(reset.second) << int(KXBoxUser::TitleBarClose);
            QTest::addRow("%s, OK", reset.first) << name << QString::fromLatin1(reset.second) << int(KXBoxUser::Click);
        }
    }
    void aResetWarningClosedWithoutOkChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, warning);
        QFETCH(int, way);
        int quits = 0;
        // Adds one per call, so the total also shows a quit asked for twice.
        Kexora::testHooks().exitEventLoop = [&quits](int) { ++quits; };
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("RSET0001")));
        Assembled::dismissUsageQuestion();
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QPushButton *reset = generalButton(dialog, translated(button.toLatin1()));
        QVERIFY2(reset, qPrintable(button));

        // The real box, answered once it is on the screen, as the user does.
        QString text;
        int buttons = 0;
        Assembled::Log log;
        // Armed before the click, because a modal box can hold the click until it is closed. The
        // lambda copies the text and buttons out while the box exists, for the comparisons after
        // it has gone.
        KXBoxUser::WhenShown user(KXBoxUser::Way(way), QMessageBox::Ok, [&](QMessageBox *box) {
            text = box->text();
            buttons = int(box->standardButtons());
        });
        QTest::mouseClick(reset, Qt::LeftButton);
        QTRY_VERIFY(user.closed());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(text, translated(warning.toLatin1()));
        QCOMPARE(buttons, int(QMessageBox::Ok));

        // For the row "ResetData, OK", confirmed is true and device false: isResetData must be
        // true and isResetCurrentData false. With Escape both must be false. Checking both flags
        // in every row catches a button that triggers the other reset.
        const bool confirmed = way == KXBoxUser::Click;
        const bool device = button == QLatin1String("resetCurrentDevBtn");
        QCOMPARE(log.contains(QStringLiteral("ResetCurrentDev resetting the current device's data")),
                 confirmed && device);
        QCOMPARE(log.contains(QStringLiteral("resetApplicationData resetting the data")), confirmed && !device);
        QCOMPARE(Utilities::isResetCurrentData(), confirmed && device);
        QCOMPARE(Utilities::isResetData(), confirmed && !device);
        // A reset restarts the program: the window quits, to be started again.
        QCOMPARE(quits, confirmed ? 1 : 0);
        QCOMPARE(log.contains(QStringLiteral("quitApp - begin")), confirmed);
        if (!confirmed)
            QVERIFY(dialog->isVisible());
    }
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after it.
KX_TEST(TestResetWarnings)
#include "tst_resetwarnings.moc"
