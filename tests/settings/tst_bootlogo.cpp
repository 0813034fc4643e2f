#include "settingstestsupport.h"

#include "common/uiprompts.h"
#include "settings/bootlogouploader.h"

#include <QPushButton>

using SettingsTest::Dialog;
using SettingsTest::Pad;

namespace {

// Stands in for the upload subsystem: records what it was asked to send.
class RecordingUploader : public BootLogoUploader
{
public:
    bool uploadBootLogo(KXDevice *device, const QString &model, const QString &serial, const QString &filePath,
                        QString *reason) override
    {
        calls << QStringList{model, serial, filePath};
        devices << device;
        if (!accept && reason)
            *reason = QStringLiteral("File Too Large");
        return accept;
    }
    QList<QStringList> calls;
    QList<KXDevice *> devices;
    bool accept = true;
};

} // namespace

// The boot-logo button: the dialog picks the file (GIFs only for keypads that take them) and
// hands the keypad and the file to the uploader; refusals are shown to the user.
class TestBootLogo : public QObject
{
    Q_OBJECT
private slots:
    void handsTheFileToTheUploader_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("gifOffered");
        QTest::newRow("still pictures only") << "Kexora[Xustor338]" << false;
        QTest::newRow("GIF-capable keypad") << "Plezel513" << true;
    }
    void handsTheFileToTheUploader()
    {
        QFETCH(QString, model);
        QFETCH(bool, gifOffered);
        Dialog d(QString(), model, "BL0001");
        Pad pad(model, "BL0001");
        QVERIFY(pad.opened);
        RecordingUploader uploader;
        d->setBootLogoUploader(&uploader);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay(model, "BL0001");

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile("/pictures/logo.png"));
        d->bootLogoButton()->click();
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::OpenFile);
        QCOMPARE(prompts.asked().first().filter.contains("*.gif"), gifOffered);
        QCOMPARE(uploader.calls, (QList<QStringList>{{model, "BL0001", "/pictures/logo.png"}}));
        QCOMPARE(uploader.devices, QList<KXDevice *>{&pad.device});
    }

    void refusalsAreShown()
    {
        Dialog d(QString(), "Kexora[Xustor338]", "BL0002");
        Pad pad("Kexora[Xustor338]", "BL0002");
        QVERIFY(pad.opened);
        RecordingUploader uploader;
        uploader.accept = false;
        d->setBootLogoUploader(&uploader);
        d->setCurrentDevice(&pad.device);

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile("/pictures/huge.jpg"));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 2);
        QCOMPARE(prompts.asked().last().text, QString("File Too Large"));

        // A cancelled picker uploads nothing.
        UiPrompts::Script cancelled;
        d->changedLogo();
        QCOMPARE(uploader.calls.size(), 1);

        // Without a keypad nothing is picked.
        d->setCurrentDevice(nullptr);
        UiPrompts::Script noDevice;
        d->changedLogo();
        QCOMPARE(noDevice.asked().size(), 1);
        QCOMPARE(noDevice.asked().first().kind, UiPrompts::Kind::Information);
        QCOMPARE(uploader.calls.size(), 1);
    }
};

KX_TEST(TestBootLogo)
#include "tst_bootlogo.moc"
