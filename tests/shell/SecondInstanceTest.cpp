// The real program started twice: the second start is refused while the first one runs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The program run as a child process with its standard error read back. Started with a plain
// fork() (the thread sanitizer follows that one, not the clone() behind QProcess).
class ChildProgram {
public:
    ChildProgram(const QString& program, const QProcessEnvironment& env)
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        const std::string path = program.toStdString();
        std::vector<std::string> envText;
        for (const QString& entry : env.toStringList())
            envText.push_back(entry.toStdString());
        std::vector<char*> envp;
        for (std::string& entry : envText)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipeFds[1], STDERR_FILENO);
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            ::execve(path.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        m_stderr = pipeFds[0];
        ::fcntl(m_stderr, F_SETFL, O_NONBLOCK);
    }
    ~ChildProgram()
    {
        if (Running()) {
            ::kill(m_pid, SIGKILL);
            WaitForFinished(10000);
        }
        if (m_stderr >= 0)
            ::close(m_stderr);
    }
    bool Started() const { return m_pid > 0; }
    bool Running()
    {
        Reap(WNOHANG);
        return m_pid > 0 && !m_finished;
    }
    // True when the program ended within the time.
    bool WaitForFinished(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (Running() && timer.elapsed() < ms)
            QThread::msleep(20);
        return m_finished;
    }
    bool ExitedNormally() const { return m_finished && WIFEXITED(m_status); }
    int ExitCode() const { return WEXITSTATUS(m_status); }
    QString StandardError()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_stderr, buffer, sizeof buffer)) > 0;)
            m_error.append(buffer, static_cast<qsizetype>(n));
        return QString::fromLocal8Bit(m_error);
    }

private:
    void Reap(int flags)
    {
        if (m_pid <= 0 || m_finished)
            return;
        StandardError();  // keeps the pipe from filling up
        if (::waitpid(m_pid, &m_status, flags) == m_pid)
            m_finished = true;
    }

    pid_t m_pid = -1;
    int m_stderr = -1;
    int m_status = 0;
    bool m_finished = false;
    QByteArray m_error;
};

}  // namespace

TEST(SecondInstance, RealProgramStartedTwice)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("config/4MOR")));
    QFile settings(dir.filePath(QStringLiteral("config/4MOR/TORVA.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Servers]\nTileServer=http://127.0.0.1:1\nJshisServer=http://127.0.0.1:1\n"
                   "[Startup]\nSplashMs=30\nOnlineTestPauseMs=0\n");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    const QString program = QStringLiteral(TORVA_BINARY_DIR "/torva");

    ChildProgram first(program, env);
    ASSERT_TRUE(first.Started());
    // The first one holds the lock from its first step on and then waits at the top screen.
    const QString lock = runtime + QStringLiteral("/Kestrune.exe.lock");
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(lock) && timer.elapsed() < 20000 && first.Running())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(lock));

    ChildProgram second(program, env);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForFinished(20000));
    EXPECT_TRUE(second.ExitedNormally());
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_TRUE(second.StandardError().contains(QStringLiteral("既に起動されています。")));
    EXPECT_TRUE(first.Running());
}
