/*
 * Leads the user through troubleshooting steps in one modal window when a device is not
 * recognised, ending with a written inspection report. All pages share one label and one row of
 * buttons; m_page holds the state, and updatePage picks the text and the visible buttons for it
 * through showPage. Most buttons either move m_page on and redraw or close the window; the
 * detection button writes the report before the last page is drawn. The edition and two settings,
 * a support address and a download page, decide which steps and buttons appear.
 */
#include "update/kxconnecthelptipswidget.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/windowplacement.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "update/automaticdetectionfollower.h"
#include "update/inspectionreport.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

KXConnectHelpTipsWidget *KXConnectHelpTipsWidget::instancePointer = nullptr;

namespace {

// A missing key and a value of blanks both come back empty, so the callers need a single isEmpty
// test for "not configured".
QString setting(const QString &key)
{
    return KXSettings::instance().value(key).toString().trimmed();
}

} // namespace

// Builds the window on first use and draws a page at once, so it has text even before showWidget
// is called.
KXConnectHelpTipsWidget *KXConnectHelpTipsWidget::instance()
{
    if (!instancePointer) {
        instancePointer = new KXConnectHelpTipsWidget;
        instancePointer->updatePage();
    }
    return instancePointer;
}

// The window has no parent, so this is what deletes it; calling it with no window is harmless.
// Title and button texts are looked up only during construction, so a changed language reaches
// them through release and a new instance.
void KXConnectHelpTipsWidget::release()
{
    delete instancePointer;
    instancePointer = nullptr;
}

KXConnectHelpTipsWidget::KXConnectHelpTipsWidget()
    : QWidget(nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(405, 236);
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")));
    initWidget();
}

void KXConnectHelpTipsWidget::initWidget()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    // The pages take the window's colours, so their text is the look's own.
    auto *content = new QWidget(this);
    m_text = new QLabel(content);
    m_text->setTextFormat(Qt::RichText);
    // The label must not open links itself: it would then not emit linkActivated, and the scheme
    // test below would be passed by.
    m_text->setOpenExternalLinks(false);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only web links leave the window.
    connect(m_text, &QLabel::linkActivated, this, [](const QString &link) {
        const QUrl url(link);
        // QUrl gives the scheme in lower case, so "HTTPS:" passes as well.
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            Utilities::openWebUrl(link);
    });
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(20, 0, 20, 0);
    contentLayout->addWidget(m_text);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(64);
    m_detect = new QCheckBox(language->getTranslation(QStringLiteral("AutomaticallyDetect"),
                                                      QStringLiteral("自动检测并提示")),
                             bar);
    m_detect->setFixedHeight(20);
    // Set before the signal is connected, so loading the stored choice does not write it back or
    // notify the follower.
    m_detect->setChecked(Utilities::isAutomaticallyDetect());
    connect(m_detect, &QCheckBox::toggled, this, [](bool on) {
        Utilities::setAutomaticallyDetect(on);
        // Comes after the choice is stored: the call carries no value, so a follower has to read
        // the setting.
        KXServices::get<AutomaticDetectionFollower>().automaticDetectionChanged();
    });

    // The key is both the translation key and the name by which showPage and button() find the
    // button. A renamed key must also change in the row below and in the page lists of updatePage.
    struct ButtonEntry
    {
        const char *key;
        const char *fallback;
        void (KXConnectHelpTipsWidget::*slot)();
    };
    const ButtonEntry buttonEntries[] = {
        {"Finish", "完成", &KXConnectHelpTipsWidget::closeWidget},
        {"openFolder", "打开文件夹", &KXConnectHelpTipsWidget::openFolder},
        {"Cancel", "取消", &KXConnectHelpTipsWidget::closeWidget},
        {"Enter", "进入", &KXConnectHelpTipsWidget::pageAdditions},
        {"StartGuide", "开始指引", &KXConnectHelpTipsWidget::pageAdditions},
        {"ProblemResolve", "问题已解决", &KXConnectHelpTipsWidget::closeWidget},
        {"ProblemUnresolved", "问题未解决", &KXConnectHelpTipsWidget::pageAdditions},
        {"SUPPORT_Likye12", "技术支持", &KXConnectHelpTipsWidget::openSupportUrl},
        {"DetectionDevice", "检测设备", &KXConnectHelpTipsWidget::inspectionReport},
        {"CancelDetection", "取消检测", &KXConnectHelpTipsWidget::closeWidget},
    };
    for (const ButtonEntry &entry : buttonEntries) {
        const QString key = QString::fromLatin1(entry.key);
        auto *button = new QPushButton(language->getTranslation(key, QString::fromUtf8(entry.fallback)), bar);
        button->setFixedHeight(36);
        // Buttons start hidden; a page shows those it names.
        button->hide();
        connect(button, &QPushButton::clicked, this, entry.slot);
        m_buttons.append({key, button});
    }
    // button() gives null for an unknown key and the result is used unchecked, so these two keys
    // must stay in the table above.
    button(QStringLiteral("Cancel"))->setFixedSize(70, 36);
    button(QStringLiteral("Enter"))->setFixedSize(70, 36);

    auto *checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(10, 0, 0, 0);
    checkRow->addWidget(m_detect);
    checkRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    // The order on screen is set here, apart from the table. A new table entry must be added here
    // too, or its button never enters the layout.
    for (const char *key : {"Cancel", "Enter", "StartGuide", "ProblemResolve", "ProblemUnresolved", "CancelDetection",
                            "DetectionDevice", "Finish", "openFolder", "SUPPORT_Likye12"})
        buttonRow->addWidget(button(QString::fromLatin1(key)));
    buttonRow->addStretch();
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setSpacing(4);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addLayout(checkRow);
    barLayout->addLayout(buttonRow);
    barLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    layout->addWidget(bar);
}

