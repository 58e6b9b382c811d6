// Builds the user manual "SystemData/manual.pdf" from its HTML source at build time.
//
// Every "@PICTURE:<key>|<caption>@" in the source stands alone in its paragraph and becomes a picture
// with the numbered caption "図 N　<caption>" below it; "@FIGURE:<key>@" in the text becomes "図 N" of
// that picture. The key is the id of a work-step page, drawn headless from a project, or "top" for the
// top screen. A picture that cannot be drawn fails the run, so that no caption stands without its
// picture. With a sample record (accelerations in g, 0.02 s, values separated by blanks, lines starting
// with "#" are comments) the project holds it as its registered waveform and the seed of the
// response-spectrum path, with a smooth target spectrum, so the pictures show curves.
//
// The pages are laid out so that a heading always shares its page with the text after it and a
// picture with its caption.
//
//   torva_make_manual SOURCE.html OUT.pdf PICTURE_FOLDER [SAMPLE_RECORD]
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "pages/PageTable.h"
#include "shell/DlgTop.h"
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

// The pages shown alone: nothing switches, and the program is offline (the maps show their notice).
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

QImage DrawPicture(const QString& key, CKestruneDoc& doc)
{
    if (key == QStringLiteral("top")) {
        CDlgTop top;
        return top.grab().toImage();
    }
    bool isNumber = false;
    const int pageId = key.toInt(&isNumber);
    return isNumber ? DrawPage(pageId, doc) : QImage();
}

// Replaces every picture mark by a picture drawn into `folder` and its numbered caption, and every
// figure reference by the picture's number. Empty when a picture cannot be drawn or a reference
// names no picture.
QString InsertPictures(QString html, const QString& folder, CKestruneDoc& doc)
{
    static const QRegularExpression mark(QStringLiteral("<p>\\s*@PICTURE:([0-9A-Za-z]+)\\|([^@]*)@\\s*</p>"));
    static const QRegularExpression reference(QStringLiteral("@FIGURE:([0-9A-Za-z]+)@"));
    QHash<QString, int> numbers;
    for (auto it = mark.globalMatch(html); it.hasNext();) {
        const QString key = it.next().captured(1);
        if (!numbers.contains(key))
            numbers.insert(key, int(numbers.size()) + 1);
    }
    QRegularExpressionMatch m;
    while ((m = mark.match(html)).hasMatch()) {
        const QString key = m.captured(1);
        const QImage image = DrawPicture(key, doc);
        const QString file = QDir(folder).filePath(key + QStringLiteral(".png"));
        if (image.isNull() || !image.save(file)) {
            std::fprintf(stderr, "cannot draw the picture \"%s\"\n", qPrintable(key));
            return {};
        }
        const QString figure = QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\"></p>"
                                              "<p align=\"center\">図 %3　%4</p>")
                                   .arg(file)
                                   .arg(std::min(image.width(), 1000) / 2)
                                   .arg(numbers.value(key))
                                   .arg(m.captured(2));
        html.replace(m.capturedStart(), m.capturedLength(), figure);
    }
    if (html.contains(QStringLiteral("@PICTURE:"))) {
        std::fprintf(stderr, "a picture mark does not stand alone in its paragraph\n");
        return {};
    }
    while ((m = reference.match(html)).hasMatch()) {
        if (!numbers.contains(m.captured(1))) {
            std::fprintf(stderr, "no picture \"%s\" for a figure reference\n", qPrintable(m.captured(1)));
            return {};
        }
        html.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("図 %1").arg(numbers.value(m.captured(1))));
    }
    return html;
}

bool IsHeading(const QTextBlock& block) { return block.blockFormat().headingLevel() > 0; }

bool IsPicture(const QTextBlock& block) { return block.text().contains(QChar::ObjectReplacementCharacter); }

// The page on which the first line of the block stands.
int PageOfFirstLine(const QTextBlock& block, qreal pageHeight)
{
    block.document()->documentLayout()->blockBoundingRect(block);  // lays the document out up to the block
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return -1;
    const QTextLine line = layout->lineAt(0);
    return int((layout->position().y() + line.y() + line.height() / 2) / pageHeight);
}

// The block that must stand on the same page as `block`, or an invalid block: for a heading (or a run
// of headings) the text after it, for a picture its caption.
QTextBlock KeptWith(const QTextBlock& block)
{
    QTextBlock next = block.next();
    if (IsHeading(block))
        while (next.isValid() && IsHeading(next))
            next = next.next();
    else if (!IsPicture(block))
        return {};
    return next;
}

// Moves a heading or a picture to the next page where it would stand apart from what follows it;
// one move at a time, from the top, until nothing stands apart.
void KeepTogether(QTextDocument& text)
{
    const qreal pageHeight = text.pageSize().height();
    for (int moves = 0; moves < 200; ++moves) {
        QTextBlock apart;
        for (QTextBlock block = text.begin(); block.isValid() && !apart.isValid(); block = block.next()) {
            const QTextBlock partner = KeptWith(block);
            if (partner.isValid() && PageOfFirstLine(block, pageHeight) != PageOfFirstLine(partner, pageHeight))
                apart = block;
            if (IsHeading(block))  // a run of headings moves as one, from its first heading
                while (block.next().isValid() && IsHeading(block.next()))
                    block = block.next();
        }
        if (!apart.isValid())
            return;
        QTextBlockFormat format = apart.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(apart).setBlockFormat(format);
    }
}

// Prints the laid-out pages, each with its number at the foot.
void PrintPages(QTextDocument& text, QPdfWriter& writer, qreal margin)
{
    QPainter painter(&writer);
    const QSizeF page = text.pageSize();
    for (int i = 0; i < text.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * page.height(), page.width(), page.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        text.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(text.defaultFont());
        painter.drawText(QRectF(0, page.height() - margin, page.width(), margin / 2), Qt::AlignCenter,
                         QString::number(i + 1));
    }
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
        if (gal.empty()) {
            std::fprintf(stderr, "no sample record in %s\n", argv[4]);
            return 1;
        }
        LoadSample(doc, gal);
    }
    const QString html = InsertPictures(QString::fromUtf8(source.readAll()), folder, doc);
    if (html.isEmpty())
        return 1;

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("TORVA 操作説明書"));
    QTextDocument text;
    text.documentLayout()->setPaintDevice(&writer);
    text.setDefaultFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    text.setHtml(html);
    const qreal margin = 2.0 / 2.54 * writer.resolution();  // 2 cm
    QTextFrameFormat frame = text.rootFrame()->frameFormat();
    frame.setMargin(margin);
    text.rootFrame()->setFrameFormat(frame);
    text.setPageSize(QSizeF(writer.width(), writer.height()));
    KeepTogether(text);
    PrintPages(text, writer, margin);
    torva::SetPageHost(nullptr);
    torva::SetUiServices(nullptr);
    return 0;
}
