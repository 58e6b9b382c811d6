#pragma once
// The About box "バージョン情報": two pictures, the program's version ("Version 1.06" for version
// 1.6), the legal notice, a warning against unauthorised copying and the notice on the J-SHIS data.
#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

namespace torva {
class PictureControl;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEmblemPicture = 445;
    static constexpr int kBannerPicture = 448;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version %d.%02d" of the major and minor version numbers.
    static QString VersionText(int major, int minor);
    // Picture rectangles in client pixels.
    static QRect EmblemRect();
    static QRect BannerRect();

    torva::PictureControl* m_picEmblem = nullptr;  // the program's emblem, top left
    torva::PictureControl* m_picBanner = nullptr;  // the banner across the top
    QString m_strVersion;                          // shown by m_staticVersion
    QString m_strLegalCopyright;                   // shown by m_staticLegal
    QLabel* m_staticVersion = nullptr;
    QLabel* m_staticLegal = nullptr;
    QPushButton* m_btnOk = nullptr;

protected:
    // Takes the version and the legal notice of the build; a build without a version leaves both
    // texts empty.
    void OnInitDialog();

private:
    QLabel* AddText(const QString& text, const QRect& rect);
};
