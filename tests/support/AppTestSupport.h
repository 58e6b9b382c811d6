/*
 * Builds a complete application inside a temporary folder, so that a test can drive it through its
 * main frame and flow pane and then look at what its pages were asked to do. SetUp prepares the
 * folder and the settings, Start builds the application from Options, and TearDown destroys it.
 * The callbacks in Options tie the two sides together: they read the fixture's answer fields and
 * write its counter and page map while the application runs.
 */
#pragma once
// A started application for shell tests: a temporary program folder with the shipped tables, a
// temporary settings file, a lock folder of its own, the servers of the connectivity test on a
// local server, no splash delay, and pages that record what the application asks of them.
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "support/LocalHttpServer.h"
#include "shell/AppSettings.h"
#include "shell/ConnectivityCheck.h"
#include "shell/ExpButton.h"
#include "shell/FormPage.h"
#include "shell/KestruneApp.h"
#include "shell/MainFrame.h"
#include "shell/PageIds.h"
#include "shell/PaneFlow.h"
#include "shell/DlgMakeSeismicWaveFlow.h"
#include "shell/DlgRespFlow.h"
#include "shell/DialogUnits.h"
#include "shell/ScriptedUiServices.h"

namespace shelltest {

// A page that records the application's calls and answers its guard as told.
class RecordingPage : public CFormPage {
public:
    RecordingPage(CKestruneDoc& doc, int id, QWidget* parent) : CFormPage(doc, id, parent) {}
    void InitForm() override { calls.push_back("InitForm"); }
    bool PrepareForSwitch() override
    {
        // The call is recorded before the answer is given, so a refused switch leaves its
        // "Prepare" entry too.
        calls.push_back("Prepare");
        return prepareResult;
    }
    void RefreshFromDocument() override { calls.push_back("Refresh"); }
    void RefreshFaultGrids() override { calls.push_back("RefreshFaultGrids"); }
    void ClearFaultGrids() override { calls.push_back("ClearFaultGrids"); }
    bool IsFlowInProgress() const override { return inProgress; }
    void OnEditCopy() override { calls.push_back("Copy"); }
    void OnEditCut() override { calls.push_back("Cut"); }
    void OnEditPaste() override { calls.push_back("Paste"); }
    void OnEditUndo() override { calls.push_back("Undo"); }

    bool prepareResult = true;
    bool inProgress = false;
    std::vector<std::string> calls;
};

// Copies what is inside the source folder, not the folder itself, and replaces files already
// there. This overload of copy reports failure by throwing std::filesystem::filesystem_error.
inline void CopyFolder(const QString& from, const QString& to)
{
    std::filesystem::copy(from.toStdString(), to.toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        QDir().mkpath(programFolder);
        CopyFolder(QStringLiteral(TORVA_SHIPPED_TABLES_DIR), programFolder);
        // The settings file is chosen before the first SetSetting, so that the values below go
        // into the temporary one.
        torva::UseSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        const QString local = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
        SetSetting(torva::kKeyTileServer, local);
        SetSetting(torva::kKeyJshisServer, local);
        SetSetting(torva::kKeySplashMs, 0);
        SetSetting(torva::kKeyOnlinePauseMs, 0);
    }
    // Destroys the application while the server, the scripted answers and the folder still exist,
    // and before the members of a derived fixture go. The pointers in pages must not be used after
    // this.
    void TearDown() override { app.reset(); }

    static void SetSetting(const char* key, const QVariant& value)
    {
        torva::AppSettings().setValue(QString::fromLatin1(key), value);
    }

    // The callbacks capture this, so the options must not outlive the fixture.
    KestruneAppOptions Options(QStringList arguments = {QStringLiteral("torva")})
    {
        KestruneAppOptions options;
        options.arguments = arguments;
        options.programFolder = programFolder;
        options.writableFolder = programFolder;
        options.lockFolder = dir.filePath(QStringLiteral("run"));
        options.splash = [] {};
        torva::JshisTransferLimits limits = torva::ConnectivityTargets::DefaultConnectivityLimits();
        limits.connectRetries = 0;  // a closed local port fails at once
        options.connectivityLimits = limits;
        options.topScreen = [this](QWidget*) {
            ++topScreenShown;
            // Read at each call, so a test can change the answer between two showings.
            return topScreenAnswer;
        };
        options.pageFactory = [this](int id, CKestruneDoc& doc, QWidget* parent) -> CFormPage* {
            auto* page = new RecordingPage(doc, id, parent);
            // A plain pointer for the test to look at; a second page with the same id replaces the
            // first in the map.
            pages[id] = page;
            // The flag is copied when the page is created. Set flowInProgress before that; later
            // changes go through the page's own inProgress.
            if (id == torva::PageId::Flowchart2)
                page->inProgress = flowInProgress;
            return page;
        };
        return options;
    }

    // Starts the application; the result of InitInstance.
    std::optional<int> Start(QStringList arguments = {QStringLiteral("torva")})
    {
        // The application is stored before InitInstance runs, so Frame, Pane and the other
        // accessors have an object to work on from then on.
        app = std::make_unique<CKestruneApp>(Options(arguments));
        return app->InitInstance();
    }

    // A project file with the given work-path flags.
    QString WriteProject(const QString& name, bool designMode, bool confirmed, bool attenuation, bool nearSite)
    {
        CKestruneDoc doc;
        doc.m_bDesignMode = designMode;
        doc.m_bPathConfirmed = confirmed;
        doc.m_bUseAttenuation = attenuation;
        doc.m_bUseNearSite = nearSite;
        const QString path = dir.filePath(name);
        // A failed save marks the test as failed but does not stop it, and the path is returned
        // all the same.
        EXPECT_TRUE(torva::SaveProjectFile(doc, torva::ToFsPath(torva::ToU16(path))));
        return path;
    }

    // Needs a prior Start: app is null until then, and again after TearDown.
    CMainFrame& Frame() { return *app->MainFrame(); }
    CPaneFlow& Pane() { return *app->GetFlowPane(); }
    bool StepEnabled(int index) { return Pane().MainFlow()->Button(index)->isEnabled(); }
    // Entry i of the result is the state of button i, for 0 to 9.
    std::vector<bool> MainSteps()
    {
        std::vector<bool> enabled;
        for (int i = 0; i < 10; ++i)
            enabled.push_back(StepEnabled(i));
        return enabled;
    }
    QString Caption() { return Frame().windowTitle(); }
    // Looks the id up first because pages[id] alone would insert a null entry; an id without a
    // page gives nullptr.
    RecordingPage* PageOf(int id) { return pages.count(id) ? pages[id] : nullptr; }

    QTemporaryDir dir;
    torva::test::LocalHttpServer server;  // answers 404 everywhere: reachable
    torva::ScriptedUiServices ui;
    QString programFolder;
    TopScreenResult topScreenAnswer = TopScreenResult::MainPath;
    int topScreenShown = 0;
    bool flowInProgress = false;
    std::map<int, RecordingPage*> pages;
    // Declared last, so it is destroyed before the other members it refers to.
    std::unique_ptr<CKestruneApp> app;
};

// The trailing space is part of the caption, so an exact comparison needs it; the offline form has
// an ideographic space before the bracket and none at its end.
inline QString Online(const QString& name) { return name + QStringLiteral(" - TORVA Version1.06 "); }
inline QString Offline(const QString& name) { return name + QStringLiteral(" - TORVA Version1.06\u3000(オフライン)"); }

}  // namespace shelltest
