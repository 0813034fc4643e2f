#include "cefview/qcefconfig.h"

QStringList QCefConfig::commandLineArguments() const
{
    QStringList arguments;
    for (const auto &entry : m_switches) {
        if (entry.first.isEmpty())
            continue;
        const QString name = QLatin1String("--") + entry.first;
        arguments.append(entry.second.isEmpty() ? name : name + QLatin1Char('=') + entry.second);
    }
    return arguments;
}
