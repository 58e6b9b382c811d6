#pragma once
// The confirmed work path, painted from the document, and the change of the path.
#include "shell/FormPage.h"

class CExpButton;

class CFrmFlowchart3 : public CFormPage {
    Q_OBJECT
public:
    static constexpr char16_t kChangeQuestion[] =
        u"作業手順を変更しますか？\n以下のデータがクリアされます。\n・「現場近隣地震波形」\n・「距離減衰式(断層)」\n"
        u"・「下限スペクトル」\n・「基準スペクトル設定」\n・「原種波形の振幅調整」\n・「可視化」\n"
        u"・「断層APIパラメータ設定」\n・「振幅調整設定」";

    explicit CFrmFlowchart3(CKestruneDoc& doc, QWidget* parent = nullptr);

    CExpButton* ChangeButton() const { return m_pChange; }

public slots:
    // Asks; Yes clears everything that depends on the path and returns to the choice of the way.
    void OnBnClickedChangeWorkPath();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RefreshModePages();

    CExpButton* m_pChange = nullptr;
};
