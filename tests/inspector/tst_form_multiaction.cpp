#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "common/languageutilities.h"
#include "controls/customselectbutton.h"
#include "inspector/forms/kxmultiactionform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// The multi-action configuration: loops of routines, the carousel's step time, the toggle's
// current step and the arrow into the editor.
class TestFormMultiAction : public QObject
{
    Q_OBJECT

    static QString kind(const char *name) { return QStringLiteral("com.brenwick.kexora.multiactions.") + name; }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void routineFillRepairsAndShowsTheLoop_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("looping");
        QTest::addColumn<bool>("releaseMode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QJsonObject>("storedAfterFill");

        QTest::newRow("nothing stored") << QJsonObject() << false << false << "0"
                                        << "0" << QJsonObject{{"enablingCycle", 0}};
        QTest::newRow("looping on release")
            << QJsonObject{{"enablingCycle", 1}, {"cycleMode", 1}, {"cycleNumber", 4}, {"cycleDelay", 250}} << true
            << true << "4"
            << "250"
            << QJsonObject{
                   {"enablingCycle", 1}, {"Step", 0}, {"cycleMode", 1}, {"cycleNumber", 4}, {"cycleDelay", 250}};
        QTest::newRow("negative values are repaired")
            << QJsonObject{{"enablingCycle", -1}, {"cycleMode", -2}, {"cycleNumber", -3}, {"cycleDelay", -4}} << false
            << false << "1"
            << "0" << QJsonObject{{"enablingCycle", 0}, {"cycleMode", 0}, {"cycleNumber", 1}, {"cycleDelay", 0}};
    }

    void routineFillRepairsAndShowsTheLoop()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(bool, looping);
        QFETCH(bool, releaseMode);
        QFETCH(QString, number);
        QFETCH(QString, delay);
        QFETCH(QJsonObject, storedAfterFill);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeMultiAction(cell, kind("routine"), settings, 3);
        KXMultiActionForm form;
        form.fill(&cell, -1);
        QVERIFY(form.showsLoopGroup());
        QVERIFY(form.showsContents());
        QVERIFY(!form.showsStepTime());
        QCOMPARE(form.itemCountText(), LanguageUtilities::instance()
                                           ->getTranslation("ActionCount", QString::fromUtf8("%1 个项目"), QString())
                                           .arg(3));
        QCOMPARE(form.showsCycleSettings(), looping);
        QCOMPARE(form.cycleModeRelease()->isChecked(), releaseMode);
        QCOMPARE(form.cycleNumberField()->text(), number);
        QCOMPARE(form.cycleDelayField()->text(), delay);
        QCOMPARE(cell.record().getSettings(), storedAfterFill);
        QCOMPARE(FormTest::storedSettings(), storedAfterFill);
    }

    void loopChoicesAndFieldsAreStored()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeMultiAction(cell, kind("routine"), QJsonObject{{"Step", 1}}, 2);
        KXMultiActionForm form;
        form.fill(&cell, -1);

        emit form.loopSelect()->sigIndexChanged(1);
        QVERIFY(form.showsCycleSettings());
        QCOMPARE(cell.record().getSettings().value("enablingCycle").toInt(), 1);
        QCOMPARE(cell.record().getSettings().value("Step").toInt(), 0);

        form.cycleNumberField()->clear();
        QTest::keyClicks(form.cycleNumberField(), "12x");
        QCOMPARE(cell.record().getSettings().value("cycleNumber").toInt(), 12);
        form.cycleDelayField()->selectAll();
        QTest::keyClick(form.cycleDelayField(), Qt::Key_Backspace);
        QCOMPARE(cell.record().getSettings().value("cycleDelay"), QJsonValue(0));
        form.cycleModeRelease()->click();
        QCOMPARE(cell.record().getSettings().value("cycleMode").toInt(), 1);
        form.cycleModePress()->click();
        QCOMPARE(FormTest::storedSettings().value("cycleMode"), QJsonValue(0));

        emit form.loopSelect()->sigIndexChanged(0);
        QVERIFY(!form.showsCycleSettings());
        QCOMPARE(FormTest::storedSettings().value("enablingCycle"), QJsonValue(0));
    }

    void carouselStepTimeIsStoredAtOnceAndRestartsLater()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeMultiAction(cell, kind("LunBo"), QJsonObject(), 2);
        KXMultiActionForm form;
        form.fill(&cell, -1);
        QVERIFY(form.showsStepTime());
        QVERIFY(!form.showsLoopGroup());
        QCOMPARE(form.stepTimeField()->text(), QStringLiteral("1500"));

        form.stepTimeField()->clear();
        QTest::keyClicks(form.stepTimeField(), "2500");
        QCOMPARE(cell.record().getThisSettings().value("StepTime").toInt(), 2500);
        QCOMPARE(FormTest::storedSettings().value("StepTime").toInt(), 2500);
        // A cleared field keeps the last value.
        form.stepTimeField()->clear();
        QCOMPARE(cell.record().getThisSettings().value("StepTime").toInt(), 2500);
    }

    void toggleShowsItsCurrentStep_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<int>("step");
        QTest::newRow("missing") << QJsonObject() << 0;
        QTest::newRow("negative") << QJsonObject{{"Index", -2}} << 0;
        QTest::newRow("second") << QJsonObject{{"Index", 1}} << 1;
    }

    void toggleShowsItsCurrentStep()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(int, step);
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeMultiAction(cell, kind("toggle"), settings, 2);
        KXMultiActionForm form;
        form.fill(&cell, -1);
        QVERIFY(form.showsLoopGroup());
        QVERIFY(form.showsCurrentStep());
        QCOMPARE(form.currentStepText(),
                 LanguageUtilities::instance()
                     ->getTranslation("CurrentStepBy", QString::fromUtf8("当前执行：%1步"), QString())
                     .arg(step));
    }

    void headShowsTheLoopOnlyForRandom_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("loop");
        QTest::newRow("random") << kind("random") << true;
        QTest::newRow("routine") << kind("routine") << false;
    }

    void headShowsTheLoopOnlyForRandom()
    {
        QFETCH(QString, action);
        QFETCH(bool, loop);
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeMultiAction(cell, action, QJsonObject(), 2);
        KXMultiActionForm form;
        form.showMultiActionConfigWidget(&cell);
        QCOMPARE(form.showsLoopGroup(), loop);
        QVERIFY(form.showsContents());
    }

    void arrowOpensTheMatchingEditor()
    {
        KXActionCanvasLabel carousel(nullptr);
        FormTest::placeMultiAction(carousel, kind("LunBo"), QJsonObject(), 2);
        KXMultiActionForm form;
        form.fill(&carousel, -1);
        QSignalSpy carouselEditor(&carousel, &KXActionCanvasLabel::sigDoubleClickedMultiActionLunBo);
        QSignalSpy routineEditor(&carousel, &KXActionCanvasLabel::doubleClickedMultiAction);
        form.arrowButton()->click();
        QCOMPARE(carouselEditor.size(), 1);
        QVERIFY(routineEditor.isEmpty());

        KXActionCanvasLabel wheel(nullptr);
        FormTest::placeMultiAction(wheel, kind("ActionWheel"), QJsonObject(), 2);
        form.fill(&wheel, -1);
        QSignalSpy wheelEditor(&wheel, &KXActionCanvasLabel::sigDoubleClickedMultiActionWheel);
        form.arrowButton()->click();
        QCOMPARE(wheelEditor.size(), 1);
    }
};

KX_TEST(TestFormMultiAction)
#include "tst_form_multiaction.moc"
