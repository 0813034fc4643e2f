#include "assembledwindow.h"

#include "common/kxservices.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

namespace {

// Needed by a part of the child run's program and provided by nobody.
class UnassembledService
{
public:
    virtual ~UnassembledService() = default;
    virtual void serve() = 0;
};

// A part made before the window that says what it needs and asks for it only later.
class NeedsUnassembledService
{
public:
    NeedsUnassembledService() { KXServices::need<UnassembledService>(); }
};

const char kBuildWithoutProvider[] = "KEXORA_TEST_BUILD_WITHOUT_PROVIDER";

} // namespace

// The window is not assembled while a service some part needs has no provider: the program stops
// at the assembly, naming the interface, before any road asks for it.
class TestMissingProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The child run: the program with one need nobody provides.
        if (qEnvironmentVariableIsSet(kBuildWithoutProvider)) {
            Assembled::prepare();
            NeedsUnassembledService part;
            Assembled::Window window;
            std::printf("the window was assembled\n");
            std::fflush(stdout);
            std::exit(0);
        }
    }

    void assemblyWithoutAProviderStopsNamingTheInterface()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kBuildWithoutProvider), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // The test framework reports the fatal message on its own output.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--kx-only"), QStringLiteral("missingprovider")});
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("the window was assembled\n")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("The window was assembled without a provider of the service "
                                               "(anonymous namespace)::UnassembledService")),
                 qPrintable(output));
    }
};

KX_TEST(TestMissingProvider)
#include "tst_missingprovider.moc"
