#include "app/kexora.h"

#include "account/kxuserinfoanddeviceinfoupload.h"
#include "app/startquestions.h"
#include "common/languageutilities.h"
#include "common/windowplacement.h"

#include <QMessageBox>
#include <QPointer>

// Usage reports: the user is asked once, at the first start, whether the application may send
// usage reports and crash reports; nothing is sent until the answer is yes. The reports follow
// the run: its start, each connected device and its end.

void Kexora::askForUsageReports()
{
    // The start's own request comes after this question.
    m_startSettling.usageQuestionQueued = true;
    startMaySettle();
    if (KXUserInfoAndDeviceInfoUpload::consentAnswered()) {
        KXUserInfoAndDeviceInfoUpload::instance()->uploadSoftwareAdd();
        return;
    }
    // The question waits over the window for its answer; the window goes on meanwhile.
    qInfo() << "Asking about usage reports";
    startQuestions()->ask([this]() -> QWidget * { return showUsageReportsQuestion(); });
}

QWidget *Kexora::showUsageReportsQuestion()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    auto *question = new QMessageBox(
        QMessageBox::Question, language->getTranslation(QStringLiteral("UsageReports"), QStringLiteral("使用报告")),
        language->getTranslation(
            QStringLiteral("UsageReportsQuestion"),
            QStringLiteral("是否允许本软件向厂商发送匿名的使用报告，并在崩溃后发送崩溃报告，以帮助改进本软件？")),
        QMessageBox::Yes | QMessageBox::No);
    question->setObjectName(QStringLiteral("KXUsageReportsQuestion"));
    // A window of its own (the main window's dark style is not for message boxes); it goes with
    // the main window when it is still open then.
    connect(this, &QObject::destroyed, question, [question] { delete question; });
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [question](int) {
        // Closing the box without a choice asks again at the next start.
        QAbstractButton *chosen = question->clickedButton();
        if (!chosen)
            return;
        const bool agreed = question->standardButton(chosen) == QMessageBox::Yes;
        KXUserInfoAndDeviceInfoUpload::setConsent(agreed);
        if (agreed)
            KXUserInfoAndDeviceInfoUpload::instance()->uploadSoftwareAdd();
    });
    question->setWindowModality(Qt::NonModal);
    WindowPlacement::keepOverFrontWindow(question);
    question->show();
    question->raise();
    question->activateWindow();
    return question;
}