// Returns null when no button has the key; the callers in this class rely on passing one from the
// table.
QPushButton *KXConnectHelpTipsWidget::button(const QString &key) const
{
    for (const auto &entry : m_buttons) {
        if (entry.first == key)
            return entry.second;
    }
    return nullptr;
}

QString KXConnectHelpTipsWidget::pageText() const
{
    return m_text->text();
}

// Fills the markers by what is given: with a step and a link, %1 is the step and %2 the link; with
// only one of them, that one is %1. A step of 0 or an empty link means there is none. The link is
// escaped because it lands inside an href attribute of rich text.
void KXConnectHelpTipsWidget::showPage(const QString &textKey, const QString &fallback, const QStringList &buttons,
                                       int step, const QString &link)
{
    QString text = LanguageUtilities::instance()->getTranslation(textKey, fallback);
    if (step > 0 && !link.isEmpty())
        text = text.arg(QString::number(step), link.toHtmlEscaped());
    else if (step > 0)
        text = text.arg(step);
    else if (!link.isEmpty())
        text = text.arg(link.toHtmlEscaped());
    m_text->setText(text);
    for (const auto &entry : m_buttons)
        entry.second->setVisible(buttons.contains(entry.first));
    // Without a configured support address there is nobody to write to.
    if (setting(supportMailSetting()).isEmpty())
        button(QStringLiteral("SUPPORT_Likye12"))->hide();
}

// The step needs one of two editions and a download address with a web scheme. An empty setting
// has no scheme, so it drops the step. The settings are read on every call, so the answer can
// change while the window exists.
bool KXConnectHelpTipsWidget::showsVersionStep() const
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QUrl pageUrl(setting(downloadPageSetting()));
    const bool webPage = pageUrl.scheme() == QLatin1String("https") || pageUrl.scheme() == QLatin1String("http");
    return (edition == QLatin1String("ZETOLXostol") || edition == QLatin1String("Brenwick")) && webPage;
}

// Gives the number the user sees, counting pages from 2 and leaving out page 3 when its step is
// skipped. Page 2 is step 1; page 4 is step 3 with the version step (1 + 1 + 1) and step 2 without
// it (1 + 0 + 1).
int KXConnectHelpTipsWidget::stepNumber(int page) const
{
    int number = 0;
    for (int step = 2; step <= page; ++step)
        number += step != 3 || showsVersionStep();
    return number;
}

