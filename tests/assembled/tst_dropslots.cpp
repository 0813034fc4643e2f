#include "assembledwindow.h"
#include "lowcontrast.h"

#include "cell/actiondragdata.h"
#include "cell/emptyplacelook.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxlightknolabel.h"
#include "profile/kxprofilemanager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>

// The places of a replica that are not keys show where actions go and take them: an empty
// knob screen, side screen place or touch strip is marked and says what it takes, and an action
// dropped on a knob below the strip becomes that knob's action.

namespace {

const QString kBrightness = QStringLiteral("com.brenwick.kexora.device.brightness");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");
const QString kCpu = QStringLiteral("com.brenwick.stream.cpu");

// A drag of the action list as it carries one action: Controllers decide where it may go.
std::unique_ptr<QMimeData> catalogueDrag(const QString &uuid, const QStringList &controllers)
{
    auto drag = std::make_unique<QMimeData>();
    drag->setObjectName(QStringLiteral("kxAction"));
    drag->setProperty("kxActionData",
                      QJsonObject{{QStringLiteral("UUID"), uuid},
                                  {QStringLiteral("Name"), uuid.section(QLatin1Char('.'), -1)},
                                  {QStringLiteral("Controllers"), QJsonArray::fromStringList(controllers)},
                                  {QStringLiteral("States"),
                                   QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}}}}});
    return drag;
}

// Drags and drops at the middle of `place` as the window hands a drag to widgets: to the
// deepest widget there that takes drops. False when none took it.
bool dropOn(QWidget *place, QMimeData *drag)
{
    QWidget *window = place->window();
    const QPoint at = place->mapTo(window, place->rect().center());
    QWidget *target = window->childAt(at);
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target)
        return false;
    const QPoint local = target->mapFrom(window, at);
    QDragEnterEvent enter(local, Qt::MoveAction, drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(local, Qt::MoveAction, drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), Qt::MoveAction, drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

KXActionCanvasLabel *cellAt(KXDeviceDisplayWidget *view, int location)
{
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getLocation() == location)
            return cell;
    }
    return nullptr;
}

// The page's stored action at a place ("column,row").
QJsonObject storedAt(const KXCellRecord &record, const QString &place)
{
    return KXProfileManager::instance()
        ->getProfileData(record.getCurrentProfileName(), record.getCurrentProfilePath())
        .manifest.object()
        .value(QStringLiteral("Actions"))
        .toObject()
        .value(place)
        .toObject();
}

// The marks of an empty place that stand less than 3:1 from the face around them; one entry
// when the place shows none.
QStringList markUnclear(QWidget *place)
{
    QStringList found;
    const QImage picture = place->grab().toImage().convertToFormat(QImage::Format_RGB32);
    LowContrast::checkMark(picture, EmptyPlaceLook::markArea(QRectF(place->rect())).toAlignedRect(),
                           LowContrast::nameOf(place), &found);
    return found;
}

} // namespace

