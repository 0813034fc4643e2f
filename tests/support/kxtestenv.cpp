#include "kxtestenv.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace KXTest {

std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

bool add(const char *file, std::function<QObject *()> create)
{
    QString name = QFileInfo(QString::fromUtf8(file)).completeBaseName();
    if (name.startsWith(QLatin1String("tst_")))
        name = name.mid(4);
    registry().push_back({name, std::move(create)});
    return true;
}

QString homeDir()
{
    return qEnvironmentVariable("HOME");
}

void resetUserData()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString home = homeDir();
    // Only ever wipe below the isolated home.
    if (!data.isEmpty() && !home.isEmpty() && data.startsWith(home + QLatin1Char('/')))
        QDir(data).removeRecursively();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty() && config.startsWith(home + QLatin1Char('/'))) {
        QDir(config).removeRecursively();
        QDir().mkpath(config);
    }
}

QString fixture(const QString &relative)
{
    return QStringLiteral(KX_TEST_FIXTURES) + QLatin1Char('/') + relative;
}

} // namespace KXTest
