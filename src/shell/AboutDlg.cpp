/*
 * Builds a fixed-size box in which two pictures, the text labels and an OK button sit at positions
 * given in dialog units. The constructor makes every control first; OnInitDialog then fills the
 * two labels that depend on the build, so it can't run before those labels exist. The dialog is
 * parent to all the controls and deletes them with itself.
 */
#include "shell/AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/Pictures.h"
#include "shell/UiServices.h"

namespace {

constexpr char16_t kLegalNotice[] = u"本プログラムの著作権は、その開発者に帰属します。";
constexpr char16_t kCopyWarning1[] = u"警告：本プログラムは著作権法により保護されています。";
constexpr char16_t kCopyWarning2[] = u"本プログラムの全部または一部の無断複製・配布を禁じます。";
constexpr char16_t kJshisNotice[] =
    u"断層データおよびその順位付けは、J-SHIS API から、その運営者の利用規約に従って取得しています。"
    u"取得したデータが最新のものであることは保証しません。";

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(torva::DluX(260), torva::DluY(163));

    m_picEmblem = new torva::PictureControl(this, kEmblemPicture);
    m_picEmblem->setGeometry(EmblemRect());
    m_picBanner = new torva::PictureControl(this, kBannerPicture);
    m_picBanner->setGeometry(BannerRect());

    // Both labels start empty and get their texts from OnInitDialog below.
    m_staticVersion = AddText({}, torva::DluRect(46, 42, 207, 10));
    m_staticLegal = AddText({}, torva::DluRect(46, 54, 207, 10));
    AddText(torva::ToQString(kCopyWarning1), torva::DluRect(7, 72, 246, 10));
    AddText(torva::ToQString(kCopyWarning2), torva::DluRect(7, 83, 246, 10));
    AddText(torva::ToQString(kJshisNotice), torva::DluRect(7, 100, 246, 32))->setWordWrap(true);

    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setGeometry(torva::DluRect(203, 142, 50, 14));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // it.
    m_btnOk->setAutoDefault(false);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);

    OnInitDialog();
    // Has to stay last, because it covers just the controls that exist when it is called.
    torva::IgnoreEnterAndEscape(this);
}

// The minor number is padded to two digits, so 1 and 12 give "Version 1.12" while 2 and 0 give
// "Version 2.00".
QString CAboutDlg::VersionText(int major, int minor) { return QString::asprintf("Version %d.%02d", major, minor); }

QRect CAboutDlg::EmblemRect() { return torva::DluRect(7, 7, 32, 30); }
QRect CAboutDlg::BannerRect() { return torva::DluRect(46, 7, 207, 30); }

void CAboutDlg::OnInitDialog()
{
#if defined(TORVA_VERSION_MAJOR) && defined(TORVA_VERSION_MINOR)
    m_strVersion = VersionText(TORVA_VERSION_MAJOR, TORVA_VERSION_MINOR);
    m_strLegalCopyright = torva::ToQString(kLegalNotice);
#else
    m_strVersion.clear();
    m_strLegalCopyright.clear();
#endif
    m_staticVersion->setText(m_strVersion);
    m_staticLegal->setText(m_strLegalCopyright);
}

QLabel* CAboutDlg::AddText(const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}