class TestDropSlots : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // The Zatrek77ProE starts with an empty profile: its knob screens are free.
    void aKnobTakesADropForItsScreen()
    {
        Assembled::addKeypads(QStringLiteral("Zatrek77ProE:DROP0001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Zatrek77ProE"), QStringLiteral("DROP0001"));
        QVERIFY(view);
        const QList<KXLightKnoLabel *> knobs = view->getLightKnobLabels();
        QCOMPARE(knobs.size(), 4);
        KXActionCanvasLabel *secondScreen = cellAt(view, 2);
        QVERIFY(secondScreen);
        QCOMPARE(secondScreen->record().getController(), QStringLiteral("Knob"));
        // The empty screen shows it is a place and says what it takes; so does the knob.
        QTRY_VERIFY(!secondScreen->toolTip().isEmpty());
        QVERIFY(!knobs.at(1)->toolTip().isEmpty());
        QVERIFY2(markUnclear(secondScreen).isEmpty(), qPrintable(markUnclear(secondScreen).join(QLatin1Char('\n'))));

        // An action for keys only is refused by the knob.
        auto keysOnly = catalogueDrag(kWebsite, {QStringLiteral("Keypad")});
        QVERIFY(!dropOn(knobs.at(1), keysOnly.get()));
        QVERIFY(secondScreen->record().getActionUUID().isEmpty());

        auto knobAction = catalogueDrag(kBrightness, {QStringLiteral("Keypad"), QStringLiteral("Knob")});
        QVERIFY(dropOn(knobs.at(1), knobAction.get()));
        QTRY_COMPARE(secondScreen->record().getActionUUID(), kBrightness);
        const QJsonObject stored = storedAt(secondScreen->record(), QStringLiteral("1,0"));
        QCOMPARE(stored.value(QStringLiteral("UUID")).toString(), kBrightness);
        QTRY_VERIFY(secondScreen->toolTip().isEmpty());
        // The other knobs' screens are untouched.
        for (int location : {1, 3, 4})
            QVERIFY(cellAt(view, location)->record().getActionUUID().isEmpty());
    }

    void theSideScreenShowsItsPlacesAndTakesADrop()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:DROP0002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("DROP0002"));
        QVERIFY(view);
        KXActionCanvasLabel *first = cellAt(view, 16);
        QVERIFY(first);
        QCOMPARE(first->record().getController(), QStringLiteral("Information"));
        QTRY_VERIFY(first->toolTip().contains(QStringLiteral("Info board")));

        auto figure = catalogueDrag(kCpu, {QStringLiteral("Keypad"), QStringLiteral("Information")});
        QVERIFY(dropOn(first, figure.get()));
        QTRY_COMPARE(first->record().getActionUUID(), kCpu);
        QCOMPARE(storedAt(first->record(), QStringLiteral("5,0")).value(QStringLiteral("UUID")).toString(), kCpu);
        QTRY_VERIFY(first->toolTip().isEmpty());
        QVERIFY(!cellAt(view, 17)->toolTip().isEmpty());
    }

    // A side-screen place takes only the Info board's actions: another action dropped on it, from
    // the list or from a key, is refused with what the places take and leaves everything as it
    // was; an action of the Info board still goes there.
    void theSideScreenSaysWhatItTakes_data()
    {
        QTest::addColumn<bool>("fromAKey");
        QTest::newRow("a key action from the list") << false;
        QTest::newRow("the action of a key") << true;
    }
    void theSideScreenSaysWhatItTakes()
    {
        QFETCH(bool, fromAKey);
        Assembled::addKeypads(QStringLiteral("Xamon49E:DROP0004"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("DROP0004"));
        QVERIFY(view);
        KXActionCanvasLabel *place = cellAt(view, 16);
        QVERIFY(place);
        QCOMPARE(place->record().getController(), QStringLiteral("Information"));
        // A key of the first scene holding an action.
        KXActionCanvasLabel *key = nullptr;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (!key && cell->record().getController() == QLatin1String("Keypad")
                && !cell->record().getActionUUID().isEmpty())
                key = cell;
        }
        QVERIFY(key);
        const QString keyHolds = key->record().getActionUUID();

        QList<UiPrompts::Request> told;
        UiPrompts::setResponder([&told](const UiPrompts::Request &request) {
            told.append(request);
            return UiPrompts::Answer();
        });
        const auto restore = qScopeGuard([] { UiPrompts::setResponder({}); });

        const std::unique_ptr<QMimeData> drag(fromAKey ? ActionDragData::createCellMimeData(key, QString(), QString())
                                                       : catalogueDrag(kWebsite, {QStringLiteral("Keypad")}).release());
        QVERIFY(!dropOn(place, drag.get()));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().kind, UiPrompts::Kind::Warning);
        const QString takes = LanguageUtilities::instance()->getTranslation(QStringLiteral("InfoBoardTakesOnly"),
                                                                            QString());
        QVERIFY(takes.contains(QStringLiteral("Info board")));
        QCOMPARE(told.first().text, takes);
        QVERIFY(place->record().getActionUUID().isEmpty());
        QVERIFY(storedAt(place->record(), QStringLiteral("5,0")).isEmpty());
        QCOMPARE(key->record().getActionUUID(), keyHolds);

        auto figure = catalogueDrag(kCpu, {QStringLiteral("Keypad"), QStringLiteral("Information")});
        QVERIFY(dropOn(place, figure.get()));
        QTRY_COMPARE(place->record().getActionUUID(), kCpu);
        QCOMPARE(told.size(), 1);
    }

    // In Touchbar mode a strip without items is marked as the empty knob screens are and says
    // what it takes; the first item dropped on it takes both away.
    void anEmptyTouchStripShowsItTakesActions()
    {
        const QString model = QStringLiteral("Golval80EPro");
        const QString serial = QStringLiteral("DROP0003");
        Utilities::setTouchBarMode(model, serial, true);
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionTouchBarWidget *strip = view->getTouchBarWidget();
        QVERIFY(strip);
        QTRY_VERIFY(strip->isVisible());
        QVERIFY(strip->getListLable().isEmpty());
        QTRY_VERIFY(strip->toolTip().contains(QStringLiteral("touch strip")));
        QStringList unclear = markUnclear(strip);
        QVERIFY2(unclear.isEmpty(), qPrintable(unclear.join(QLatin1Char('\n'))));

        auto website = catalogueDrag(kWebsite, {QStringLiteral("Keypad")});
        QVERIFY(dropOn(strip, website.get()));
        QTRY_COMPARE(strip->getListLable().size(), 1);
        QTRY_VERIFY(strip->toolTip().isEmpty());
        // Where the mark stood the face of the strip or its item shows, without the plus.
        unclear = markUnclear(strip);
        QVERIFY2(!unclear.isEmpty(), "the strip is still marked as empty");
    }
};

KX_TEST(TestDropSlots)
#include "tst_dropslots.moc"
