#pragma once
// The real program run as a child process with its standard error read back. Started with a plain
// fork() (the thread sanitizer follows that one, not the clone() behind QProcess).
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace torva::test {

class ChildProgram {
public:
    // Starts the program with the arguments after its name and exactly the environment given.
    ChildProgram(const QString& program, const QProcessEnvironment& env, const QStringList& arguments = {})
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        const std::string path = program.toStdString();
        std::vector<std::string> argText{path};
        for (const QString& argument : arguments)
            argText.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& argument : argText)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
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
            ::execve(path.c_str(), argv.data(), envp.data());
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


}  // namespace torva::test