// Draws the page in m_page and may also move m_page on, so that the next increment lands on the
// page to come. Page 0 leaves it at 1, and Enter makes it 2; page 4 leaves it at 5, and the next
// click makes it 6. It is therefore no plain redraw: a second call after page 4 would draw page 5.
void KXConnectHelpTipsWidget::updatePage()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QStringList question{QStringLiteral("ProblemResolve"), QStringLiteral("ProblemUnresolved"),
                               QStringLiteral("SUPPORT_Likye12")};
    switch (m_page) {
    case 0:
        showPage(
            QStringLiteral("ConnectHelpTips0"),
            QStringLiteral(
                "<span style=\"font-weight: bold;\">您似乎遇到了点问题</span><br><br>未能正常识别到您的设备，是否进入故障排查帮您更好地解决问题？这可能会占用您一些时间"),
            {QStringLiteral("Cancel"), QStringLiteral("Enter")});
        // State 1 has no page of its own; it means the opening page is on show.
        m_page = 1;
        break;
    case 2:
        showPage(
            QStringLiteral("ConnectHelpTips2"),
            QStringLiteral(
                "<span style=\"font-weight: bold;\">请您根据提示，进行相应检测(%1)</span><br><br>我已将设备直接连接到PC上而非拓展坞&HUB等接口。<br>为了保障供电稳定，建议使用USB3.0以上接口。"),
            question, stepNumber(m_page));
        break;
    case 3: {
        // Moves straight on to page 4 and draws it. The return also skips the edition check at the
        // end, which the inner call has already made.
        if (!showsVersionStep()) {
            m_page = 4;
            updatePage();
            return;
        }
        const QString page = setting(downloadPageSetting());
        // showsVersionStep lets only two editions through, so the else branch belongs to the other
        // one.
        if (edition == QLatin1String("ZETOLXostol"))
            showPage(
                QStringLiteral("ConnectHelpTips3"),
                QStringLiteral(
                    "<span style=\"font-weight: bold;\">请您根据提示，进行相应操作(%1)</span><br><br>我已是最新版本软件。<br>软件内更新：Setting - General - Check for update<br><a href=\"%2\">前往官网</a> 下载。"),
                question, stepNumber(m_page), page);
        else
            showPage(
                QStringLiteral("ConnectHelpTips3_2"),
                QStringLiteral(
                    "<span style=\"font-weight: bold;\">请您根据提示，进行相应操作(%1)</span><br><br>我已是最新版本软件。<br>软件内更新：Setting - General - Check for update<br><a href=\"%2\">前往下载</a>。"),
                question, stepNumber(m_page), page);
        break;
    }
    case 4:
        showPage(
            QStringLiteral("ConnectHelpTips4"),
            QStringLiteral(
                "<span style=\"font-weight: bold;\">请您根据提示，进行相应操作(%1)</span><br><br>我已尝试过更换电脑接口、USB线材。"),
            question, stepNumber(m_page));
        // No page offers the model choice, so the base-port step of one family never shows.
        ++m_page;
        break;
    case 5:
        showPage(
            QStringLiteral("ConnectHelpTips5"),
            QStringLiteral(
                "<span style=\"font-weight: bold;\">请您根据提示，进行相应操作(%1)</span><br><br>我已接入设备底座标记的PC接口而非其它接口。"),
            question, stepNumber(m_page));
        break;
    case 6:
        showPage(
            QStringLiteral("ConnectHelpTips6"),
            QStringLiteral(
                "<span style=\"font-weight: bold;\">生成检测报告</span><br><br>请您点击下方按钮，进行设备检测操作，将会生成一份检测报告存储到您的电脑本地，请您联系技术支持时候进行提交。"),
            {QStringLiteral("SUPPORT_Likye12"), QStringLiteral("CancelDetection"), QStringLiteral("DetectionDevice")});
        break;
    case 7:
        // This edition's text points to its community instead of the support button. The button is
        // still in the list, but the check after the switch hides it.
        if (edition == QLatin1String("Brenwick"))
            showPage(
                QStringLiteral("ConnectHelpTips7_2"),
                QStringLiteral(
                    "<span style=\"font-weight: bold;\">感谢您的配合</span><br><br>如果可以，您可以在软件右下角的社区以联系我们，我们会在第一时间给您提供技术支持。"),
                {QStringLiteral("SUPPORT_Likye12"), QStringLiteral("Finish"), QStringLiteral("openFolder")});
        // The page names only buttons it shows: without a support address there is no
        // support button to click.
        else if (setting(supportMailSetting()).isEmpty())
            showPage(
                QStringLiteral("ConnectHelpTips7_3"),
                QStringLiteral(
                    "<span style=\"font-weight: bold;\">感谢您的配合</span><br><br>请将检测报告发送给您设备的技术支持。点击“打开文件夹”可找到该报告。"),
                {QStringLiteral("Finish"), QStringLiteral("openFolder")});
        else
            showPage(
                QStringLiteral("ConnectHelpTips7"),
                QStringLiteral(
                    "<span style=\"font-weight: bold;\">感谢您的配合</span><br><br>如果可以，您可以点击技术支持以联系我们，我们会在第一时间对您的问题进行分析处理。"),
                {QStringLiteral("SUPPORT_Likye12"), QStringLiteral("Finish"), QStringLiteral("openFolder")});
        break;
    default: break;
    }
    // Runs after the switch because showPage may have just made the button visible. It holds for
    // all pages of this edition, whether or not a support address is configured.
    if (edition == QLatin1String("Brenwick"))
        button(QStringLiteral("SUPPORT_Likye12"))->hide();
}

