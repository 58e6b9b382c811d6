// Builds the user manual "SystemData/manual.pdf" from its HTML source at build time. Every
// "@PICTURE:<page id>@" in the source becomes a picture of that work-step page, drawn headless from a
// project; a picture that cannot be drawn is left out. With a sample record (accelerations in g, 0.02 s,
// values separated by blanks, lines starting with "#" are comments) the project holds it as its
// registered waveform and the seed of the response-spectrum path, with a smooth target spectrum, so
// the pictures show curves.
//
//   torva_make_manual SOURCE.html OUT.pdf PICTURE_FOLDER [SAMPLE_RECORD]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "pages/PageTable.h"
#include "shell/FormPage.h"
#include "shell/InterfaceFont.h"
#include "shell/PageHost.h"
#include "shell/UiServices.h"

namespace {

// Answers every box without a user: the manual run must never wait.
class SilentUi : public torva::UiServices {
public:
    torva::MessageAnswer Message(const torva::MessageRequest& r) override
    {
        return r.buttons == torva::MessageButtons::Ok ? torva::MessageAnswer::Ok : torva::MessageAnswer::No;
    }
    QString OpenFileName(const torva::FileDialogRequest&) override { return {}; }
    QString SaveFileName(const torva::FileDialogRequest&) override { return {}; }
    bool ChooseColor(QWidget*, COLORREF&) override { return false; }
    void ExitProgram(int) override {}
};

// The pages shown alone: nothing switches, everything is online.
class StillHost : public torva::IPageHost {
public:
    CFormPage* SwitchFormView(int) override { return nullptr; }
    CFormPage* Page(int) override { return nullptr; }
    bool IsOnline() const override { return false; }
    void ResetFaultPages() override {}
    void SetSkipFlowConfirm(bool) override {}
    void EnableStepButtons() override {}
    void DisableStepButtons() override {}
    void EnableNearSiteStep(bool) override {}
    void EnableFaultStep(bool) override {}
    void ResetStepHighlight() override {}
    void OnFileNew() override {}
    void OnFileOpen() override {}
    void OnSettingFaultApi() override {}
    void OnSettingWaveAdjust() override {}
};

// The sample record in gal; empty when it cannot be read.
std::vector<double> ReadSampleRecord(const char* path)
{
    std::ifstream in(path);
    std::vector<double> gal;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream values(line);
        double g = 0.0;
        while (values >> g)
            gal.push_back(g * 980.665);
    }
    return gal;
}

// The sample record as the project's waveform and seed, and a smooth target spectrum (periods in s,
// accelerations in gal) for the response-spectrum path.
void LoadSample(CKestruneDoc& doc, const std::vector<double>& gal)
{
    const std::u16string wave = u"El Centro NS 1940";
    torva::EnsureResponseSeed(doc);
    doc.RenameWave(wave, 0);
    doc.m_listWaves.SetTimeStep(wave, 0.02);
    doc.SetWaveSamples(wave, gal);
    const std::u16string target = u"目標スペクトル";
    // Starts above twice the time step, where the record's own spectrum begins, so the fit converges
    // and the result page shows the adjusted waveform too.
    const std::vector<double> periods = {0.05, 0.1, 0.15, 0.3, 0.64, 1.0, 2.0, 3.0, 5.0};
    const std::vector<double> values = {250, 330, 420, 500, 500, 330, 170, 110, 60};
    doc.m_listRespSpectrum.Add(target);
    doc.SetRespSpectrumName(target, 0);
    doc.SetRespSpectrumPeriods(target, periods);
    doc.SetRespSpectrumValues(target, values);
    doc.SetModifiedFlag(false);
}

QImage DrawPage(int pageId, CKestruneDoc& doc)
{
    std::unique_ptr<CFormPage> page(torva::CreatePage(pageId, doc, nullptr));
    if (!page)
        return {};
    page->InitForm();
    page->RefreshFromDocument();
    page->PrepareForSwitch();
    return page->grab().toImage();
}

// Replaces every picture mark by an image drawn into `folder`.
QString InsertPictures(QString html, const QString& folder, CKestruneDoc& doc)
{
    static const QRegularExpression mark(QStringLiteral("@PICTURE:([0-9A-Za-z]+)@"));
    QRegularExpressionMatch m;
    while ((m = mark.match(html)).hasMatch()) {
        bool isNumber = false;
        const int pageId = m.captured(1).toInt(&isNumber);
        const QImage image = isNumber ? DrawPage(pageId, doc) : QImage();
        QString replacement;
        const QString file = QDir(folder).filePath(m.captured(1) + QStringLiteral(".png"));
        if (!image.isNull() && image.save(file))
            replacement = QStringLiteral("<img src=\"%1\" width=\"620\">").arg(file);
        html.replace(m.capturedStart(), m.capturedLength(), replacement);
    }
    return html;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    torva::UseJapaneseInterfaceFont();  // the pictures of the pages show the program's own face
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: torva_make_manual SOURCE.html OUT.pdf PICTURE_FOLDER [SAMPLE_RECORD]\n");
        return 2;
    }
    SilentUi ui;
    torva::SetUiServices(&ui);
    StillHost host;
    torva::SetPageHost(&host);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(folder);
    CKestruneDoc doc;
    if (argc == 5) {
        const std::vector<double> gal = ReadSampleRecord(argv[4]);
        if (gal.empty())
            std::fprintf(stderr, "no sample record in %s; the pictures show an empty project\n", argv[4]);
        else
            LoadSample(doc, gal);
    }
    const QString html = InsertPictures(QString::fromUtf8(source.readAll()), folder, doc);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("TORVA 操作説明書"));
    QTextDocument text;
    text.setDefaultFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    text.setHtml(html);
    text.print(&writer);
    torva::SetPageHost(nullptr);
    torva::SetUiServices(nullptr);
    return 0;
}
