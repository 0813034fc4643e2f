/*
 * Tests the picture generation page against a small HTTP service running on this machine. Each
 * test gets fresh user data and a new service; configure then stores the service's address in the
 * settings file, and the tests do this before they build the page. From there a test picks a model
 * by its button, fills in the panel that this makes current, presses generate and waits for the
 * answer while the event loop runs. Request signatures are compared with ones computed by a Python
 * script, so python3 has to be installed.
 */
#include "kxtestenv.h"

#include "imagestesthelpers.h"
#include "kxservicestandin.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "images/aiparameterpanels.h"
#include "images/doubaoaifeaturepage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>

using namespace ImagesTest;

namespace {

// The request signature computed by Python's own hmac and hashlib, from the same inputs.
QString pythonAuthorization(const QString &ak, const QString &sk, const QString &action, const QString &host,
                            const QByteArray &body, const QString &xDate)
{
    // Works in three stages: hash the canonical request, derive a key by chaining HMACs over date,
    // region, service and the word request, then sign the scope and the hash with that key. For
    // 20250304T050607Z the scope is 20250304/cn-north-1/cv/request. The doubled backslashes leave
    // a newline escape for Python to read, and end='' keeps a line break out of the result, which
    // is compared as a whole.
    const QString script = QStringLiteral(
        "import sys, hmac, hashlib\n"
        "ak, sk, action, host, xdate = sys.argv[1:6]\n"
        "body = sys.stdin.buffer.read()\n"
        "h = lambda b: hashlib.sha256(b).hexdigest()\n"
        "mac = lambda k, m: hmac.new(k, m.encode(), hashlib.sha256).digest()\n"
        "signed = 'content-type;host;x-content-sha256;x-date'\n"
        "payload = h(body)\n"
        "canonical = '\\n'.join(['POST', '/', 'Action=%s&Version=2022-08-31' % action,\n"
        "    'content-type:application/json', 'host:' + host, 'x-content-sha256:' + payload,\n"
        "    'x-date:' + xdate, '', signed, payload])\n"
        "scope = xdate[:8] + '/cn-north-1/cv/request'\n"
        "to_sign = '\\n'.join(['HMAC-SHA256', xdate, scope, h(canonical.encode())])\n"
        "key = sk.encode()\n"
        "for part in (xdate[:8], 'cn-north-1', 'cv', 'request'):\n"
        "    key = mac(key, part)\n"
        "print('HMAC-SHA256 Credential=%s/%s, SignedHeaders=%s, Signature=%s' % (ak, scope, signed,\n"
        "    hmac.new(key, to_sign.encode(), hashlib.sha256).hexdigest()), end='')\n");
    QProcess python;
    // The arguments go to the process as a list without a shell, so quotes or blanks in a key need
    // no escaping.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, ak, sk, action, host, xDate});
    // An empty result stands for a missing interpreter; the signature test checks for it before
    // comparing.
    if (!python.waitForStarted())
        return QString();
    // The body travels over standard input, which hands its bytes to the hash unchanged.
    python.write(body);
    // The script reads to the end of its input, so it would wait until the time limit if the
    // channel stayed open.
    python.closeWriteChannel();
    python.waitForFinished(KXTest::waitLimitMs);
    return QString::fromUtf8(python.readAllStandardOutput());
}

QByteArray pngBytes(const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(size.width(), size.height(), Qt::magenta).save(&buffer, "PNG");
    return bytes;
}

// Finds a button at any depth by its exact text and returns the first match, or null. Callers
// click the result straight away, so the text has to be one the page really shows.
QPushButton *button(QWidget *page, const QString &text)
{
    for (QPushButton *candidate : page->findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void configure(const QString &base)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(douBaoAIFeaturePage::serviceUrlKey(), base);
    settings.sync();
}

} // namespace

class TestAiPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> service;

private slots:
    void init()
    {
        KXTest::resetUserData();
        // A new service per data row starts without routes or recorded requests. The check that
        // nothing was sent relies on that.
        service = std::make_unique<KXServiceStandIn>();
    }