void KXConnectHelpTipsWidget::showWidget(const QWidget *over)
{
    // Calling this on an open window also starts again from the first page. The window is centred
    // only when hidden, so one the user has moved stays where it is.
    m_page = 0;
    updatePage();
    if (!isVisible())
        WindowPlacement::centreOn(this, over);
    show();
}

// Closing from the title bar does not pass through here, but showWidget resets the page as well,
// so the next showing starts from the beginning either way.
void KXConnectHelpTipsWidget::closeWidget()
{
    m_page = 0;
    close();
}

void KXConnectHelpTipsWidget::pageAdditions()
{
    ++m_page;
    updatePage();
}

// Moves from the detection page 6 to the closing page 7. The report is written within the click,
// so the window does not redraw until the devices have been listed and the file is done.
void KXConnectHelpTipsWidget::inspectionReport()
{
    ++m_page;
    const InspectionReport::Written report = InspectionReport::writeReport(
        [] { return KXDevice::getAllConnectedDevices(); });
    // The closing page is drawn first, so a warning appears over it and leaves the user there,
    // whether the report was written or not.
    updatePage();
    // The last step speaks of the report as written; when it is not, the user hears why.
    if (!report.ok)
        UiPrompts::warning(this, windowTitle(), InspectionReport::outcomeText(report));
}

void KXConnectHelpTipsWidget::openSupportUrl()
{
    // Read again at the click, since the setting may have been emptied after the button was shown;
    // then nothing opens.
    const QString address = setting(supportMailSetting());
    if (!address.isEmpty())
        Utilities::openWebUrl(QStringLiteral("mailto:") + address);
}

void KXConnectHelpTipsWidget::openFolder()
{
    // Has to name the same folder as InspectionReport::reportPath, or the user is shown a place
    // without the report.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           + QStringLiteral("/InspectionReport/");
    // Before the first report the folder does not exist yet; an empty one is what it holds.
    Utilities::makeFoldersSafely(folder);
    // The folder is captured by copy, so the warning can still name it if the answer comes after
    // this method has returned.
    Utilities::openFileUrl(QDir::toNativeSeparators(folder), this, [this, folder](bool opened) {
        if (opened)
            return;
        LanguageUtilities *language = LanguageUtilities::instance();
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = this;
        request.title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"));
        request.text = language
                           ->getTranslation(QStringLiteral("OpenFolderFailed"),
                                            QStringLiteral("系统无法打开文件夹：\n%1"))
                           .arg(QDir::toNativeSeparators(folder));
        request.styleSheet = QStringLiteral("QLabel { color: white;}");
        request.buttons = QMessageBox::Ok;
        UiPrompts::message(request);
    });
}
