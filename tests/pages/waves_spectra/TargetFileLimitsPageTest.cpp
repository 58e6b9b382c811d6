// The target spectrum page given files that are no target spectrum file: the read button comes
// back at once with a message, and the target stays.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "WavePageTestSupport.h"
#include "document/KestruneDoc.h"
#include "document/TargetSpectrumCsv.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
using torva::MessageIcon;

TEST(TargetPageFiles, PipesDevicesAndHugeFilesAreRefusedAndTheTargetStays)
{
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    doc.m_listWaves.Add(u"seed");
    CFrmRespAdjustSpectrum page(doc);
    page.InitForm();
    page.resize(1000, 700);
    page.show();
    // Two periods in falling order give the grid two rows; every refused file must leave exactly
    // this target in place.
    doc.m_listRespSpectrum.AddSpectrum(u"T", {1.0, 0.5}, {2.0, 3.0});
    ASSERT_TRUE(page.PrepareForSwitch());

    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("typed.csv"));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever
    // and the click would not return.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString huge = wavepage_test::WriteFile(dir, QStringLiteral("huge.csv"), "t\n1,2\n");
    // One byte over the limit. The start of the file is a valid spectrum, so the size alone is the
    // reason for refusal.
    std::filesystem::resize_file(huge.toStdString(), torva::kMaxTargetCsvBytes + 1);
    const QString negative = wavepage_test::WriteFile(dir, QStringLiteral("neg.csv"), "t\n1,2\n0.5,-3\n");
    const QString unordered = wavepage_test::WriteFile(dir, QStringLiteral("unordered.csv"), "t\n0.1,500\n1.0,300\n0.5,800\n");
    const QString nameless = wavepage_test::WriteFile(dir, QStringLiteral("nameless.csv"), "0.1,500\n0.5,800\n1.0,300\n");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {pipe, pipe + QStringLiteral(u"を開けません。（読み取りオープン）")},
        {QStringLiteral("/dev/zero"), QStringLiteral(u"/dev/zeroを開けません。（読み取りオープン）")},
        {huge, huge + QStringLiteral(u"を読み込めません。（ファイルが大きすぎます）")},
        {negative, negative + QStringLiteral(u"を読み込めません。（3行目の加速度応答が負の値です）")},
        {unordered, unordered + QStringLiteral(u"を読み込めません。（4行目の周期が昇順・降順のどちらにも並んでいません）")},
        {nameless, nameless + QStringLiteral(u"を読み込めません。（1行目にスペクトル名がありません。1行目にはスペクトル名を、"
                                             u"2行目からは周期,加速度応答を書いて下さい）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui.ExpectOpenFile(c.path);
        ui.ExpectMessage(MessageAnswer::Ok, c.message, MessageIcon::None);
        // The click is handled before mouseClick returns, so the message and the target can be
        // checked right after it.
        QTest::mouseClick(page.m_btnReadCsv, Qt::LeftButton);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(doc.GetRespSpectrumName(), u"T");
        EXPECT_EQ(doc.GetRespSpectrumPeriods(u"T"), (std::vector<double>{1.0, 0.5}));
        EXPECT_EQ(page.m_grid->GetMaxRows(), 2);
    }
}
