#pragma once
// The choice of the way to fix the work path: the question flowchart or the clickable flowchart.
#include <QRect>

#include "shell/FormPage.h"

class CExpButton;
class CSpread7;

class CFrmFlowCheck : public CFormPage {
    Q_OBJECT
public:
    explicit CFrmFlowCheck(CKestruneDoc& doc, QWidget* parent = nullptr);

    CExpButton* QaButton() const { return m_pQa; }
    CExpButton* MouseButton() const { return m_pMouse; }
    CSpread7* Descriptions() const { return m_pGrid; }
    static QRect QaPictureRect();
    static QRect MousePictureRect();

public slots:
    void OnBnClickedQa();
    void OnBnClickedMouse();

private:
    CExpButton* m_pQa = nullptr;
    CExpButton* m_pMouse = nullptr;
    CSpread7* m_pGrid = nullptr;
};
