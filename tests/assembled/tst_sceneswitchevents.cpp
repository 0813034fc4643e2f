#include "pluginsupport.h"


#include <QSignalSpy>

#include <algorithm>

// What the plugin of the keys hears when the user switches scenes in the profile panel: the keys
// of the scene that goes disappear, then the keys of the scene that comes appear.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("SCN00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kShow = QStringLiteral("com.example.pictures.show");
const QStringList kGoing{QStringLiteral("e1e1e1e1-0000-4000-8000-000000000001"),
                         QStringLiteral("e1e1e1e1-0000-4000-8000-000000000002")};
const QStringList kComing{QStringLiteral("e2e2e2e2-0000-4000-8000-000000000001"),
                          QStringLiteral("e2e2e2e2-0000-4000-8000-000000000002")};

QString contextOf(QString id)
{
    return id.remove(QLatin1Char('-'));
}

// The events the plugin heard, in order.
QList<QJsonObject> heardEvents(const QSignalSpy &heard)
{
    QList<QJsonObject> events;
    for (const QList<QVariant> &line : heard) {
        const QString text = line.at(0).toString();
        if (text.startsWith(QStringLiteral("heard {")))
            events.append(QJsonDocument::fromJson(text.mid(6).toUtf8()).object());
    }
    return events;
}

// Where the events of that name and context are.
QList<int> placesOf(const QList<QJsonObject> &events, const QString &name, const QString &context)
{
    QList<int> places;
    for (int i = 0; i < events.size(); ++i) {
        if (events.at(i).value(QStringLiteral("event")).toString() == name
            && events.at(i).value(QStringLiteral("context")).toString() == context)
            places.append(i);
    }
    return places;
}

// The keys the plugin keeps as shown, as it logged them last.
QStringList keptAsShown(const QSignalSpy &heard)
{
    QString last;
    for (const QList<QVariant> &line : heard) {
        const QString text = line.at(0).toString();
        if (text.startsWith(QStringLiteral("shown ")))
            last = text.mid(6);
    }
    QStringList kept;
    for (const QJsonValue &context : QJsonDocument::fromJson(last.toUtf8()).array())
        kept.append(context.toString());
    kept.sort();
    return kept;
}

QStringList contextsOf(const QStringList &ids)
{
    QStringList contexts;
    for (const QString &id : ids)
        contexts.append(contextOf(id));
    contexts.sort();
    return contexts;
}

// A scene of one page holding a key of the plugin at each of `places` with the ids `ids`; the
// last scene made is the one the keypad shows.
void makeScene(const QString &name, const QStringList &places, const QStringList &ids)
{
    QJsonObject actions;
    for (int i = 0; i < ids.size(); ++i)
        actions.insert(places.at(i), AssembledPlugins::pluginAction(kShow, ids.at(i)));
    const QString folder = AssembledPlugins::installProfile(kModel, kSerial, actions, {{QStringLiteral("Name"), name}});
    const QString id = QFileInfo(folder).fileName();
    const QString manifest = folder + QStringLiteral("/manifest.json");
    QJsonObject object = QJsonDocument::fromJson(KXTest::readFile(manifest)).object();
    object.insert(QStringLiteral("Pages"),
                  QJsonObject{{QStringLiteral("Current"), id}, {QStringLiteral("Pages"), QJsonArray{id}}});
    KXTest::writeFile(manifest, QJsonDocument(object).toJson());
}


} // namespace

class TestSceneSwitchEvents : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void theKeysThatGoDisappearAndTheKeysThatComeAppear()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject{{QStringLiteral("keepsShown"), true}});
        makeScene(QStringLiteral("Evening"), {QStringLiteral("0,0"), QStringLiteral("3,1")}, kComing);
        makeScene(QStringLiteral("Morning"), {QStringLiteral("1,0"), QStringLiteral("2,1")}, kGoing);
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        for (const QString &id : kGoing)
            QTRY_VERIFY_WITH_TIMEOUT(
                !placesOf(heardEvents(heard), QStringLiteral("willAppear"), contextOf(id)).isEmpty(), 30000);
        const int before = heardEvents(heard).size();

        QVERIFY(window.switchScene(QStringLiteral("Evening")));
        QTRY_COMPARE_WITH_TIMEOUT(keptAsShown(heard), contextsOf(kComing), 15000);
        const QList<QJsonObject> events = heardEvents(heard).mid(before);

        // Every key that goes is told so once, before the first key of the new scene appears,
        // and never appears again.
        int firstAppeared = int(events.size());
        for (const QString &id : kComing)
            firstAppeared = std::min(firstAppeared,
                                     placesOf(events, QStringLiteral("willAppear"), contextOf(id)).value(0));
        for (const QString &id : kGoing) {
            const QList<int> gone = placesOf(events, QStringLiteral("willDisappear"), contextOf(id));
            QVERIFY2(gone.size() == 1, qPrintable(id + QStringLiteral(" told %1 times").arg(gone.size())));
            QVERIFY2(gone.last() < firstAppeared, qPrintable(id));
            QVERIFY2(placesOf(events, QStringLiteral("willAppear"), contextOf(id)).isEmpty(), qPrintable(id));
        }
        // Every key that comes appears once, at its own place, and stays.
        const QList<QJsonObject> coming{QJsonObject{{QStringLiteral("column"), 0}, {QStringLiteral("row"), 0}},
                                        QJsonObject{{QStringLiteral("column"), 3}, {QStringLiteral("row"), 1}}};
        for (int i = 0; i < kComing.size(); ++i) {
            const QString context = contextOf(kComing.at(i));
            const QList<int> appeared = placesOf(events, QStringLiteral("willAppear"), context);
            QCOMPARE(appeared.size(), 1);
            QCOMPARE(events.at(appeared.first())
                         .value(QStringLiteral("payload"))
                         .toObject()
                         .value(QStringLiteral("coordinates"))
                         .toObject(),
                     coming.at(i));
            QVERIFY2(placesOf(events, QStringLiteral("willDisappear"), context).isEmpty(), qPrintable(context));
        }
    }
};

KX_TEST(TestSceneSwitchEvents)
#include "tst_sceneswitchevents.moc"
