#include "app/kexora.h"

#include "account/kxaccountrequest.h"
#include "account/kxdownloadbutton.h"
#include "account/kxdownloadprogresswidget.h"
#include "account/kxuser.h"
#include "app/kxdebugger.h"

// The account and what the window does with it. The account button and the download button
// live in the right tool bar, which places and connects them.

void Kexora::createAccount()
{
    m_kxUser = new KXUser(this);
    kxDownloadProgressWidget = new KXDownloadProgressWidget(this);
    kxDownloadProgressWidget->setFixedSize(420, 220);
    connect(m_kxUser, &KXUser::sigCreateDownloadItem, kxDownloadProgressWidget,
            &KXDownloadProgressWidget::addDownloadItem);
    connect(m_kxUser, &KXUser::sigUpdateDownloadProgress, kxDownloadProgressWidget,
            &KXDownloadProgressWidget::updateDownloadProgress);
    connect(kxDownloadProgressWidget, &KXDownloadProgressWidget::sigCancelDownload, m_kxUser,
            &KXUser::onCancelDownload);
    // The tool bar's download button sums the running downloads; it shows with the first
    // progress report. It is made here when the tool bar has not made it yet.
    if (!KXDownloadButton::interfaceDownloadButton)
        new KXDownloadButton;
    KXDownloadButton *button = KXDownloadButton::interfaceDownloadButton;
    connect(m_kxUser, &KXUser::sigUpdateDownloadProgress, button, &KXDownloadButton::updateDownloadProgress);
    connect(m_kxUser, &KXUser::sigDownloadFinished, button, &KXDownloadButton::removeDownloadItem);
}

void Kexora::wireAccount()
{
    if (m_kxUser)
        connect(m_kxUser, &KXUser::sigPrintLog, this, &Kexora::printToDebugger);
}

bool Kexora::handleAccountRequest(const QString &arguments)
{
    if (!m_kxUser)
        return false;
    return KXAccountRequest::parse(arguments).dispatch(m_kxUser);
}
