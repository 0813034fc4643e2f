// A title typed through XTest while its saves fail: runs under xvfb, on a private display of its own.
#include "keysupport.h"

#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxx11input.h"
#include "profile/kxprofilemanager.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>

// The notice that changes could not be saved comes while the user types: it shows, and every
// key typed still goes into the field.
class TestSaveNotice : public QObject
{
    Q_OBJECT

    static QMessageBox *notice()
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SaveFailedTitle"), QString());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box->windowTitle() == title)
                return box;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }

    void init() { Assembled::prepare(); }

    void aFailedSaveLeavesTheKeyboardWithTheField()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:NTC00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("NTC00001"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        KXActionCanvasLabel *cell = Assembled::keyAt(view, 0, 0);
        QVERIFY(cell);
        Assembled::selectKey(cell);
        QPlainTextEdit *field = window->propertyInspector()->titleEdit();
        const QString before = field->toPlainText();

        // The page's manifest is now a link leading out of the data: every save of it is refused.
        const QString manifest = cell->record().getCurrentProfilePath() + QStringLiteral("/manifest.json");
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside.json");
        KXTest::writeFile(outside, "{}");
        QVERIFY(QFile::remove(manifest));
        QVERIFY(QFile::link(outside, manifest));

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(field->hasFocus());

        const QString typed = QStringLiteral("FullDisk1");
        QVERIFY(KXX11Input::typeText(typed.left(1)));
        QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), before + typed.left(1), 10000);
        // Told at once, while the user goes on typing.
        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        QVERIFY(QTest::qWaitForWindowExposed(notice()));
        for (qsizetype i = 1; i < typed.size(); ++i) {
            QVERIFY(KXX11Input::typeText(typed.mid(i, 1)));
            QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), before + typed.left(i + 1), 10000);
        }
        QVERIFY(field->hasFocus());
        QVERIFY(notice()->isVisible());
        // The title waits to be saved; the user's file outside is as it was.
        QVERIFY(KXProfileManager::instance()->hasUnsavedChanges());
        QCOMPARE(KXTest::readFile(outside), QByteArray("{}"));
        QFile::remove(manifest);
        notice()->close();
    }
};

KX_TEST(TestSaveNotice)
#include "tst_savenotice.moc"
