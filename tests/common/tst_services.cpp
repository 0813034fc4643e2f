#include "kxtestenv.h"

#include "common/kxservices.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Asked for by the child run and provided by nobody.
class NeverProvidedService
{
public:
    virtual ~NeverProvidedService() = default;
    virtual int answer() const = 0;
};

class GreetingService
{
public:
    virtual ~GreetingService() = default;
    virtual QString greeting() const = 0;
};

class FakeGreeting final : public GreetingService
{
public:
    explicit FakeGreeting(QString text)
        : m_text(std::move(text))
    {
    }
    QString greeting() const override { return m_text; }

private:
    QString m_text;
};

const char kAskUnprovided[] = "KXSERVICES_ASK_UNPROVIDED";

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The child run: ask for what nobody provided; the registry stops the program here.
        if (qEnvironmentVariableIsSet(kAskUnprovided)) {
            const int answer = KXServices::get<NeverProvidedService>().answer();
            std::printf("asked and got %d\n", answer);
            std::exit(0);
        }
    }

    // Asking for an interface nobody provided stops the asker at once, naming the interface.
    void unprovidedServiceStopsTheAskerWithItsName()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kAskUnprovided), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kx-only"), QStringLiteral("services")});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("asked and got")), qPrintable(output));
        QVERIFY2(errors.contains(QLatin1String("NeverProvidedService")), qPrintable(errors));
    }

    // The interfaces the program asks for are known before anything asks: what is asked for and
    // not provided is listed by name until it is provided.
    void askedInterfacesAreKnownBeforeAnyoneAsks()
    {
        const auto listed = [](const char *name) {
            for (const std::string &missing : KXServices::unprovided()) {
                if (QString::fromStdString(missing).endsWith(QLatin1String(name)))
                    return true;
            }
            return false;
        };
        // Only the child run asks for it.
        QVERIFY(listed("NeverProvidedService"));
        QVERIFY(listed("GreetingService"));
        FakeGreeting greeting(QStringLiteral("hello"));
        KXServices::provide<GreetingService>(&greeting);
        QVERIFY(!listed("GreetingService"));
        QVERIFY(listed("NeverProvidedService"));
        KXServices::withdraw<GreetingService>(&greeting);
        QVERIFY(listed("GreetingService"));
    }

    // The implementation a test provides is the one every asker gets, until it is withdrawn or
    // another takes its place; withdrawing one that was replaced leaves the replacement.
    void providedFakeIsTheOneReturned()
    {
        FakeGreeting first(QStringLiteral("first"));
        FakeGreeting second(QStringLiteral("second"));
        QVERIFY(!KXServices::isProvided<GreetingService>());

        KXServices::provide<GreetingService>(&first);
        QCOMPARE(&KXServices::get<GreetingService>(), static_cast<GreetingService *>(&first));
        QCOMPARE(KXServices::get<GreetingService>().greeting(), QStringLiteral("first"));

        KXServices::provide<GreetingService>(&second);
        KXServices::withdraw<GreetingService>(&first);
        QCOMPARE(KXServices::get<GreetingService>().greeting(), QStringLiteral("second"));

        KXServices::withdraw<GreetingService>(&second);
        QVERIFY(!KXServices::isProvided<GreetingService>());
        QVERIFY(!KXServices::isProvided<NeverProvidedService>());
    }
};

KX_TEST(TestServices)
#include "tst_services.moc"
