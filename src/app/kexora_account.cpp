#include "app/kexora.h"

#include "account/kxaccountrequest.h"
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
}

void Kexora::wireAccount()
{
    if (m_kxUser && kxDebugger)
        connect(m_kxUser, &KXUser::sigPrintLog, kxDebugger, &KXDebugger::onPrintLog);
}

bool Kexora::handleAccountRequest(const QString &arguments)
{
    if (!m_kxUser)
        return false;
    return KXAccountRequest::parse(arguments).dispatch(m_kxUser);
}
