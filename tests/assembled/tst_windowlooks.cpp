#include "assembledwindow.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxbundle.h"
#include "device/kxactiontouchbarwidget.h"
#include "background/riqualslider.h"
#include "inspector/forms/kxtouchbarsettingform.h"
#include "profileui/devicesketch.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QComboBox>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>

namespace {

QRadioButton *radio(QWidget *view, const QString &text)
{
    for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

KXActionCanvasLabel *keyNamed(KXDeviceDisplayWidget *view, const QString &name)
{
    for (KXActionCanvasLabel *cell : view->findChildren<KXActionCanvasLabel *>()) {
        if (cell->record().getTitle(0) == name)
            return cell;
    }
    return nullptr;
}

} // namespace

// What the main window shows a user matches the keypad in front of them.
class TestWindowLooks : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // The profile panel's picture is the connected model's own layout.
    void panelPictureIsTheModelsLayout_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("keys and side screens") << "Xamon49E";
        QTest::newRow("keys and knob screens") << "Zatrek77ProE";
    }
    void panelPictureIsTheModelsLayout()
    {
        QFETCH(QString, model);
        Assembled::addKeypads(model + QStringLiteral(":LOOKS001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("LOOKS001")));
        QLabel *picture = window->profilePanel()->equipmentLabel();
        const QImage expected = DeviceSketch::draw(ReplicaLayout::plan(model), QSize(200, 198));
        QVERIFY(!expected.isNull());
        const auto shown = [picture] {
            return picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QVERIFY(KXTest::waitFor([&] { return shown() == expected; }, 5000));
    }

    // Switching the strip model between knob and touch-strip mode leaves the mode buttons
    // where they are.
    void modeButtonsStayInPlace()
    {
        Assembled::addKeypads(QStringLiteral("Golval80EPro:LOOKS002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("LOOKS002"));
        QVERIFY(view);
        QRadioButton *knob = radio(view, QStringLiteral("Knob mode"));
        QRadioButton *strip = radio(view, QStringLiteral("Touchbar mode"));
        QVERIFY(knob && strip);
        QVERIFY(knob->isChecked());
        QVERIFY(KXTest::waitForExposed(window.get()));
        // The keypad's page is shown before anything is measured: until then the view above the
        // buttons has not its final height.
        QTRY_VERIFY_WITH_TIMEOUT(window.shownView() == view && !view->pagePosition().currentProfileName.isEmpty(),
                                 20000);
        // Laid out as the user sees it before anything is measured: the window's layout has
        // settled when the buttons stay put through a round of the layouts and events posted.
        const auto settled = [&] {
            QPoint before = knob->mapTo(window.get(), QPoint(0, 0));
            for (int tries = 0; tries < 25; ++tries) {
                QVERIFY(KXTest::settle());
                const QPoint now = knob->mapTo(window.get(), QPoint(0, 0));
                if (now == before)
                    return;
                before = now;
            }
        };
        settled();
        const QPoint knobAt = knob->mapTo(window.get(), QPoint(0, 0));
        const QPoint stripAt = strip->mapTo(window.get(), QPoint(0, 0));
        strip->click();
        QVERIFY(strip->isChecked());
        settled();
        QCOMPARE(knob->mapTo(window.get(), QPoint(0, 0)), knobAt);
        QCOMPARE(strip->mapTo(window.get(), QPoint(0, 0)), stripAt);
        knob->click();
        settled();
        QCOMPARE(strip->mapTo(window.get(), QPoint(0, 0)), stripAt);
    }

    // The default media keys stand on the same tile as the other keys.
    void volumeKeysMatchTheOtherKeys()
    {
        Assembled::addKeypads(QStringLiteral("Golval80EPro:LOOKS003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("LOOKS003"));
        QVERIFY(view);
        // The first scene's Play key takes the media plugin's own picture, Back its scene's.
        KXActionCanvasLabel *volume = nullptr;
        KXActionCanvasLabel *back = nullptr;
        QVERIFY(KXTest::waitFor(
            [&] {
                volume = keyNamed(view, QStringLiteral("Play"));
                back = keyNamed(view, QStringLiteral("Back"));
                return volume && back;
            },
            5000));
        QVERIFY(KXTest::waitFor(
            [&] { return !volume->picture().getThisPixmap().isNull() && !back->picture().getThisPixmap().isNull(); },
            5000));
        const QImage a = volume->picture().getThisPixmap().toImage();
        const QImage b = back->picture().getThisPixmap().toImage();
        // A point of the background beside the glyph, clear of the title.
        const QPoint beside(a.width() / 10, a.height() / 3);
        const QColor left = a.pixelColor(beside);
        const QColor right = b.pixelColor(QPoint(b.width() / 10, b.height() / 3));
        QVERIFY2(qAbs(left.red() - right.red()) + qAbs(left.green() - right.green()) + qAbs(left.blue() - right.blue())
                     < 12,
                 qPrintable(left.name() + " / " + right.name()));
    }

    // A strip item chosen on the strip shows its whole form: its action, and its look (width,
    // transparency, colours, picture, border), labelled in the interface language.
    void stripItemShowsItsWholeForm()
    {
        Assembled::addKeypads(QStringLiteral("Golval80EPro:LOOKS004"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("LOOKS004"));
        QVERIFY(view);
        QRadioButton *stripMode = radio(view, QStringLiteral("Touchbar mode"));
        QVERIFY(stripMode);
        stripMode->click();
        KXActionTouchBarWidget *strip = view->getTouchBarWidget();
        QVERIFY(strip);
        QVERIFY(KXTest::waitFor([&] { return strip->isVisible(); }, 3000));

        // The drop an action from the action list makes.
        const QJsonObject manifest =
            QJsonDocument::fromJson(
                KXTest::readFile(KXBundle::resourcesPath()
                                 + QStringLiteral("/plugins/com.brenwick.kexora.system.hotkey.kxPlugin/manifest.json")))
                .object();
        auto *mime = new QMimeData;
        mime->setObjectName(QStringLiteral("kxAction"));
        mime->setProperty("kxActionData", manifest.value(QStringLiteral("Actions")).toArray().first().toObject());
        mime->setProperty("kxPluginName", QStringLiteral("com.brenwick.kexora.system.hotkey.kxPlugin"));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &drop);
        QVERIFY(KXTest::waitFor([&] { return !strip->getListLable().isEmpty(); }, 3000));
        KXActionCanvasLabel *item = strip->getListLable().first();
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

        KXTouchbarSettingForm *form = window->findChild<KXTouchbarSettingForm *>();
        QVERIFY(form);
        QVERIFY(KXTest::waitFor([&] { return form->isVisible(); }, 3000));
        QCOMPARE(form->boundItem(), item);
        for (QWidget *control :
             {static_cast<QWidget *>(form->widthSlider()), static_cast<QWidget *>(form->transparencySlider()),
              static_cast<QWidget *>(form->backgroundSwatch()), static_cast<QWidget *>(form->fileButton()),
              static_cast<QWidget *>(form->screenshotButton()), static_cast<QWidget *>(form->borderStyleMenu()),
              static_cast<QWidget *>(form->borderSwatch()), static_cast<QWidget *>(form->borderWidthSlider())})
            QVERIFY(control->isVisible());
        QStringList captions;
        for (QLabel *label : form->findChildren<QLabel *>())
            captions << label->text();
        QVERIFY2(captions.contains(QStringLiteral("Width: ")), qPrintable(captions.join(" | ")));
        QVERIFY2(captions.contains(QStringLiteral("Border Width: ")), qPrintable(captions.join(" | ")));
    }
};

KX_TEST(TestWindowLooks)
#include "tst_windowlooks.moc"
