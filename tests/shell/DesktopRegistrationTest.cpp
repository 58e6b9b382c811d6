/*
 * Runs the script that registers the program with the desktop and examines the files it leaves in
 * a temporary data folder. Register starts the script and gives its exit code; EntryValue and
 * ExecWords then read the desktop entry the way a launcher would. One test registers programs in
 * folders with awkward names and follows the Exec value back to the program. The other checks the
 * icons, the file type and, where the validator is installed, the entry as a whole.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs tools/install-desktop.sh for `program` with the user's data folder in `data`.
int Register(const QString& data, const QString& program)
{
    QProcess script;
    // Starts from the present environment, so that the script still finds its tools. The two
    // folders set below keep it away from the data and configuration of the user who runs the
    // test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), data + QStringLiteral("/config"));
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {QStringLiteral(TORVA_SOURCE_DIR "/tools/install-desktop.sh"), program});
    EXPECT_TRUE(script.waitForFinished(60000));
    // -1 marks a script that crashed or did not end normally, apart from the exit codes it can
    // return itself.
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

// Gives the text after the first line that starts with the key and an equals sign, or an empty
// string. Because the match starts at the line's beginning, Exec does not find a line for TryExec.
QString EntryValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

// The words of an Exec value as a launcher that follows the desktop entry format reads them: first
// the string escapes of the key file, then the quoting of the Exec key.
QStringList ExecWords(const QString& value)
{
    // First pass: \s becomes a blank, a doubled backslash becomes one, and before another
    // character the backslash is dropped. It has to be finished first, because the quoting below
    // works on the unescaped text.
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('\\') ? QChar('\\') : next;
        } else {
            text += value[i];
        }
    }
    QStringList words;
    QString word;
    // inWord is kept apart from the word's text: a pair of quotes with nothing between them still
    // counts as a word, while several blanks in a row add none.
    bool quoted = false, inWord = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash escapes the next character inside quotes; outside them it is an ordinary
        // character.
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            word += text[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to end it.
    if (inWord)
        words << word;
    return words;
}

}  // namespace

TEST(DesktopRegistration, TheEntryStartsTheProgramWhateverItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString folder;
        bool bare;  // the Exec key names the program itself, without quotes
    };
    // Names with blanks or with characters special to a shell or to the Exec key need another path
    // to the program. Japanese letters do not, so that case expects the program's own path.
    const Case cases[] = {
        {QStringLiteral("build"), true},
        {QStringLiteral("my programs/build"), false},
        {QStringLiteral("100%/a$b`c\"d\\e;f&g"), false},
        {QStringLiteral("プログラム/ビルド"), true},
    };
    // Shared by all cases, so each registration has to replace the entry of the one before.
    const QString data = dir.filePath(QStringLiteral("data"));
    for (const Case& c : cases) {
        const QString folder = dir.filePath(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/torva");
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // An empty file with the execute permission stands for the program; the test does not run
        // it.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        ASSERT_EQ(Register(data, program), 0) << c.folder.toStdString();
        QFile entryFile(data + QStringLiteral("/applications/torva.desktop"));
        ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(entryFile.readAll());
        const QString exec = EntryValue(entry, QStringLiteral("Exec"));
        const QStringList words = ExecWords(exec);
        // Exactly two words, the program and %f: a blank in the path that split it would give
        // more.
        ASSERT_EQ(words.size(), 2) << exec.toStdString();
        EXPECT_EQ(words[1], QStringLiteral("%f"));
        // A percent sign is written doubled in an Exec value, so it is halved before the path is
        // compared.
        const QString launched = QString(words[0]).replace(QStringLiteral("%%"), QStringLiteral("%"));
        // Canonical paths are compared because the entry may name a link that leads to the
        // program.
        EXPECT_EQ(QFileInfo(launched).canonicalFilePath(), QFileInfo(program).canonicalFilePath()) << exec.toStdString();
        // Launchers that split at blanks and keep quotes get a word without either.
        EXPECT_FALSE(exec.section(QLatin1Char(' '), 0, 0).contains(QLatin1Char('"'))) << exec.toStdString();
        // The named path equals the program's own just in the cases marked bare.
        EXPECT_EQ(launched == program, c.bare) << exec.toStdString();
        EXPECT_EQ(EntryValue(entry, QStringLiteral("Icon")), QStringLiteral("torva"));
        EXPECT_EQ(EntryValue(entry, QStringLiteral("MimeType")), QStringLiteral("application/x-torva-project;"));
    }
}

TEST(DesktopRegistration, TheProgramAndItsDocumentsHaveIconsAndAValidEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_EQ(Register(data, QStringLiteral("/opt/torva/torva")), 0);
    for (const QString& size : {QStringLiteral("48x48"), QStringLiteral("128x128"), QStringLiteral("256x256")}) {
        // The side is the number before the x: 48x48 gives 48.
        const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
        for (const QString& icon : {QStringLiteral("apps/torva.png"), QStringLiteral("mimetypes/application-x-torva-project.png")}) {
            const QImage image(data + QStringLiteral("/icons/hicolor/%1/%2").arg(size, icon));
            // An icon that is missing or unreadable loads as an empty image and fails here.
            EXPECT_EQ(image.size(), QSize(side, side)) << size.toStdString() << " " << icon.toStdString();
            // Painted, with a transparent corner around the rounded picture.
            EXPECT_GT(qAlpha(image.pixel(side / 2, side / 2)), 200);
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        }
    }
    QFile mime(data + QStringLiteral("/mime/packages/torva.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QByteArray types = mime.readAll();
    EXPECT_TRUE(types.contains("<glob pattern=\"*.torv\"/>"));
    EXPECT_TRUE(types.contains("<icon name=\"application-x-torva-project\"/>"));
    // Looked up last because the skip ends the test; the icon and file type checks have already
    // run by then.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/setup.sh installs it)";
    QProcess validate;
    validate.start(validator, {data + QStringLiteral("/applications/torva.desktop")});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}