    void cleanup() { service.reset(); }

    void signatureMatchesAnIndependentComputation_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("plain") << "c2VjcmV0LWtleQ==" << QByteArray(R"({"req_key": "x", "prompt": "a red fox"})");
        // The body holds escaped quotes and a backslash, which have to be hashed byte for byte as
        // they stand in the JSON text.
        QTest::newRow("escaped prompt") << "sk" << QByteArray("{\"prompt\": \"say \\\"hi\\\" \\\\ ok\"}");
    }

    void signatureMatchesAnIndependentComputation()
    {
        QFETCH(QString, secret);
        QFETCH(QByteArray, body);
        // A fixed UTC time makes the signature repeatable, and its single digits show that every
        // field of the date is padded to two places.
        const QDateTime when(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);
        const auto signature = douBaoAIFeaturePage::signRequest("AKID", secret, "CVProcess", "visual.example", body,
                                                                when);
        QCOMPARE(signature.xDate, QStringLiteral("20250304T050607Z"));
        const QString oracle = pythonAuthorization("AKID", secret, "CVProcess", "visual.example", body,
                                                   signature.xDate);
        // Separates a Python script that did not run from a signature that differs.
        QVERIFY(!oracle.isEmpty());
        QCOMPARE(signature.authorization, oracle);
        // Without a secret nothing is signed.
        QVERIFY(douBaoAIFeaturePage::signRequest("AKID", "", "CVProcess", "h", body, when)
                    .authorization.endsWith("Signature="));
    }

    // The bodies are expected as exact text, so key order and spacing count too: there is a blank
    // before "seed" but none after its colon. The adjacent raw strings join into one.
    void bodiesForTheModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("body");
        QTest::newRow("text to image")
            << "common2L" << false
            << R"({"req_key": "high_aes_general_v20_L", "prompt": "a red fox", )"
               R"("req_schedule_conf": "general_v20_9B_rephraser", "seed":-1,"ddim_steps":16,)"
               R"("scale":3.5,"return_url": false})";
        QTest::newRow("image to image, both groups")
            << "commonXLpro" << true
            << R"({"req_key": "i2i_xl_sft", "binary_data_base64":["PIC"],"prompt": "a red fox", "seed":-1,)"
               R"("ddim_steps":20,"scale":7.0,"controlnet_args":[{"type":"depth","strength":0.4,"binary_data_index":0}],)"
               R"("style_reference_args":{"id_weight":0.2,"style_weight":0.0,"binary_data_index":0}, "return_url": false})";
    }

    void bodiesForTheModels()
    {
        QFETCH(QString, model);
        QFETCH(bool, groups);
        QFETCH(QString, body);
        configure(service->baseUrl());
        QByteArray sent;
        service->route("POST", "/", [&sent](const KXServiceStandIn::Request &request) {
            sent = request.body;
            return KXServiceStandIn::Reply::with(200, R"({"data":{}})");
        });
        UiPrompts::Script unexpected; // any prompt is answered (and fails the check below)
        // Created after the prompt script and therefore destroyed before it, so a prompt raised
        // late in the page's life still gets an answer.
        douBaoAIFeaturePage page;
        // Nothing can be generated until a model has been chosen, so the model button has to be
        // clicked before the panel is used.
        QVERIFY(!page.generateButton()->isEnabled());
        button(&page, model)->click();
        QWidget *panel = page.currentPanel();
        panel->findChild<QLineEdit *>("promptInputObj")->setText("a red fox");
        if (groups) {
            // The cast is unchecked: a row that sets groups must name a model whose panel is an
            // AiPicturePanel. Filling the field directly skips picking a file and makes "PIC"
            // appear in the body as it is.
            static_cast<AiPicturePanel *>(panel)->encodedPicture = "PIC";
            panel->findChild<QCheckBox *>("controlnetArgsCheckboxObj")->setChecked(true);
            panel->findChild<QCheckBox *>("styleReferenceArgsCheckboxObj")->setChecked(true);
        }
        page.generateButton()->click();
        for (const auto &asked : unexpected.asked())
            qWarning() << asked.title << asked.text;
        // Asked before the wait below runs the event loop, so it concerns prompts raised by the
        // click itself and not those caused by the answer, which carries no picture.
        QVERIFY(unexpected.asked().isEmpty());
        QTRY_VERIFY(!sent.isEmpty());
        QCOMPARE(QString::fromUtf8(sent), body);
        // The text comparison would accept a malformed body if the expected text had the same
        // mistake, so the body is parsed as well.
        QVERIFY(QJsonDocument::fromJson(sent).isObject());
    }

    void generatesPreviewsAndHandsOverThePicture()
    {
        configure(service->baseUrl());
        KXServiceStandIn::Request seen;
        service->route("POST", "/", [&](const KXServiceStandIn::Request &request) {
            seen = request;
            const QByteArray picture = pngBytes(QSize(300, 150)).toBase64();
            return KXServiceStandIn::Reply::with(200, "{\"data\":{\"binary_data_base64\":[\"" + picture + "\"]}}");
        });
        // Confirming deletes the page, so it lives on the heap.
        QPointer<douBaoAIFeaturePage> owned = new douBaoAIFeaturePage;
        douBaoAIFeaturePage &page = *owned;
        page.findChild<QLineEdit *>("AKInputObj")->setText("AKID");
        page.findChild<QLineEdit *>("SKInputObj")->setText("secret");
        button(&page, "common2L")->click();
        // Quotes and a backslash in the prompt put the escaping and the signature to the test in
        // one request.
        page.currentPanel()->findChild<QLineEdit *>("promptInputObj")->setText(R"(a "quoted" \ fox)");
        page.generateButton()->click();
        // The page is never shown here, so isVisible alone would stay false; isVisibleTo tells
        // whether the bar would appear along with the page.
        QVERIFY(page.progressBar()->isVisible() || page.progressBar()->isVisibleTo(&page));
        QTRY_VERIFY(!page.getDoubaoImageData().isNull());
        QCOMPARE(page.getDoubaoImageData().size(), QSize(300, 150));
        // The preview is scaled down in proportion: 300 x 150 becomes 200 x 100.
        QCOMPARE(page.findChild<QLabel *>("imageLabelObj")->size(), QSize(200, 100));

        QCOMPARE(seen.path, QStringLiteral("/"));
        QCOMPARE(seen.query, QStringLiteral("Action=CVProcess&Version=2022-08-31"));
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(service->port());
        // Signed again from the body and date that arrived, so any difference between what was
        // signed and what was sent shows up. The host includes the port.
        QCOMPARE(QString::fromUtf8(seen.header("Authorization")),
                 pythonAuthorization("AKID", "secret", "CVProcess", host, seen.body,
                                     QString::fromUtf8(seen.header("X-Date"))));
        QVERIFY(!seen.body.contains("secret"));

        QSize handed;
        // The picture is passed by reference, so only its size is kept for the check after the
        // click.
        connect(&page, &douBaoAIFeaturePage::confirmBtnClicked, this,
                [&handed](QPixmap &picture) { handed = picture.size(); });
        page.confirmButton()->click();
        // The picture handed over has its full size, not that of the preview.
        QCOMPARE(handed, QSize(300, 150));
        // Polling lets the event loop run, so a deletion that is put off until then is seen too.
        QTRY_VERIFY(owned.isNull());
    }

    void resultAddressIsDownloaded()
    {
        configure(service->baseUrl());
        service->route("GET", "/result.png", KXServiceStandIn::Reply::with(200, pngBytes(QSize(40, 40)), "image/png"));
        // The answer offers an address as well as inline data. "AAAA" decodes to three zero bytes
        // and is no picture, so a 40 x 40 result can only come from the download.
        const QByteArray reply = "{\"data\":{\"image_urls\":[\"" + service->url("/result.png").toUtf8()
                                 + "\"],\"binary_data_base64\":[\"AAAA\"]}}";
        service->route("POST", "/", KXServiceStandIn::Reply::with(200, reply));
        douBaoAIFeaturePage page;
        button(&page, "common2L")->click();
        page.generateButton()->click();
        QTRY_VERIFY(!page.getDoubaoImageData().isNull());
        QCOMPARE(page.getDoubaoImageData().size(), QSize(40, 40));
    }

    void refusalsAndMissingParts_data()
    {
        // The kind steers the test body, while the title is the caption expected on the prompt.
        // Two kinds share a title with each other but never send a request.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("service refuses") << "403"
                                         << "错误";
        QTest::newRow("no picture in the answer") << "empty"
                                                  << "错误提示";
        QTest::newRow("image editing without a picture") << "nopicture"
                                                         << "Error";
        QTest::newRow("service not configured") << "unconfigured"
                                                << "Error";
    }

    void refusalsAndMissingParts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        // Without this call the settings hold no service address, since init has just reset the
        // user data.
        if (kind != "unconfigured")
            configure(service->baseUrl());
        if (kind == "403")
            service->route("POST", "/", KXServiceStandIn::Reply::with(403, R"({"code":403})"));
        else
            service->route("POST", "/", KXServiceStandIn::Reply::with(200, R"({"data":{"image_urls":[]}})"));
        douBaoAIFeaturePage page;
        button(&page, kind == "nopicture" ? "seedEdit" : "common2L")->click();
        UiPrompts::Script script;
        // The answer is queued before the click, because a prompt may open while the click is
        // still being handled.
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        page.generateButton()->click();
        QTRY_COMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().title, title);
        QVERIFY(page.getDoubaoImageData().isNull());
        // The other two kinds must be turned down on the page, before anything reaches the
        // service.
        const bool sent = kind == "403" || kind == "empty";
        QCOMPARE(!service->requests().isEmpty(), sent);
        QTRY_VERIFY(page.generateButton()->isEnabled());
        QVERIFY(page.progressBar()->isHidden() || kind == "empty");
    }

    void panelInputsKeepTheirRanges()
    {
        douBaoAIFeaturePage page;
        QWidget *textPanel = page.panels()->widget(1);
        auto *seed = textPanel->findChild<QSpinBox *>("seedInputObj");
        // Values outside the range move to the nearest limit: -5 becomes -1 and 500 becomes 100.
        seed->setValue(-5);
        QCOMPARE(seed->value(), -1);
        seed->setValue(500);
        QCOMPARE(seed->value(), 100);
        auto *steps = textPanel->findChild<QSpinBox *>("ddim_stepsInputObj");
        steps->setValue(150);
        QCOMPARE(steps->value(), 99);
        QWidget *imagePanel = page.panels()->widget(0);
        auto *controlnet = imagePanel->findChild<QCheckBox *>("controlnetArgsCheckboxObj");
        auto *type = imagePanel->findChild<QLineEdit *>("typeLabelInputObj");
        // isHidden reads the widget's own flag, so it works on a page that was never shown.
        QVERIFY(type->isHidden());
        controlnet->setChecked(true);
        QVERIFY(!type->isHidden());
        QCOMPARE(type->text(), QStringLiteral("depth"));
        // Large pictures are scaled down before they swell the request.
        const QString encoded = AiPicturePanel::encode(QPixmap::fromImage(solidPicture(3000, 1500, Qt::red)));
        QImage back;
        back.loadFromData(QByteArray::fromBase64(encoded.toLatin1()));
        // The longer side is brought to 1024 and the other follows: 1500 x 1024 / 3000 = 512.
        QCOMPARE(back.size(), QSize(1024, 512));
    }
};

KX_TEST(TestAiPage)
#include "tst_aipage.moc"
