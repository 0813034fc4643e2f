#include "app/krohovstatement.h"

#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The statement belongs to one Chinese edition and is shown in Chinese only.
const char *const statementTemplate =
    "一、免责声明\n"
    "     欢迎使用%1（以下简称“本软件”）。本软件由本公司提供。在使用本软件之前，请您仔细阅读并充分理解本声明的全部内容。"
    "您一旦使用本软件，即视为您已阅读并同意受本声明的约束。\n"
    "     • 信息准确性：本公司尽力确保本软件所提供信息的准确性和完整性，但不对信息的准确性、完整性及时效性作任何明示或默示的保证。"
    "因使用相关信息而造成的任何损失，本公司不承担责任。\n"
    "     • 第三方链接：本软件可能包含指向第三方网站或服务的链接。这些网站或服务不受本公司控制，本公司对其内容、隐私政策及做法不承担任何责任。\n"
    "     • 服务中断或故障：因网络状况、通讯线路、第三方服务或不可抗力等原因导致本软件服务中断、延迟或出现故障的，本公司不承担责任，"
    "但将尽力减少由此给用户造成的影响。\n"
    "     • 法律责任：用户应遵守所在国家或地区的法律法规，不得利用本软件从事任何违法违规活动。因用户违反法律法规而产生的一切后果，由用户自行承担。\n"
    "     • 投资风险：本软件中出现的任何内容均不构成投资建议。用户据此进行投资或交易所产生的风险与损失，由用户自行承担。\n"
    "     • 用户隐私：本公司重视对用户隐私的保护，将依照相关法律法规和隐私政策收集、使用和保护用户信息，未经用户同意不会向第三方披露。\n"
    "\n"
    "二、免责声明的修改\n"
    "     本公司有权根据法律法规的变化及业务发展的需要，随时修改本声明。修改后的声明将在本软件内公布，自公布之日起生效。"
    "如您继续使用本软件，即视为您接受修改后的声明。\n"
    "\n"
    "三、争议解决\n"
    "     本声明的订立、执行和解释及争议的解决均适用中华人民共和国法律。因本声明或使用本软件所产生的争议，双方应友好协商解决；"
    "协商不成的，任何一方均可向本公司所在地有管辖权的人民法院提起诉讼。\n"
    "\n"
    "四、附则\n"
    "     在法律允许的范围内，本声明的最终解释权归本公司所有。本声明中的标题仅为方便阅读而设，不影响条款的含义。"
    "如本声明的任何条款被认定为无效，其余条款仍然有效。";

} // namespace

KrohovStatement::KrohovStatement(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("产品使用声明"));

    auto *outer = new QVBoxLayout(this);
    auto *scrollArea = new QScrollArea(this);
    outer->addWidget(scrollArea);
    outer->addStretch();

    auto *content = new QWidget;
    content->setFixedSize(450, 600);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);

    m_statementLabel = new QLabel(statementText(KXCoreConfiguration::getSoftwareName()), content);
    m_statementLabel->setWordWrap(true);
    m_statementLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statementLabel->adjustSize();
    contentLayout->addWidget(m_statementLabel);
    contentLayout->addStretch();
    scrollArea->setWidget(content);

    // Placed on the dialog itself, so they stay where they are while the statement scrolls.
    m_agreeButton = new QPushButton(QStringLiteral("同意使用"), this);
    m_agreeButton->setGeometry(130, 400, 100, 30);
    m_declineButton = new QPushButton(QStringLiteral("取消退出"), this);
    m_declineButton->setGeometry(280, 400, 100, 30);
    connect(m_agreeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_declineButton, &QPushButton::clicked, this, &QDialog::reject);

    setAttribute(Qt::WA_ShowModal);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setFixedSize(520, 450);
}

bool KrohovStatement::shouldShowAtStart(const QString &edition)
{
    return edition == editionId() && !Utilities::getKrohovAskNoMoreStatement();
}

bool KrohovStatement::confirmAtStart(const QString &edition)
{
    if (!shouldShowAtStart(edition))
        return true;
    KrohovStatement statement;
    return statement.exec() == QDialog::Accepted;
}

QString KrohovStatement::statementText(const QString &productName)
{
    const QString name = productName.trimmed().isEmpty() ? QStringLiteral("本软件") : productName.trimmed();
    return QString::fromUtf8(statementTemplate).arg(name);
}
